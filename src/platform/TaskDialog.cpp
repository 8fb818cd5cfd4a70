/*
 * Builds a message window whose labels and button row all exist from construction on; the setters
 * fill them, and hide or show the icon and the footer as their content asks. The buttons are the
 * part that is rebuilt: setButtons deletes the old ones and makes new ones from a fixed table that
 * pairs each bit with its result, name and text. A click and reject() both end in done(), so the
 * window's result is one of the values of TaskDialog::Result.
 */
#include "TaskDialog.h"

#include "ModalHost.h"
#include "WindowRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
struct ButtonKind {
    int bit;
    int result;
    const char* objectName;
    const char* text;
};

// Shown in this order, left to right.
constexpr ButtonKind ButtonKinds[] = {
    {TaskDialog::Yes, TaskDialog::YesResult, "btnYes", "&Yes"},
    {TaskDialog::No, TaskDialog::NoResult, "btnNo", "&No"},
    {TaskDialog::Ok, TaskDialog::OkResult, "btnOK", "OK"},
    {TaskDialog::Retry, TaskDialog::RetryResult, "btnRetry", "&Retry"},
    {TaskDialog::Cancel, TaskDialog::CancelResult, "btnCancel", "Cancel"},
    {TaskDialog::Close, TaskDialog::CloseResult, "btnClose", "&Close"},
};

// SP_CustomBase stands for "no picture" here, and setIcon hides the label when it gets it.
QStyle::StandardPixmap PixmapOf(TaskDialog::Icon icon)
{
    switch (icon) {
    case TaskDialog::Icon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case TaskDialog::Icon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case TaskDialog::Icon::Error:
        return QStyle::SP_MessageBoxCritical;
    case TaskDialog::Icon::Information:
        return QStyle::SP_MessageBoxInformation;
    case TaskDialog::Icon::Shield:
        return QStyle::SP_VistaShield;
    case TaskDialog::Icon::None:
    case TaskDialog::Icon::Plain:
        break;
    }
    return QStyle::SP_CustomBase;
}
} // namespace

TaskDialog::TaskDialog(QWidget* parent)
    : QDialog(parent)
    , iconLabel_(new QLabel(this))
    , instructionLabel_(new QLabel(this))
    , contentLabel_(new QLabel(this))
    , footerLabel_(new QLabel(this))
    , buttonRow_(new QWidget(this))
{
    setObjectName("TaskDialog");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    WindowRules::KeepOwnEscape(*this);
    instructionLabel_->setObjectName("lblInstruction");
    contentLabel_->setObjectName("lblContent");
    footerLabel_->setObjectName("lblFooter");
    iconLabel_->setObjectName("imgIcon");

    QFont instructionFont = instructionLabel_->font();
    instructionFont.setPointSizeF(instructionFont.pointSizeF() * 1.3);
    instructionLabel_->setFont(instructionFont);
    instructionLabel_->setStyleSheet("color: #003399;");
    contentLabel_->setTextFormat(Qt::PlainText);
    contentLabel_->setWordWrap(true);
    contentLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    contentLabel_->setMinimumWidth(360);
    footerLabel_->setTextFormat(Qt::RichText);
    footerLabel_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(footerLabel_, &QLabel::linkActivated, this, [this](const QString& target) {
        if (linkHandler_)
            linkHandler_(target);
    });
    // Both stay hidden until setIcon or setFooter gives them something to show, so an empty label
    // takes no room in the layout.
    iconLabel_->hide();
    footerLabel_->hide();

    auto* textColumn = new QVBoxLayout;
    textColumn->addWidget(instructionLabel_);
    textColumn->addWidget(contentLabel_);
    textColumn->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(iconLabel_, 0, Qt::AlignTop);
    body->addLayout(textColumn, 1);

    // The row's layout starts with a stretch, so the buttons setButtons appends behind it stand at
    // the right edge.
    auto* buttons = new QHBoxLayout(buttonRow_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttonRow_);
    layout->addWidget(footerLabel_);
    // Holds the window at its size hint: it follows changes of text, icon and buttons, and the
    // user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last because setButtons adds to the row's layout made above; a window whose caller
    // sets no buttons has OK.
    setButtons(Ok);
}

void TaskDialog::setInstruction(const QString& text)
{
    instructionLabel_->setText(text);
}

void TaskDialog::setContent(const QString& text)
{
    QString shown = text;
    shown.replace("\r\n", "\n");
    contentLabel_->setText(shown);
    // The property keeps the text as it was given, "\r\n" included; only the label gets the
    // changed copy.
    setProperty(ModalHost::MessageTextProperty, text);
}

void TaskDialog::setFooter(const QString& html)
{
    footerLabel_->setText(html);
    footerLabel_->setVisible(!html.isEmpty());
}

void TaskDialog::setLinkHandler(std::function<void(const QString&)> handler)
{
    linkHandler_ = std::move(handler);
}

void TaskDialog::setIcon(Icon icon)
{
    const QStyle::StandardPixmap pixmap = PixmapOf(icon);
    if (pixmap == QStyle::SP_CustomBase) {
        iconLabel_->hide();
        return;
    }
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    iconLabel_->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(size, size));
    iconLabel_->show();
}

void TaskDialog::setButtons(int buttons)
{
    // Bits outside the table count as none, so 64 alone gives OK. This also ensures that the loop
    // below makes at least one button and first is not null.
    if ((buttons & (Ok | Yes | No | Cancel | Retry | Close)) == 0)
        buttons = Ok;
    // Deleting a button also takes it out of the row's layout, while the leading stretch stays.
    for (QPushButton* old : buttonRow_->findChildren<QPushButton*>())
        delete old;
    QPushButton* first = nullptr;
    for (const ButtonKind& kind : ButtonKinds) {
        if ((buttons & kind.bit) == 0)
            continue;
        auto* button = new QPushButton(tr(kind.text), buttonRow_);
        button->setObjectName(kind.objectName);
        const int result = kind.result;
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        buttonRow_->layout()->addWidget(button);
        // The leftmost button becomes the default whatever the order of the bits: Cancel | Retry
        // makes Retry the default, as it stands earlier in the table.
        if (!first)
            first = button;
    }
    first->setDefault(true);
    first->setFocus();
}

void TaskDialog::reject()
{
    // QDialog's own reject() would close with 0, which is NoneResult here. CancelResult is given
    // even when no Cancel button is shown.
    done(CancelResult);
}
