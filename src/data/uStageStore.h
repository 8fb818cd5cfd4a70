#pragma once

#include "data/uStoreSupport.h"
#include "DateTimeUtils.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <vector>

// The stages of progress charts as their rows keep them: a States row holds the chart of an
// order or an item, an OrderTemplates row the stages a new chart starts from. A row holds at
// most seven stages and is read up to the first stage without a name. Each routine works on
// the connection given and shows nothing: a failure comes back with the database's reason.
// Texts are written as their first 255 characters.

// One stage of a row. A template keeps only the name, the e-mail text and the prompt.
struct TStageRow {
    QString Text;
    bool Completed = false;
    bool EmailPrompt = false;
    bool Emailed = false;
    QString EmailText;
    TDateTime EmailedDate = 0;
    TDateTime CompletedDate = 0;
};

using TStageRows = std::vector<TStageRow>;

// The stages of one row. Found is false when there is no such row, and also on failure, when
// Error says why.
struct TStagesResult {
    bool Found = false;
    TStageRows Stages;
    QString Error;
};

// One entry of a template list: the key, the name and whether it is the default of the kind
// listed.
struct TTemplateListRow {
    int TemplateID = -1;
    QString Name;
    bool IsDefault = false;
};

// The templates listed, none on failure, when Error says why.
struct TTemplateListResult {
    std::vector<TTemplateListRow> Rows;
    QString Error;

    bool Ok() const { return Error.isEmpty(); }
};

// How SaveTemplate stores a chart's stages.
struct TTemplateWrite {
    int TemplateID = -1; // the row to update; unused for a new template
    bool IsNew = false;
    QString Name;
    bool IsQuotation = false;
    bool IsDefault = false; // the default template of its kind (quotation or order)
};

namespace StageStore {

inline constexpr int MaxStages = 7;

TStagesResult LoadStates(const QSqlDatabase& Database, int StateID);
// A template's stages carry no completion or e-mail marks.
TStagesResult LoadTemplate(const QSqlDatabase& Database, int TemplateID);

// Writes the completion and e-mail marks, with their dates, of the stages at positions First
// to Last of Stages (within it and below MaxStages) into the States row StateID, in one
// statement so that a row never holds half of a change. The rows changed: 0 when there is no
// such row, or when First is after Last (nothing to write).
TRowsResult SaveStatus(const QSqlDatabase& Database, int StateID, const TStageRows& Stages,
                       int First, int Last);
// Writes only the e-mail mark and its date of the stage at position Index (below MaxStages)
// into the States row StateID. The rows changed: 0 when there is no such row.
TRowsResult SaveEmailMark(const QSqlDatabase& Database, int StateID, int Index, bool Emailed,
                          TDateTime EmailedDate);
// Writes the names, e-mail texts and prompts of the first MaxStages stages into the States
// row StateID; the other columns, and the stages after the last given, are kept. A key of 0
// or less, a missing row or no stages writes nothing and succeeds.
TStoreResult SaveDefinitions(const QSqlDatabase& Database, int StateID, const TStageRows& Stages);
// Inserts a States row of the stages' names, e-mail texts and prompts (stages not given are
// written empty), nothing completed, under a new entry key. The row's own key.
TKeyResult InsertStates(const QSqlDatabase& Database, const TStageRows& Stages);
// InsertStates for the rows of one order: the statement is prepared once.
class TStatesWriter {
public:
    explicit TStatesWriter(const QSqlDatabase& Database);
    TKeyResult Add(const TStageRows& Stages);

private:
    QSqlQuery Query_;
    QString Error_; // why the statement could not be prepared, or the connection cannot write
};

// Stores the stages as a new template, or as the template TemplateID. A new default first
// clears the default flag of its kind on every template, in one transaction with the write.
// The template's key; -1 without an Error when the template to update is missing, -1 with
// one on failure: in both cases nothing is stored and the old default stands.
TKeyResult SaveTemplate(const QSqlDatabase& Database, const TTemplateWrite& Template,
                        const TStageRows& Stages);
TDeleteOutcome DeleteTemplate(const QSqlDatabase& Database, int TemplateID);
// The quotation or the customer order templates in key order, each with the default flag of
// that kind (several rows may carry it).
TTemplateListResult ListTemplates(const QSqlDatabase& Database, bool Quotation);
// The first template of that name (compared without regard to case); -1 when none.
TKeyResult FindTemplateID(const QSqlDatabase& Database, const QString& Name);

} // namespace StageStore
