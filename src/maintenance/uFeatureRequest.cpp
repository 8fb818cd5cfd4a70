/*
 * Adds an attachment to the support mail window and sends the user's idea with it. The path lives
 * in Attachment, and SetAttachment keeps the label and tool tip in step with it, so changes should
 * go through that method. A file is picked without being examined; its existence and size are
 * checked only when the mail is sent, as both can change in between.
 */
#include "uFeatureRequest.h"

#include "core/uFileDialogs.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qint64 MaxAttachmentBytes = 1048576;
constexpr qsizetype ShortenFrom = 72;
// Two ends of 34 and the three dots make 71 characters, one less than ShortenFrom, so even a path
// of 72 characters gets shorter.
constexpr qsizetype ShortenedEnds = 34;

} // namespace

QString ShortenedAttachmentPath(const QString& Path)
{
    if (Path.size() < ShortenFrom)
        return Path;
    return Path.left(ShortenedEnds) + "..." + Path.right(ShortenedEnds);
}

TfrmFeatureRequest::TfrmFeatureRequest(const TSettings& Settings, int Account,
                                       const QSqlDatabase& Database, QWidget* Owner)
    : TfrmSupportMail(Settings, Account, Database, Owner)
    , lblAttachment(new QLabel(this))
    , elsbAttachment(new QPushButton(TranslateText("Attach a File"), this))
{
    setObjectName("frmFeatureRequest");
    setWindowTitle(TranslateText("Ideas"));
    lblAttachment->setObjectName("lblAttachment");
    lblAttachment->setTextFormat(Qt::PlainText);
    elsbAttachment->setObjectName("elsbAttachment");
    elsbAttachment->setAutoDefault(false);
    elsbAttachment->setToolTip(TranslateText("Attach a File (Max. 1 MB)"));
    SetAttachment(QString());

    auto* attachment = new QHBoxLayout;
    attachment->addWidget(elsbAttachment);
    attachment->addWidget(lblAttachment, 1);
    BelowText->addLayout(attachment);

    connect(elsbAttachment, &QPushButton::clicked, this, &TfrmFeatureRequest::elsbAttachmentClick);
    connect(btnSend, &QPushButton::clicked, this, &TfrmFeatureRequest::SendIdea);
    TranslateForm(this);
}

void TfrmFeatureRequest::LoadEmailSettings()
{
    LoadCommonEmailSettings(MailerName() + TranslateText(" Idea from "));
}

void TfrmFeatureRequest::SetAttachment(const QString& Path)
{
    Attachment = Path;
    // The placeholder is only displayed; Attachment itself stays empty, which is what SendIdea
    // tests.
    const QString shown = Path.isEmpty() ? TranslateText("No Attachment") : Path;
    lblAttachment->setText(ShortenedAttachmentPath(shown));
    lblAttachment->setToolTip(shown);
}

void TfrmFeatureRequest::elsbAttachmentClick()
{
    QFileDialog dialog(this, TranslateText("Attach File to E-mail"));
    dialog.setObjectName("OpenDialog");
    dialog.setFileMode(QFileDialog::ExistingFile);
    SetAttachment(AskFileName(dialog, {.Kind = TFileKind::Attachment}).value_or(QString()));
}

bool TfrmFeatureRequest::CheckAttachment()
{
    const QFileInfo file(Attachment);
    QString refusal;
    if (!file.isFile())
        refusal = "Your attached file cannot be included with this message.";
    else if (file.size() > MaxAttachmentBytes)
        refusal = "Your attached file is greater than 1 MB and may not be sent.";
    else
        return true;
    SetAttachment(QString());
    ShowMessageBox(TranslateText(refusal), this);
    return false;
}

void TfrmFeatureRequest::SendIdea()
{
    // The sending test comes first, so a second click during a transfer does nothing at all.
    if (Sending->IsSending() || !CheckRecipient())
        return;
    // The result is not needed: a refused file has already been removed from Attachment, so the
    // idea is still sent, without it.
    if (!Attachment.isEmpty())
        CheckAttachment();
    StartSupportMail({.Body = memoFeatureRequestText->toPlainText(),
                      .AttachmentPath = Attachment,
                      .SentText = TranslateText("The Idea has been sent.")});
}
