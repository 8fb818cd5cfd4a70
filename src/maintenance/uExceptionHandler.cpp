/*
 * Gathers a problem report about the program, its settings file and the machine as plain text, and
 * lets the user mail or copy it. ProblemReportText joins the line lists, in which values under
 * known credential keys are already masked. The dialog's controls are built once; PrepareReport
 * refills them for each showing, for an error or for a support request. Mailing runs through
 * Sending_ with a callback, while a short timer opens the options. The free ShowProblemReport is
 * the entry for errors and falls back to a message box when the dialog cannot take them.
 */
#include "uExceptionHandler.h"

#include "core/uSettings.h"
#include "core/uSettingsFile.h"
#include "core/uSettingsTable.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "DateTimeUtils.h"
#include "QuillmarkVersion.h"
#include "reports/uMailSending.h"
#include "TextFile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

// The keys whose values are logins or passwords, in either of their stored forms.
QSet<QString> CredentialKeys()
{
    // Built from the settings table, so a key newly stored as Enciphered is masked without a
    // change here. Keys are lower-cased because MaskedLine looks them up that way; a null PlainKey
    // means there is no second name to add.
    QSet<QString> keys;
    for (const TSettingKey& key : SettingsTable()) {
        if (key.Form != TStoredForm::Enciphered)
            continue;
        keys.insert(QString::fromLatin1(key.Key).toLower());
        if (key.PlainKey)
            keys.insert(QString::fromLatin1(key.PlainKey).toLower());
    }
    return keys;
}

QString MaskedLine(const QString& Line, const QSet<QString>& Keys)
{
    // Only the text before the first '=' is compared, trimmed and in lower case. With "login" in
    // the set, " Login =abc" becomes " Login =<removed>", and a value holding further '=' signs is
    // still replaced whole. Lines without '=', such as section headings, pass unchanged.
    const qsizetype equals = Line.indexOf('=');
    if (equals < 0 || !Keys.contains(Line.left(equals).trimmed().toLower()))
        return Line;
    return Line.left(equals + 1) + "<removed>";
}

QString Label(const char* Text, const QString& Value)
{
    return QString::fromLatin1(Text) + Value;
}

QStringList MachineLines()
{
    // There may be no primary screen. The depth is then reported as 0, and the default QSize()
    // gives -1 for width and height.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize();
    const int depth = screen ? screen->depth() : 0;
    // offsetFromUtc gives seconds east of UTC for the current moment, so daylight saving time is
    // included: 19800 seconds become 330 minutes.
    const int offsetMinutes =
        QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTime()) / 60;
    // LOGNAME counts only when USER is not set at all; a USER that is set but empty stays empty.
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    return {
        Label("Build - ", QSysInfo::kernelVersion()),
        Label("Language - ", QLocale::system().name()),
        Label("User - ", user),
        Label("Computer Name - ", QSysInfo::machineHostName()),
        Label("Color Depth - ", QString::number(depth) + " bit"),
        Label("Platform - ", QSysInfo::kernelType()),
        Label("Processor Number - ", QString::number(QThread::idealThreadCount())),
        Label("Processor Type - ", QSysInfo::currentCpuArchitecture()),
        Label("Registered Company - ", QString()),
        Label("Registered Owner - ", QString()),
        Label("Screen Height - ", QString::number(size.height()) + " Pixel(s)"),
        Label("Screen Width - ", QString::number(size.width()) + " Pixel(s)"),
        Label("Temporary Path - ", QDir::tempPath()),
        Label("Time Zone - ", QString::fromUtf8(QTimeZone::systemTimeZoneId())),
        Label("Time Difference - ", QString::number(offsetMinutes) + " min(s)"),
        Label("Version - ", QSysInfo::prettyProductName()),
        Label("Windows Path - ", QString()),
        Label("System Path - ", QString()),
    };
}

QStringList RegionalLines()
{
    const QLocale locale = QLocale::system();
    const QString negative = locale.toString(-1.5, 'f', 1);
    // The date separator is the first character left once the letters are taken out of the short
    // date format: dd/MM/yyyy leaves //, hence /. The list separator is a semicolon where the
    // decimal point is a comma, so the two cannot be confused. The empty last entry puts a blank
    // line before the environment section.
    return {
        Label("Local Calender Type - ", "Gregorian"),
        Label("Local Currency Digits - ", QString::number(2)),
        Label("Local Currency - ", locale.currencySymbol(QLocale::CurrencyIsoCode)),
        Label("Local Digits - ", QString::number(2)),
        Label("Local First Day of Week - ", locale.dayName(locale.firstDayOfWeek())),
        Label("Local First Week of Year - ", QString()),
        Label("Local Zero - ", locale.zeroDigit()),
        Label("Local Measurement System - ",
              locale.measurementSystem() == QLocale::MetricSystem ? "Metric" : "U.S."),
        Label("Local Negative Currency Format - ", locale.toCurrencyString(-1.5)),
        Label("Local Negative Number Format - ", negative),
        Label("Local Time - ", locale.timeFormat(QLocale::LongFormat)),
        Label("Local Morning Symbol - ", locale.amText()),
        Label("Local Afternoon Symbol - ", locale.pmText()),
        Label("Local Currency Symbol - ", locale.currencySymbol()),
        Label(
            "Local Date Separator - ",
            locale.dateFormat(QLocale::ShortFormat).remove(QRegularExpression("[A-Za-z]")).left(1)),
        Label("Local Decimal Separator - ", locale.decimalPoint()),
        Label("Local Numeric Grouping - ", "3;0"),
        Label("Local List Separator - ", locale.decimalPoint() == "," ? ";" : ","),
        Label("Local Long Date Format - ", locale.dateFormat(QLocale::LongFormat)),
        Label("Local Month Decimal Separator - ", locale.decimalPoint()),
        Label("Local Currency Grouping - ", "3;0"),
        Label("Local Thousand Separator - ", locale.groupSeparator()),
        Label("Local Negative Sign - ", locale.negativeSign()),
        Label("Local Positive Sign - ", locale.positiveSign()),
        Label("Local Short Date Format - ", locale.dateFormat(QLocale::ShortFormat)),
        Label("Local Thousand - ", locale.groupSeparator()),
        Label("Local TimeSeparator - ", ":"),
        Label("Local ShortTimeFormat - ", locale.timeFormat(QLocale::ShortFormat)),
        QString(),
    };
}

// The environment as NAME=value, without what looks like a secret: the values of names
// that speak of passwords, secrets or tokens, and the login in a proxy's address.
QStringList EnvironmentLines()
{
    // The pattern matches anywhere in the name and in either case, so a variable called
    // my_token_file loses its value too.
    static const QRegularExpression secretName("PASS|SECRET|TOKEN|CREDENTIAL",
                                               QRegularExpression::CaseInsensitiveOption);
    // Matches from "://" up to "@" without crossing a slash: "://u:p@host" turns into
    // "://<removed>@host", while an "@" further along in a path is left alone.
    static const QRegularExpression addressLogin("://[^/@]*@");
    QStringList lines;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        QString value = environment.value(name);
        if (secretName.match(name).hasMatch())
            value = "<removed>";
        else
            value.replace(addressLogin, "://<removed>@");
        lines << name + "=" + value;
    }
    return lines;
}

// What the window asks of the user; without an address to mail the report to, it says so
// rather than naming an empty one.
QString InformationText(bool ErrorMode, const QString& Recipient)
{
    if (Recipient.isEmpty()) {
        if (!ErrorMode)
            return NoSupportAddressText();
        return TranslateText("Sorry for the inconvenience, PROGRAM_NAME has experienced a "
                             "problem.") +
               "  " + NoSupportAddressText();
    }
    // Both wordings end just before the address, which is appended after translation. A translated
    // text must therefore also end where an address can follow.
    const QString request =
        ErrorMode ? "Sorry for the inconvenience, PROGRAM_NAME has experienced a problem.  To "
                    "help us improve PROGRAM_NAME, please send the information below to us using "
                    "the Email button, or manually email it to "
                  : "If you encounter problems with PROGRAM_NAME or have any other comments, "
                    "please send the information below to us using the Email button, or "
                    "manually email it to ";
    return TranslateText(request) + Recipient + ".";
}

// Returned by reference so that SetSupportAddressForTesting can write to it. While it is empty,
// SupportAddress uses ProgramSupportEmail, so setting an empty address brings the built-in one
// back.
QString& SupportAddressForTesting()
{
    static QString address;
    return address;
}

} // namespace

QString SupportAddress()
{
    if (!SupportAddressForTesting().isEmpty())
        return SupportAddressForTesting();
    return QString::fromUtf8(ProgramSupportEmail);
}

void SetSupportAddressForTesting(const QString& Address)
{
    SupportAddressForTesting() = Address;
}

QString NoSupportAddressText()
{
    return TranslateText("No support address has been set for this copy of PROGRAM_NAME.");
}

// Failures come back as report lines, so a missing or unreadable settings file does not stop the
// rest of the report. Each outcome ends with an empty string, which parts it from the next
// section.
QStringList ConfigurationFileLines(const QString& Path)
{
    if (!QFileInfo::exists(Path))
        return {"Unable to find configuration file - " + Path, QString()};
    // Read as the settings file is read, so its older Windows-1252 texts come out right.
    QString text;
    if (!ReadTextFile(Path, &text))
        return {"An Error occurred while opening " + Path, QString()};
    // The pair \r\n stands first so that a Windows line end counts as one break and not as two.
    static const QRegularExpression lineEnd("\\r\\n|\\n|\\r");
    QStringList fileLines = text.split(lineEnd);
    // A text that ends in a line break splits into one extra empty string: "a\nb\n" gives "a", "b"
    // and "". The split returns at least one element, so last() is valid even for an empty file,
    // which then leaves just the start and end marks.
    if (fileLines.last().isEmpty())
        fileLines.removeLast();
    const QSet<QString> keys = CredentialKeys();
    QStringList lines{"<Start of " + Path + ">"};
    for (const QString& line : fileLines)
        lines << MaskedLine(line, keys);
    lines << "<End of " + Path + ">" << QString();
    return lines;
}

// The font and screen queries rely on QGuiApplication, so the application object must exist before
// this is called.
QStringList SystemInformationLines()
{
    QStringList lines{"<Start of Fonts>"};
    lines << QFontDatabase::families() << "<End of Fonts>";
    lines << "<Start of Printers>" << QPrinterInfo::availablePrinterNames() << "<End of Printers>";
    lines << "Plus! not installed";
    lines << MachineLines() << RegionalLines();
    lines << "<Start of Environment>" << EnvironmentLines() << "<End of Environment>";
    return lines;
}

QString ProblemReportText(const QString& ErrorText, bool ErrorMode, const QString& SettingsPath)
{
    QStringList lines;
    // The error section needs both the error mode and a text; otherwise the report begins with the
    // program information.
    if (ErrorMode && !ErrorText.isEmpty())
        lines << "Error Information:" << QString() << ErrorText << QString();
    lines << TranslateText("PROGRAM_NAME Information:") << QString();
    // A report asked for without an error has no error time to give.
    const TDateTime now = Now();
    lines << "Error Date/Time - " +
                 (ErrorMode ? FormatDateTime("dd mmm yyyy", now) + " " + FormatLongTime(now)
                            : QString());
    lines << TranslateText("PROGRAM_NAME Version - ") + ProgramVersion + " Build " + ProgramBuild
          << QString();
    lines << TranslateText("PROGRAM_NAME Configuration Files:") << QString();
    lines << ConfigurationFileLines(SettingsPath);
    lines << "System Information:" << QString();
    lines << SystemInformationLines();
    return lines.join('\n');
}

// Recipient is read once here, so a later SetSupportAddressForTesting does not reach a dialog that
// already exists.
TfrmExceptionHandler::TfrmExceptionHandler(TSettings& Settings, std::function<void()> ShowOptions,
                                           QWidget* Parent)
    : QDialog(Parent)
    , Recipient(SupportAddress())
    , ServerFor(MailServer)
    , Settings_(Settings)
    , ShowOptions_(std::move(ShowOptions))
{
    setObjectName("frmExceptionHandler");
    // The controls must exist before TMailSending is made, because it is given the button pointers
    // by value.
    BuildControls();
    Sending_ = new TMailSending(
        TMailSending::TControls{.DisabledWhileSending = {btnEmailReport, btnContinue, btnExit}},
        this);
}

void TfrmExceptionHandler::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    lblInformation = new QLabel(this);
    lblInformation->setObjectName("lblInformation");
    lblInformation->setWordWrap(true);
    memErrorReport = new QPlainTextEdit(this);
    memErrorReport->setObjectName("memErrorReport");
    // The generated report is mailed and copied as it stands; the user's own words go into
    // memSupportInfo.
    memErrorReport->setReadOnly(true);
    memErrorReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* description = new QLabel(
        TranslateText("Description of problem (please let us know what you were doing before the "
                      "error message - for example adding a new Order, editing an Order, printing "
                      "an Order)"),
        this);
    description->setWordWrap(true);
    memSupportInfo = new QPlainTextEdit(this);
    memSupportInfo->setObjectName("memSupportInfo");
    auto button = [this](const char* Name, const char* Text) {
        auto* result = new QPushButton(TranslateText(Text), this);
        result->setObjectName(Name);
        // Push buttons in a QDialog are auto-default, so Enter could press one of them, and with
        // it start a mail or close the dialog. Switching this off leaves them to a deliberate
        // click.
        result->setAutoDefault(false);
        return result;
    };
    btnEmailReport =
        button("btnEmailReport", "Email to Support using default Email Account in PROGRAM_NAME");
    btnEmailUsingNormalClient =
        button("btnEmailUsingNormalClient", "Email to Support using your normal Email Client");
    btnCopyClipboard = button("btnCopyClipboard", "Copy Information to Clipboard");
    btnContinue = button("btnContinue", "Continue Working");
    btnExit = button("btnExit", "Exit PROGRAM_NAME");
    tmrDisplaySystemSetup = new QTimer(this);
    tmrDisplaySystemSetup->setObjectName("tmrDisplaySystemSetup");
    // Fires once for each start, 10 ms later, which lets the click handler that started it return
    // first.
    tmrDisplaySystemSetup->setSingleShot(true);
    tmrDisplaySystemSetup->setInterval(10);

    layout->addWidget(lblInformation);
    layout->addWidget(memErrorReport, 2);
    layout->addWidget(description);
    layout->addWidget(memSupportInfo, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* each :
         {btnEmailReport, btnEmailUsingNormalClient, btnCopyClipboard, btnContinue, btnExit})
        buttons->addWidget(each);
    layout->addLayout(buttons);
    resize(820, 600);

    connect(btnEmailReport, &QPushButton::clicked, this, [this] { btnEmailReportClick(); });
    connect(btnEmailUsingNormalClient, &QPushButton::clicked, this,
            [this] { btnEmailUsingNormalClientClick(); });
    connect(btnCopyClipboard, &QPushButton::clicked, this, [this] { btnCopyClipboardClick(); });
    connect(btnContinue, &QPushButton::clicked, this, [this] { done(mrClose); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    connect(tmrDisplaySystemSetup, &QTimer::timeout, this,
            [this] { tmrDisplaySystemSetupTimer(); });
}

void TfrmExceptionHandler::PrepareReport(const QString& ErrorText, bool ErrorMode)
{
    // Kept because MailSubject needs the mode again when the mail is made, long after this call.
    ErrorMode_ = ErrorMode;
    lblInformation->setText(InformationText(ErrorMode, Recipient));
    setWindowTitle(TranslateText(ErrorMode ? "PROGRAM_NAME has encountered a Problem!"
                                           : "Send Info to Support"));
    // Leaving the program is offered only after an error; a support request just returns to work.
    btnExit->setVisible(ErrorMode);
    memErrorReport->setPlainText(ProblemReportText(ErrorText, ErrorMode, SettingsFileName()));
}

int TfrmExceptionHandler::ShowProblemReport(const QString& ErrorText, bool ErrorMode)
{
    PrepareReport(ErrorText, ErrorMode);
    // Set around the modal loop, because another error can be reported while that loop runs. The
    // free ShowProblemReport asks IsShowing and then leaves this dialog and its report alone.
    Showing_ = true;
    const int result = ShowModalForm(this);
    Showing_ = false;
    return result;
}

void TfrmExceptionHandler::AppendConfigurationFiles(QPlainTextEdit* Report, const QString& Path)
{
    for (const QString& line : ConfigurationFileLines(Path))
        Report->appendPlainText(line);
}

void TfrmExceptionHandler::CollectSystemInformation(QPlainTextEdit* Report)
{
    for (const QString& line : SystemInformationLines())
        Report->appendPlainText(line);
}

void TfrmExceptionHandler::showEvent(QShowEvent* Event)
{
    // The description belongs to one showing; an old one must not go out with a new report, and an
    // empty one makes btnEmailReportClick ask for it.
    memSupportInfo->clear();
    CentreOnScreen();
    QApplication::beep();
    QDialog::showEvent(Event);
    // Above whatever window the error came from, yet not above the Options dialog it opens.
    raise();
    activateWindow();
}

void TfrmExceptionHandler::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out task bars and the like. For a dialog of 820 by 600 on an area
    // of 1920 by 1080 at the origin, the centre is (959, 539) and the top left corner becomes
    // (550, 240).
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

// The lowest marked account wins, the same rule as in TakeAccountCopies: with 1 and 3 marked the
// answer is 1. With none marked it is 0, which is no account number.
int TfrmExceptionHandler::DefaultAccount() const
{
    if (Settings_.AccountAsDefault1)
        return 1;
    if (Settings_.AccountAsDefault2)
        return 2;
    if (Settings_.AccountAsDefault3)
        return 3;
    return 0;
}

QString TfrmExceptionHandler::MailSubject() const
{
    return TranslateText(ErrorMode_ ? "PROGRAM_NAME Error Information"
                                    : "PROGRAM_NAME Support Information");
}

void TfrmExceptionHandler::btnEmailReportClick()
{
    // The checks run from the description to the recipient to the account, and each one that fails
    // tells the user and returns before a message is built.
    if (memSupportInfo->toPlainText().isEmpty()) {
        ShowMessageBox(
            TranslateText("Please enter a Problem Description before Emailing to Support."), this);
        memSupportInfo->setFocus();
        return;
    }
    if (Recipient.isEmpty()) {
        ShowMessageBox(NoSupportAddressText(), this);
        return;
    }
    const int account = DefaultAccount();
    if (!IsEmailAccountConfigured(Settings_, account)) {
        const QString question =
            TranslateText("Your Email Options have not been configured for the default "
                          "account.") +
            "\r\n\r\n" + TranslateText("Would you like to configure your Email Options now?") +
            "\r\n\r\n" +
            TranslateText("Please note that you must set your own Email Address, as well as Your "
                          "Time Co-ordinator's Email Address in the Email Settings tab.");
        // Only the timer is started here, so the options open from a later event and not inside
        // this click. Nothing is sent afterwards by itself; the user presses the Email button
        // again.
        if (ShowMessageDialog(question, miInformation, mbYesNo, this) == mrYes)
            tmrDisplaySystemSetup->start();
        return;
    }
    // The check above also wants a server, a port and a sender.
    const TMailAccount sender = MailAccount(Settings_, account);
    MailMessage message;
    // Without a name in the settings, the sender's address also serves as the display name.
    message.from = {Settings_.YourName.isEmpty() ? sender.SenderAddress : Settings_.YourName,
                    sender.SenderAddress};
    message.to = {{QString(), Recipient}};
    message.subject = MailSubject();
    message.mailer = QString(" ") + ProgramVersion + " " + ProgramBuild;
    message.plainText = "Problem Description:\r\n\r\n" + memSupportInfo->toPlainText() +
                        "\r\n\r\n" + memErrorReport->toPlainText();
    // The message is moved away and must not be used below this call. The outcome reaches the user
    // through the callback. Neither outcome closes the dialog: after a failure the user can change
    // the options and try again, after a success Continue or Exit ends it.
    Sending_->Start(ServerFor(sender), std::move(message), [this](const SmtpResult& Result) {
        if (!Result.accepted()) {
            const QString connect =
                TranslateText("Error connecting to SMTP Server.  Please check your Email options.");
            ShowMessageBox(
                MailFailureText(Result, {connect, connect,
                                         TranslateText("Error occurred while Emailing Support "
                                                       "Information.  Please check your Email "
                                                       "options.")}),
                this);
            return;
        }
        ShowMessageBox(TranslateText("Your Support Information has been Emailed successfully.  "
                                     "Please press the Continue or Exit button to continue."),
                       this);
    });
}

bool TfrmExceptionHandler::WaitForEmail(int TimeoutMs)
{
    return Sending_->WaitForFinished(TimeoutMs);
}

void TfrmExceptionHandler::tmrDisplaySystemSetupTimer()
{
    tmrDisplaySystemSetup->stop();
    // The start page must be set before ShowOptions_ runs, or the options would open without
    // knowing about it.
    Settings_.OptionsStartPage = 1;
    // The callback may be empty, and calling an empty std::function throws std::bad_function_call.
    if (ShowOptions_)
        ShowOptions_();
}

void TfrmExceptionHandler::btnEmailUsingNormalClientClick()
{
    if (Recipient.isEmpty()) {
        ShowMessageBox(NoSupportAddressText(), this);
        return;
    }
    // The copy comes first, so the clipboard already holds the report when the next message speaks
    // of it. The description is not copied, which is why that message asks the user to type in the
    // problem. OpenEmailClient is given the address but no text.
    btnCopyClipboardClick();
    ShowMessageDialog(
        TranslateText("PROGRAM_NAME will now open up a blank email window with your normal Email "
                      "Client (e.g. Microsoft Outlook, Microsoft Outlook Express).") +
            "\r\n\r\n" +
            TranslateText("The Support Information has also been copied to your Clipboard.  "
                          "Please type in the problem you are experiencing and then paste in the "
                          "Support Information beneath it and send the email to us at ") +
            Recipient + ".",
        miInformation, mbOK, this);
    OpenEmailClient(Recipient, this);
}

void TfrmExceptionHandler::btnCopyClipboardClick()
{
    QGuiApplication::clipboard()->setText(memErrorReport->toPlainText());
    ShowMessageBox(TranslateText("The Error Information has been copied to the Clipboard"), this);
}

void TfrmExceptionHandler::btnExitClick()
{
    // exit only tells the event loop to end and then returns, so the dialog still has to be closed
    // by done, which also gives ShowModalForm its result.
    QCoreApplication::exit(0);
    done(mrClose);
}

// Null until a dialog is assigned; ShowProblemReport tests for that, so errors can be reported
// before then.
TfrmExceptionHandler* frmExceptionHandler = nullptr;

// The message box serves two cases: no dialog exists yet, or it is already on screen with an
// earlier error. Using the dialog again in the second case would overwrite the report being read
// and start a modal loop on a form that is already in one.
void ShowProblemReport(const QString& ErrorText)
{
    if (frmExceptionHandler && !frmExceptionHandler->IsShowing()) {
        frmExceptionHandler->ShowProblemReport(ErrorText, true);
        return;
    }
    ShowMessageDialog(TranslateText("PROGRAM_NAME has encountered a problem:") + "\r\n\r\n" +
                          ErrorText,
                      miError, mbOK);
}
