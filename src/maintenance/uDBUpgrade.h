#pragma once

#include "data/uSchemaChange.h"

#include <array>
#include <functional>
#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <vector>

class QColor;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
struct TSettings;

// What an upgrade needs of the program around it. Empty functions take the real routine;
// tests replace what reaches outside the files, and make the failures SQLite cannot be made
// to give.
struct TUpgradeServices {
    // The user's name, currency symbol and seeding flags, saved with SaveSettings (the
    // upgrade to 3.1.0; the settings file is left alone for an archive).
    TSettings* Settings = nullptr;
    // The data folder, where the older version's stage file "tarnwell_states.ini" lies.
    QString DataFolder;
    // The currency symbol of the user's locale (QLocale::system()).
    std::function<QString()> LocaleCurrencySymbol;
    // GetAdoVersion().
    std::function<int()> AdoVersion;
    // Registers the ACT! link again after the upgrade to 3.1.0; empty: nothing to register.
    std::function<void(QWidget* Owner)> RegisterActLink;
    // SchemaChange::SetDefaults.
    std::function<TStoreResult(const QSqlDatabase& Database, const QString& Table,
                               const std::vector<SchemaChange::TColumnDefault>& Defaults)>
        SetDefaults;
    // BackupDatabaseFile(From, To, Error): step 6's copy of the work copy over the database.
    std::function<bool(const QString& From, const QString& To, QString* Error)> CopyBack;
};

// The database engine's version as the upgrade windows judge their drivers: SQLite's
// "major.minor" read as a number, times 10000 (3.40 gives 34000); -10000 when unreadable.
int GetAdoVersion();
// Before an upgrade: tells the user when the drivers' version AdoVersion could not be read
// (-10000) or is below 2.8 (28000). Nothing above that.
void CheckMdacVersion(int AdoVersion, QWidget* Owner = nullptr);

// The window both upgrades share: one button runs six steps in turn, each after the
// previous one succeeded, and the first failure stops the chain.
//   1. the database is copied (SQLite's online backup) to this upgrade's backup copy and
//      to the work copy "newconvert.mdb" beside it;
//   2.-5. the subclass changes the work copy, on a connection of its own, each step in one
//      transaction that a failure rolls back;
//   6. the work copy replaces the database (a complete copy renamed over it) and is removed.
// The database file changes only in step 6, and then whole or not at all.
//
// Step labels lblStep1..lblStep6 show the state: plain (not started), bold (running), grey
// 128,128,128 then green 0,128,0 (succeeded), red 255,0,0 (failed where the step says so);
// the colour is the label's QPalette::WindowText.
class TfrmDBUpgrade : public QDialog {
    Q_OBJECT

public:
    ~TfrmDBUpgrade() override;

    // Set by the caller before showing.
    QString DatabasePath;
    bool ArchiveDatabase = false;

    // The work copy and this upgrade's backup copy, in the folder of DatabasePath.
    QString WorkCopyPath() const;
    QString BackupCopyPath() const;

    QLabel* imgHeader = nullptr;
    QPushButton* btnStartConversion = nullptr;
    QLabel* lblLogCaption = nullptr; // hidden until SetLogCaption
    QListWidget* lbLog = nullptr;
    std::array<QLabel*, 6> lblStep{}; // object names "lblStep1" .. "lblStep6"
    QLabel* lblFinished = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;

    // Runs the chain (the button's click).
    void btnStartConversionClick();
    // Refused while the chain runs, like closing.
    void reject() override;

protected:
    // Title: "Performing Database Upgrade: 2.1.0 to 2.1.1"; BackupSuffix: what follows the
    // database's base name in the backup copy's name.
    TfrmDBUpgrade(const QString& Title, const QString& BackupSuffix,
                  const TUpgradeServices& Services, QWidget* Parent);

    // The caption above lbLog ("Error Log"); none by default.
    void SetLogCaption(const QString& Caption);

    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

    // Steps 2 to 5 on WorkDatabase(), each inside the step's transaction. A step reports its
    // own failures (LogFailure, FailRunningStep, ReportUnexpectedError) and returns false.
    virtual bool AddNewTables() = 0;
    virtual bool AlterTables() = 0;
    virtual bool SetFieldProperties() = 0;
    virtual bool CopyColumnData() = 0;
    // After step 5 was committed and the work connection closed.
    virtual void ColumnDataCommitted() {}

    // The connection to the work copy, open from step 2 to the end of step 5.
    QSqlDatabase WorkDatabase() const;
    const TUpgradeServices& Services() const { return Services_; }
    // The services' SetDefaults, else SchemaChange::SetDefaults.
    TStoreResult SetDefaults(const QString& Table,
                             const std::vector<SchemaChange::TColumnDefault>& Defaults) const;

    // Shows Text in a plain message box (not translated) and adds it to lbLog.
    void LogFailure(const QString& Text);
    // The running step's label turns red.
    void FailRunningStep();
    // An error the step's lists do not name: Kind + " error occured while upgrading the
    // Database, with message : " + Message + ".  Please contact Support for further
    // information." in a message box, the running step's label red. Returns false.
    bool ReportUnexpectedError(const QString& Kind, const QString& Message);
    // Lets pending window messages through (the upgrade to 3.1.0, after each green label).
    virtual bool LetMessagesThroughAfterEachStep() const { return false; }

private:
    bool RunStep(int Step);
    bool RunWorkStep(int Step);
    bool CopyDatabaseForConversion();
    bool CopyConvertedDatabaseBack();
    bool OpenWorkDatabase();
    void CloseWorkDatabase();
    void SetStepLook(int Step, bool Bold, const QColor* Colour);
    void BuildWindow(const QString& Title);

    QString BackupSuffix_;
    TUpgradeServices Services_;
    QString WorkConnection_;
    int RunningStep_ = 0;
    bool Running_ = false;
};
