#pragma once

#include "DateField.h"
#include "DateTimeUtils.h"

#include <functional>
#include <memory>
#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TOrder;
class TOrderRecord;
struct TSettings;

// Moving finished orders out of the working database into an archive database file.

// "ArchivedDatabases/" in the folder that holds DatabaseBackupLocation with shared backups,
// else in the data folder.
QString ArchiveFolder(const TSettings& Settings);
// The archive file the dialog proposes for an archive date Day:
// "Archive_Database_Nov_10_2026.mdb" in the archive folder.
QString DefaultArchiveFile(const TSettings& Settings, TDateTime Day);
// The copy of the working database made before each run: the data folder's
// "ArchiveDatabaseBackup.mdb".
QString ArchiveSafetyCopy();
// True when an archive at Path would be the working database or the safety copy, however
// the path is spelt and through any link.
bool IsWorkingDatabaseFile(const QString& Path);
// The rule: an order or quotation created by the end of the day ArchiveDate and completed or
// cancelled goes to the archive; every other stays in the working database only.
bool IsArchived(const TOrderRecord& Order, TDateTime ArchiveDate);

// What the dialog needs of the program: the settings (where archives go) and every order
// of the working database with its items (false after its own message).
struct TArchiveServices {
    const TSettings& Settings;
    std::function<bool(std::vector<std::unique_ptr<TOrder>>& List)> LoadAllOrders;
    // Told each step of a run as the progress bar shows it.
    std::function<void(int Step)> StepReached = {};
};

// The dialog "Archive Database". An archive run copies the working database to the safety
// copy and to a work copy of the archive (checked), deletes from it every order that stays
// and commits, checks that it holds every archived order, renames it to the archive file
// (uArchiveJournal records the run for the next start), and only then deletes the archived
// orders from the working database in one transaction. A failure at any step rolls
// its transaction back and is reported: an order is never in neither database, and never
// leaves the working one before it is safely in the archive.
class TfrmArchiveDatabase : public QDialog {
    Q_OBJECT

public:
    explicit TfrmArchiveDatabase(const TArchiveServices& Services, QWidget* Parent = nullptr);
    ~TfrmArchiveDatabase() override;

    QLabel* imgHeader = nullptr;
    DateField* dtpArchiveDate = nullptr;
    QLineEdit* txtArchiveDatabaseLocation = nullptr;
    QToolButton* sbtnArchiveDatabaseLocation = nullptr;
    QProgressBar* prgArchiveStatus = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnArchive = nullptr;
    QPushButton* tbiCancel = nullptr;

    // The date a month before today, the default archive file (its folder made when
    // missing; when that fails, a message and an empty location).
    void FormShow();
    // The location chosen in a file dialog.
    void sbtnArchiveDatabaseLocationClick();
    // Runs the archive with the date and location shown. A refusal or failure shows its
    // message and leaves the dialog open; a complete run tells how many orders were
    // archived and closes the dialog. True when the run completed.
    bool btnArchiveClick();

    // The orders the last run deleted from the working database.
    int ArchivedCount = 0;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void BuildWindow();
    TDateTime ArchiveDay() const;
    bool CopyDatabase(const QString& Archive);
    bool MoveOrders(TDateTime Day, const QString& Archive);
    // Runs on the archive's own connection, closed again before it returns.
    bool TrimArchive(const QString& Archive, const std::vector<int>& Kept,
                     const std::vector<int>& Archived);
    // The trimmed work copy takes the name Archive once the journal names the orders the
    // working database must lose.
    bool NameArchive(const QString& Archive, const std::vector<int>& Archived);
    void SetButtonsEnabled(bool Enabled);
    void ShowStep(int Step);
    bool Abort(const char* Text, const QString& Reason = {});

    TArchiveServices Services_;
    QString ArchiveConnection_;
    bool Shown_ = false;
};
