#pragma once

#include "core/uStates.h"
#include "data/uStageStore.h"

#include <memory>
#include <QRgb>
#include <QString>
#include <vector>

class QImage;
class QSqlDatabase;
class QWidget;
class TOrder;
class TOrderItem;

// What a chart needs of the main window. The main window installs itself with
// SetStateChartHost; until then (and in tests) the default does the least: no e-mail is sent
// and the messages have no owner.
class TStateChartHost {
public:
    virtual ~TStateChartHost();
    // Offers the stage's e-mail to the customer: 6 when it was sent, 7 when it was not; any
    // other value leaves the stage's e-mail marks as they are. The chart has been redrawn
    // with the clicked state before the call; the call must leave the chart's stages in
    // place (refreshing views is fine, reloading the chart is not). The default sends
    // nothing and gives 2, so no e-mail mark changes.
    virtual int SendStageEmail(TGraphicalState& Stage, bool IsFirstStage, const QString& StageText);
    // The owner of the chart's messages.
    virtual QWidget* MessageOwner() const;
};

// Host is not owned and must outlive its use; nullptr restores the default.
void SetStateChartHost(TStateChartHost* Host);
TStateChartHost& StateChartHost();

// What a click on a chart did.
enum class TStageClickResult {
    Missed,         // no box or e-mail icon under the point: nothing changed
    Saved,          // the stages changed and their status is stored
    AlreadyEmailed, // the icon of a completed stage already e-mailed: told so, no change
    NotSaved,       // the status could not be stored: told so, the stages are as before
    Changed,        // ChangeStage only: the stages changed in memory, nothing is stored yet
};

// The marks of one stage that a click may change.
struct TStageMarks {
    bool Completed = false;
    bool Current = false;
    bool Emailed = false;
    TDateTime CompletedDate = 0;
    TDateTime EmailedDate = 0;
};
using TStageMarksList = std::vector<TStageMarks>;

// Tells the user that a change to a chart's stages has not been stored; the chart host
// owns the message.
void ReportStagesNotSaved();

// A progress chart: a column of at most seven stages that the user ticks off in turn, kept in
// a States row, drawn onto a caller's image.
class TGraphicalStateChart {
public:
    // Owner and Item are not owned: (order, nullptr, 0) for an order's chart, (order, item, 1)
    // for an item's, (nullptr, nullptr, 0) for editors and templates.
    TGraphicalStateChart(TOrder* Owner, TOrderItem* Item, int Kind);
    ~TGraphicalStateChart();
    TGraphicalStateChart(const TGraphicalStateChart&) = delete;
    TGraphicalStateChart& operator=(const TGraphicalStateChart&) = delete;

    // Appends a stage, its texts cut to 255 characters. Nothing refuses an eighth stage, but
    // only seven are stored.
    TGraphicalState* AddStage(const QString& Text, bool Completed, bool EmailPrompt, bool Emailed,
                              bool Overdue, bool Current, const QString& EmailText,
                              TDateTime EmailedDate, TDateTime CompletedDate);
    void ClearStages();

    // The stages of the States row StateID, up to its first empty stage name; every stage is
    // overdue when now is after DueDate. StatesID becomes StateID. False, with no stages,
    // when there is no such row or the database fails.
    bool LoadFromStates(int StateID, TDateTime DueDate);
    // The open stages of an OrderTemplates row; StatesID becomes -1. False, with no stages,
    // when there is no such row or the database fails.
    bool LoadFromTemplate(int TemplateID);
    // Appends open stages from the stage file FileName ("tarnwell_states.ini") when it exists,
    // else the built-in repair, quotation or customer order list (in that order of choice).
    void LoadDefaultTemplate(const QString& FileName, bool IsQuotation, bool IsRepair);
    // Replaces the stages by open copies of Source's, each marked current, and takes its
    // StatesID; an empty Source leaves this chart empty and its StatesID as it was.
    void CopyStagesFrom(const TGraphicalStateChart& Source);

    // True when at least one stage has a name and every named stage is completed.
    bool AllStagesCompleted() const;
    // In the last drawing: 1 + 2i in stage i's box, 2 + 2i in its e-mail icon, 0 on nothing,
    // -1 for a chart without stages.
    int HitTestStage(int X, int Y) const;
    // Moves the hover look with the pointer: the 1-based number of the stage whose box was
    // entered, -1 when a hover look was only removed, 0 when nothing changed.
    int HoverStage(int X, int Y);
    // Ticks or unticks the stage whose box is under the point (or offers the e-mail of the
    // icon under it), redraws and stores every stage's status. Reports its own messages.
    TStageClickResult ClickStage(int X, int Y);
    // ClickStage without the storing, for a caller that stores the stages with more rows in
    // its own transaction: Changed when the stages changed in memory (the caller stores
    // them, or puts back the StageMarks it took before), Missed or AlreadyEmailed (told so)
    // when nothing changed. The stage's e-mail is offered in here, so the caller's
    // transaction need not be open while the host's e-mail window runs.
    TStageClickResult ChangeStage(int X, int Y);
    // Every stage's marks, to be put back by RestoreStageMarks, which also redraws. Marks
    // taken of another number of stages are ignored.
    TStageMarksList StageMarks() const;
    void RestoreStageMarks(const TStageMarksList& Marks);
    // Puts back the Marks taken before a change that was not stored, except the e-mail mark
    // of a stage whose e-mail went out during the change: the customer has the mail whatever
    // became of the change, so that mark (with its date) is kept and stored on its own. False
    // when that mark could not be stored.
    bool RestoreUnsavedStageMarks(const TStageMarksList& Marks);

    // Store the completion and e-mail marks with their dates in the chart's States row (all
    // stages in one statement, or the stage Index). False on a database error, when the row
    // is missing or when the chart has no row; no message.
    bool SaveStageStatus(int Index);
    bool SaveAllStageStatus(bool All, int Index = 0);
    // The stages as their row keeps them.
    TStageRows StageRows() const;
    // Writes the stage names, e-mail texts and prompts into the States row StateID; other
    // columns are kept. A key of 0 or less or a missing row writes nothing. False on a
    // database error, with the reason in Error.
    bool SaveStageDefinitions(int StateID, QString* Error = nullptr);
    // Stores the stages on Database (the shared connection or an upgrade's work copy) as the
    // template TemplateID, or as a new template when IsNew; a new default first clears the
    // default flag of every template of its kind, in the same transaction. A missing row to
    // update shows "An error occurred while updating the Template.". False when nothing was
    // stored because of an error (Error says why).
    bool SaveAsTemplate(int TemplateID, bool IsDefault, const QString& Name, bool IsNew,
                        const QSqlDatabase& Database, bool IsQuotation, QString* Error = nullptr);
    // Inserts a States row of the stage names, e-mail texts and prompts, nothing completed;
    // returns its key and makes it StatesID. -1 on a database error (Error says why): the
    // caller reports it.
    int InsertStatesRow(QString* Error = nullptr);
    // The same through Writer, for the many rows of one order.
    int InsertStatesRow(StageStore::TStatesWriter& Writer, QString* Error = nullptr);

    // Lays out and draws the whole chart at Width onto Canvas, giving Canvas the height the
    // stages need (at least MinHeight). Without a Canvas the stages are only laid out.
    void DrawChart(int Width, int MinHeight);
    // The layout of e-mails: boxes the full width, no e-mail icons.
    void DrawChartCompact(int Width, int MinHeight);
    // Draws again at the last size.
    void Redraw();
    // Draws the chart afresh onto Image (its own preview) at Width in Background; the chart's
    // Canvas and BackgroundColor stay as they were, so it never points at the caller's image.
    void DrawOnto(QImage& Image, QRgb Background, int Width, int MinHeight);

    TOrder* Owner;
    TOrderItem* Item;
    int StatesID = 0; // -1 after LoadFromTemplate: saved by inserting a new row
    std::vector<std::unique_ptr<TGraphicalState>> Stages;
    int Kind;                 // 0 order chart, 1 item chart
    QImage* Canvas = nullptr; // not owned
    int ChartWidth = 0;
    int ChartHeight = 0;
    int StagesLeft = 0;
    int StagesTop = 0;
    int StagesWidth = 0;
    bool Framed = false;
    bool Compact = false;
    int StageLimit = 0; // stages drawn; 0 all
    QString Caption = QStringLiteral("Progress:");
    QRgb BackgroundColor = 0xFFDAE2F4;

private:
    void AddStageFile(const QString& FileName);
    void AddBuiltInStages(bool IsQuotation, bool IsRepair);
    void MarkLastStage();
    void DrawFrame(QImage& Image) const;
    void DrawStages();
    // Offers the e-mail of stage Index and marks the stage by the answer.
    void SendStageEmail(int Index, bool ResetCursor);

    // The stage whose e-mail went out during the last ChangeStage, -1 for none.
    int SentEmailStage_ = -1;
};
