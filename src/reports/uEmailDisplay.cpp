/*
 * Drives the order e-mail window from preparation through preview and sending to the log.
 * PrepareOrderEmail runs before the window is shown: it reads the template, takes the order's
 * inputs, writes the chart picture and fills the boxes. The preview and the mail are both merged
 * from TemplateLines and TemplateInputs, so a change to the inputs reaches both. A send copies the
 * boxes into the members, builds the message with its documents in a temporary folder held by
 * Files_, and hands it to Sending_. SendDone then drops that folder and either reports the
 * failure, leaving the window open, or logs the mail and closes with mrYes.
 */
#include "uEmailDisplay.h"

#include "CaptionText.h"
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uSettingsFile.h"
#include "core/uStates.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "ListSelection.h"
#include "mainwindow/uOrderPdfCopies.h"
#include "mainwindow/uScopeGuards.h"
#include "TextFile.h"
#include "uEmailAccountPopup.h"
#include "uEmailChartPicture.h"
#include "uEmailDocuments.h"
#include "uMailAttachments.h"
#include "uSentMailLog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The limit also cuts text set by code: a prepared subject of 260 characters leaves 255 in its
// box, and since a send reads the box back, 255 are what goes out.
constexpr int TextLimit = 255;
constexpr int PreviewWidth = 698;
constexpr int PreviewHeight = 210;
// Time between a click on Update Preview and the rebuild, which then runs from the event loop.
constexpr int PreviewDelayMs = 100;
// The bar moves in steps of this many bytes.
constexpr int ProgressStep = 5000;

QLineEdit* NamedEdit(QWidget* Parent, const char* Name)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(Name);
    edit->setMaxLength(TextLimit);
    return edit;
}

// Names a new widget and hands it back with its own type, so creation, naming and assignment fit
// in one expression.
template <typename TWidget> TWidget* Named(TWidget* Widget, const char* Name)
{
    Widget->setObjectName(Name);
    return Widget;
}

// The name the recipient sees is the last part of Path, so a file must already carry its final
// name in the folder it is read from.
MailFilePart FilePart(const QString& Path, const QString& ContentType,
                      const QString& ContentId = {}, bool Inline = false)
{
    MailFilePart part;
    part.filePath = Path;
    part.fileName = QFileInfo(Path).fileName();
    part.contentType = ContentType;
    part.contentId = ContentId;
    part.isInline = Inline;
    return part;
}

// The HTML refers to a part like this by its content id (a "cid:" address), so the id given here
// must equal the one the mail's HTML uses, or the picture does not appear in the text. The type is
// fixed, so Path must be a JPEG.
MailFilePart InlinePicture(const QString& Path, const char* ContentId)
{
    return FilePart(Path, QStringLiteral("image/jpeg"), QString::fromLatin1(ContentId), true);
}

} // namespace

// The order of the steps matters: the layout and the connections use the controls, and Sending_ is
// given pointers to some of them. IsSending dereferences Sending_ without a check, so it has to
// exist before the user can close the window or press Send. Context_ holds references to the
// settings and the documents, which must outlive the window just as Order must.
TfrmEmailDisplay::TfrmEmailDisplay(TEmailDisplayContext Context, TOrder& Order, QWidget* Owner)
    : QDialog(Owner)
    , Context_(Context)
    , Order_(Order)
    , OrderID_(Order.OrderID)
    , CustomerID_(Order.CustomerID)
    , Quote_(Order.Quote)
{
    setObjectName("frmEmailDisplay");
    setWindowTitle(TranslateText("Email Preview"));
    setWindowFlag(Qt::Tool);
    CreateControls();
    LayOutControls();
    ConnectControls();
    Sending_ = std::make_unique<TMailSending>(
        TMailSending::TControls{
            .lblEmailing = lblEmailing,
            .prgEmailing = prgEmailing,
            .ProgressStep = ProgressStep,
            .DisabledWhileSending = {elbtnSendEmail, elbtnCancelEmail, TBItem2, TBItem1}},
        this);
    WebBrowser1->setHtml(QString());
}

// Defined here because the header merely declares TEmailFiles, and unique_ptr needs the complete
// type to delete it.
TfrmEmailDisplay::~TfrmEmailDisplay() = default;

// The controls are children of the window, so Qt deletes them with it and the member pointers own
// nothing. Several are used by LayOutControls and ConnectControls without a check, so they must
// all be made here first.
void TfrmEmailDisplay::CreateControls()
{
    txtEmailTo = NamedEdit(this, "txtEmailTo");
    txtEmailSubject = NamedEdit(this, "txtEmailSubject");
    txtEmailCC = NamedEdit(this, "txtEmailCC");
    memAdditionalComments = NamedEdit(this, "memAdditionalComments");
    btnUpdatePreview =
        Named(new QPushButton(TranslateText("Update Preview"), this), "btnUpdatePreview");
    WebBrowser1 = Named(new QTextBrowser(this), "WebBrowser1");
    // A click on a link in the mail would otherwise make the browser load the target in place of
    // the preview.
    WebBrowser1->setOpenLinks(false);
    AccountPopup = new TEmailAccountPopup(Context_.AccountMenu, this);
    lstAttachedFiles = Named(new QListWidget(this), "lstAttachedFiles");
    btnAddAttachedFile =
        Named(new QPushButton(TranslateText("Attach a File"), this), "btnAddAttachedFile");
    btnRemoveAttachedFile = Named(new QPushButton(TranslateText("Remove an Attached File"), this),
                                  "btnRemoveAttachedFile");
    chkRequestReadReceipt =
        Named(new QCheckBox(TranslateText("Request Read Receipt"), this), "chkRequestReadReceipt");
    chkRequestReadReceipt->setChecked(true);
    elcb_IncludeProcessChart = Named(new QCheckBox(TranslateText("Include Process Chart"), this),
                                     "elcb_IncludeProcessChart");
    chkZipPDFAttachment =
        Named(new QCheckBox(TranslateText("Zip the PDF Attachment"), this), "chkZipPDFAttachment");
    chkIncludeCustomerOrderAsPDF = Named(new QCheckBox(this), "chkIncludeCustomerOrderAsPDF");
    chkIncludePackingListAsPDF = Named(new QCheckBox(this), "chkIncludePackingListAsPDF");
    chkIncludeInvoiceAsPDF = Named(new QCheckBox(this), "chkIncludeInvoiceAsPDF");
    lblEmailing = Named(new QLabel(TranslateText("Emailing..."), this), "lblEmailing");
    prgEmailing = Named(new QProgressBar(this), "prgEmailing");
    // Their row keeps its place, so the window does not grow when a send starts.
    for (QWidget* progress : std::initializer_list<QWidget*>{lblEmailing, prgEmailing}) {
        QSizePolicy policy = progress->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        progress->setSizePolicy(policy);
        progress->hide();
    }
    elbtnSendEmail = Named(new QPushButton(TranslateText("Send Email"), this), "elbtnSendEmail");
    elbtnCancelEmail =
        Named(new QPushButton(TranslateText("Don't Send Email"), this), "elbtnCancelEmail");
    btnHelp = Named(new QPushButton(TranslateText("&Help"), this), "btnHelp");
    TBItem2 = Named(new QToolButton(this), "TBItem2");
    TBItem2->setText(TranslateText("Send Email"));
    TBItem1 = Named(new QToolButton(this), "TBItem1");
    TBItem1->setText(TranslateText("Don't Send Email"));
    tmrUpdatePreview = Named(new QTimer(this), "tmrUpdatePreview");
    // Single shot, so one click gives one rebuild.
    tmrUpdatePreview->setSingleShot(true);
    tmrUpdatePreview->setInterval(PreviewDelayMs);
}

void TfrmEmailDisplay::LayOutControls()
{
    auto* toolbar = new QToolBar(this);
    toolbar->addWidget(TBItem2);
    toolbar->addWidget(TBItem1);

    auto* fields = new QGridLayout;
    // The position in this table is the grid row. The account popup and the Update Preview button
    // are placed below by fixed rows 0 and 3, beside "To:" and "Additional Text:", so inserting a
    // row here means changing those numbers too.
    const std::pair<const char*, QWidget*> rows[] = {{"To:", txtEmailTo},
                                                     {"Subject:", txtEmailSubject},
                                                     {"CC:", txtEmailCC},
                                                     {"Additional Text:", memAdditionalComments}};
    int row = 0;
    for (const auto& [caption, box] : rows) {
        fields->addWidget(new QLabel(TranslateText(caption), this), row, 0);
        fields->addWidget(box, row, 1);
        ++row;
    }
    fields->addWidget(AccountPopup, 0, 2);
    fields->addWidget(btnUpdatePreview, 3, 2);
    fields->setColumnStretch(1, 1);

    auto* preview = new QGroupBox(TranslateText("Email Preview"), this);
    auto* previewLayout = new QVBoxLayout(preview);
    WebBrowser1->setMinimumSize(PreviewWidth, PreviewHeight);
    previewLayout->addWidget(WebBrowser1);

    auto* files = new QGroupBox(TranslateText("Attached Files"), this);
    auto* filesLayout = new QVBoxLayout(files);
    lstAttachedFiles->setMaximumHeight(70);
    ShowCurrentOnlyWhenSelected(*lstAttachedFiles);
    filesLayout->addWidget(lstAttachedFiles);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(btnAddAttachedFile);
    fileButtons->addWidget(btnRemoveAttachedFile);
    filesLayout->addLayout(fileButtons);

    auto* options = new QVBoxLayout;
    for (QCheckBox* box :
         {chkIncludeCustomerOrderAsPDF, chkIncludePackingListAsPDF, chkIncludeInvoiceAsPDF,
          chkZipPDFAttachment, elcb_IncludeProcessChart, chkRequestReadReceipt})
        options->addWidget(box);
    options->addStretch();
    auto* lower = new QHBoxLayout;
    lower->addWidget(files, 1);
    lower->addLayout(options, 1);

    auto* progress = new QHBoxLayout;
    progress->addWidget(lblEmailing);
    progress->addWidget(prgEmailing, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(elbtnSendEmail);
    buttons->addWidget(elbtnCancelEmail);
    // Push buttons in a dialog are auto-default, so Enter in a text box could press one of them,
    // Send included. With this off, Enter in the additional text just updates the preview.
    for (QPushButton* button : {btnHelp, elbtnSendEmail, elbtnCancelEmail, btnUpdatePreview,
                                btnAddAttachedFile, btnRemoveAttachedFile})
        button->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    // The menu bar place puts the toolbar at the top edge of the window, outside the layout's
    // margins.
    layout->setMenuBar(toolbar);
    layout->addLayout(fields);
    layout->addWidget(preview, 1);
    layout->addLayout(lower);
    layout->addLayout(progress);
    layout->addLayout(buttons);
}

void TfrmEmailDisplay::ConnectControls()
{
    connect(elbtnSendEmail, &QPushButton::clicked, this, &TfrmEmailDisplay::elbtnSendEmailClick);
    connect(TBItem2, &QToolButton::clicked, this, &TfrmEmailDisplay::elbtnSendEmailClick);
    connect(elbtnCancelEmail, &QPushButton::clicked, this,
            &TfrmEmailDisplay::elbtnCancelEmailClick);
    connect(TBItem1, &QToolButton::clicked, this, &TfrmEmailDisplay::elbtnCancelEmailClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    // textEdited reports the user's typing and not clear() or setText(), so emptying the box in
    // PrepareOrderEmail or FormShow does not enable the button.
    connect(memAdditionalComments, &QLineEdit::textEdited, this,
            &TfrmEmailDisplay::memAdditionalCommentsChange);
    // Enter in the box updates the preview.
    connect(memAdditionalComments, &QLineEdit::returnPressed, btnUpdatePreview,
            &QPushButton::click);
    connect(btnUpdatePreview, &QPushButton::clicked, this,
            &TfrmEmailDisplay::btnUpdatePreviewClick);
    connect(tmrUpdatePreview, &QTimer::timeout, this, &TfrmEmailDisplay::tmrUpdatePreviewTimer);
    // clicked, unlike toggled, is not sent when code sets the box, so a later setChecked would
    // have to call BuildPreview itself.
    connect(elcb_IncludeProcessChart, &QCheckBox::clicked, this,
            &TfrmEmailDisplay::elcb_IncludeProcessChartClick);
    connect(chkRequestReadReceipt, &QCheckBox::clicked, this,
            &TfrmEmailDisplay::elcb_IncludeProcessChartClick);
    connect(btnAddAttachedFile, &QPushButton::clicked, this,
            &TfrmEmailDisplay::btnAddAttachedFileClick);
    connect(btnRemoveAttachedFile, &QPushButton::clicked, this,
            &TfrmEmailDisplay::btnRemoveAttachedFileClick);
}

// ---- Preparing ----

void TfrmEmailDisplay::PrepareOrderEmail(const QString& StageText, TGraphicalState& Stage,
                                         bool TickFirstDocument)
{
    // QuotationMode, set by the caller, picks the subject and the template here, while Quote_,
    // taken from the order, picks the check boxes and the documents. The two must agree for the
    // text and the attachments to match.
    const TSettings& settings = Context_.Settings;
    AdditionalText.clear();
    EmailCC = settings.UserCC;
    EmailBCC = MailAccount(settings, Context_.AccountMenu.Current).SenderAddress;
    EmailTo = Order_.EmailAddress;
    EmailSubject = QuotationMode ? settings.EmailQuoteRequestLabel + " " + Order_.QuoteNumber
                                 : settings.EmailPurchaseOrderLabel + " " + Order_.CustomerOrderNo;
    // With the label "Order", the number "A12" and the stage "Cutting" the subject becomes "Order
    // A12 - Cutting".
    EmailSubject += " - " + StageText;
    StageEmailText = Stage.EmailText;
    // Taken once here and reused by each preview and by the send, so changes to the order or the
    // settings made afterwards do not reach these inputs until the window is prepared again.
    OrderInputs_ = EmailTemplateInputs(Order_, settings);
    TemplateFile =
        QuotationMode ? QStringLiteral("Templates/QDefault.html") : "Templates/CODefault.html";
    if (!ReadTemplate()) {
        ShowMessageBox(TranslateText("Error loading HTML Template - ") + DataFolder + TemplateFile,
                       this);
        return;
    }
    // Made from the template and the order's inputs alone, so previews and sends leave it as it
    // is.
    PlainText = ExtractPlainText(TemplateLines, OrderInputs_.Order);
    // The picture has to be written before the preview is built, because the preview is given the
    // path of the JPEG in the data folder.
    MakeChartPicture(Stage);
    AccountPopup->CopyEmailAccountCaptions();
    BuildPreview();
    txtEmailTo->setText(EmailTo);
    txtEmailSubject->setText(EmailSubject);
    txtEmailCC->setText(EmailCC);
    chkIncludeCustomerOrderAsPDF->setChecked(TickFirstDocument);
    chkIncludePackingListAsPDF->setChecked(false);
    chkIncludeInvoiceAsPDF->setChecked(false);
    memAdditionalComments->clear();
}

// TemplateRead is the state the rest of the window goes by: BuildPreview and SendOrderEmail do
// nothing while it is false. A failed read also empties TemplateLines, so the lines of a template
// read earlier do not stay behind.
bool TfrmEmailDisplay::ReadTemplate()
{
    const QString path = DataFolder + TemplateFile;
    QString text;
    TemplateRead = QFileInfo(path).isFile() && ReadTextFile(path, &text);
    TemplateLines = TemplateRead ? SplitTemplateLines(text) : QStringList();
    // Nothing would go but an empty mail.
    elbtnSendEmail->setEnabled(TemplateRead);
    TBItem2->setEnabled(TemplateRead);
    return TemplateRead;
}

// The chart is drawn once per preparation. The preview and BuildMessage later take the JPEG by its
// path, so ticking the chart box includes or drops the picture without drawing it again.
void TfrmEmailDisplay::MakeChartPicture(TGraphicalState& Stage)
{
    if (!Order_.Chart)
        return;
    const QImage picture = DrawEmailChartPicture(*Order_.Chart, Stage, Order_.OrderCompleted);
    // Without the files the preview shows no chart and the mail carries none.
    SaveEmailChartPicture(picture, DataFolder);
}

// Joins the inputs fixed at preparation with what can change while the window is open. The chart
// box is read live, but the additional text comes from the member: what the user types counts once
// tmrUpdatePreviewTimer or SendOrderEmail has copied it from the box.
TEmailTemplateInputs TfrmEmailDisplay::TemplateInputs() const
{
    TEmailTemplateInputs inputs = OrderInputs_;
    inputs.StageEmailText = StageEmailText;
    inputs.AdditionalText = AdditionalText;
    inputs.IncludeProcessChart = elcb_IncludeProcessChart->isChecked();
    inputs.PreviewLogoPath = EmailLogoPath(Context_.Settings);
    inputs.PreviewChartPath = DataFolder + EmailChartJpegName;
    return inputs;
}

void TfrmEmailDisplay::BuildPreview()
{
    if (!TemplateRead)
        return;
    // EmailHtml holds the preview's HTML until a send replaces it with the mail's, which
    // BuildMailHtml makes from the same lines and inputs.
    EmailHtml = BuildPreviewHtml(TemplateLines, TemplateInputs());
    ShowPreviewHtml(EmailHtml);
}

void TfrmEmailDisplay::ShowPreviewHtml(const QString& Html)
{
    WebBrowser1->setHtml(Html);
}

// ---- Showing ----

void TfrmEmailDisplay::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormShow for those would throw away the user's attached files and
    // additional text.
    if (!Event->spontaneous())
        FormShow();
}

// Runs each time the program shows the window, after PrepareOrderEmail has filled it. It empties
// the attachments and the additional text box, so neither can be set up before showing; addresses,
// subject and ticks are left as prepared.
void TfrmEmailDisplay::FormShow()
{
    const TSettings& settings = Context_.Settings;
    // For example, the title "Packing List" gives "Include Packing List as PDF Attachment" where
    // the texts are untranslated.
    const auto caption = [](const QString& Title) {
        return TranslateText("Include") + " " + CaptionAsTyped(Title) + " " +
               TranslateText("as PDF Attachment");
    };
    if (Quote_) {
        chkIncludeCustomerOrderAsPDF->setText(caption(settings.QuoteRequestReportTitle));
        chkIncludePackingListAsPDF->hide();
        chkIncludeInvoiceAsPDF->hide();
    } else {
        chkIncludeCustomerOrderAsPDF->setText(caption(settings.CustomerOrderReportTitle1));
        chkIncludePackingListAsPDF->setText(caption(settings.CustomerOrderReportTitle2));
        chkIncludeInvoiceAsPDF->setText(caption(settings.CustomerOrderReportTitle3));
        chkIncludePackingListAsPDF->show();
        chkIncludeInvoiceAsPDF->show();
    }
    AccountPopup->CopyEmailAccountCaptions();
    AccountPopup->ShowAccountName();
    // The list shows what AttachedFiles holds, and adding and removing work on the pair, so both
    // must be emptied together.
    lstAttachedFiles->clear();
    AttachedFiles.clear();
    memAdditionalComments->clear();
    btnUpdatePreview->setEnabled(false);
}

void TfrmEmailDisplay::memAdditionalCommentsChange()
{
    btnUpdatePreview->setEnabled(true);
}

void TfrmEmailDisplay::btnUpdatePreviewClick()
{
    btnUpdatePreview->setEnabled(false);
    // Typing within the 100 ms enables the button again, and a second click then restarts the
    // timer, so the two clicks give one rebuild.
    tmrUpdatePreview->start();
}

// Of the three values copied, AdditionalText is the one TemplateInputs passes on to the HTML. The
// To box is not read here; SendOrderEmail reads all four boxes again, so a mail goes out right
// even if the preview was not updated.
void TfrmEmailDisplay::tmrUpdatePreviewTimer()
{
    tmrUpdatePreview->stop();
    EmailSubject = txtEmailSubject->text();
    AdditionalText = memAdditionalComments->text();
    EmailCC = txtEmailCC->text();
    BuildPreview();
}

// Serves the read receipt box as well, though that choice is not among the template's inputs and
// takes effect in BuildMessage. Additional text typed but not yet taken over by Update Preview
// stays out of this rebuild.
void TfrmEmailDisplay::elcb_IncludeProcessChartClick()
{
    BuildPreview();
}

// ---- Attachments ----

void TfrmEmailDisplay::btnAddAttachedFileClick()
{
    AddAttachedFile(*lstAttachedFiles, AttachedFiles, this);
}

void TfrmEmailDisplay::btnRemoveAttachedFileClick()
{
    RemoveAttachedFile(*lstAttachedFiles, AttachedFiles, this);
}

// ---- Sending ----

void TfrmEmailDisplay::elbtnSendEmailClick()
{
    SendOrderEmail();
}

// Refused during a send, like reject: SendDone still has to report the result on this window and
// closes it itself when the mail was accepted.
void TfrmEmailDisplay::elbtnCancelEmailClick()
{
    if (!IsSending())
        done(mrNo);
}

void TfrmEmailDisplay::reject()
{
    if (!IsSending())
        done(mrCancel);
}

bool TfrmEmailDisplay::IsSending() const
{
    return Sending_->IsSending();
}

// True at once when no send is running, so a caller need not ask IsSending first.
bool TfrmEmailDisplay::WaitForSend(int TimeoutMs)
{
    return !IsSending() || Sending_->WaitForFinished(TimeoutMs);
}

void TfrmEmailDisplay::SendOrderEmail()
{
    // Needed besides the disabled buttons, because this method is public and can be called without
    // them.
    if (IsSending() || !TemplateRead)
        return;
    // The boxes decide what is sent, not the values the last preview was made with.
    EmailTo = txtEmailTo->text();
    EmailSubject = txtEmailSubject->text();
    AdditionalText = memAdditionalComments->text();
    EmailCC = txtEmailCC->text();
    const int current = Context_.AccountMenu.Current;
    if (!IsEmailAccountConfigured(Context_.Settings, current)) {
        ShowMessageBox(TranslateText("Your Email options have not been configured for this "
                                     "account.  Please choose another Account."),
                       this);
        return;
    }
    // This refuses an empty or blank address, such as three spaces; the form of the address is not
    // checked here.
    if (EmailTo.trimmed().isEmpty()) {
        ShowMessageBox(TranslateText("You must enter a To: Email address before sending an Email."),
                       this);
        return;
    }
    // A copy, which the callback below keeps as well, so the log names the account the mail went
    // from even if another is chosen while the send runs.
    const TMailAccount account = MailAccount(Context_.Settings, current);
    QStringList attached;
    std::optional<MailMessage> message = BuildMessage(account, attached);
    if (!message) {
        // A document could not be rendered and the user has been told; dropping Files_ removes the
        // temporary folder with whatever was already written.
        Files_.reset();
        return;
    }
    // The message names its files by path, so Files_ keeps their folder until SendDone releases
    // it. Account and names are captured by copy because this method has returned by then.
    Sending_->Start(MailServer(account), std::move(*message),
                    [this, account, attached](const SmtpResult& Result) {
                        SendDone(Result, account, attached);
                    });
}

// Reads the members SendOrderEmail has just filled from the boxes, so it must run after them.
// Attached collects the names of the documents and the user's files, in that order, for the log;
// the inline pictures are not listed.
std::optional<MailMessage> TfrmEmailDisplay::BuildMessage(const TMailAccount& Account,
                                                          QStringList& Attached)
{
    const TBusyCursor busy;
    const TSettings& settings = Context_.Settings;
    // Each attempt gets a new temporary folder, so a retry after a failed send renders its
    // documents afresh.
    Files_ = std::make_unique<TEmailFiles>();
    MailMessage message =
        NewMailMessage(Account, EmailTo, EmailCC, EmailSubject, chkRequestReadReceipt->isChecked());
    message.plainText = PlainText;

    const QString logo = Files_->LogoJpeg(settings);
    // LogoJpeg gives the logo's own path when it is a JPEG already, a converted copy in the
    // temporary folder, or the blank logo. It is empty when none of these can be used, and the
    // mail then goes without a logo part.
    if (!logo.isEmpty())
        message.inlineParts.push_back(InlinePicture(logo, "companylogo"));
    const QString chart = DataFolder + EmailChartJpegName;
    if (elcb_IncludeProcessChart->isChecked() && QFileInfo(chart).isFile())
        message.inlineParts.push_back(InlinePicture(chart, "qkchart"));

    // RenderDocuments matches these ticks by position to the list from OrderPdfDocuments, so their
    // order must follow that list. A quotation hides the second and third boxes, and the test of
    // Quote_ keeps their state from counting.
    const std::array<bool, 3> ticked = {chkIncludeCustomerOrderAsPDF->isChecked(),
                                        !Quote_ && chkIncludePackingListAsPDF->isChecked(),
                                        !Quote_ && chkIncludeInvoiceAsPDF->isChecked()};
    const std::optional<QStringList> documents = Files_->RenderDocuments(
        Order_, settings, Context_.Documents, ticked, chkZipPDFAttachment->isChecked(), this);
    // No value means that a document failed. An empty list is a normal result with nothing ticked,
    // and the mail then goes without documents.
    if (!documents)
        return std::nullopt;
    for (const QString& path : *documents) {
        // Judged by each file's name rather than by the zip box, because a PDF that could not be
        // zipped comes back as the PDF itself.
        const bool zipped = path.endsWith(QLatin1String(".zip"));
        message.attachments.push_back(
            FilePart(path, zipped ? QStringLiteral("application/zip") : "application/pdf"));
        Attached << QFileInfo(path).fileName();
    }
    AppendAttachedFiles(AttachedFiles, TAttachedFileIds::Numbered, message, Attached);
    // Replaces the preview's HTML in EmailHtml, which LogMail later stores as the HTML body.
    EmailHtml = BuildMailHtml(TemplateLines, TemplateInputs());
    message.htmlText = EmailHtml;
    return message;
}

void TfrmEmailDisplay::SendDone(const SmtpResult& Result, const TMailAccount& Account,
                                const QStringList& Attached)
{
    // Has to be read before Files_ is reset, as the list goes with it. It names the copies whose
    // folder could not take them when the documents were rendered.
    const QStringList unkept = Files_ ? Files_->UnkeptCopies() : QStringList();
    // The documents go with their folder whether the mail went or not.
    Files_.reset();
    if (!Result.accepted()) {
        const TMailFailureTexts texts =
            MailWindowFailureTexts("Error occurred while Emailing Data File.");
        ShowMessageBox(MailFailureText(Result, texts), this);
        // The boxes and the attached files stay as they are, so the user can correct something and
        // send again.
        return;
    }
    // The mail is out at this point, so it is logged before the messages to the user and before
    // the window closes.
    LogMail(Account, Attached);
    ShowTimedMessage(TranslateText(Quote_ ? "The Quotation Email has been sent."
                                          : "The Customer Order Email has been sent."),
                     1000, this);
    // What was sent is kept nowhere; the user is told as a save that failed tells it.
    for (const QString& copy : unkept)
        ShowMessageBox(PdfCopyFailureText(copy), this);
    // Comes last, so the messages above still have an open window as their owner.
    done(mrYes);
}

// Uses the ids copied in the constructor rather than Order_, which may no longer be valid when a
// send ends.
void TfrmEmailDisplay::LogMail(const TMailAccount& Account, const QStringList& Attached)
{
    TEmailLogRow row;
    row.To = EmailTo;
    row.From = LogSender(Account);
    row.CC = EmailCC;
    row.BCC = EmailBCC;
    row.Title = EmailSubject;
    row.Body = StageEmailText;
    row.HTMLBody = EmailHtml;
    row.DateSent = Now();
    row.OrderID = OrderID_;
    row.CustomerID = CustomerID_;
    // Two files are stored as "A12.pdf,plan.txt": names without folders, and an empty text when
    // nothing was attached.
    row.FileAttachments = Attached.join(',');
    LogSentMail(SharedConnection(), row,
                AttachmentMemos(TAttachmentMemoStyle::OrderMail,
                                Context_.Settings.DisplayDateFormat, Attached),
                this);
}
