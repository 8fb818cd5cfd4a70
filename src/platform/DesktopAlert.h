#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QIcon;
class QToolButton;

// How an alert is drawn. The defaults are the program's alert look: Tahoma 8 pt (the header
// bold), else a family every Linux desktop has, on light blue.
struct DesktopAlertLook {
    QFont headerFont = defaultFont(true);
    QFont messageFont = defaultFont(false);
    // The caption is shaded from top to bottom, and so is the window below it.
    QColor captionTop = QColor(0xE3, 0xEF, 0xFF);
    QColor captionBottom = QColor(0xAF, 0xD2, 0xFF);
    QColor frame = QColor(0xAF, 0xD2, 0xFF);
    QColor windowTop = QColor(0xDD, 0xEC, 0xFF);
    QColor windowBottom = QColor(0xDD, 0xEC, 0xFF);

    static QFont defaultFont(bool bold);
};

// A small notification window with a caption (header and close button) over a message. It
// is frameless, stays on top, never takes the focus and stays until it is closed: by its
// close button, by its owner, or when it is freed. The user may drag it anywhere. It shows
// nothing but its texts and reports what the user does through its signals; a handler may
// close the alert but not delete it (deleteLater does).
class DesktopAlert : public QWidget {
    Q_OBJECT

public:
    explicit DesktopAlert(QWidget* parent = nullptr);
    ~DesktopAlert() override;

    void setHeader(const QString& text);
    QString header() const;
    // Plain text, wrapped to the alert's width.
    void setMessage(const QString& text);
    QString message() const;
    void setLook(const DesktopAlertLook& look);
    const DesktopAlertLook& look() const { return look_; }

    // Adds an icon button to the row under the message; returns its index.
    int addButton(const QIcon& icon, const QString& toolTip);
    QToolButton* button(int index) const;
    int buttonCount() const { return int(buttons_.size()); }

    // Hides the alert at once; closed() follows, also for an alert held back.
    void closeAlert();
    // Takes the alert off the screen for a while without closing it, or shows it again where
    // it was, without activating it.
    void setHeldBack(bool heldBack);
    // Sizes the alert for its texts at its fixed width.
    void fitToTexts();

signals:
    // The message was clicked (pressed and released without dragging).
    void messageClicked();
    // The button of that index was pressed.
    void buttonClicked(int index);
    // The close button was pressed; the alert closes right after its handlers ran.
    void closeClicked();
    // The alert was hidden, whatever hid it.
    void closed();
    // The user dragged the alert to another place.
    void movedByUser();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int captionHeight() const;
    QRect messageRect() const;
    int buttonRowHeight() const;
    void placeButtons();
    bool onMessage(const QPoint& position) const;
    void setHoverMessage(bool hover);

    DesktopAlertLook look_;
    QString header_;
    QString message_;
    QToolButton* closeButton_ = nullptr;
    QList<QToolButton*> buttons_;
    bool hoverMessage_ = false;
    bool heldBack_ = false;
    // Where a press began, in global and in window coordinates; no press when pressing_ is
    // false.
    bool pressing_ = false;
    bool dragging_ = false;
    bool pressOnMessage_ = false;
    QPoint pressGlobal_;
    QPoint pressOffset_;
};

// The alerts on screen, stacked upward from the bottom right corner of the available area of
// the primary screen in the order they were shown. When one closes, is freed or is dragged
// away by the user, those above it move down to close the gap. While any modal window is open
// every alert shown here, dragged away or not, is held back: the modal window blocks the
// alerts' input, and on top they could lie over its buttons. Window managers keep a window
// moved off the screens at least partly on them, so the alerts are hidden, not moved away;
// they come back where they were when the last modal window closes.
class DesktopAlertStack : public QObject {
    Q_OBJECT

public:
    explicit DesktopAlertStack(QObject* parent = nullptr);

    // Shows the alert without activating it, on top of the stack; an alert already in the
    // stack keeps its place. While a modal window is open it is held back until it closes.
    void show(DesktopAlert* alert);
    // The stacked alerts, the lowest first.
    QList<DesktopAlert*> alerts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(DesktopAlert* alert);
    void unstack(DesktopAlert* alert);
    void forget(DesktopAlert* alert);
    void arrange();
    void setModalOpen(bool open);

    // Every alert here is alive: a freed one leaves as it goes. The stacked alerts, the
    // lowest first, and every alert shown and not closed, stacked or dragged away.
    QList<DesktopAlert*> alerts_;
    QList<DesktopAlert*> open_;
    bool modalOpen_ = false;
    // Hiding and showing the alerts sends events of their own, which tell nothing of the
    // modal windows.
    bool holding_ = false;
};
