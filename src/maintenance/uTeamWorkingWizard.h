#pragma once

#include <array>
#include <functional>
#include <QDialog>
#include <QString>
#include <vector>

class QCheckBox;
class QColor;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TDatabaseLink;
struct TSettings;

// What the wizard asks of the main window.
struct TTeamWorkingHooks {
    // Writes the settings file; its failure has been told to the user.
    std::function<bool()> SaveSettings;
    // Starts the deferred start again, which reconnects and reloads from the new place.
    std::function<void()> RestartDeferredStart;
};

// The networking and sharing wizard: puts the database into a shared folder ("server") or
// joins one a colleague shared ("client"), after tests that prove the folder and the
// database there can be used; then the PDF folder and the numbering may follow it. Made
// once and shown again; every showing starts at the first page. Once the database has
// moved, closing the wizard any way restarts the deferred start, so the window never shows
// one database's orders while its commands write to another.
class TfrmTeamWorkingWizard : public QDialog {
    Q_OBJECT

public:
    TfrmTeamWorkingWizard(TSettings& Settings, TDatabaseLink& Link, TTeamWorkingHooks Hooks,
                          QWidget* Owner = nullptr);

    // The last page has been reached: the wizard closes without a question.
    bool Completed = false;
    // A test run is under way: the wizard refuses to close.
    bool TestsRunning = false;
    // The number the file tests write and read back.
    QString TestNumber;
    // The shared database once the connection points at it.
    QString SharedDatabasePath;
    // The PDF folder before and after the PDF saving test: the transfer's source and target.
    QString OldPdfFolder;
    QString NewPdfFolder;

    // The seven tests of the database folder, in their order; true when all that apply
    // passed. Each shows its status on panDatabaseTest.
    bool RunDatabaseTests();
    bool TestFileCreation();
    bool TestFileWrite();
    bool TestFileRead();
    bool TestCopyDatabase();
    bool TestAccessDatabase();
    bool TestUpdateDatabaseLink();
    bool TestCreateBackupFolder();

    // The three tests of the shared PDF folder; true when all that apply passed.
    bool RunPdfFolderTests();
    bool TestCreatePdfFolder();
    bool TestPdfSaving();
    bool TestTransferPdfs();

    // Run at every showing: the first page, nothing chosen.
    void FormShow();
    // Whether the wizard may close now; asks when it is neither complete nor testing.
    bool FormCloseQuery();
    // After the folder dialog: the chosen folder checked against the choice of sharing.
    void txtDatabaseFolderNameDialogExecute();
    void tabPDFFolderEnter();
    void tabAutonumberEnter();
    void tabCompleteEnter();

    QStackedWidget* pgcWizard;
    QLabel* lblPageNo;
    QWidget* tabIntroduction;
    QWidget* tabServerClient;
    QWidget* tabServerInfo;
    QWidget* tabClientInfo;
    QWidget* tabDatabaseSelection;
    QWidget* tabPDFFolder;
    QWidget* tabAutonumber;
    QWidget* tabComplete;

    QPushButton* btnIntroductionNext;
    QPushButton* btnIntroductionCancel;
    QRadioButton* optServer;
    QRadioButton* optClient;
    QPushButton* lnkServerInfo;
    QPushButton* lnkClientInfo;
    QPushButton* btnServerClientBack;
    QPushButton* btnServerClientNext;
    QPushButton* btnServerInfoBack;
    QPushButton* btnClientInfoBack;

    QLabel* lblDatabaseSelectionTitle;
    QLabel* lblDatabaseSelectionText;
    QLineEdit* txtDatabaseFolderName;
    QPushButton* btnDatabaseFolderName;
    QLineEdit* txtCurrentDatabaseFolder;
    QFrame* panDatabaseTest;
    std::array<QLabel*, 7> lblDatabaseTestStatus{};
    QPushButton* btnDatabaseSelectionBack;
    QPushButton* btnDatabaseSelectionNext;

    QRadioButton* optSharedPDF;
    QRadioButton* optLocalPDF;
    QCheckBox* chkTransferOrderPDF;
    QLineEdit* txtCurrentPDFFolder;
    QFrame* panPDFFolderTests;
    std::array<QLabel*, 3> lblPDFTestStatus{};
    QPushButton* btnPDFFolderBack;
    QPushButton* btnPDFFolderNext;

    QRadioButton* optPOServer;
    QRadioButton* optPOClient;
    QLineEdit* txtCurrentPONumberFolder;
    QPushButton* btnAutonumberBack;
    QPushButton* btnAutonumberNext;

    QPushButton* btnCompleteBack;
    QPushButton* btnFinish;

public slots:
    void done(int Result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    // One test of a run: its status label, whether it applies, and the test.
    struct TTestStep {
        QLabel* Status;
        bool Applies;
        std::function<bool()> Run;
    };

    void CreateIntroduction();
    void CreateServerClient();
    void CreateInfoPage(QWidget*& Page, const char* Name, const char* Text, QPushButton*& Back);
    void CreateDatabaseSelection();
    void CreatePdfFolder();
    void CreateAutonumber();
    void CreateComplete();
    QWidget* NewPage(const char* Name);

    void ShowPage(QWidget* Page);
    void btnServerClientNextClick();
    void btnDatabaseSelectionNextClick();
    void btnPDFFolderNextClick();
    void btnAutonumberNextClick();
    void btnFinishClick();
    // After the database tests, or the PDF page: the PDF page, the numbering page or the end.
    void GoOnAfterDatabaseTests();
    void GoOnAfterPdfFolder();

    // Sets the statuses, runs the steps that apply until the first failure, and marks the
    // rest "Not Tested".
    static bool RunTests(const std::vector<TTestStep>& Steps);
    static void ShowStatus(QLabel* Status, const char* Text, const QColor& Colour);
    // The chosen folder, ending with "/".
    QString ChosenFolder() const;
    QString ChosenDatabase() const;
    // The chosen database's path after a blank line when its folder can be written but the
    // file cannot (a colleague's copy the group may not write), else nothing.
    QString UnwritableDatabaseNote() const;
    // The folder of DatabaseLocation, ending with "/".
    static QString DatabaseFolder();

    TSettings& Settings_;
    TDatabaseLink& Link_;
    TTeamWorkingHooks Hooks_;
    // The shared PDF folder the first PDF test made.
    QString SharedPdfFolder_;
    // Test 6 moved the connection during this showing.
    bool DatabaseMoved_ = false;
    // The folder in the box was checked for the server choice (else for the client's).
    bool FolderCheckedForServer_ = false;
};
