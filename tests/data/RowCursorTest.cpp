/*
 * Checks the cursor that steps through a select with Next and hands out columns as text, integer
 * or real. The conversions are tested by running the same select through a QSqlQuery in step with
 * the cursor; the other tests cover binding by name, error texts and the sharing of repeated
 * texts. Next returns false at the end of the rows as well as on a failure, so only Error tells
 * the two apart.
 */
#include "data/uRowCursor.h"
#include "DatabaseTest.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

using RowCursorTest = DatabaseTest;

// The cursor reads every kind of stored value as the Qt driver's QVariant converts it, so
// that reading through either gives the same records.
TEST_F(RowCursorTest, ValuesConvertAsTheQtDriverConvertsThem)
{
    // Value is declared without a type, so SQLite applies no affinity and the text "12" stays a
    // text instead of becoming a number.
    Exec("create table Mixed (Id integer primary key, Value)");
    const QVariantList values = {QVariant(),
                                 42,
                                 -7,
                                 2.5,
                                 2.7,
                                 -2.5,
                                 0.1,
                                 45000.5,
                                 QString("12"),
                                 QString(" 12 "),
                                 QString("1.5"),
                                 QString("abc"),
                                 QString(""),
                                 QString::fromUtf8("München"),
                                 QString("9999999999")};
    for (const QVariant& value : values)
        InsertRow("Mixed", {{"Value", value}});

    QSqlQuery query = Exec("select Value from Mixed order by Id");
    TRowCursor rows(Db(), "select Value from Mixed order by Id");
    int row = 0;
    while (query.next()) {
        SCOPED_TRACE(row++);
        ASSERT_TRUE(rows.Next()) << rows.Error().toStdString();
        const QVariant expected = query.value(0);
        EXPECT_EQ(rows.Text(0), expected.toString());
        // A null and an empty QString compare equal, so the check above cannot tell a stored NULL
        // from a stored "".
        EXPECT_EQ(rows.Text(0).isNull(), expected.toString().isNull());
        EXPECT_EQ(int(rows.Integer(0)), expected.toInt());
        // Compared without narrowing to int, so that a number too large for an int, such as
        // 9999999999, still counts as set.
        EXPECT_EQ(rows.Integer(0) != 0, expected.toLongLong() != 0);
        EXPECT_EQ(rows.Real(0), expected.toDouble());
    }
    EXPECT_FALSE(rows.Next());
    EXPECT_TRUE(rows.Error().isEmpty());
}

TEST_F(RowCursorTest, ParametersAreBoundByNameAndFailuresSayWhy)
{
    Exec("create table Named (Id integer primary key, Name text)");
    InsertRow("Named", {{"Name", "Oak"}});
    InsertRow("Named", {{"Name", "Elm"}});

    TRowCursor rows(Db(), "select Id, Name from Named where Name = :p_Name");
    EXPECT_TRUE(rows.Bind(":p_Name", "Elm"));
    // A name the statement does not contain is refused, and the value bound before it stays in
    // force.
    EXPECT_FALSE(rows.Bind(":p_Other", 1));
    EXPECT_EQ(rows.ColumnIndex(QLatin1String("name")), 1);
    EXPECT_EQ(rows.ColumnIndex(QLatin1String("Missing")), -1);
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Integer(0), 2);
    EXPECT_FALSE(rows.Next());

    // Constructing a cursor on a bad statement raises nothing; the failure shows at the first
    // Next, and Error names the missing table.
    TRowCursor broken(Db(), "select Id from Nowhere");
    EXPECT_FALSE(broken.Next());
    EXPECT_TRUE(broken.Error().contains("Nowhere")) << broken.Error().toStdString();
}

// A text read again is the same text, not another copy of it.
TEST_F(RowCursorTest, ARecurringTextIsKeptOnce)
{
    Exec("create table Repeated (Id integer primary key, Name text)");
    for (int n = 0; n < 3; ++n)
        InsertRow("Repeated", {{"Name", "Oak Supplies"}});
    TRowCursor shared(Db(), "select Name from Repeated");
    // The false switches the sharing off, which gives the texts to compare against.
    TRowCursor each(Db(), "select Name from Repeated", false);
    QStringList sharedTexts;
    QStringList eachTexts;
    while (shared.Next() && each.Next()) {
        sharedTexts << shared.Text(0);
        eachTexts << each.Text(0);
    }
    ASSERT_EQ(sharedTexts.size(), 3);
    // Compares the addresses of the characters. Copying a QString into the list shares its buffer,
    // so equal addresses mean one text; and as the lists keep their texts alive, no freed buffer
    // can be reused and look shared.
    EXPECT_EQ(sharedTexts[0].constData(), sharedTexts[2].constData());
    EXPECT_NE(eachTexts[0].constData(), eachTexts[2].constData());
    EXPECT_EQ(eachTexts, sharedTexts);
}

} // namespace
