#include "catalogue/uListControls.h"
#include "core/uClasses.h"
#include "core/uOrderListModel.h"
#include "core/uTarnwellShow.h"
#include "DateTimeUtils.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderMemosTab.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "SharedMainWindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

// The Memos tab of the selected order: its list as the selection loads it, adding a memo
// from the entry box and ticking memos off, each on the database shared with Bob.
namespace {

constexpr TDateTime Earlier = 46000.25;
const char AddFailure[] = "An Error occurred while adding the New Task.";
const char UpdateFailure[] = "An error occurred while updating the Memo.";

class OrderMemosTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        const int customer = AddTestCustomer("Ann Oak", "Oak Ltd");
        withMemos_ = AddTestOrder(customer, {{"InternalOrderNo", "W-00001"}});
        // Written completed first, so that the list's order is not the keys'.
        AddMemo(withMemos_, "Sent samples", 1);
        ringBack_ = AddMemo(withMemos_, "Ring back", 0);
        AddMemo(withMemos_, "Checked stock", 1);
        withoutMemos_ = AddTestOrder(
            customer, {{"InternalOrderNo", "W-00002"}, {"Quote", 1}, {"QuoteNumber", "Q-00002"}});
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        tab_ = window_->tabMemos;
    }

    static int AddMemo(int OrderID, const QString& Text, int Completed)
    {
        return InsertRow("Tasks", {{"OrderID", OrderID},
                                   {"TaskShort", Text},
                                   {"CreatedDate", Earlier},
                                   {"Completed", Completed},
                                   {"CompletedDate", Completed ? Earlier : 0.0}});
    }

    // The list as the user sees it: "[x] text" ticked and grey, "[ ] text" open in the
    // window-text colour; "?" marks any other colour, "struck" a struck-out font.
    QStringList Listed() const
    {
        QStringList rows;
        const QColor windowText = tab_->treeTasklist->palette().color(QPalette::WindowText);
        for (int row = 0; row < tab_->treeTasklist->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* node = tab_->treeTasklist->topLevelItem(row);
            const bool ticked = node->checkState(0) == Qt::Checked;
            const QColor colour = node->foreground(0).color();
            const bool expected = colour == (ticked ? QColor(0x808080) : windowText);
            rows << QString(ticked ? "[x] " : "[ ] ") + node->text(0) + (expected ? "" : " ?") +
                        (node->font(0).strikeOut() ? " struck" : "");
        }
        return rows;
    }

    QTreeWidgetItem* Node(const QString& Text) const
    {
        const QList<QTreeWidgetItem*> found = tab_->treeTasklist->findItems(Text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    // The stored memos of the order, by key: "text|completed|completed date".
    static QStringList Stored(int OrderID)
    {
        QStringList rows;
        QSqlQuery query = Exec("select TaskShort, Completed, CompletedDate, CreatedDate from Tasks "
                               "where OrderID=:id order by TaskID",
                               {{"id", OrderID}});
        while (query.next()) {
            const double completedOn = query.value(2).toDouble();
            rows << QStringList{query.value(0).toString(), query.value(1).toString(),
                                completedOn == Now()      ? "now"
                                : completedOn == Earlier  ? "earlier"
                                : query.value(2).isNull() ? "null"
                                                          : QString::number(completedOn)}
                        .join('|');
        }
        return rows;
    }

    // The memo image of the order's node as the tree draws it.
    QString MemoImage(int OrderID) const
    {
        const QString cell =
            OrderTreeRows::Cell(OrderTreeRows::Of(*window_, OrderID), OrderTreeColumn::MemoImage);
        for (const QString& image : {StatusImageOutstanding, StatusImageOutstandingDisabled})
            if (cell.contains(QString("src=\"%1\"").arg(image)))
                return image;
        return {};
    }

    static int AuditRows(const QString& Action)
    {
        return Scalar("select count(*) from Audit where Detail=:a", {{"a", Action}}).toInt();
    }

    // The window shown and active, so that the entry box really has and loses the focus.
    void ShowActive() const
    {
        window_->show();
        QApplication::setActiveWindow(window_.get());
        window_->pgcOrderSummary->setCurrentWidget(tab_);
    }

    void OpenBoxAndType(const QString& Text) const
    {
        QTest::mouseClick(tab_->lblTasks, Qt::LeftButton);
        ASSERT_FALSE(tab_->edTasks->isHidden());
        ASSERT_TRUE(tab_->lblTasks->isHidden());
        tab_->edTasks->clear();
        QTest::keyClicks(tab_->edTasks, Text);
    }

    void Tick(const QString& Text, bool Ticked) const
    {
        QTreeWidgetItem* node = Node(Text);
        ASSERT_NE(node, nullptr) << Text.toStdString();
        node->setCheckState(0, Ticked ? Qt::Checked : Qt::Unchecked);
    }

    TOrderMemosTab* tab_ = nullptr;
    int withMemos_ = 0;
    int withoutMemos_ = 0;
    int ringBack_ = 0;
};

} // namespace

TEST_F(OrderMemosTest, TheSelectionListsOpenMemosFirstInTheOrdersColourAndNoSelectionNone)
{
    ASSERT_EQ(window_->pgcOrderSummary->tabText(window_->pgcOrderSummary->indexOf(tab_)), "Memos");
    SelectOrder(withMemos_);
    EXPECT_EQ(Listed(), QStringList({"[ ] Ring back", "[x] Sent samples", "[x] Checked stock"}));
    EXPECT_EQ(Node("Ring back")->data(0, TaskIDRole).toInt(), ringBack_);
    EXPECT_TRUE(tab_->edTasks->isHidden());
    EXPECT_FALSE(tab_->lblTasks->isHidden());

    // The quotation's colour shows behind its (empty) list.
    SelectOrder(withoutMemos_);
    EXPECT_TRUE(Listed().isEmpty());
    ShowActive();
    const QImage list = tab_->treeTasklist->viewport()->grab().toImage();
    const QPoint inside(list.width() / 2, list.height() - 4);
    EXPECT_EQ(QColor(list.pixel(inside)), QColor(0xCCE7CC));

    SelectOrder(withMemos_);
    window_->treePurchaseOrders->clearSelection();
    EXPECT_EQ(window_->CurrentOrder, nullptr);
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// The loaded list may know more than the order list read before it: an open memo marks the
// order, while memos all completed meanwhile never clear its mark.
TEST_F(OrderMemosTest, TheLoadedListMarksAnOrderWithOpenMemosButNeverClearsTheMark)
{
    SelectOrder(withMemos_);
    AddMemo(withoutMemos_, "Added by Bob", 0);
    ASSERT_EQ(MemoImage(withoutMemos_), StatusImageOutstandingDisabled);
    SelectOrder(withoutMemos_);
    EXPECT_TRUE(window_->CurrentOrder->HasOpenMemos);
    EXPECT_EQ(MemoImage(withoutMemos_), StatusImageOutstanding);

    Exec("update Tasks set Completed=1");
    ASSERT_EQ(MemoImage(withMemos_), StatusImageOutstanding);
    SelectOrder(withMemos_);
    EXPECT_TRUE(window_->CurrentOrder->HasOpenMemos);
    EXPECT_EQ(MemoImage(withMemos_), StatusImageOutstanding);
}

// However the box is left (Enter, then the focus going, or the focus going alone), its text
// is stored once, under the lock, and colleagues are told.
TEST_F(OrderMemosTest, EnterOrLeavingTheBoxStoresOneMemoUnderTheLock)
{
    ShareDatabase();
    ShowActive();
    const struct {
        const char* text;
        bool enter;
    } cases[] = {{"Order oak", true}, {"Call the carrier", false}};
    QStringList stored;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QFile::remove(NoticeFile());
        SelectOrder(withoutMemos_);
        OpenBoxAndType(c.text);
        ASSERT_TRUE(tab_->edTasks->hasFocus());
        if (c.enter)
            QTest::keyClick(tab_->edTasks, Qt::Key_Return);
        window_->treePurchaseOrders->setFocus();

        stored << QString(c.text) + "|0|null";
        EXPECT_EQ(Stored(withoutMemos_), stored);
        EXPECT_EQ(
            Scalar("select CreatedDate from Tasks where TaskShort=:t", {{"t", c.text}}).toDouble(),
            Now());
        QTreeWidgetItem* node = Node(c.text);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->data(0, TaskIDRole).toInt(),
                  Scalar("select TaskID from Tasks where TaskShort=:t", {{"t", c.text}}).toInt());
        EXPECT_EQ(Listed().last(), QString("[ ] ") + c.text);
        EXPECT_TRUE(tab_->edTasks->isHidden());
        EXPECT_TRUE(tab_->edTasks->text().isEmpty());
        EXPECT_FALSE(tab_->lblTasks->isHidden());
        EXPECT_TRUE(window_->CurrentOrder->HasOpenMemos);
        EXPECT_EQ(MemoImage(withoutMemos_), StatusImageOutstanding);
        EXPECT_EQ(AuditRows("Add Memo - W-00002"), int(stored.size()));
        EXPECT_EQ(NoticedAction(), "Add Memo - W-00002");
        ExpectReleased();
    }
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(OrderMemosTest, AnEmptyBoxClosesWritingNothingAndTellsNoOne)
{
    ShareDatabase();
    SelectOrder(withMemos_);
    const QStringList before = Stored(withMemos_);
    for (const char* text : {"", "   "}) {
        SCOPED_TRACE(text);
        OpenBoxAndType(text);
        QTest::keyClick(tab_->edTasks, Qt::Key_Enter);
        EXPECT_TRUE(tab_->edTasks->isHidden());
        EXPECT_FALSE(tab_->lblTasks->isHidden());
        EXPECT_EQ(Stored(withMemos_), before);
        EXPECT_EQ(Listed().size(), 3);
        EXPECT_FALSE(QFile::exists(NoticeFile()));
        ExpectReleased();
    }
}

// Completing and reopening both date the memo; the order's mark and its node's image follow
// the open memos left in the list.
TEST_F(OrderMemosTest, ATickIsStoredDatedNowAndTheOrdersMemoImageFollows)
{
    ShareDatabase();
    SelectOrder(withMemos_);
    ASSERT_EQ(MemoImage(withMemos_), StatusImageOutstanding);

    Tick("Ring back", true);
    EXPECT_EQ(Stored(withMemos_), QStringList({"Sent samples|1|earlier", "Ring back|1|now",
                                               "Checked stock|1|earlier"}));
    EXPECT_EQ(Listed(), QStringList({"[x] Ring back", "[x] Sent samples", "[x] Checked stock"}));
    EXPECT_FALSE(window_->CurrentOrder->HasOpenMemos);
    EXPECT_EQ(MemoImage(withMemos_), StatusImageOutstandingDisabled);
    EXPECT_EQ(NoticedAction(), "Update Memo - W-00001");
    ExpectReleased();

    QFile::remove(NoticeFile());
    Tick("Sent samples", false);
    EXPECT_EQ(Stored(withMemos_),
              QStringList({"Sent samples|0|now", "Ring back|1|now", "Checked stock|1|earlier"}));
    EXPECT_EQ(Listed(), QStringList({"[x] Ring back", "[ ] Sent samples", "[x] Checked stock"}));
    EXPECT_TRUE(window_->CurrentOrder->HasOpenMemos);
    EXPECT_EQ(MemoImage(withMemos_), StatusImageOutstanding);
    EXPECT_EQ(NoticedAction(), "Update Memo - W-00001");
    EXPECT_EQ(AuditRows("Update Memo - W-00001"), 2);
    ExpectReleased();
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// What is not stored is said once and not shown as stored: the tick goes back without its
// handler running again, the typed text stays in the box, and no colleague is told. Each
// message takes the focus from the box, as a message window does.
TEST_F(OrderMemosTest, WhatCannotBeStoredIsReportedAndNotShown)
{
    ShareDatabase();
    ShowActive();
    SelectOrder(withMemos_);
    const QStringList rows = Stored(withMemos_);
    const QStringList listed = Listed();
    const struct {
        const char* name;
        const char* trigger; // empty: Bob holds the lock
        bool add;
        const char* message; // empty: the in-use window
    } cases[] = {
        {"insert refused", "before insert on Tasks", true, AddFailure},
        {"update refused", "before update on Tasks", false, UpdateFailure},
        {"locked by Bob, add", "", true, ""},
        {"locked by Bob, tick", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool locked = QString(c.trigger).isEmpty();
        if (locked)
            ASSERT_TRUE(bob_->link.LockDatabase(false, "Options", false, false));
        else
            Exec(QString("create trigger refuse %1 begin select raise(abort, 'refused'); end")
                     .arg(c.trigger));
        const int shown = int(answerer_.Shown().size());
        answerer_.AnswerWith([this](QDialog&) {
            window_->treePurchaseOrders->setFocus();
            return int(mrOK);
        });

        if (c.add) {
            OpenBoxAndType("Order oak");
            QTest::keyClick(tab_->edTasks, Qt::Key_Return);
            EXPECT_EQ(tab_->edTasks->text(), "Order oak");
        } else {
            Tick("Ring back", true);
        }

        ASSERT_EQ(answerer_.Shown().size(), shown + 1);
        if (*c.message) {
            EXPECT_TRUE(answerer_.Shown().last().startsWith(c.message))
                << answerer_.Shown().last().toStdString();
        }
        EXPECT_EQ(answerer_.Unanswered(), 0);
        EXPECT_EQ(Stored(withMemos_), rows);
        EXPECT_EQ(Listed(), listed);
        EXPECT_TRUE(window_->CurrentOrder->HasOpenMemos);
        EXPECT_FALSE(QFile::exists(NoticeFile()));
        if (locked) {
            EXPECT_EQ(bob_->link.UnlockDatabase(false), rrReleased);
            tab_->LayoutMemosTab();
        } else {
            Exec("drop trigger refuse");
        }
        ExpectReleased();
    }
}

// A memo refused by Bob's lock belongs to its order: the reload after Bob's change closes the
// box, another order's box opens empty and stores only what was typed there, and the text
// comes back in the first order's box, to be stored there.
TEST_F(OrderMemosTest, ATextNotStoredStaysWithItsOrderThroughAReload)
{
    ShareDatabase();
    ShowActive();
    SelectOrder(withMemos_);
    const QStringList before = Stored(withMemos_);
    ASSERT_TRUE(bob_->link.LockDatabase(false, "Options", false, false));
    answerer_.Answer(mrOK);
    OpenBoxAndType("Ring the carrier");
    QTest::keyClick(tab_->edTasks, Qt::Key_Return);
    ASSERT_FALSE(tab_->edTasks->isHidden());
    ASSERT_EQ(tab_->edTasks->text(), "Ring the carrier");

    window_->LastOrdersLoadTime -= 1;
    ASSERT_EQ(bob_->link.UnlockDatabase(true), rrReleased);
    window_->tmrDBUpdateCheckTimer();
    ASSERT_TRUE(tab_->edTasks->isHidden());

    SelectOrder(withoutMemos_);
    QTest::mouseClick(tab_->lblTasks, Qt::LeftButton);
    EXPECT_TRUE(tab_->edTasks->text().isEmpty());
    QTest::keyClicks(tab_->edTasks, "For B");
    QTest::keyClick(tab_->edTasks, Qt::Key_Return);
    EXPECT_EQ(Stored(withoutMemos_), QStringList({"For B|0|null"}));
    EXPECT_EQ(Scalar("select count(*) from Tasks where TaskShort like '%carrier%'").toInt(), 0);

    SelectOrder(withMemos_);
    QTest::mouseClick(tab_->lblTasks, Qt::LeftButton);
    EXPECT_EQ(tab_->edTasks->text(), "Ring the carrier");
    QTest::keyClick(tab_->edTasks, Qt::Key_Return);
    EXPECT_EQ(Stored(withMemos_), before + QStringList({"Ring the carrier|0|null"}));
    EXPECT_EQ(answerer_.Shown().size(), 1);
    EXPECT_EQ(answerer_.Unanswered(), 0);
    ExpectReleased();
}
