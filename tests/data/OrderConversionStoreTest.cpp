/*
 * Builds a quotation with two memos beside an existing order, records the conversion and compares
 * both sides afterwards. The quotation may take over the order's numbers, and the order receives
 * copies of the memos. Rows are flattened to text joined by "|", so that one comparison covers
 * several columns. The last test makes the memo copy fail and expects the quotation's row to be
 * unchanged.
 */
#include "data/uOrderStore.h"
#include "DatabaseTest.h"
#include "DateTimeUtils.h"
#include "OrderBuilders.h"

#include <QSqlQuery>

// What a quotation's conversion records besides the new order: its numbers and its memos.
namespace {

class OrderConversionStoreTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        order_ = AddTestOrder({{"InternalOrderNo", "W-00012"}});
    }

    int Quotation(const QString& InternalOrderNo) const
    {
        // The internal number is the part that varies, as it decides whether the conversion fills
        // in the quotation's numbers.
        const int quotation = AddTestOrder({{"Quote", true},
                                            {"QuoteNumber", "Q-00003"},
                                            {"InternalOrderNo", InternalOrderNo},
                                            {"CustomerOrderNo", ""},
                                            {"CustomerOrderDate", 0.0}});
        // One memo has each copied field set and the other just its short text, so both full and
        // default values are seen to come across.
        InsertRow("Tasks", {{"OrderID", quotation},
                            {"TaskShort", "Ring back"},
                            {"TaskLong", "About the oak"},
                            {"CreatedDate", 46000.0},
                            {"Completed", true},
                            {"CompletedDate", 46001.0}});
        InsertRow("Tasks", {{"OrderID", quotation}, {"TaskShort", "Send samples"}});
        return quotation;
    }

    TQuotationConversion Conversion(int QuotationID) const
    {
        return {.QuotationID = QuotationID,
                .OrderID = order_,
                .InternalOrderNo = "W-00012",
                .CustomerOrderNo = "PO-77",
                .CustomerOrderDate = 46100.5};
    }

    static QString QuotationRow(int QuotationID)
    {
        // A quotation that took the numbers reads "1|W-00012|PO-77|46100.5", where the leading 1
        // is its Quote flag.
        QSqlQuery row = Exec("select Quote, InternalOrderNo, CustomerOrderNo, CustomerOrderDate "
                             "from Quillmark where OrderID=:id",
                             {{"id", QuotationID}});
        row.next();
        return QStringList{row.value(0).toString(), row.value(1).toString(),
                           row.value(2).toString(), row.value(3).toString()}
            .join('|');
    }

    QStringList OrderMemos() const
    {
        QStringList memos;
        // Ordering by key gives the memos in the order they were copied.
        QSqlQuery rows = Exec("select TaskShort, TaskLong, Completed, CompletedDate, CreatedDate "
                              "from Tasks where OrderID=:id order by TaskID",
                              {{"id", order_}});
        while (rows.next())
            memos << QStringList{rows.value(0).toString(), rows.value(1).toString(),
                                 rows.value(2).toString(), rows.value(3).toString(),
                                 rows.value(4).toString()}
                         .join('|');
        return memos;
    }

    int order_ = 0;
};

} // namespace

TEST_F(OrderConversionStoreTest, TheQuotationTakesTheNumbersOnlyWhenItHasNoneAndGivesItsMemos)
{
    // The completed date 46001 is carried over, but the created date is the time of the copy, not
    // the original's 46000.
    const QStringList memos = {"Ring back|About the oak|1|46001|" + QVariant(Now()).toString(),
                               "Send samples||0||" + QVariant(Now()).toString()};
    const struct {
        const char* name;
        QString number;
        QString row;
    } cases[] = {
        {"without a number", "", "1|W-00012|PO-77|46100.5"},
        {"with a number of its own", "W-00005", "1|W-00005||0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases copy into the same order, so the memos of the first would otherwise be
        // counted in the second.
        Exec("delete from Tasks where OrderID=:id", {{"id", order_}});
        const int quotation = Quotation(c.number);

        EXPECT_TRUE(OrderStore::RecordConversion(Db(), Conversion(quotation)).Ok());

        // A quotation with its own number keeps it and takes neither the customer's order number
        // nor the date, hence the empty field and the 0.
        EXPECT_EQ(QuotationRow(quotation), c.row);
        EXPECT_EQ(OrderMemos(), memos);
    }
}

TEST_F(OrderConversionStoreTest, AFailedMemoCopyLeavesTheQuotationAsItWas)
{
    const int quotation = Quotation("");
    const QString before = QuotationRow(quotation);
    // The trigger refuses each insert into Tasks from here on, so it has to come after Quotation
    // has added its own memos.
    Exec("create trigger refuse before insert on Tasks begin select raise(abort, 'refused'); end");

    const TStoreResult recorded = OrderStore::RecordConversion(Db(), Conversion(quotation));

    EXPECT_FALSE(recorded.Ok());
    EXPECT_TRUE(recorded.Error.contains("refused")) << recorded.Error.toStdString();
    // The numbers and the memos are stored together or not at all, so the quotation still has no
    // number after the failure.
    EXPECT_EQ(QuotationRow(quotation), before);
    EXPECT_TRUE(OrderMemos().isEmpty());
}
