/*
 * Paints a small notification window by hand and keeps a column of such windows at the bottom
 * right of the primary screen. A change of message, look or buttons goes through fitToTexts, which
 * fixes the window's size and then places the child buttons by it. Mouse events turn into a click
 * on the message or a drag, depending on how far the pointer travels. The stack drops an alert
 * from its lists on the alert's own signals, and filters the application's events to learn of
 * modal windows. The flag heldBack_ ties the two together: it tells a temporary hiding from a
 * closing one.
 */
#include "DesktopAlert.h"

#include <algorithm>
#include <climits>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QToolButton>
#include <QWindow>

namespace {

constexpr int AlertWidth = 300;
constexpr int Padding = 8;
constexpr int CaptionPadding = 4;
constexpr int CloseButtonSize = 16;
constexpr int MinimumMessageHeight = 32;
constexpr int ButtonSize = 22;
constexpr int ButtonSpacing = 2;
// Between the stack and the screen's edges, and between two alerts.
constexpr int StackMargin = 4;
constexpr int StackSpacing = 4;

// Used both to measure the message and to paint it; with different flags the text could wrap into
// more lines than the height allows.
constexpr int MessageFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The application's filter sees events of widgets and of the QWindow behind them, so both kinds
// are recognised; a child widget does not count.
bool IsModalWindow(const QObject* object)
{
    if (const auto* window = qobject_cast<const QWindow*>(object))
        return window->modality() != Qt::NonModal;
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->isWindow() && widget->isModal();
}

bool IsWindow(const QObject* object)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return object->isWindowType() || (widget && widget->isWindow());
}

} // namespace

QFont DesktopAlertLook::defaultFont(bool bold)
{
    QFont font;
    // Qt takes the first family installed.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

DesktopAlert::DesktopAlert(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus)
    , closeButton_(new QToolButton(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Alerts left on screen never keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);

    closeButton_->setObjectName(QStringLiteral("btnClose"));
    closeButton_->setAutoRaise(true);
    closeButton_->setFocusPolicy(Qt::NoFocus);
    closeButton_->setFixedSize(CloseButtonSize, CloseButtonSize);
    closeButton_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    connect(closeButton_, &QToolButton::clicked, this, [this] {
        // A handler of closeClicked() may free the alert, and then the guard is null. If it only
        // closed the alert, the second closeAlert() hides a hidden window and emits nothing.
        const QPointer<DesktopAlert> alive(this);
        emit closeClicked();
        if (alive)
            closeAlert();
    });
    fitToTexts();
}

DesktopAlert::~DesktopAlert() = default;

void DesktopAlert::setHeader(const QString& text)
{
    header_ = text;
    // No refit is needed: the caption's height depends on the header's font, and a long header is
    // elided.
    update();
}

QString DesktopAlert::header() const
{
    return header_;
}

void DesktopAlert::setMessage(const QString& text)
{
    message_ = text;
    fitToTexts();
    update();
}

QString DesktopAlert::message() const
{
    return message_;
}

void DesktopAlert::setLook(const DesktopAlertLook& look)
{
    look_ = look;
    fitToTexts();
    update();
}

void DesktopAlert::closeAlert()
{
    // An alert held back is already hidden, so hide() would bring no hide event and closed() has
    // to be emitted here.
    if (heldBack_) {
        heldBack_ = false;
        emit closed();
        return;
    }
    hide();
}

void DesktopAlert::setHeldBack(bool heldBack)
{
    // An alert that was not held back is therefore not shown by setHeldBack(false); the stack
    // calls show() for that.
    if (heldBack == heldBack_)
        return;
    // Set first: hiding it now closes nothing.
    heldBack_ = heldBack;
    setVisible(!heldBack);
}

int DesktopAlert::captionHeight() const
{
    // With a font 13 high the close button decides: max(13, 16) + 2 * 4 = 24.
    return std::max(QFontMetrics(look_.headerFont).height(), CloseButtonSize) + 2 * CaptionPadding;
}

QRect DesktopAlert::messageRect() const
{
    // The 1 is the frame line. These terms have to match those in fitToTexts, or the message is
    // cut off or runs into the buttons.
    const int top = 1 + captionHeight() + Padding;
    return QRect(1 + Padding, top, width() - 2 * (1 + Padding),
                 height() - top - 1 - Padding - buttonRowHeight());
}

int DesktopAlert::buttonRowHeight() const
{
    return buttons_.isEmpty() ? 0 : ButtonSize + Padding;
}

int DesktopAlert::addButton(const QIcon& icon, const QString& toolTip)
{
    // Buttons are only ever appended, so the index captured by the click handler stays right.
    // Object names count from 1: index 0 is btnAlertButton1.
    const int index = int(buttons_.size());
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btnAlertButton%1").arg(index + 1));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(ButtonSize, ButtonSize);
    button->setIcon(icon);
    button->setToolTip(toolTip);
    connect(button, &QToolButton::clicked, this, [this, index] { emit buttonClicked(index); });
    buttons_.append(button);
    fitToTexts();
    return index;
}

QToolButton* DesktopAlert::button(int index) const
{
    // An index out of range gives nullptr.
    return buttons_.value(index);
}

void DesktopAlert::placeButtons()
{
    // Counted from the bottom edge, so the window must have its new height before this runs.
    // Buttons start at x = 9, 33, 57 and so on.
    const int top = height() - 1 - Padding - ButtonSize;
    int left = 1 + Padding;
    for (QToolButton* button : buttons_) {
        button->move(left, top);
        left += ButtonSize + ButtonSpacing;
    }
}

void DesktopAlert::fitToTexts()
{
    const int textWidth = AlertWidth - 2 * (1 + Padding);
    // The height of INT_MAX leaves the text unbounded downward, so the result is what the wrapped
    // message really takes.
    const int textHeight =
        QFontMetrics(look_.messageFont)
            .boundingRect(QRect(0, 0, textWidth, INT_MAX), MessageFlags, message_)
            .height();
    // With a caption of 24, a message up to 32 high and no buttons this is 1 + 24 + 8 + 32 + 8 + 0
    // + 1 = 74; a button row adds 30.
    const int height = 1 + captionHeight() + Padding + std::max(textHeight, MinimumMessageHeight) +
                       Padding + buttonRowHeight() + 1;
    setFixedSize(AlertWidth, height);
    placeButtons();
    closeButton_->move(AlertWidth - 1 - CaptionPadding - CloseButtonSize,
                       1 + (captionHeight() - CloseButtonSize) / 2);
}

bool DesktopAlert::onMessage(const QPoint& position) const
{
    return messageRect().contains(position);
}

void DesktopAlert::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int caption = 1 + captionHeight();

    QLinearGradient captionShade(0, 0, 0, caption);
    captionShade.setColorAt(0, look_.captionTop);
    captionShade.setColorAt(1, look_.captionBottom);
    painter.fillRect(QRect(0, 0, width(), caption), captionShade);

    QLinearGradient windowShade(0, caption, 0, height());
    windowShade.setColorAt(0, look_.windowTop);
    windowShade.setColorAt(1, look_.windowBottom);
    painter.fillRect(QRect(0, caption, width(), height() - caption), windowShade);

    painter.setPen(look_.frame);
    // A pen one pixel wide draws the right and bottom lines just outside the rectangle given, so
    // it is shrunk by one to keep them in the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    painter.setPen(Qt::black);
    painter.setFont(look_.headerFont);
    // Ends 8 pixels before the close button: with that at x = 279 the header gets 279 - 8 - 9 =
    // 262 pixels.
    const QRect headerRect(1 + Padding, 1, closeButton_->x() - Padding - (1 + Padding),
                           captionHeight());
    painter.drawText(
        headerRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(look_.headerFont).elidedText(header_, Qt::ElideRight, headerRect.width()));

    QFont messageFont = look_.messageFont;
    // Underlined under the pointer, as a link is.
    messageFont.setUnderline(hoverMessage_);
    painter.setFont(messageFont);
    painter.drawText(messageRect(), MessageFlags, message_);
}

void DesktopAlert::setHoverMessage(bool hover)
{
    if (hover == hoverMessage_)
        return;
    hoverMessage_ = hover;
    setCursor(hover ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void DesktopAlert::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressing_ = true;
    dragging_ = false;
    pressGlobal_ = event->globalPosition().toPoint();
    // Taking this offset from the pointer's global position gives the window's new place. Pressed
    // at (1500, 900) with the alert at (1480, 880), it is (20, 20), so a pointer at (1400, 850)
    // puts the alert at (1380, 830).
    pressOffset_ = pressGlobal_ - pos();
    pressOnMessage_ = onMessage(event->position().toPoint());
}

void DesktopAlert::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressing_) {
        setHoverMessage(onMessage(event->position().toPoint()));
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    // The distance counts only until the drag starts; after that the alert follows even back to
    // where it was pressed. With a start distance of 10, going 6 across and 5 down (11) is a drag.
    if (!dragging_ && (global - pressGlobal_).manhattanLength() <
                          QGuiApplication::styleHints()->startDragDistance())
        return;
    dragging_ = true;
    move(global - pressOffset_);
}

void DesktopAlert::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressing_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressing_ = false;
    if (dragging_) {
        dragging_ = false;
        emit movedByUser();
        return;
    }
    // Both ends of the click must lie on the message, so a press that slides off it does nothing.
    if (pressOnMessage_ && onMessage(event->position().toPoint()))
        emit messageClicked();
}

void DesktopAlert::leaveEvent(QEvent*)
{
    setHoverMessage(false);
}

void DesktopAlert::hideEvent(QHideEvent* event)
{
    // The release may never reach a hidden window; a press left standing would make the next plain
    // move drag the alert.
    pressing_ = false;
    dragging_ = false;
    setHoverMessage(false);
    // A minimised window is still open, and so is one held back.
    if (!event->spontaneous() && !heldBack_)
        emit closed();
}

DesktopAlertStack::DesktopAlertStack(QObject* parent)
    : QObject(parent)
    , modalOpen_(QGuiApplication::modalWindow() != nullptr)
{
    // Every window's showing and hiding passes here, to follow the modal ones.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

void DesktopAlertStack::show(DesktopAlert* alert)
{
    if (!alert)
        return;
    // Connected once per opening, so showing an open alert again does not double its signals. One
    // that was dragged away is still in open_ but rejoins the stack at its end.
    if (!open_.contains(alert))
        follow(alert);
    if (!alerts_.contains(alert))
        alerts_.append(alert);
    // Placed before it is shown, so that it does not appear elsewhere first.
    arrange();
    alert->setHeldBack(modalOpen_);
    if (!modalOpen_)
        alert->show();
}

QList<DesktopAlert*> DesktopAlertStack::alerts() const
{
    return alerts_;
}

void DesktopAlertStack::follow(DesktopAlert* alert)
{
    open_.append(alert);
    connect(alert, &DesktopAlert::closed, this, [this, alert] { forget(alert); });
    // A dragged alert leaves the stack but is still held back while a modal window is open.
    connect(alert, &DesktopAlert::movedByUser, this, [this, alert] { unstack(alert); });
    // The alert is half destroyed by then: only its address is used.
    connect(alert, &QObject::destroyed, this, [this, alert] { forget(alert); });
}

void DesktopAlertStack::unstack(DesktopAlert* alert)
{
    alerts_.removeAll(alert);
    arrange();
}

void DesktopAlertStack::forget(DesktopAlert* alert)
{
    open_.removeAll(alert);
    // Drops all three connections, so that an alert shown again after closing starts with a fresh
    // set.
    disconnect(alert, nullptr, this, nullptr);
    unstack(alert);
}

bool DesktopAlertStack::eventFilter(QObject* watched, QEvent* event)
{
    if (holding_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // A window being shown counts among the modal windows only after its show event.
        if (IsModalWindow(watched))
            setModalOpen(true);
        break;
    case QEvent::Hide:
        // Asked anew instead of taken as false, since another modal window may still be open below
        // the one that went.
        if (IsWindow(watched))
            setModalOpen(QGuiApplication::modalWindow() != nullptr);
        break;
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
        setModalOpen(QGuiApplication::modalWindow() != nullptr);
        break;
    default:
        break;
    }
    return false;
}

void DesktopAlertStack::setModalOpen(bool open)
{
    if (open == modalOpen_)
        return;
    modalOpen_ = open;
    holding_ = true;
    // Runs over a copy, so a change to open_ on the way does not disturb the loop.
    for (DesktopAlert* alert : QList<DesktopAlert*>(open_))
        alert->setHeldBack(open);
    holding_ = false;
}

void DesktopAlertStack::arrange()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // With an available area of 1920 by 1040 at the origin this is 1036. A first alert of 300 by
    // 74 goes to (1616, 962), and the next one's bottom is 958.
    const int lowest = area.y() + area.height() - StackMargin;
    int right = area.x() + area.width() - StackMargin;
    int bottom = lowest;
    for (DesktopAlert* alert : alerts_) {
        // A full column goes on to the left of it, so no alert is placed off the screen.
        if (bottom - alert->height() < area.y() && bottom != lowest) {
            right -= alert->width() + StackSpacing;
            bottom = lowest;
        }
        alert->move(right - alert->width(), bottom - alert->height());
        bottom -= alert->height() + StackSpacing;
    }
}
