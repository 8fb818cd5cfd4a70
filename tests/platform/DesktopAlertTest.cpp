#include "DesktopAlert.h"

#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <vector>

namespace {

QRect Area()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Alerts of one to three lines of message, so that they differ in height.
std::unique_ptr<DesktopAlert> MakeAlert(int Lines)
{
    auto alert = std::make_unique<DesktopAlert>();
    alert->setHeader("Header");
    QStringList lines;
    for (int i = 0; i < Lines; ++i)
        lines << QString("Line %1").arg(i + 1);
    alert->setMessage(lines.join('\n'));
    return alert;
}

QPoint OnMessage(const DesktopAlert& Alert)
{
    return QPoint(Alert.width() / 2, Alert.height() - 12);
}

// The alerts form one column at the bottom right of the screen's available area, the first
// lowest, with one gap between neighbours.
void ExpectStacked(const std::vector<const DesktopAlert*>& Alerts)
{
    ASSERT_FALSE(Alerts.empty());
    const QRect area = Area();
    const QRect lowest = Alerts.front()->geometry();
    EXPECT_TRUE(area.contains(lowest));
    const int margin = area.bottom() - lowest.bottom();
    EXPECT_LE(margin, 8);
    EXPECT_EQ(area.right() - lowest.right(), margin);
    int gap = -1;
    for (std::size_t i = 1; i < Alerts.size(); ++i) {
        const QRect below = Alerts[i - 1]->geometry();
        const QRect above = Alerts[i]->geometry();
        EXPECT_EQ(above.right(), lowest.right()) << i;
        EXPECT_LT(above.bottom(), below.top()) << i;
        if (gap == -1)
            gap = below.top() - above.bottom();
        EXPECT_EQ(below.top() - above.bottom(), gap) << i;
    }
}

std::vector<const DesktopAlert*> Shown(const DesktopAlertStack& Stack)
{
    std::vector<const DesktopAlert*> alerts;
    for (const DesktopAlert* alert : Stack.alerts())
        alerts.push_back(alert);
    return alerts;
}

void Press(DesktopAlert& Alert, QEvent::Type Type, QPoint At, Qt::MouseButtons Held)
{
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(Type, At, Alert.mapToGlobal(At), button, Held, Qt::NoModifier);
    QApplication::sendEvent(&Alert, &event);
}

// Presses at From, moves to To with the button held, and releases there.
void Drag(DesktopAlert& Alert, QPoint From, QPoint To)
{
    Press(Alert, QEvent::MouseButtonPress, From, Qt::LeftButton);
    Press(Alert, QEvent::MouseMove, To, Qt::LeftButton);
    Press(Alert, QEvent::MouseButtonRelease, To, Qt::NoButton);
}

TEST(DesktopAlertStackTest, StacksUpwardFromTheBottomRightAndClosesGaps)
{
    DesktopAlertStack stack;
    auto first = MakeAlert(1);
    auto second = MakeAlert(3);
    auto third = MakeAlert(2);
    auto fourth = MakeAlert(1);
    for (DesktopAlert* alert : {first.get(), second.get(), third.get(), fourth.get()})
        stack.show(alert);
    ExpectStacked({first.get(), second.get(), third.get(), fourth.get()});
    EXPECT_TRUE(fourth->isVisible());

    // Closed, freed or dragged away: those above move down.
    first->closeAlert();
    EXPECT_EQ(Shown(stack),
              (std::vector<const DesktopAlert*>{second.get(), third.get(), fourth.get()}));
    ExpectStacked(Shown(stack));

    third.reset();
    ExpectStacked({second.get(), fourth.get()});

    const QPoint before = second->pos();
    Drag(*second, QPoint(20, 5), QPoint(20 - 150, 5 - 200));
    EXPECT_EQ(second->pos(), before - QPoint(150, 200));
    ExpectStacked({fourth.get()});

    // Shown again, an alert goes on top of the stack.
    stack.show(first.get());
    ExpectStacked({fourth.get(), first.get()});
}

// A modal window that fills the screen's available area with buttons, so that an alert left
// on the screen lies over one of them.
class ButtonWall : public QDialog {
public:
    explicit ButtonWall(QWidget* Parent = nullptr)
        : QDialog(Parent)
    {
        auto* grid = new QGridLayout(this);
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                grid->addWidget(new QPushButton(QString("%1,%2").arg(row).arg(column)), row,
                                column);
        setWindowModality(Qt::ApplicationModal);
        setGeometry(Area());
    }
};

// Each alert is closed or held back, or else lies whole on the screens (a window manager puts
// back a window moved off them) and over no button of the modal window.
::testing::AssertionResult OutOfTheWay(const QDialog& Modal,
                                       const std::vector<const DesktopAlert*>& Alerts)
{
    const QRect screens = QGuiApplication::primaryScreen()->virtualGeometry();
    QStringList inTheWay;
    for (const DesktopAlert* alert : Alerts) {
        if (!alert->isVisible())
            continue;
        const QString name = QString(alert->message()).replace('\n', " / ");
        if (!screens.contains(alert->geometry()))
            inTheWay << name + " off the screens";
        for (const QPushButton* button : Modal.findChildren<QPushButton*>())
            if (alert->geometry().intersects(
                    QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                inTheWay << name + " over " + button->text();
    }
    if (inTheWay.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << inTheWay.join(", ").toStdString();
}

void ExpectClosesByItsCloseButton(DesktopAlert& Alert)
{
    QSignalSpy closed(&Alert, &DesktopAlert::closed);
    QTest::mouseClick(Alert.findChild<QToolButton*>("btnClose"), Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1) << Alert.message().toStdString();
    EXPECT_FALSE(Alert.isVisible()) << Alert.message().toStdString();
}

// A modal window blocks the alerts' input, so one left over its buttons could neither be
// closed nor dragged away: stacked or nudged aside by the user, they make way while it is
// open and come back to their places when it closes.
TEST(DesktopAlertStackTest, AlertsStayOffAModalWindowAndComeBackWhenItCloses)
{
    DesktopAlertStack stack;
    auto stacked = MakeAlert(1);
    auto nudged = MakeAlert(2);
    for (DesktopAlert* alert : {stacked.get(), nudged.get()})
        stack.show(alert);
    Drag(*nudged, QPoint(20, 5), QPoint(20 - 60, 5 - 40));
    const QPoint nudgedTo = nudged->pos();

    ButtonWall modal;
    modal.show();
    EXPECT_TRUE(OutOfTheWay(modal, {stacked.get(), nudged.get()}));

    modal.hide();
    ExpectStacked({stacked.get()});
    EXPECT_TRUE(nudged->isVisible());
    EXPECT_EQ(nudged->pos(), nudgedTo);
    ExpectClosesByItsCloseButton(*stacked);
    ExpectClosesByItsCloseButton(*nudged);
}

TEST(DesktopAlertStackTest, AlertsRaisedOrClosedWhileModalWindowsAreOpenKeepOffThem)
{
    DesktopAlertStack stack;
    auto first = MakeAlert(1);
    auto closedMeanwhile = MakeAlert(1);
    for (DesktopAlert* alert : {first.get(), closedMeanwhile.get()})
        stack.show(alert);
    ButtonWall modal;
    modal.show();
    auto raised = MakeAlert(3);
    stack.show(raised.get());
    EXPECT_TRUE(OutOfTheWay(modal, {first.get(), raised.get()}));
    closedMeanwhile->closeAlert();

    // A modal window opened from the modal one, and closed again.
    ButtonWall inner(&modal);
    inner.show();
    EXPECT_TRUE(OutOfTheWay(inner, {first.get(), raised.get()}));
    inner.hide();
    EXPECT_TRUE(OutOfTheWay(modal, {first.get(), raised.get()}));

    modal.hide();
    // Closed while it was held back, an alert stays closed.
    ExpectStacked({first.get(), raised.get()});
    EXPECT_FALSE(closedMeanwhile->isVisible());
    EXPECT_EQ(Shown(stack), (std::vector<const DesktopAlert*>{first.get(), raised.get()}));
    ExpectClosesByItsCloseButton(*raised);
}

TEST(DesktopAlertStackTest, AFullColumnGoesOnToTheLeft)
{
    DesktopAlertStack stack;
    std::vector<std::unique_ptr<DesktopAlert>> alerts;
    // Until one no longer fits above the others.
    do {
        alerts.push_back(MakeAlert(3));
        stack.show(alerts.back().get());
    } while (alerts.back()->x() == alerts.front()->x() && alerts.size() < 100);
    const QRect first = alerts.front()->geometry();
    const QRect next = alerts.back()->geometry();
    EXPECT_EQ(next.bottom(), first.bottom());
    EXPECT_LT(next.right(), first.left());
    for (const auto& alert : alerts)
        EXPECT_TRUE(Area().contains(alert->geometry()));
}

TEST(DesktopAlertTest, ReportsClicksOnTheMessageAndTheCloseButton)
{
    DesktopAlertStack stack;
    auto alert = MakeAlert(2);
    stack.show(alert.get());
    QSignalSpy clicked(alert.get(), &DesktopAlert::messageClicked);
    QSignalSpy closeClicked(alert.get(), &DesktopAlert::closeClicked);
    QSignalSpy closed(alert.get(), &DesktopAlert::closed);

    // The caption is no message; a press dragged off is no click.
    QTest::mouseClick(alert.get(), Qt::LeftButton, {}, QPoint(20, 5));
    Drag(*alert, OnMessage(*alert), OnMessage(*alert) + QPoint(40, 0));
    EXPECT_EQ(clicked.count(), 0);

    QTest::mouseClick(alert.get(), Qt::LeftButton, {}, OnMessage(*alert));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(alert->isVisible());

    QTest::mouseClick(alert->findChild<QToolButton*>("btnClose"), Qt::LeftButton);
    EXPECT_EQ(closeClicked.count(), 1);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(clicked.count(), 1);
}

TEST(DesktopAlertTest, ItsButtonsSitInARowUnderTheMessageAndReportTheirIndex)
{
    DesktopAlertStack stack;
    auto alert = MakeAlert(1);
    const int plainHeight = alert->height();
    for (const char* tip : {"First", "Second", "Third"})
        alert->addButton(QIcon(), tip);
    stack.show(alert.get());
    QSignalSpy pressed(alert.get(), &DesktopAlert::buttonClicked);
    QSignalSpy clicked(alert.get(), &DesktopAlert::messageClicked);

    ASSERT_EQ(alert->buttonCount(), 3);
    EXPECT_GT(alert->height(), plainHeight);
    const QRect first = alert->button(0)->geometry();
    EXPECT_TRUE(alert->rect().contains(alert->button(2)->geometry()));
    EXPECT_EQ(alert->button(2)->geometry().top(), first.top());
    EXPECT_LT(alert->button(1)->geometry().right(), alert->button(2)->geometry().left());
    EXPECT_EQ(alert->button(1)->toolTip(), "Second");

    QTest::mouseClick(alert->button(2), Qt::LeftButton);
    QTest::mouseClick(alert->button(0), Qt::LeftButton);
    ASSERT_EQ(pressed.count(), 2);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(pressed.at(1).at(0).toInt(), 0);
    EXPECT_EQ(clicked.count(), 0);
    // The message above the row still opens what the alert is about.
    QTest::mouseClick(alert.get(), Qt::LeftButton, {},
                      QPoint(alert->width() / 2, first.top() - 12));
    EXPECT_EQ(clicked.count(), 1);
}

// The offscreen platform activates every window it shows, whatever it asks for: what is
// checked is what the window system is asked for.
TEST(DesktopAlertTest, AsksTheWindowSystemNotToFocusIt)
{
    DesktopAlertStack stack;
    auto alert = MakeAlert(1);
    stack.show(alert.get());
    ASSERT_TRUE(alert->windowHandle());
    const Qt::WindowFlags flags = alert->windowHandle()->flags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(alert->testAttribute(Qt::WA_ShowWithoutActivating));
    for (const QWidget* child : alert->findChildren<QWidget*>())
        EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
}

// The program ends when its last window closes, which the application only tells while its
// event loop runs.
TEST(DesktopAlertTest, KeepsNoProgramRunningOnceItsLastWindowCloses)
{
    const bool quits = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QWidget window;
    window.show();
    DesktopAlertStack stack;
    auto alert = MakeAlert(1);
    stack.show(alert.get());

    QTimer::singleShot(0, &window, [&window] {
        window.close();
        QCoreApplication::exit();
    });
    QApplication::exec();
    EXPECT_EQ(lastClosed.count(), 1);
    EXPECT_TRUE(alert->isVisible());
    QGuiApplication::setQuitOnLastWindowClosed(quits);
}

TEST(DesktopAlertTest, PaintsTheCaptionFrameAndWindowInTheirColours)
{
    const auto alert = MakeAlert(1);
    const QImage image = alert->grab().toImage();
    const auto colourAt = [&image](int X, int Y) {
        return image.pixelColor(X, Y).name();
    };
    const int bottom = image.height() - 1;
    EXPECT_EQ(colourAt(0, 0), "#afd2ff");
    EXPECT_EQ(colourAt(image.width() - 1, bottom), "#afd2ff");
    // The caption shades from light blue at its top; the window below is one plain colour.
    const QColor captionTop = image.pixelColor(image.width() / 2, 1);
    EXPECT_NEAR(captionTop.red(), 0xE3, 4);
    EXPECT_NEAR(captionTop.green(), 0xEF, 4);
    EXPECT_EQ(captionTop.blue(), 0xFF);
    EXPECT_EQ(colourAt(image.width() - 3, bottom - 2), "#ddecff");
    EXPECT_EQ(colourAt(2, bottom - 2), "#ddecff");
}

} // namespace
