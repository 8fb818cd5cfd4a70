/*
 * Sends support a mail with a zipped copy of the orders database attached. FormShow puts the
 * report text into a hidden field; SendDatabase checks that a send may start, has ZipDatabase make
 * the archive, and hands note, report and zip to StartSupportMail. Archive_ owns the temporary
 * folder during the send, so it must stay in place until the finishing callback or the destructor
 * releases it.
 */
#include "uEmailDatabase.h"

#include "core/uPaths.h"
#include "core/uSettingsFile.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "mainwindow/uScopeGuards.h"
#include "uBackupDB.h"
#include "uExceptionHandler.h"
#include "ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

constexpr char DatabaseZipName[] = "QuillmarkDatabase.zip";

} // namespace

TfrmEmailDatabase::TfrmEmailDatabase(const TSettings& Settings, int Account,
                                     const QSqlDatabase& Database, QWidget* Owner)
    : TfrmSupportMail(Settings, Account, Database, Owner)
    , memErrorReport(new QPlainTextEdit(this))
{
    setObjectName("frmEmailDatabase");
    setWindowTitle(TranslateText("Send Database to Support"));
    auto* explanation = new QLabel(
        TranslateText(
            "This allows you to email your Orders Database to our Support Department.  Please "
            "only email your Database if you have been requested to by our Support Department.  "
            "All information will be treated as strictly confidential.\r\n\r\nYou can use the "
            "Support Information option in the Help menu to email Support about any issues you "
            "may be encountering, without having to email your Orders Database.  Please note "
            "that your Database may be very large, so it may take a while to complete sending "
            "the email.  Please ensure that all other copies that might use the Orders Database "
            "are shut down before sending.")
            .replace("\r\n", "\n"),
        this);
    explanation->setObjectName("lblExplanation");
    explanation->setWordWrap(true);
    AboveText->addWidget(explanation);
    AboveText->addWidget(new QLabel(TranslateText("Additional Information"), this));
    memErrorReport->setObjectName("memErrorReport");
    memErrorReport->hide();

    connect(btnSend, &QPushButton::clicked, this, &TfrmEmailDatabase::SendDatabase);
    TranslateForm(this);
}

// Archive_ is destroyed right after this body and before the base class part, so leaving Sending
// to the base would remove the folder too early.
TfrmEmailDatabase::~TfrmEmailDatabase()
{
    // A send still running reads the zip: it ends before the zip's folder goes.
    delete Sending;
}

void TfrmEmailDatabase::LoadEmailSettings()
{
    LoadCommonEmailSettings(TranslateText("PROGRAM_NAME Support Orders Database from "));
}

void TfrmEmailDatabase::FormShow()
{
    TfrmSupportMail::FormShow();
    // The report is a snapshot taken at showing time, without an error text or error time;
    // SendDatabase later reads it back from the hidden field.
    memErrorReport->setPlainText(ProblemReportText(QString(), false, SettingsFileName()));
}

QString TfrmEmailDatabase::ZipDatabase()
{
    // Until it is moved into Archive_, this local pointer owns the folder, so each early return
    // deletes it with whatever it holds.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/QuillmarkDatabase-XXXXXX");
    if (!folder->isValid())
        return {};
    const TBusyCursor busy;
    // The online backup gives a consistent copy while the database is open and in use.
    const QString copy = folder->filePath(QFileInfo(DatabaseLocation).fileName());
    const QString zip = folder->filePath(DatabaseZipName);
    const bool zipped = BackupDatabaseFile(DatabaseLocation, copy) && writeZipArchive(zip, {copy});
    // The plain copy goes whether or not zipping worked, so that just the zip takes up disk space
    // during the send.
    QFile::remove(copy);
    if (!zipped)
        return {};
    // Taking over the new folder deletes one still held from before. The path in zip stays valid,
    // since only the ownership moves.
    Archive_ = std::move(folder);
    return zip;
}

void TfrmEmailDatabase::SendDatabase()
{
    // The test for a running send comes first: a second click would otherwise replace Archive_ and
    // delete the zip that is being read.
    if (Sending->IsSending() || !CheckRecipient())
        return;
    if (!QFileInfo(DatabaseLocation).isFile()) {
        ShowMessageBox(TranslateText("Unable to locate the Orders Database."), this);
        return;
    }
    const QString zip = ZipDatabase();
    if (zip.isEmpty()) {
        ShowMessageBox(
            TranslateText("An error occurred while achiving the Orders Database before emailing."),
            this);
        return;
    }
    StartSupportMail(
        {.Body = memoFeatureRequestText->toPlainText() + "\r\n\r\n" + memErrorReport->toPlainText(),
         .AttachmentPath = zip,
         .SentText = TranslateText("The Orders Database has been sent.")},
        [this] { Archive_.reset(); });
}
