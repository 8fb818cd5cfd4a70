#pragma once

#include "uEmailAccountCopies.h"
#include "uOptionControls.h"

#include <functional>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TDatabaseLink;
enum class TFileKind;
struct TSettings;

// The options: every setting of Settings (and the path globals) on the pages of three tabs,
// each chosen from the tree beside it. The controls are filled at the first showing; Save
// checks the proxy port and the shown account's SMTP port first, and a refused port stores
// nothing and keeps the dialog open; otherwise it stores every control, writes the numbering
// file when its page changed, gives back the account copies and closes with 1. Cancel, Esc
// and the title-bar close store nothing and give 2. No settings file is written here.
// Its own actions: removing the database lock (through Link), the progress-chart template
// manager, choosing the logo and the backup folder, and resetting the text labels.
// Messages are shown here.
class TfrmNewOptions : public QDialog {
    Q_OBJECT

public:
    TfrmNewOptions(TSettings& Settings, TDatabaseLink& Link, QWidget* Owner = nullptr);
    ~TfrmNewOptions() override;

    // Adds or removes the sample orders; run by Save when the sample box was changed.
    std::function<void()> ToggleSampleOrders;

    // --- the dialog's state ---------------------------------------------------------------

    bool ControlsFilled = false;
    // A control of the "Order/Quotation Numbers" page changed since the filling.
    bool NumberingChanged = false;
    TEmailAccountCopies AccountCopies;
    // The account (1 to 3) whose copy the account pages show.
    int CurrentAccount = 1;
    // Set while a copy is moved into the account pages or their list is captioned.
    bool LoadingAccount = false;

    // --- the frame ------------------------------------------------------------------------

    QLabel* imgHeader;
    QPushButton* btnClose;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QTabWidget* pgcOptions;
    QTreeWidget* treeGeneral;
    QTreeWidget* treeEmail;
    QTreeWidget* treeReporting;
    QGroupBox* panGeneral;
    QGroupBox* panEmail;
    QGroupBox* panReporting;
    QStackedWidget* pgcGeneral;
    QStackedWidget* pgcEmail;
    QStackedWidget* pgcReporting;

    // --- controls with handlers (the others are found by their names) ---------------------

    QLineEdit* txtPurchaseOrderFileDirectory = nullptr;
    QPushButton* sbtnPurchaseOrderFileDirectory = nullptr;
    QCheckBox* chkShowSampleOrders = nullptr;
    QCheckBox* chkGeneratePurchaseOrderNo = nullptr;
    QLineEdit* txtPurchaseOrderNoPrefix = nullptr;
    QLineEdit* sePurchaseOrderNo = nullptr;
    QLineEdit* txtPurchaseOrderNumberPreview = nullptr;
    QCheckBox* chkGenerateQuoteNumber = nullptr;
    QLineEdit* txtQuoteNoPrefix = nullptr;
    QLineEdit* seQuoteNo = nullptr;
    QLineEdit* txtQuoteNumberPreview = nullptr;
    QCheckBox* chkWeeklyWebUpdateCheck = nullptr;
    QCheckBox* chkUseProxyServer = nullptr;
    QLineEdit* txtProxyPort = nullptr;
    QLabel* lblProxyInfo = nullptr;
    QCheckBox* chkDisableWebUpdate = nullptr;
    QCheckBox* chkUseCustomImage = nullptr;
    QLineEdit* txtCustomImagePath = nullptr;
    QPushButton* btnCustomImagePath = nullptr;
    QCheckBox* chkStretchCompanyLogo = nullptr;
    QLabel* imgCompanyLogo = nullptr;
    QLabel* lblNoCompanyLogoSelected = nullptr;
    QPushButton* elbtnModify = nullptr;
    QLineEdit* txtPONumberLocation = nullptr;
    QLineEdit* txtDatabaseBackupLocation = nullptr;
    QPushButton* btnDatabaseBackupLocationFolder = nullptr;
    QPushButton* btnRemoveDatabaseLock = nullptr;
    QComboBox* cboEmailAccounts = nullptr;
    QLineEdit* txtAccountName = nullptr;
    QCheckBox* chkUseEmailAccountAsDefault = nullptr;
    QLineEdit* txtUserEmail = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLabel* lblSelectedEmailAccount = nullptr;
    QLineEdit* txtSMTPServer = nullptr;
    QLineEdit* txtSMTPPort = nullptr;
    QCheckBox* chkSMTPAuthentication = nullptr;
    QLineEdit* txtSMTPUsername = nullptr;
    QLineEdit* txtSMTPPassword = nullptr;
    QRadioButton* optReportLayoutModern = nullptr;
    QRadioButton* optReportLayoutClassic = nullptr;
    QLabel* JvImage3 = nullptr;
    QLabel* JvImage2 = nullptr;
    QPushButton* btnResetTextLabels = nullptr;
    QPushButton* btnResetTextLabels2 = nullptr;

    // --- life cycle -----------------------------------------------------------------------

    // Run at every showing; fills the controls at the first (the page of OptionsStartPage,
    // every setting, the account copies with account 1 shown, the logo, the proxy boxes and
    // the backup location), telling about a custom logo whose file has gone.
    void FormShow();
    void btnCloseClick();
    void btnCancelClick();
    void reject() override;

    // --- own operations -------------------------------------------------------------------

    // The prefix and the next number with at least five digits.
    void UpdateOrderNumberPreview();
    void UpdateQuoteNumberPreview();
    // Copy Account (1 to 3) into the account pages.
    void ShowEmailAccount(int Account);
    // The account pages into the copy of Account; the port box must hold an integer, or the
    // user accepts the default port 25. False when the user refuses: the copy keeps its port.
    bool ValidateSmtpPort(int Account);
    // The account list's entries from the copies, the default one marked, the selection kept.
    void RefreshAccountCaptions();
    // Loads the picture into Image; false, leaving it as it was, when it cannot be read.
    static bool LoadLogoPicture(const QString& FileName, QLabel* Image);
    // The proxy boxes and their labels enabled as chkUseProxyServer says.
    void EnableProxyControls();

    // --- handlers -------------------------------------------------------------------------

    // The proxy port box's text (before a key is put in) tested at a key press and at Save:
    // a text that is no integer asks whether to take the default port 3128 (into the box);
    // refused, the box is emptied and false is given.
    enum class TPortCheck { Valid, DefaultTaken, Refused };
    TPortCheck CheckProxyPort();
    void cboEmailAccountsChange(int Index);
    void chkUseEmailAccountAsDefaultClick();
    void chkUseCustomImageClick();
    void chkStretchCompanyLogoClick();
    // After a logo file was chosen: the custom logo ticked and previewed.
    void txtCustomImagePathDialogExecute();
    void btnCustomImagePathClick();
    void sbtnPurchaseOrderFileDirectoryClick();
    void btnDatabaseBackupLocationFolderClick();
    void btnRemoveDatabaseLockClick();
    // The template manager, with ModalFormOpen held however it ends; for looking only while
    // an archived database is open.
    void elbtnModifyClick();
    // Asks, then puts the reset texts of the page's label boxes in place.
    void ResetTextLabels(bool SecondPage);

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // uNewOptionsPages.cpp
    void BuildFrame();
    void BuildPages();
    void AddControlRows(TOptionPage Page, QVBoxLayout& Layout, int Columns);
    // Puts Extra at the end of the row of Control.
    static void BesideRow(QWidget* Control, QWidget* Extra);
    void AddGeneralExtras(QVBoxLayout& Page);
    void AddNumberingExtras(QVBoxLayout& Page);
    void AddWebUpdateExtras(QVBoxLayout& Page);
    void AddLogoExtras(QVBoxLayout& Page);
    void AddProgressChartExtras(QVBoxLayout& Page);
    void AddNetworkingExtras(QVBoxLayout& Page);
    void AddDatabaseLockExtras(QVBoxLayout& Page);
    void AddOtherEmailExtras(QVBoxLayout& Page);
    void AddReportLayoutExtras(QVBoxLayout& Page);
    void AddTextLabelExtras(QVBoxLayout& Page);
    void AddTextLabel2Extras(QVBoxLayout& Page);
    void FindControls();
    void ConnectControls();
    void treeItemSelectedChange(QTreeWidgetItem* Item);
    void pgcPageChange(QStackedWidget* Pages, QGroupBox* Panel);

    // uNewOptionsAccounts.cpp
    void AddEmailAccountRows(QVBoxLayout& Page);
    void AddSmtpRows(QVBoxLayout& Page);
    void ConnectAccounts();
    void FillAccounts();
    void EnableLoginBoxes();

    // uNewOptionsActions.cpp
    void ConnectActions();
    void ShowLogoAtShowing();
    void ShowDefaultLogo();
    void ShowCustomLogo();
    void WarnOfLargeLogo();
    void FillBackupLocation();
    void StoreBackupLocation();
    // The folder dialog Name for folders of Kind, starting at Box's folder; the chosen folder
    // goes into Box with a trailing "/".
    void ChooseFolder(QLineEdit* Box, TFileKind Kind, const char* Name, const char* Title);

    // uNewOptions.cpp
    // A control of the numbering page changed: its kind's preview follows, and a number box
    // that became 0 holds 1, selected.
    void NumberingControlChange(QLineEdit* NumberBox);

    TSettings& Settings_;
    TDatabaseLink& Link_;
};
