#include "uDBUpgrade.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uTransaction.h"
#include "maintenance/uBackupDB.h"
#include "maintenance/uDatabaseUpgradeWarning.h"

#include <cmath>
#include <exception>
#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QUuid>
#include <QVBoxLayout>
#include <sqlite3.h>

namespace {
constexpr int NoVersion = -10000;
constexpr int CurrentDrivers = 28000;
constexpr char WorkCopyName[] = "newconvert.mdb";

const char* const StepCaptions[] = {
    "1.  Creating a new database to prepare for conversion",
    "2.  Adding new tables to the database.",
    "3.  Change existing tables' fields.",
    "4.  Setting field properties and constraints.",
    "5.  Copying required Column data.",
    "6.  Copying new Database to proper location.",
};

const QColor Grey(128, 128, 128);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

template <typename Widget> Widget* Named(Widget* Control, const char* Name)
{
    Control->setObjectName(Name);
    return Control;
}

void RemoveIfPresent(const QString& Path)
{
    if (QFileInfo::exists(Path))
        QFile::remove(Path);
}
} // namespace

int GetAdoVersion()
{
    // "3.45.1": the major and minor numbers read as one decimal number.
    const QStringList parts = QString::fromLatin1(sqlite3_libversion()).split('.');
    if (parts.size() < 2)
        return NoVersion;
    bool ok = false;
    const double version = (parts[0] + '.' + parts[1]).toDouble(&ok);
    return ok ? int(std::lround(version * 10000)) : NoVersion;
}

void CheckMdacVersion(int AdoVersion, QWidget* Owner)
{
    if (AdoVersion == NoVersion) {
        ShowMessageBox(TranslateText("PROGRAM_NAME was unable to detect the Microsoft MDAC "
                                     "Database Drivers on your PC, which might cause problems "
                                     "with PROGRAM_NAME.") +
                           "\r\n\r\n" +
                           "If any problems occur, please contact Support for more information.",
                       Owner);
    } else if (AdoVersion < CurrentDrivers) {
        ShowMessageBox(
            TranslateText("PROGRAM_NAME has detected that you are using v") +
                QString::number(AdoVersion / 10000.0, 'f', 2) +
                " of the Microsoft MDAC Database Drivers.  This is an outdated version of MDAC, "
                "which might cause problems to occur with the Database Upgrade.\r\n\r\n"
                "If any problems occur, you will be given the location of where to download "
                "updated MDAC Database Drivers from Microsoft to correct this problem.",
            Owner);
    }
}

TfrmDBUpgrade::TfrmDBUpgrade(const QString& Title, const QString& BackupSuffix,
                             const TUpgradeServices& Services, QWidget* Parent)
    : QDialog(Parent, Qt::Tool)
    , BackupSuffix_(BackupSuffix)
    , Services_(Services)
    , WorkConnection_("QuillmarkUpgradeWork-" + QUuid::createUuid().toString(QUuid::Id128))
{
    BuildWindow(Title);
}

TfrmDBUpgrade::~TfrmDBUpgrade()
{
    CloseWorkDatabase();
}

void TfrmDBUpgrade::BuildWindow(const QString& Title)
{
    setWindowTitle("Database Upgrade");
    PaintFormWhite(this);

    imgHeader = Named(new QLabel, "imgHeader");
    auto* title = Named(new QLabel(Title), "lblTitle");
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    auto* header = new QHBoxLayout;
    header->addWidget(title, 1);
    header->addWidget(imgHeader);

    auto* steps = new QVBoxLayout;
    for (int step = 1; step <= 6; ++step) {
        QLabel*& label = lblStep[step - 1];
        label = new QLabel(StepCaptions[step - 1]);
        label->setObjectName(QString("lblStep%1").arg(step));
        steps->addWidget(label);
    }

    btnStartConversion = Named(new QPushButton("Start Conversion"), "btnStartConversion");
    btnStartConversion->setDefault(true);
    lblLogCaption = Named(new QLabel, "lblLogCaption");
    lblLogCaption->hide();
    lbLog = Named(new QListWidget, "lbLog");
    lblFinished =
        Named(new QLabel("The Database Upgrade has been successfully completed."), "lblFinished");
    lblFinished->hide();

    btnHelp = Named(new QPushButton("&Help"), "btnHelp");
    btnClose = Named(new QPushButton("Close"), "btnClose");
    btnClose->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(steps);
    layout->addWidget(btnStartConversion, 0, Qt::AlignLeft);
    layout->addWidget(lblLogCaption);
    layout->addWidget(lbLog, 1);
    layout->addWidget(lblFinished);
    layout->addLayout(buttons);
    resize(520, 460);

    connect(btnStartConversion, &QPushButton::clicked, this,
            &TfrmDBUpgrade::btnStartConversionClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrOK); });
}

void TfrmDBUpgrade::SetLogCaption(const QString& Caption)
{
    lblLogCaption->setText(Caption);
    lblLogCaption->setVisible(!Caption.isEmpty());
}

QString TfrmDBUpgrade::WorkCopyPath() const
{
    return QFileInfo(DatabasePath).absoluteDir().filePath(WorkCopyName);
}

QString TfrmDBUpgrade::BackupCopyPath() const
{
    const QFileInfo database(DatabasePath);
    return database.absoluteDir().filePath(database.completeBaseName() + BackupSuffix_);
}

void TfrmDBUpgrade::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    const QPixmap logo(":/pictures/logo_small.png");
    if (!logo.isNull())
        imgHeader->setPixmap(logo);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmDBUpgrade::closeEvent(QCloseEvent* Event)
{
    // The chain lets messages through while it runs; it must not lose its window.
    if (Running_)
        Event->ignore();
    else
        QDialog::closeEvent(Event);
}

void TfrmDBUpgrade::reject()
{
    if (!Running_)
        QDialog::reject();
}

void TfrmDBUpgrade::btnStartConversionClick()
{
    if (!btnStartConversion->isEnabled())
        return;
    btnStartConversion->setEnabled(false);
    lbLog->clear();
    Running_ = true;
    QCoreApplication::processEvents();
    const int adoVersion = Services_.AdoVersion ? Services_.AdoVersion() : GetAdoVersion();
    CheckMdacVersion(adoVersion, this);

    int failedStep = 0;
    for (int step = 1; step <= 6 && failedStep == 0; ++step) {
        if (!RunStep(step)) {
            failedStep = step;
        } else {
            SetStepLook(step, false, &Green);
            if (LetMessagesThroughAfterEachStep())
                QCoreApplication::processEvents();
        }
    }
    CloseWorkDatabase();
    btnClose->setEnabled(true);

    if (failedStep == 0) {
        lblFinished->show();
        ShowMessageBox("The Database Conversion is complete!", this);
        Running_ = false;
        done(mrOK);
        return;
    }
    Running_ = false;
    if (failedStep >= 2 && failedStep <= 5 && adoVersion < CurrentDrivers)
        ShowDatabaseUpgradeWarning(this);
}

bool TfrmDBUpgrade::RunStep(int Step)
{
    RunningStep_ = Step;
    SetStepLook(Step, true, nullptr);
    lblStep[Step - 1]->repaint();
    bool succeeded = false;
    try {
        if (Step == 1)
            succeeded = CopyDatabaseForConversion();
        else if (Step == 6)
            succeeded = CopyConvertedDatabaseBack();
        else
            succeeded = RunWorkStep(Step);
    } catch (const std::exception& Error) {
        succeeded = ReportUnexpectedError("Program", QString::fromLocal8Bit(Error.what()));
    }
    if (succeeded)
        SetStepLook(Step, false, &Grey);
    return succeeded;
}

bool TfrmDBUpgrade::RunWorkStep(int Step)
{
    if (Step == 2 && !OpenWorkDatabase()) {
        FailRunningStep();
        LogFailure("Failed to connect to the new Database.");
        return false;
    }
    TTransaction transaction(WorkDatabase());
    if (!transaction.Active())
        return ReportUnexpectedError("Database", transaction.Error());
    bool succeeded = false;
    switch (Step) {
    case 2:
        succeeded = AddNewTables();
        break;
    case 3:
        succeeded = AlterTables();
        break;
    case 4:
        succeeded = SetFieldProperties();
        break;
    default:
        succeeded = CopyColumnData();
        break;
    }
    if (!succeeded)
        return false;
    if (!transaction.Commit())
        return ReportUnexpectedError("Database", transaction.Error());
    if (Step == 5) {
        CloseWorkDatabase();
        ColumnDataCommitted();
    }
    return true;
}

bool TfrmDBUpgrade::CopyDatabaseForConversion()
{
    // A journal left by an earlier run that was cut short would be replayed into the new
    // work copy.
    RemoveIfPresent(WorkCopyPath() + "-journal");
    RemoveIfPresent(WorkCopyPath());
    RemoveIfPresent(BackupCopyPath());
    if (!BackupDatabaseFile(DatabasePath, BackupCopyPath())) {
        FailRunningStep();
        LogFailure("Failed to create the backup database for conversion.");
        return false;
    }
    if (!BackupDatabaseFile(DatabasePath, WorkCopyPath())) {
        FailRunningStep();
        LogFailure("Failed to create the new database for conversion.");
        return false;
    }
    return true;
}

bool TfrmDBUpgrade::CopyConvertedDatabaseBack()
{
    QString error;
    const bool copied = Services_.CopyBack
                            ? Services_.CopyBack(WorkCopyPath(), DatabasePath, &error)
                            : BackupDatabaseFile(WorkCopyPath(), DatabasePath, &error);
    if (!copied || !QFileInfo(DatabasePath).isFile()) {
        FailRunningStep();
        LogFailure("Failed to copy the newly converted database back to the original.");
        return false;
    }
    RemoveIfPresent(WorkCopyPath());
    return true;
}

bool TfrmDBUpgrade::OpenWorkDatabase()
{
    bool opened = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", WorkConnection_);
        opened = OpenExistingDatabase(database, WorkCopyPath());
    }
    if (!opened)
        QSqlDatabase::removeDatabase(WorkConnection_);
    return opened;
}

void TfrmDBUpgrade::CloseWorkDatabase()
{
    if (!QSqlDatabase::contains(WorkConnection_))
        return;
    QSqlDatabase::database(WorkConnection_, false).close();
    QSqlDatabase::removeDatabase(WorkConnection_);
}

QSqlDatabase TfrmDBUpgrade::WorkDatabase() const
{
    return QSqlDatabase::database(WorkConnection_, false);
}

TStoreResult
TfrmDBUpgrade::SetDefaults(const QString& Table,
                           const std::vector<SchemaChange::TColumnDefault>& Defaults) const
{
    if (Services_.SetDefaults)
        return Services_.SetDefaults(WorkDatabase(), Table, Defaults);
    return SchemaChange::SetDefaults(WorkDatabase(), Table, Defaults);
}

void TfrmDBUpgrade::LogFailure(const QString& Text)
{
    ShowMessageBox(Text, this);
    lbLog->addItem(Text);
}

void TfrmDBUpgrade::FailRunningStep()
{
    if (RunningStep_ > 0)
        SetStepLook(RunningStep_, lblStep[RunningStep_ - 1]->font().bold(), &Red);
}

bool TfrmDBUpgrade::ReportUnexpectedError(const QString& Kind, const QString& Message)
{
    ShowMessageBox(Kind + " error occured while upgrading the Database, with message : " + Message +
                       ".  Please contact Support for further information.",
                   this);
    FailRunningStep();
    return false;
}

void TfrmDBUpgrade::SetStepLook(int Step, bool Bold, const QColor* Colour)
{
    QLabel* label = lblStep[Step - 1];
    QFont font = label->font();
    font.setBold(Bold);
    label->setFont(font);
    if (Colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *Colour);
        label->setPalette(palette);
    }
}
