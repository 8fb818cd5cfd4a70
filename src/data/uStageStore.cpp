/*
 * Stores the stages of an order or template as numbered groups of columns, State1 upwards, within
 * a single row of States or OrderTemplates. One loader reads both tables, and one helper lays out
 * the stage definitions for the writes, so the column names agree. New States rows go through a
 * writer that prepares its insert once and binds values by position, which relies on the column
 * list being the same for every row. Template writes also keep the default flags for orders and
 * quotations apart.
 */
#include "uStageStore.h"

#include "data/uOrders.h"
#include "data/uReferenceStore.h"

#include <algorithm>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace StageStore {

namespace {

// Fills the stage number into a column name: "State%1Text" with 3 gives State3Text. Numbers start
// at 1, while list indexes start at 0.
QString Column(const char* Pattern, int Number)
{
    return QString::fromLatin1(Pattern).arg(Number);
}

// Stages beyond MaxStages are left out of the write, which keeps the column numbers within the
// range that LoadStages reads.
int StoredCount(const TStageRows& Stages)
{
    return std::min(int(Stages.size()), MaxStages);
}

// The name, e-mail text and prompt of stages 1 to Count; a stage not given is empty.
void AppendDefinitions(Store::TColumnValues& Values, const TStageRows& Stages, int Count)
{
    for (int n = 1; n <= Count; ++n) {
        const TStageRow stage = n <= int(Stages.size()) ? Stages[std::size_t(n - 1)] : TStageRow();
        Values.emplace_back(Column("State%1Text", n), Store::StoredText(stage.Text));
        Values.emplace_back(Column("State%1EmailText", n), Store::StoredText(stage.EmailText));
        Values.emplace_back(Column("State%1EmailPrompt", n), Store::YesNo(stage.EmailPrompt));
    }
}

// A NULL date (a stage never completed in an older row) reads as 0.
TDateTime DateValue(const QSqlQuery& Query, const QString& Name)
{
    const QVariant value = Query.value(Name);
    return value.isNull() ? 0 : value.toDouble();
}

// Reads one row into a stage list. A missing row is not an error: it gives the default result
// without error text, whereas a failed query carries its reason.
TStagesResult LoadStages(const QSqlDatabase& Database, const QString& Sql, int Key, bool WithMarks)
{
    QSqlQuery query = Store::NewQuery(Database);
    query.prepare(Sql);
    // Binding by position lets each caller's SQL name its placeholder differently.
    query.bindValue(0, Key);
    if (!query.exec())
        return {false, {}, Store::ErrorOf(query)};
    if (!query.next())
        return {};
    TStagesResult result;
    result.Found = true;
    for (int n = 1; n <= MaxStages; ++n) {
        TStageRow stage;
        stage.Text = query.value(Column("State%1Text", n)).toString();
        // The first empty name ends the list, so stages must be stored without gaps: with names in
        // State1Text and State3Text only, one stage is returned.
        if (stage.Text.isEmpty())
            break;
        stage.EmailPrompt = query.value(Column("State%1EmailPrompt", n)).toInt() != 0;
        stage.EmailText = query.value(Column("State%1EmailText", n)).toString();
        // Templates hold definitions without progress, so these columns are looked up only for
        // States rows.
        if (WithMarks) {
            stage.Completed = query.value(Column("State%1Completed", n)).toInt() != 0;
            stage.Emailed = query.value(Column("State%1Emailed", n)).toInt() != 0;
            stage.EmailedDate = DateValue(query, Column("State%1EmailedDate", n));
            stage.CompletedDate = DateValue(query, Column("State%1CompletedDate", n));
        }
        result.Stages.push_back(stage);
    }
    return result;
}

// Found again by nothing but its key now, yet kept unique enough to tell rows apart by eye:
// the time in whole milliseconds since the day-count origin and a random number.
QString NewEntryKey()
{
    // Days become milliseconds: 1.5 days gives 129600000. Present-day values are far beyond 32
    // bits, hence qint64.
    const qint64 milliseconds = qRound64(Now() * 24.0 * 3600.0 * 1000.0);
    // The random part runs from 0 to 9998, as the upper bound is excluded. It makes equal keys
    // unlikely but does not rule them out, so this text must not serve as a unique key.
    return Store::StoredText(QString::number(milliseconds) + u'_' +
                             QString::number(QRandomGenerator::global()->bounded(9999)));
}

} // namespace

TStagesResult LoadStates(const QSqlDatabase& Database, int StateID)
{
    return LoadStages(Database, QStringLiteral("select * from States where StateID=:p_StateID"),
                      StateID, true);
}

TStagesResult LoadTemplate(const QSqlDatabase& Database, int TemplateID)
{
    return LoadStages(
        Database,
        QStringLiteral("select * from OrderTemplates where OrderTemplatesID=:p_OrderTemplatesID"),
        TemplateID, false);
}

// Writes only the marks of stages First to Last, both counted from 0 and included; the caller must
// keep them within Stages. First 1 and Last 2 write the State2 and State3 columns and leave names,
// e-mail texts and other stages alone.
TRowsResult SaveStatus(const QSqlDatabase& Database, int StateID, const TStageRows& Stages,
                       int First, int Last)
{
    Store::TColumnValues values;
    for (int i = First; i <= Last; ++i) {
        const TStageRow& stage = Stages[std::size_t(i)];
        const int n = i + 1;
        values.emplace_back(Column("State%1Completed", n), Store::YesNo(stage.Completed));
        values.emplace_back(Column("State%1CompletedDate", n), stage.CompletedDate);
        values.emplace_back(Column("State%1Emailed", n), Store::YesNo(stage.Emailed));
        values.emplace_back(Column("State%1EmailedDate", n), stage.EmailedDate);
    }
    return Store::UpdateRow(Database, "States", "StateID", StateID, values);
}

TRowsResult SaveEmailMark(const QSqlDatabase& Database, int StateID, int Index, bool Emailed,
                          TDateTime EmailedDate)
{
    // Index counts from 0 and columns from 1, so Index 0 marks State1Emailed.
    const int n = Index + 1;
    return Store::UpdateRow(Database, "States", "StateID", StateID,
                            {{Column("State%1Emailed", n), Store::YesNo(Emailed)},
                             {Column("State%1EmailedDate", n), EmailedDate}});
}

TStoreResult SaveDefinitions(const QSqlDatabase& Database, int StateID, const TStageRows& Stages)
{
    // Without a valid key there is no row to write, and that counts as success.
    if (StateID <= 0)
        return {};
    Store::TColumnValues values;
    // Only the groups of the stages given are written; columns with higher numbers keep what they
    // hold.
    AppendDefinitions(values, Stages, StoredCount(Stages));
    return {Store::UpdateRow(Database, "States", "StateID", StateID, values).Error};
}

// Prepares a statement for this one row. To add many rows, keep one TStatesWriter and call its Add
// repeatedly, so the insert is prepared once.
TKeyResult InsertStates(const QSqlDatabase& Database, const TStageRows& Stages)
{
    return TStatesWriter(Database).Add(Stages);
}

namespace {

// Writes all MaxStages groups whatever the length of Stages, with empty ones for the rest. The
// names and their order are therefore the same on each call, which TStatesWriter depends on.
Store::TColumnValues StatesValues(const TStageRows& Stages)
{
    Store::TColumnValues values;
    AppendDefinitions(values, Stages, MaxStages);
    values.emplace_back(QStringLiteral("EntryKey"), NewEntryKey());
    return values;
}

} // namespace

// A constructor cannot return a result, so a connection not ready for writing, or a failed
// prepare, is kept in Error_ and reported by each Add.
TStatesWriter::TStatesWriter(const QSqlDatabase& Database)
    : Query_(Store::NewQuery(Database))
    , Error_(Store::ReadyToWrite(Database))
{
    if (!Error_.isEmpty())
        return;
    QStringList columns;
    QStringList marks;
    // An empty stage list is enough here: only the column names are used, and the values are
    // discarded.
    for (const auto& [column, value] : StatesValues({})) {
        columns << column;
        marks << QStringLiteral("?");
    }
    if (!Query_.prepare("insert into States (" + columns.join(", ") + ") values (" +
                        marks.join(", ") + ")"))
        Error_ = Store::ErrorOf(Query_);
}

TKeyResult TStatesWriter::Add(const TStageRows& Stages)
{
    if (!Error_.isEmpty())
        return {-1, Error_};
    // Bound by position: the values come in the order of the prepared columns.
    const Store::TColumnValues values = StatesValues(Stages);
    for (std::size_t i = 0; i < values.size(); ++i)
        Query_.bindValue(int(i), values[i].second);
    if (!Query_.exec())
        return {-1, Store::ErrorOf(Query_)};
    // The insert's own key: two rows written in the same millisecond can never be confused.
    const int key = LastInsertId(Query_);
    // A key of 0 or less cannot refer to a new row, so it is reported as a failure even though the
    // insert ran.
    if (key <= 0)
        return {-1, QStringLiteral("The new row has no key.")};
    return {key, QString()};
}

TKeyResult SaveTemplate(const QSqlDatabase& Database, const TTemplateWrite& Template,
                        const TStageRows& Stages)
{
    // The template's kind picks which of the two default columns WriteListRow is to work with.
    const ReferenceStore::TDefaultFlag kind = {"OrderTemplates", "OrderTemplatesID",
                                               Template.IsQuotation ? "QuoteTemplateDefault"
                                                                    : "OrderTemplateDefault"};
    return ReferenceStore::WriteListRow(Database, kind, Template.IsDefault, [&](bool Flagged) {
        // Both default flags are written each time, and the one for the other kind is 0. A flagged
        // quotation gets QuoteTemplateDefault 1 and OrderTemplateDefault 0, so a template that
        // changes kind does not keep its former flag. The value comes from Flagged, as passed in
        // by WriteListRow, not from IsDefault directly.
        Store::TColumnValues values = {
            {"OrderTemplateName", Store::StoredText(Template.Name)},
            {"QuoteTemplate", Store::YesNo(Template.IsQuotation)},
            {"QuoteTemplateDefault", Store::YesNo(Template.IsQuotation && Flagged)},
            {"OrderTemplateDefault", Store::YesNo(!Template.IsQuotation && Flagged)},
        };
        AppendDefinitions(values, Stages, StoredCount(Stages));
        if (Template.IsNew)
            return Store::InsertRow(Database, QStringLiteral("OrderTemplates"), values);
        const TRowsResult updated = Store::UpdateRow(Database, "OrderTemplates", "OrderTemplatesID",
                                                     Template.TemplateID, values);
        if (!updated.Ok())
            return TKeyResult{-1, updated.Error};
        // No row updated means the template is not there: the key is -1 with no error text, which
        // tells this case apart from a database failure.
        return TKeyResult{updated.Rows > 0 ? Template.TemplateID : -1, QString()};
    });
}

TDeleteOutcome DeleteTemplate(const QSqlDatabase& Database, int TemplateID)
{
    return Store::DeleteUnlessUsed(
        Database, {},
        {"delete from OrderTemplates where OrderTemplatesID=:P_OrderTemplatesID",
         ":P_OrderTemplatesID", TemplateID});
}

TTemplateListResult ListTemplates(const QSqlDatabase& Database, bool Quotation)
{
    // Older rows may hold -1 for true: only 0 is false.
    const QString sql = Quotation
                            ? QStringLiteral("select OrderTemplatesID, OrderTemplateName, "
                                             "QuoteTemplateDefault <> 0 from OrderTemplates "
                                             "where QuoteTemplate <> 0 order by OrderTemplatesID")
                            : QStringLiteral("select OrderTemplatesID, OrderTemplateName, "
                                             "OrderTemplateDefault <> 0 from OrderTemplates "
                                             "where QuoteTemplate = 0 order by OrderTemplatesID");
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec(sql))
        return {{}, Store::ErrorOf(query)};
    TTemplateListResult result;
    while (query.next())
        result.Rows.push_back(
            {query.value(0).toInt(), query.value(1).toString(), query.value(2).toBool()});
    // A read that broke off midway is a failure, not a shorter list.
    if (query.lastError().isValid())
        return {{}, Store::ErrorOf(query)};
    return result;
}

TKeyResult FindTemplateID(const QSqlDatabase& Database, const QString& Name)
{
    // Names may repeat, so the rows are sorted to put the lowest key first.
    return Store::FindKeyByText(Database,
                                "select OrderTemplatesID from OrderTemplates where "
                                "OrderTemplateName=:p_Name order by OrderTemplatesID",
                                Name);
}

} // namespace StageStore
