/*
 * Checks the window that lists one order's logged mails and the one that lists those of all
 * orders. The fixture gives every test one customer, one order and one quotation; a test then
 * writes mail rows straight into the log table and shows a window, since showing is what fills the
 * list. The tree's cells are read back as joined text, so content, filtering and order are
 * compared together.
 */
#include "core/uClasses.h"
#include "core/uSettings.h"
#include "DatabaseTest.h"
#include "GridColumns.h"
#include "OrderBuilders.h"
#include "reports/uAllSentEmails.h"
#include "reports/uSentEmailLog.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

// The two windows of logged mail: one order's, and every order's.
namespace {

class SentEmailLogTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        settings_.DisplayDateFormat = "dd mmm yyyy";
        customer_ = AddTestCustomer("Ann Oak", "Oak Ltd");
        order_ = AddTestOrder(customer_, {{"InternalOrderNo", "W-00001"}});
        // The quotation carries both numbers, so the log of all orders must choose: it shows
        // Q-00001 and not W-9.
        quote_ = AddTestOrder(
            customer_, {{"Quote", 1}, {"QuoteNumber", "Q-00001"}, {"InternalOrderNo", "W-9"}});
    }

    // A negative CustomerID stands for the fixture's customer. The ampersand in the second
    // attachment's name is there to show up missing escaping.
    int LogMail(int OrderID, const QString& Title, TDateTime Sent, int CustomerID = -1)
    {
        return InsertRow("EmailStore", {{"To", "Ann <ann@example.com>"},
                                        {"Title", Title},
                                        {"DateSent", Sent},
                                        {"OrderID", OrderID},
                                        {"CustomerID", CustomerID < 0 ? customer_ : CustomerID},
                                        {"FileAttachments", "a.pdf,b&c.txt"}});
    }

    // Each row's cells joined by "|".
    static QStringList Rows(const QTreeWidget& Tree)
    {
        QStringList rows;
        for (int row = 0; row < Tree.topLevelItemCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < Tree.columnCount(); ++column)
                cells << Tree.topLevelItem(row)->text(column);
            rows << cells.join('|');
        }
        return rows;
    }

    TSettings settings_;
    int customer_ = 0;
    int order_ = 0;
    int quote_ = 0;
};

} // namespace

TEST_F(SentEmailLogTest, TheOrdersLogListsItsMailsAsSentWithTheTextsShownAsThemselves)
{
    LogMail(order_, "Delay <b>now</b>", 46096.4375);
    LogMail(order_, "Second", 46095.5);
    // This row and the next must stay out of the list: a mail is listed only if both its order and
    // its customer match.
    LogMail(quote_, "The quotation's", 46096.0);
    LogMail(order_, "Another customer's", 46096.0, customer_ + 1);
    TOrder order;
    order.OrderID = order_;
    order.CustomerID = customer_;
    order.InternalOrderNo = "W-00001";
    TfrmSentEmailLog window(settings_, Db(), order);

    window.show();

    EXPECT_EQ(window.windowTitle(), "Sent Email Log");
    EXPECT_EQ(window.lblSupplierName->text(), "W-00001");
    // Cells hold rich text with the data's own markup characters escaped, so b&c.txt is expected
    // as b&amp;c.txt.
    const QString to = "<html>Ann &lt;ann@example.com&gt;";
    const QString files = "<html>a.pdf,b&amp;c.txt";
    EXPECT_EQ(
        Rows(*window.treeSentEmails),
        QStringList({to + "|<html>Delay &lt;b&gt;now&lt;/b&gt;|<html>15 Mar 2026 10:30|" + files,
                     to + "|<html>Second|<html>14 Mar 2026 12:00|" + files}));

    // Refilled at every showing.
    window.hide();
    Exec("delete from EmailStore where Title='Second'");
    window.show();
    EXPECT_EQ(window.treeSentEmails->topLevelItemCount(), 1);
}

TEST_F(SentEmailLogTest, TheLogOfAllOrdersListsMailsOfExistingOrdersNewestFirst)
{
    // Written neither oldest nor newest first, so the expected order can only come from sorting by
    // date.
    LogMail(order_, "Older", 46090.0);
    LogMail(quote_, "Newest", 46096.25);
    LogMail(order_, "Middle", 46093.0);
    // The three rows that must be left out are the latest of all, at 12:00 on 15 March, and would
    // head the list if one slipped in.
    LogMail(0, "A customer's, about no order", 46096.5);
    LogMail(order_ + 100, "An order that has gone", 46096.5);
    LogMail(order_, "A customer that has gone", 46096.5, customer_ + 100);
    TfrmAllSentEmails window(settings_, Db());

    window.show();

    EXPECT_EQ(window.windowTitle(), "All Sent Emails Log");
    QStringList shown;
    for (const QString& row : Rows(*window.treeSentEmails)) {
        // The split relies on no cell holding a bar itself. The address in cell 0 is dropped; cell
        // 3 is the order's number.
        const QStringList cells = row.split('|');
        shown << cells[1] + " " + cells[2] + " " + cells[3];
    }
    EXPECT_EQ(shown, QStringList({"<html>Newest <html>15 Mar 2026 06:00 <html>Q-00001",
                                  "<html>Middle <html>12 Mar 2026 00:00 <html>W-00001",
                                  "<html>Older <html>09 Mar 2026 00:00 <html>W-00001"}));
}

TEST_F(SentEmailLogTest, BothLogsShowEveryColumnWholeWithTheLastTakingTheRest)
{
    InsertLongSentEmails(order_, customer_, 3);
    TOrder order;
    order.OrderID = order_;
    order.CustomerID = customer_;
    TfrmSentEmailLog one(settings_, Db(), order);
    TfrmAllSentEmails all(settings_, Db());

    // The list's type is spelt out because the two addresses have different types and only share
    // this base.
    for (TSentEmailsWindow* window : std::initializer_list<TSentEmailsWindow*>{&one, &all}) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        ASSERT_EQ(window->treeSentEmails->topLevelItemCount(), 3);
        EXPECT_EQ(CutColumns(*window->treeSentEmails, *window->treeSentEmails->header()), "");
    }
}
