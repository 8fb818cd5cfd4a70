#include "data/uOrders.h"
#include "DatabaseTest.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

using FoldedMatchTest = DatabaseTest;

// contains_folded and begins_folded of Text and Term, as "1|0", "null|null" and the like.
QString MatchesOn(QSqlQuery& Query, const QVariant& Text, const QVariant& Term)
{
    Query.bindValue(":text", Text);
    Query.bindValue(":term", Term);
    if (!Query.exec() || !Query.next())
        return Query.lastError().text();
    const auto text = [&Query](int Column) {
        return Query.value(Column).isNull() ? QStringLiteral("null")
                                            : Query.value(Column).toString();
    };
    return text(0) + '|' + text(1);
}

// One statement bound again for each case, so a term kept from the case before would show.
TEST_F(FoldedMatchTest, TheStatementsMatchTypedTextAsTheWindowsDo)
{
    QSqlQuery query(Db());
    ASSERT_TRUE(query.prepare("select contains_folded(:text, :term), begins_folded(:text, :term)"))
        << query.lastError().text().toStdString();
    const QVariant null = QVariant(QMetaType::fromType<QString>());
    const struct {
        QVariant Text;
        QVariant Term;
        const char* Matches;
    } cases[] = {
        {"Acme Tools", "TOOL", "1|0"},
        {"Acme Tools", "acme", "1|1"},
        {"Acme Tools", "Acme Toolsmith", "0|0"},
        {"Acme Tools", "", "1|1"},
        {"", "a", "0|0"},
        // The user's text is never a pattern.
        {"50% off", "50%", "1|1"},
        {"500 club", "50%", "0|0"},
        {"a_c", "_", "1|0"},
        {"abc", "a_c", "0|0"},
        {"abc", "%", "0|0"},
        // A sign outside ASCII that folds into it, on either side (the Kelvin sign is "k").
        {"5 \u212A", "5 k", "1|1"},
        {"5 K", "5 \u212A", "1|1"},
        {"ΣΙΣΥΦΟΣ ΑΕ", "σισυφος", "1|1"},
        {"Café Tools", "TOOLS", "1|0"},
        {"Болт М8", "м8", "1|0"},
        {"Café", "CAFE", "0|0"},
        {null, "a", "null|null"},
        {"a", null, "null|null"},
        {42, "4", "1|1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toString().toStdString() + " / " + c.Term.toString().toStdString());
        EXPECT_EQ(MatchesOn(query, c.Text, c.Term), c.Matches);
    }
}

// A work copy or an archive is searched on a connection of its own.
TEST_F(FoldedMatchTest, EveryConnectionOpenedOnADatabaseHasThem)
{
    const QString name = "folded-" + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name);
        QString error;
        ASSERT_TRUE(OpenExistingDatabase(other, DatabasePath(), &error)) << error.toStdString();
        QSqlQuery query(other);
        ASSERT_TRUE(query.prepare("select contains_folded(:text, :term), "
                                  "begins_folded(:text, :term)"));
        EXPECT_EQ(MatchesOn(query, "ΠΑΠΑΔΌΠΟΥΛΟΣ", "παπαδόπουλος"), "1|1");
        query.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace
