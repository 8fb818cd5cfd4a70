/*
 * Builds the Web Update dialog and runs its check for a newer version. FormShow resets the window
 * and starts a short timer, CheckForUpdate lines up the servers, and AskNextServer posts the same
 * form to them in turn until one gives a usable reply. Transfers go through Work_, one at a time,
 * with Transfer_ telling their kind; TransferFinished hands the result to the matching handler,
 * which may start the next transfer. Closing leads to done, which during a transfer cancels it and
 * leaves the closing to TransferFinished.
 */
#include "uWebUpdate.h"

#include "BackgroundWork.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "mainwindow/uInformationCommands.h"
#include "QuillmarkVersion.h"
#include "TextFile.h"
#include "UserFolders.h"
#include "uWebUpdateServers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPushButton* NewButton(QWidget* Parent, const char* Name, const char* Caption)
{
    auto* button = new QPushButton(Caption, Parent);
    button->setObjectName(Name);
    return button;
}

QLabel* NewLabel(QWidget* Parent, const char* Name, const QString& Caption = {})
{
    auto* label = new QLabel(Caption, Parent);
    label->setObjectName(Name);
    return label;
}

QTextBrowser* NewHtmlText(QWidget* Parent, const char* Name)
{
    auto* text = new QTextBrowser(Parent);
    text->setObjectName(Name);
    // The browser must not follow a link itself and replace the text shown; a click still raises
    // anchorClicked, which the pages handle.
    text->setOpenLinks(false);
    return text;
}

// The timer is set up but not started. Unless SingleShot is given it repeats until it is stopped.
QTimer* NewTimer(QObject* Parent, const char* Name, int Interval, bool SingleShot = false)
{
    auto* timer = new QTimer(Parent);
    timer->setObjectName(Name);
    timer->setInterval(Interval);
    timer->setSingleShot(SingleShot);
    return timer;
}

QWidget* NewPage(QStackedWidget* Pages, const char* Name)
{
    auto* page = new QWidget(Pages);
    page->setObjectName(Name);
    Pages->addWidget(page);
    return page;
}

// The stretch in front pushes the buttons to the right. The row has no parent yet: the layout it
// is added to takes it over.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> Buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : Buttons)
        row->addWidget(button);
    return row;
}

} // namespace

// Failures other than a protocol error or a time-out give an empty text, with which the error page
// shows its fixed sentences alone.
QString TfrmWebUpdate2::TransferFailureText(const HttpResult& Result)
{
    switch (Result.failure) {
    case HttpFailure::Protocol:
        return "Error: " + Result.detail;
    case HttpFailure::Timeout:
        return TranslateText("A Read Timeout has occurred while downloading the Update.");
    default:
        return {};
    }
}

// PickFirstServer returns an index from 0 to Count - 1, so it may be called only with a count
// above 0. The 30 seconds of tmrAutoClose are a starting value, replaced by the delay that an
// accepted reply brings.
TfrmWebUpdate2::TfrmWebUpdate2(TSettings& Settings, const TActivityList* Activities, QWidget* Owner)
    : QDialog(Owner)
    , imgHeader(NewLabel(this, "imgHeader"))
    , lblYourVersion(NewLabel(this, "lblYourVersion"))
    , lblLatestVersion(NewLabel(this, "lblLatestVersion"))
    , lblWebUpdateServer(NewLabel(this, "lblWebUpdateServer"))
    , prgStatus(new QProgressBar(this))
    , pgcMain(new QStackedWidget(this))
    , tmrWebUpdate(NewTimer(this, "tmrWebUpdate", 200, true))
    , tmrAutoClose(NewTimer(this, "tmrAutoClose", 30000))
    , tmrStatusUpdate(NewTimer(this, "tmrStatusUpdate", 100))
    , tmrTransferRate(NewTimer(this, "tmrTransferRate", 5000))
    , PickFirstServer([](qsizetype Count) { return QRandomGenerator::global()->bounded(Count); })
    , ProgramFolder(UserFolders::ProgramFolder())
    , EndApplication([] { QCoreApplication::exit(0); })
    , Settings_(Settings)
    , Activities_(Activities)
    , Work_(std::make_unique<BackgroundWork>())
{
    setObjectName("frmWebUpdate2");
    setWindowTitle("Web Update");
    PaintFormWhite(this);
    prgStatus->setObjectName("prgStatus");
    pgcMain->setObjectName("pgcMain");

    // What the update server sends is shown as sent.
    lblLatestVersion->setTextFormat(Qt::PlainText);
    auto* versions = new QFormLayout;
    versions->addRow(TranslateText("Your Version:"), lblYourVersion);
    versions->addRow(TranslateText("Latest Version:"), lblLatestVersion);
    versions->addRow(TranslateText("Web Update Server:"), lblWebUpdateServer);
    auto* top = new QHBoxLayout;
    top->addWidget(imgHeader);
    top->addLayout(versions, 1);

    // The four pages fill members that later steps use without a check, so they are built before
    // the signals are connected and the form is translated.
    BuildCheckPage();
    BuildInformationPage();
    BuildErrorPage();
    BuildDownloadPage();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(prgStatus);
    layout->addWidget(pgcMain, 1);
    resize(560, 420);

    connect(tmrWebUpdate, &QTimer::timeout, this, &TfrmWebUpdate2::tmrWebUpdateTimer);
    connect(tmrAutoClose, &QTimer::timeout, this, &TfrmWebUpdate2::tmrAutoCloseTimer);
    connect(tmrStatusUpdate, &QTimer::timeout, this, &TfrmWebUpdate2::tmrStatusUpdateTimer);
    connect(tmrTransferRate, &QTimer::timeout, this, &TfrmWebUpdate2::tmrTransferRateTimer);
    // Progress counts for a download only. During a check the bar moves in fixed steps instead: 33
    // when asked, 66 when answered, 100 at the end.
    connect(Work_.get(), &BackgroundWork::progressed, this, [this](qint64 Received, qint64) {
        if (Transfer_ == TTransfer::Download)
            httpUpdateWork(Received);
    });
    connect(Work_.get(), &BackgroundWork::finished, this, &TfrmWebUpdate2::TransferFinished);
    // Comes last, when the widgets of all pages exist.
    TranslateForm(this);
}

// Defined here because the header only declares BackgroundWork, and the unique_ptr needs the
// complete type to delete it.
TfrmWebUpdate2::~TfrmWebUpdate2() = default;

void TfrmWebUpdate2::BuildCheckPage()
{
    tabCheckForUpdate = NewPage(pgcMain, "tabCheckForUpdate");
    lblHTMLUpdate = NewLabel(tabCheckForUpdate, "lblHTMLUpdate");
    lblHTMLUpdate->setWordWrap(true);
    // The text comes from the server's reply and may hold links, which arrive through
    // linkActivated.
    lblHTMLUpdate->setTextFormat(Qt::RichText);
    lblHTMLUpdate->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btnUpdateLater = NewButton(tabCheckForUpdate, "btnUpdateLater", "Update Later");
    btnUpdate = NewButton(tabCheckForUpdate, "btnUpdate", "Update Information >>");
    auto* layout = new QVBoxLayout(tabCheckForUpdate);
    layout->addWidget(lblHTMLUpdate, 1);
    layout->addLayout(ButtonRow({btnUpdateLater, btnUpdate}));
    connect(lblHTMLUpdate, &QLabel::linkActivated, this, &TfrmWebUpdate2::lblHTMLUpdateAnchorClick);
    // Update Later, Exit and Cancel Update share this handler, so the question it may ask is the
    // same from all three.
    connect(btnUpdateLater, &QPushButton::clicked, this, &TfrmWebUpdate2::btnUpdateLaterClick);
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmWebUpdate2::btnUpdateClick);
}

void TfrmWebUpdate2::BuildInformationPage()
{
    tabDownloadInformation = NewPage(pgcMain, "tabDownloadInformation");
    txtDownloadInformationHTML = NewHtmlText(tabDownloadInformation, "txtDownloadInformationHTML");
    btnDownloadInformationUpdateNow =
        NewButton(tabDownloadInformation, "btnDownloadInformationUpdateNow", "Update Now! >>");
    auto* layout = new QVBoxLayout(tabDownloadInformation);
    layout->addWidget(txtDownloadInformationHTML, 1);
    layout->addLayout(ButtonRow({btnDownloadInformationUpdateNow}));
    connect(txtDownloadInformationHTML, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& Link) { lblHTMLUpdateAnchorClick(Link.toString()); });
    connect(btnDownloadInformationUpdateNow, &QPushButton::clicked, this,
            &TfrmWebUpdate2::btnDownloadInformationUpdateNowClick);
}

void TfrmWebUpdate2::BuildErrorPage()
{
    tabDownloadError = NewPage(pgcMain, "tabDownloadError");
    // A build with an empty website text hides the website button and gets the shorter hint, which
    // does not mention the site.
    const bool website = ProgramWebsite[0] != '\0';
    auto* problem = NewLabel(tabDownloadError, "lblDownloadError",
                             "A problem has occurred while attempting to access the Web Update.");
    auto* hint = NewLabel(tabDownloadError, "lblDownloadErrorHint",
                          website ? "Please try again later, or download the latest version "
                                    "from the PROGRAM_NAME Website."
                                  : "Please try again later.");
    hint->setWordWrap(true);
    memErrorHTML = NewHtmlText(tabDownloadError, "memErrorHTML");
    btnWebsite = NewButton(tabDownloadError, "btnWebsite", "PROGRAM_NAME Website");
    btnWebsite->setVisible(website);
    btnExit = NewButton(tabDownloadError, "btnExit", "Exit and Update Later");
    auto* layout = new QVBoxLayout(tabDownloadError);
    layout->addWidget(problem);
    layout->addWidget(hint);
    layout->addWidget(memErrorHTML, 1);
    layout->addLayout(ButtonRow({btnWebsite, btnExit}));
    connect(memErrorHTML, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& Link) { lblHTMLUpdateAnchorClick(Link.toString()); });
    connect(btnWebsite, &QPushButton::clicked, this,
            [this] { tbiTarnwellWebsiteClick(QString::fromUtf8(ProgramWebsite), this); });
    connect(btnExit, &QPushButton::clicked, this, &TfrmWebUpdate2::btnUpdateLaterClick);
}

void TfrmWebUpdate2::BuildDownloadPage()
{
    tabDownloadUpdate = NewPage(pgcMain, "tabDownloadUpdate");
    lblBytesDownloaded = NewLabel(tabDownloadUpdate, "lblBytesDownloaded");
    lblBytesRemaining = NewLabel(tabDownloadUpdate, "lblBytesRemaining");
    lblTransferRate = NewLabel(tabDownloadUpdate, "lblTransferRate");
    btnInstallUpdateLater = NewButton(tabDownloadUpdate, "btnInstallUpdateLater", "Cancel Update");
    btnResumeDownload = NewButton(tabDownloadUpdate, "btnResumeDownload", "Resume Update");
    btnInstallUpdate = NewButton(tabDownloadUpdate, "btnInstallUpdate", "Install Update Now! >>");
    auto* figures = new QFormLayout;
    figures->addRow(NewLabel(tabDownloadUpdate, "lblBytesDownloadedCaption", "Downloaded:"),
                    lblBytesDownloaded);
    figures->addRow(NewLabel(tabDownloadUpdate, "lblBytesRemainingCaption", "Download Remaining:"),
                    lblBytesRemaining);
    figures->addRow(NewLabel(tabDownloadUpdate, "lblTransferRateCaption", "Transfer Rate:"),
                    lblTransferRate);
    auto* layout = new QVBoxLayout(tabDownloadUpdate);
    layout->addLayout(figures);
    layout->addStretch(1);
    layout->addLayout(ButtonRow({btnInstallUpdateLater, btnResumeDownload, btnInstallUpdate}));
    connect(btnInstallUpdateLater, &QPushButton::clicked, this,
            &TfrmWebUpdate2::btnUpdateLaterClick);
    connect(btnResumeDownload, &QPushButton::clicked, this,
            &TfrmWebUpdate2::btnResumeDownloadClick);
    connect(btnInstallUpdate, &QPushButton::clicked, this, &TfrmWebUpdate2::btnInstallUpdateClick);
}

void TfrmWebUpdate2::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A dialog gets a show event whenever it is shown again, but the set-up and the check it
    // starts belong to the first showing.
    if (!Shown_)
        FormShow();
}

void TfrmWebUpdate2::FormShow()
{
    // Set here rather than in showEvent, so that a direct call before the window is shown counts
    // as well and the check does not start twice.
    Shown_ = true;
    imgHeader->setPixmap(QPixmap(":/pictures/logo_small.png"));
    tmrAutoClose->stop();
    // An enabled Install button tells btnUpdateLaterClick that a downloaded update is waiting, so
    // it must start disabled.
    btnInstallUpdate->setEnabled(false);
    btnResumeDownload->setEnabled(false);
    btnInstallUpdateLater->setEnabled(true);

    // This may put up a message, so it comes before the timer is started.
    LoadServerList();
    ErrorHtml_.clear();
    memErrorHTML->clear();
    lblWebUpdateServer->clear();
    // The check counts as made from the moment the window opens, even if no server answers.
    Settings_.LastWeeklyCheck = Now();

    pgcMain->setCurrentWidget(tabCheckForUpdate);
    lblYourVersion->setText(QString::fromLatin1(ProgramVersion) + " Build " +
                            QString::fromLatin1(ProgramBuild) + " - " +
                            TranslateText("Released on") + " " + ProgramReleaseDate);
    lblLatestVersion->clear();
    lblHTMLUpdate->setText(
        TranslateText("Please wait while PROGRAM_NAME checks for an updated version!"));
    prgStatus->setRange(0, 100);
    prgStatus->setValue(0);
    btnUpdate->setEnabled(false);
    btnUpdateLater->setEnabled(true);
    for (QLabel* label : {lblBytesDownloaded, lblBytesRemaining, lblTransferRate})
        label->setText(TranslateText("Please Wait..."));

    // User agent and proxy are read once and copied into the requests by NewRequest; a change of
    // the settings while the window is open has no effect on them.
    UserAgent_ = WebUpdateUserAgent();
    Proxy_ = Settings_.UseProxyServer ? HttpProxy{Settings_.ProxyServer, Settings_.ProxyPort,
                                                  Settings_.ProxyUsername, Settings_.ProxyPassword}
                                      : HttpProxy{};
    // The check begins 200 ms later from the event loop, which gives the window time to appear
    // first.
    tmrWebUpdate->start();
}

void TfrmWebUpdate2::tmrWebUpdateTimer()
{
    // Needed when this is called directly while the timer is still pending; otherwise the check
    // would run a second time.
    tmrWebUpdate->stop();
    CheckForUpdate();
}

void TfrmWebUpdate2::tmrAutoCloseTimer()
{
    tmrAutoClose->stop();
    done(mrCancel);
}

// Only a list that was read is used as it is. In the other cases, with or without a message, the
// built-in list takes its place and is saved over the file.
void TfrmWebUpdate2::LoadServerList()
{
    using TStatus = TServerListRead::TStatus;
    const TServerListRead read = ReadServerList(SettingsFolder + ServerListFileName);
    switch (read.Status) {
    case TStatus::Read:
        ServerList = read.Servers;
        return;
    case TStatus::UseDefaults:
        break;
    case TStatus::OtherVersion:
        ShowMessageBox(ServerListVersionText(), this);
        break;
    case TStatus::Unreadable:
        ShowMessageDialog(ServerListLoadErrorText(read.FileError), miError, mbOK, this);
        break;
    }
    SetDefaultServerList();
}

void TfrmWebUpdate2::SetDefaultServerList()
{
    ServerList = BuiltInUpdateEndpoints();
    SaveServerList();
}

// A failure is reported but changes nothing else: ServerList stays in use for this window.
void TfrmWebUpdate2::SaveServerList()
{
    QString error;
    if (!WriteServerList(SettingsFolder + ServerListFileName, ServerList, &error))
        ShowMessageDialog(ServerListSaveErrorText(error), miError, mbOK, this);
}

// A URL ending in /check?x=1#top is requested as /check.
HttpRequest TfrmWebUpdate2::NewRequest(const QString& Url) const
{
    HttpRequest request;
    // The query is not sent; neither is a fragment.
    request.url = QUrl(Url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    request.userAgent = UserAgent_;
    request.proxy = Proxy_;
    request.connectTimeoutMs = ConnectTimeoutMs;
    request.stallTimeoutMs = StallTimeoutMs;
    return request;
}

// Returns false when the work could not be started; Result_ and Transfer_ then keep their values,
// so a transfer already under way is not disturbed.
bool TfrmWebUpdate2::StartTransfer(TTransfer Kind, const HttpRequest& Request)
{
    auto result = std::make_shared<HttpResult>();
    // The request is captured by value and the result through a shared pointer, because the job
    // goes on after this method has returned.
    const bool started = Work_->start([Request, result](BackgroundWorkControl& Control) {
        *result = httpRequest(
            Request,
            [&Control](qint64 Received, qint64 Total) { Control.reportProgress(Received, Total); },
            [&Control] { return Control.isCancelled(); });
    });
    // TransferFinished reads both members, so the finished signal must not be handled before they
    // are set.
    if (started) {
        Result_ = result;
        Transfer_ = Kind;
    }
    return started;
}

void TfrmWebUpdate2::TransferFinished()
{
    // Kind and result are taken out and the members cleared before a handler runs. The handler may
    // start another transfer, which sets them anew; clearing them afterwards would wipe out the
    // state of that one.
    const TTransfer kind = Transfer_;
    Transfer_ = TTransfer::None;
    const HttpResult result = *Result_;
    Result_.reset();
    if (kind == TTransfer::Check)
        CheckAnswered(result);
    else if (kind == TTransfer::Download)
        DownloadFinished(result);
    // The second half of a cancelled close: no transfer is marked as running now, so done goes
    // through with the result kept earlier.
    if (Cancelled_)
        done(PendingResult_);
}

bool TfrmWebUpdate2::IsTransferring() const
{
    return Transfer_ != TTransfer::None;
}

// The limit covers the whole chain of transfers. With 5000 ms, a first transfer of 3000 leaves
// 2000 for the next. When nothing runs it returns true at once, even for a limit of 0.
bool TfrmWebUpdate2::WaitForTransfer(int TimeoutMs)
{
    // The end of one transfer may start the next (another server, the download).
    QElapsedTimer clock;
    clock.start();
    while (IsTransferring()) {
        const qint64 left = TimeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        Work_->waitForFinished(int(left));
    }
    return true;
}

void TfrmWebUpdate2::CheckForUpdate()
{
    // The form is built once, so all servers in this round get the same fields.
    RequestForm_ = BuildRequestForm(Settings_, Activities_);
    // A random server first spreads the checks; then the whole list in order, so the first
    // one may be asked twice.
    ServersToAsk_.clear();
    // With an empty list there is no index to pick; AskNextServer then finds nothing to ask and
    // shows the error page.
    if (!ServerList.isEmpty())
        ServersToAsk_ << ServerList.at(PickFirstServer(ServerList.size()));
    // For a list A, B, C and the pick 1 the order is B, A, B, C.
    ServersToAsk_ << ServerList;
    NextServer_ = 0;
    LastServerError_.clear();
    AskNextServer();
}

// Returns as soon as a transfer has started; its end leads back here through CheckAnswered if the
// server was of no use. NextServer_ keeps the place between the calls.
void TfrmWebUpdate2::AskNextServer()
{
    while (NextServer_ < ServersToAsk_.size()) {
        // The index moves on before the entry is looked at, so an entry that is skipped or cannot
        // be started is not tried again.
        const QUrl url(ServersToAsk_.at(NextServer_++).trimmed(), QUrl::StrictMode);
        // The error page shows the text of the last entry only. If A times out and the last entry
        // B is no valid URL, the text is empty.
        LastServerError_.clear();
        // Entries that do not parse, have another scheme or name no host are passed over without a
        // message.
        if (!url.isValid() || url.scheme() != "http" || url.host().isEmpty())
            continue;
        prgStatus->setRange(0, 100);
        prgStatus->setValue(33);
        lblWebUpdateServer->setText("http://" + url.host());
        HttpRequest request = NewRequest(url.toString());
        request.post = true;
        request.formFields = RequestForm_;
        if (StartTransfer(TTransfer::Check, request))
            return;
    }
    // Reached when the list is used up, or at once when it held nothing that could be asked.
    ShowErrorPage(LastServerError_);
}

void TfrmWebUpdate2::CheckAnswered(const HttpResult& Result)
{
    // A reply with status 404 is complete but is no answer: its code and text become the error and
    // the next server is asked.
    const bool answered = Result.complete() && Result.status == 200;
    if (answered)
        prgStatus->setValue(66);
    prgStatus->setValue(100);
    // After a cancel neither the next server nor the error page may follow; TransferFinished
    // closes the window.
    if (Cancelled_ || Result.failure == HttpFailure::Cancelled)
        return;
    if (!answered) {
        LastServerError_ = Result.complete()
                               ? TranslateText("Transfer ended with code") + " " +
                                     QString::number(Result.status) + " - " + Result.statusText
                               : TransferFailureText(Result);
        AskNextServer();
        return;
    }
    // The reply is parsed into a new object, so ServerInfo changes only when the reply is
    // accepted.
    auto info = std::make_unique<TWebUpdateServerInformation>();
    QString error;
    // A rejected reply passes the question on to the next server, while a malformed one ends the
    // search at once with an error page that has no text of its own.
    switch (ParseServerReply(DecodeText(Result.body), *info, error)) {
    case TReplyVerdict::Accepted:
        ServerInfo = std::move(info);
        ApplyServerInformation();
        return;
    case TReplyVerdict::Rejected:
        LastServerError_ = error;
        AskNextServer();
        return;
    case TReplyVerdict::Malformed:
        ShowErrorPage({});
        return;
    }
}

void TfrmWebUpdate2::ApplyServerInformation()
{
    const TWebUpdateServerInformation& info = *ServerInfo;
    lblLatestVersion->setText(info.UpdateVersion.isEmpty()
                                  ? TranslateText("Unknown")
                                  : info.UpdateVersion + " " + TranslateText("Build") + " " +
                                        info.UpdateBuild + " - " + TranslateText("Released on") +
                                        " " + info.UpdateDate);
    ServerList = info.InfoURLs.filter("http://");
    AddMissingEndpoints(ServerList);
    // The list comes back with the next reply; a failure to keep it is not worth a message.
    WriteServerList(SettingsFolder + ServerListFileName, ServerList, nullptr);

    // A forced update starts as if the user had pressed Update Now, without showing the message or
    // the list of changes.
    if (info.UpdateAllowed && info.ForceUpdate) {
        btnDownloadInformationUpdateNowClick();
        return;
    }
    lblHTMLUpdate->setText(ReplaceProductTerms(info.UpdateInfoMessage));
    if (info.UpdateAllowed) {
        // ServerInfo is kept on this path, and the text of the information page is filled now, so
        // that btnUpdateClick has only to switch pages.
        btnUpdate->setEnabled(true);
        btnUpdateLater->setEnabled(false);
        txtDownloadInformationHTML->setHtml(ReplaceProductTerms(info.UpdateVersionChanges));
        btnUpdate->setFocus();
        return;
    }
    btnUpdate->setEnabled(false);
    btnUpdateLater->setEnabled(true);
    // With an error in the reply the window stays open, so that its message can be read; otherwise
    // it closes by itself after the server's delay, in milliseconds.
    if (!info.ErrorOccurred) {
        tmrAutoClose->stop();
        tmrAutoClose->setInterval(info.WebUpdateCloseDelay);
        // A zero interval would fire at once and for ever: 0 means the window stays.
        if (info.WebUpdateCloseDelay > 0)
            tmrAutoClose->start();
    }
    // The reference info points into this object, so nothing may use it after this line.
    ServerInfo.reset();
}

void TfrmWebUpdate2::btnUpdateClick()
{
    pgcMain->setCurrentWidget(tabDownloadInformation);
}

// Texts add up until FormShow clears them: A followed by B shows both with a blank line between.
// They are set as HTML, so markup in them takes effect.
void TfrmWebUpdate2::ShowErrorPage(const QString& Text)
{
    pgcMain->setCurrentWidget(tabDownloadError);
    ErrorHtml_ = ErrorHtml_.isEmpty() ? Text : ErrorHtml_ + "\r\n\r\n" + "<br><br>" + Text;
    memErrorHTML->setHtml(ErrorHtml_);
}

void TfrmWebUpdate2::btnUpdateLaterClick()
{
    // Without a downloaded update there is nothing to lose and the window closes without a
    // question. The answer No keeps it open.
    if (btnInstallUpdate->isEnabled() &&
        ShowMessageDialog(TranslateText("Are you sure you wish to cancel without installing the "
                                        "Web Update you have downloaded?"),
                          miQuestion, mbYesNo, this) == mrNo)
        return;
    done(mrCancel);
}

// QDialog calls this for Escape and the close box, so both end in done as well.
void TfrmWebUpdate2::reject()
{
    done(mrCancel);
}

void TfrmWebUpdate2::done(int Result)
{
    // Stopped even if the window has to wait for a transfer, so that the timer cannot ask for the
    // close a second time.
    tmrAutoClose->stop();
    // If done is called again while the transfer is stopping, the later result replaces the
    // earlier one.
    if (IsTransferring()) {
        Cancelled_ = true;
        PendingResult_ = Result;
        Work_->cancel();
        return;
    }
    // The dialog object can outlive its closing, so no timer may be left running; closing within
    // the first 200 ms thus prevents the check.
    tmrWebUpdate->stop();
    tmrStatusUpdate->stop();
    tmrTransferRate->stop();
    FreeDownloadBuffer();
    QDialog::done(Result);
}

// Takes the links of the message label and of both HTML texts; the browsers' handlers turn their
// QUrl into a string first.
void TfrmWebUpdate2::lblHTMLUpdateAnchorClick(const QString& Link)
{
    tbiTarnwellWebsiteClick(Link, this);
}
