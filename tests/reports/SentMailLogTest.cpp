/*
 * Checks what LogSentMail leaves behind for a sent mail: one row in EmailStore and, for a mail
 * about an order, one completed entry in Tasks per memo text. The tests call it directly and read
 * both tables back, while the answerer records the messages a user would have seen. Failures are
 * provoked by a database trigger that refuses inserts into one table at a time.
 */
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"
#include "reports/uSentMailLog.h"

// The record a sender leaves of a sent mail: its log row and one completed memo per file.
namespace {

const char LogFailure[] = "Error updating Email Table";

class SentMailLogTest : public DatabaseTest {
protected:
    // Reads the memos in the order they were written, each as order, text and completed flag, such
    // as "5 File Attachment - one 1".
    static QStringList Memos()
    {
        QStringList memos;
        QSqlQuery query = Exec("select OrderID, TaskShort, Completed from Tasks order by TaskID");
        while (query.next())
            memos << QStringLiteral("%1 %2 %3")
                         .arg(query.value(0).toInt())
                         .arg(query.value(1).toString())
                         .arg(query.value(2).toInt());
        return memos;
    }
};

} // namespace

TEST_F(SentMailLogTest, AttachmentMemosAreDatedTodayInTheGivenFormat)
{
    // The two styles differ in wording and separators, and the date follows the format passed in:
    // the same day reads 15 Mar 2026 here and Mar 15 2026 below.
    EXPECT_EQ(AttachmentMemo(TAttachmentMemoStyle::PlainMail, "dd mmm yyyy", "a.pdf"),
              "File Attachment - 15 Mar 2026 - a.pdf");
    EXPECT_EQ(AttachmentMemo(TAttachmentMemoStyle::OrderMail, "mmm dd yyyy", "b c.txt"),
              "File attached, Mar 15 2026, b c.txt");
}

TEST_F(SentMailLogTest, TheRowKeepsItsShortColumnsTo255CharactersAndTheTextsWhole)
{
    const int order = AddTestOrder();
    // With its prefix each short text passes the limit: "to:" and 300 letters make 303, of which
    // 255 stay. The prefix also shows that the start is kept and that no two columns are swapped.
    const QString longText(300, u'x');
    TEmailLogRow row;
    row.To = "to:" + longText;
    row.From = "from:" + longText;
    row.CC = "cc:" + longText;
    row.BCC = "bcc:" + longText;
    row.Title = "title:" + longText;
    row.Body = QString(5000, u'b');
    row.DateSent = 46096.4375;
    row.OrderID = order;
    row.CustomerID = 7;
    row.FileAttachments = QString(400, u'f');

    EXPECT_TRUE(
        LogSentMail(Db(), row, {"File Attachment - one", "File Attachment - two"}, nullptr));

    QSqlQuery stored = Exec("select * from EmailStore");
    ASSERT_TRUE(stored.next());
    for (const char* column : {"To", "From", "CC", "BCC", "Title"}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(stored.value(column).toString().size(), 255);
        EXPECT_TRUE(stored.value(column).toString().startsWith(QString(column).toLower() + ":"));
    }
    EXPECT_EQ(stored.value("Body").toString(), row.Body);
    EXPECT_EQ(stored.value("FileAttachments").toString(), row.FileAttachments);
    // The row sets no HTML body. A null would read as an empty text here too.
    EXPECT_EQ(stored.value("HTMLBody").toString(), "");
    EXPECT_DOUBLE_EQ(stored.value("DateSent").toDouble(), 46096.4375);
    EXPECT_EQ(stored.value("OrderID").toInt(), order);
    EXPECT_EQ(stored.value("CustomerID").toInt(), 7);
    EXPECT_FALSE(stored.next());
    EXPECT_EQ(Memos(), QStringList({QString("%1 File Attachment - one 1").arg(order),
                                    QString("%1 File Attachment - two 1").arg(order)}));
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(SentMailLogTest, AMailAboutNoOrderLeavesNoMemo)
{
    TEmailLogRow row;
    row.To = "ann@example.com";
    row.CustomerID = 3;
    // A memo text is passed but not written, and leaving it out does not count as a failure.
    EXPECT_TRUE(LogSentMail(Db(), row, {"File Attachment - a.pdf"}, nullptr));
    EXPECT_EQ(RowCount("EmailStore"), 1);
    EXPECT_TRUE(Memos().isEmpty());
}

// The mail has gone whatever fails: what can be written is, and the user is told once.
TEST_F(SentMailLogTest, AFailureIsToldOnceAndTheRestIsWritten)
{
    const struct {
        const char* refused; // the table whose inserts fail
        int rows;
        int memos;
    } cases[] = {
        {"Tasks", 1, 0},
        {"EmailStore", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        // Both tables are emptied before the trigger exists, so the counts below belong to this
        // round alone.
        Exec("delete from EmailStore");
        Exec("delete from Tasks");
        Exec(QString("create trigger refuse before insert on %1 "
                     "begin select raise(abort, 'refused'); end")
                 .arg(c.refused));
        TEmailLogRow row;
        row.OrderID = AddTestOrder();
        answerer_.Answer(mrOK);
        // The answerer's list grows over the rounds, so only what follows this mark is compared.
        // With Tasks refused both memos fail, yet one message is expected.
        const qsizetype shown = answerer_.Shown().size();

        EXPECT_FALSE(LogSentMail(Db(), row, {"one", "two"}, nullptr));

        EXPECT_EQ(answerer_.Shown().mid(shown), QStringList(LogFailure));
        EXPECT_EQ(answerer_.Unanswered(), 0);
        EXPECT_EQ(RowCount("EmailStore"), c.rows);
        EXPECT_EQ(RowCount("Tasks"), c.memos);
        // The next round creates a trigger of the same name and needs this table to take inserts
        // again.
        Exec("drop trigger refuse");
    }
}
