/*
 * Keeps a progress chart's stages in memory, fills them from a database row, a template, a stage
 * file or built-in lists, draws them and turns clicks into stored changes. Drawing comes first: it
 * gives the stages the rectangles that hit tests, hovering and clicks look up, so a chart never
 * laid out has nothing to click. A click changes the marks in memory, redraws, may offer an e-mail
 * through the shared host and then writes the States row; when that write fails, the marks taken
 * beforehand are put back. Database work goes through StageStore, mostly on the shared connection.
 */
#include "uStateCharts.h"

#include "core/uChartShapes.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uStageStore.h"
#include "IniFile.h"

#include <algorithm>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>

namespace {

// Limits what a stage file may add and what a row can store, not what Stages may hold, so code
// that saves has to clamp to it.
constexpr int MaxStoredStages = StageStore::MaxStages;
// Caps the summed stage heights only; the top margin is added afterwards and MinHeight can still
// raise the result.
constexpr int HeightCap = 1000;
// Leaves room above the first stage for the caption and the rule under it, which DrawFrame puts 19
// pixels down.
constexpr int FramedTop = 32;
constexpr int PlainTop = 12;
constexpr int LeftMargin = 12;
// Width taken from the stage boxes so that the e-mail icons fit beside them; the compact layout
// does without it.
constexpr int IconReserve = 38;

TStateChartHost DefaultHost;
// Never null: SetStateChartHost puts DefaultHost back for nullptr, so StateChartHost can
// dereference it unchecked.
TStateChartHost* Host = &DefaultHost;

// Copies the stages into the form StageStore takes. The values are matched to the fields of
// TStageRow by position, so a reordering there must be repeated here; neighbouring flags or dates
// would swap without a compile error. Overdue, Current and IsLast are left out because loading
// works them out again.
TStageRows RowsOf(const std::vector<std::unique_ptr<TGraphicalState>>& Stages)
{
    TStageRows rows;
    rows.reserve(Stages.size());
    for (const auto& stage : Stages)
        rows.push_back({stage->Text, stage->Completed, stage->EmailPrompt, stage->Emailed,
                        stage->EmailText, stage->EmailedDate, stage->CompletedDate});
    return rows;
}

// One entry of the built-in lists. The texts are read as Latin-1, so they must stay within that
// character set. The names in square brackets are passed on unfilled.
struct TBuiltInStage {
    const char* Text;
    bool EmailPrompt;
    const char* EmailText;
};

// Every customer order stage carries a customer e-mail, so each offers it on completion; the
// user may close the e-mail without sending.
const TBuiltInStage CustomerOrderStages[] = {
    {"Acknowledge", true,
     "Dear [SALUTATION]\r\rWe acknowledge receipt of your order \"[CUSTOMER_ORDER_NO]\".  This "
     "order is due to be dispatched on [ORDER_DUE_DATE].  We will keep you updated as it "
     "progresses.\r\rThanks."},
    {"Allocate Stock", true,
     "Dear [SALUTATION]\r\rThe stock for your order \"[CUSTOMER_ORDER_NO]\" has been allocated. "
     "This will be packed and is due to be dispatched on [ORDER_DUE_DATE].  We will keep you "
     "updated as it progresses.\r\rThanks."},
    {"Pack", true,
     "Dear [SALUTATION]\r\rThe stock for your order \"[CUSTOMER_ORDER_NO]\" has been packed ready "
     "for dispatch.  This order is due to be dispatched on [ORDER_DUE_DATE].  We will keep you "
     "updated as it progresses.\r\rThanks."},
    {"Dispatch", true,
     "Dear [SALUTATION]\r\rYour order \"[CUSTOMER_ORDER_NO]\" has been dispatched.  The details "
     "of the shipment are available upon request.\r\rThanks."},
};

// Only the first stage prompts for an e-mail; the other two pair an empty text with a false
// prompt, so completing them opens no e-mail window.
const TBuiltInStage QuotationStages[] = {
    {"Quotation Sent", true,
     "Dear [SALUTATION]\r\n\r\nWe acknowledge receipt of your request for a quotation for supply "
     "of our products.\r\n\r\nPlease find attached your Quotation \"[QUOTATION_NO]\" as "
     "requested.\r\n\r\nThanks."},
    {"Quotation Received", false, ""},
    {"Order Received", false, ""},
};

const TBuiltInStage RepairStages[] = {
    {"Acknowledge", true,
     "Dear [SALUTATION]\r\n\r\nWe acknowledge receipt of your repair order "
     "\"[INTERNAL_ORDER_NO]\". This order is due to be dispatched on [ORDER_DUE_DATE]. We will "
     "keep you updated as it progresses.\r\n\r\nThanks."},
    {"Goods Checked", true,
     "Dear [SALUTATION]\r\n\r\nYour returned goods have been checked and tested. They will be "
     "repaired and are due to be dispatched on [ORDER_DUE_DATE]. We will keep you updated as it "
     "progresses.\r\n\r\nThanks."},
    {"Under Repair", true,
     "Dear [SALUTATION]\r\n\r\nYour returned goods are under repair, they are due to be "
     "dispatched on [ORDER_DUE_DATE]. We will keep you updated as it progresses.\r\n\r\n"
     "Thanks."},
    {"Dispatch", true,
     "Dear [SALUTATION]\r\n\r\nYour order \"[INTERNAL_ORDER_NO]\" has been repaired and "
     "dispatched. The tracking number should be included here, if not details of the shipment "
     "are available upon request.\r\n\r\nThanks."},
};

// Writes Color as it is: a painter would store the transparent white of a frame's corners
// as transparent black, which turns black wherever the picture loses its alpha channel.
void SetPixels(QImage& Image, const QRect& Rect, QRgb Color)
{
    // Clipping to the image keeps the raw writes below inside its pixel memory.
    const QRect area = Rect & Image.rect();
    if (area.isEmpty())
        return;
    // The direct path needs 32-bit pixels with unmultiplied alpha. Other formats go through a
    // painter, in Source mode so that a transparent colour replaces the old pixels instead of
    // blending into them.
    if (Image.format() != QImage::Format_ARGB32) {
        QPainter painter(&Image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area, QColor::fromRgba(Color));
        return;
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(Image.scanLine(y));
        // QRect::right() is the last column inside the rectangle, while std::fill stops before its
        // end, hence the + 1.
        std::fill(line + area.left(), line + area.right() + 1, Color);
    }
}

} // namespace

TStateChartHost::~TStateChartHost() = default;

// Nothing was offered, so nothing was declined: "not sent" would clear the mark of an
// e-mail sent before.
int TStateChartHost::SendStageEmail(TGraphicalState&, bool, const QString&)
{
    // Neither mrYes nor mrNo, the two answers on which the chart changes its e-mail marks.
    return mrCancel;
}

QWidget* TStateChartHost::MessageOwner() const
{
    return nullptr;
}

void ReportStagesNotSaved()
{
    ShowMessageBox(TranslateText("An error occurred while saving the Progress Chart. The "
                                 "change to its stages has not been saved."),
                   StateChartHost().MessageOwner());
}

void SetStateChartHost(TStateChartHost* NewHost)
{
    Host = NewHost ? NewHost : &DefaultHost;
}

TStateChartHost& StateChartHost()
{
    return *Host;
}

TGraphicalStateChart::TGraphicalStateChart(TOrder* Owner, TOrderItem* Item, int Kind)
    : Owner(Owner)
    , Item(Item)
    , Kind(Kind)
{
}

TGraphicalStateChart::~TGraphicalStateChart() = default;

TGraphicalState* TGraphicalStateChart::AddStage(const QString& Text, bool Completed,
                                                bool EmailPrompt, bool Emailed, bool Overdue,
                                                bool Current, const QString& EmailText,
                                                TDateTime EmailedDate, TDateTime CompletedDate)
{
    // Both texts go through StoredText first, so the chart shows what the row will hold. IsLast
    // starts false; MarkLastStage or the next drawing sets it.
    Stages.push_back(std::make_unique<TGraphicalState>(
        this, Store::StoredText(Text), Completed, EmailPrompt, Emailed, Overdue, false, Current,
        Store::StoredText(EmailText), EmailedDate, CompletedDate));
    return Stages.back().get();
}

void TGraphicalStateChart::ClearStages()
{
    // Destroys the stages, so pointers returned by AddStage are invalid from here on. StatesID
    // stays.
    Stages.clear();
}

void TGraphicalStateChart::MarkLastStage()
{
    for (std::size_t i = 0; i < Stages.size(); ++i)
        Stages[i]->IsLast = i + 1 == Stages.size();
}

bool TGraphicalStateChart::LoadFromStates(int StateID, TDateTime DueDate)
{
    ClearStages();
    // Set before the load, so the chart keeps this key even when the result is false.
    StatesID = StateID;
    const TStagesResult loaded = StageStore::LoadStates(SharedConnection(), StateID);
    if (!loaded.Found)
        return false;
    // Taken once, so that all stages of one load agree on it.
    const bool overdue = Now() > DueDate;
    for (const TStageRow& row : loaded.Stages) {
        // Stages.back() is the row before this one, already added. An open stage is current when
        // it comes first or follows a completed one: done, open, open marks only the second, while
        // done, open, done, open marks the second and the fourth.
        const bool current = !row.Completed && (Stages.empty() || Stages.back()->Completed);
        AddStage(row.Text, row.Completed, row.EmailPrompt, row.Emailed, overdue, current,
                 row.EmailText, row.EmailedDate, row.CompletedDate);
    }
    MarkLastStage();
    return true;
}

bool TGraphicalStateChart::LoadFromTemplate(int TemplateID)
{
    ClearStages();
    // No States row belongs to a template's stages; the status saves refuse this key until
    // InsertStatesRow gives a real one.
    StatesID = -1;
    const TStagesResult loaded = StageStore::LoadTemplate(SharedConnection(), TemplateID);
    if (!loaded.Found)
        return false;
    // Completion, e-mail marks and dates start blank whatever the template row holds.
    // Stages.empty() is evaluated before the stage is appended, so only the first becomes current.
    for (const TStageRow& row : loaded.Stages)
        AddStage(row.Text, false, row.EmailPrompt, false, false, Stages.empty(), row.EmailText, 0,
                 0);
    MarkLastStage();
    return true;
}

void TGraphicalStateChart::LoadDefaultTemplate(const QString& FileName, bool IsQuotation,
                                               bool IsRepair)
{
    // Only the file's existence decides: a file that is there but yields no stage does not bring
    // in the built-in list. Existing stages are not cleared, so a caller wanting a fresh chart
    // must call ClearStages first.
    if (!FileName.isEmpty() && QFileInfo(FileName).isFile())
        AddStageFile(FileName);
    else
        AddBuiltInStages(IsQuotation, IsRepair);
    MarkLastStage();
}

void TGraphicalStateChart::AddStageFile(const QString& FileName)
{
    const IniFile file(FileName);
    // A file that cannot be read adds nothing, like one whose first stage has no name.
    if (file.status() != IniFile::Status::Loaded)
        return;
    // Sections count from 1 and the first one without a StageText ends the list: with "Stage 1"
    // and "Stage 3" but no "Stage 2", only the first is read.
    for (int n = 1; n <= MaxStoredStages; ++n) {
        const QString section = QStringLiteral("Stage %1").arg(n);
        const QString text = file.readString(section, QStringLiteral("StageText"));
        if (text.isEmpty())
            break;
        // Without an EmailPrompt entry, only the first stage prompts.
        const bool prompt = file.readBool(section, QStringLiteral("EmailPrompt"), n == 1);
        QString emailText = file.readString(section, QStringLiteral("EmailText"),
                                            QStringLiteral("Stage %1 is complete").arg(n));
        // An entry's value sits on one line, so its line breaks are written as "<br>".
        emailText.replace(QStringLiteral("<br>"), QStringLiteral("\r"));
        AddStage(text, false, prompt, false, false, Stages.empty(), emailText, 0, 0);
    }
}

void TGraphicalStateChart::AddBuiltInStages(bool IsQuotation, bool IsRepair)
{
    auto add = [this](const auto& List) {
        for (const TBuiltInStage& stage : List)
            AddStage(QString::fromLatin1(stage.Text), false, stage.EmailPrompt, false, false,
                     Stages.empty(), QString::fromLatin1(stage.EmailText), 0, 0);
    };
    if (IsRepair)
        add(RepairStages);
    else if (IsQuotation)
        add(QuotationStages);
    else
        add(CustomerOrderStages);
}

void TGraphicalStateChart::CopyStagesFrom(const TGraphicalStateChart& Source)
{
    // Clearing this chart would otherwise empty Source before its stages are copied.
    if (&Source == this)
        return;
    ClearStages();
    if (Source.Stages.empty())
        return;
    // Completed and Emailed start false although both dates are carried over. IsLast is not set
    // here; DrawStages works it out.
    for (const auto& stage : Source.Stages)
        AddStage(stage->Text, false, stage->EmailPrompt, false, false, true, stage->EmailText,
                 stage->EmailedDate, stage->CompletedDate);
    StatesID = Source.StatesID;
}

bool TGraphicalStateChart::AllStagesCompleted() const
{
    // Unnamed stages neither block nor count: done, done, unnamed gives true, while a chart of
    // unnamed stages only gives false.
    bool anyNamed = false;
    for (const auto& stage : Stages) {
        if (stage->Text.isEmpty())
            continue;
        if (!stage->Completed)
            return false;
        anyNamed = true;
    }
    return anyNamed;
}

int TGraphicalStateChart::HitTestStage(int X, int Y) const
{
    if (Stages.empty())
        return -1;
    const QPoint point(X, Y);
    for (std::size_t i = 0; i < Stages.size(); ++i) {
        // Odd numbers are boxes and even ones icons: the third stage (i = 2) gives 5 for its box
        // and 6 for its icon. The box is tested first and wins where the two overlap.
        if (Stages[i]->BoxRect.contains(point))
            return 1 + 2 * int(i);
        if (Stages[i]->EmailIconRect.contains(point))
            return 2 + 2 * int(i);
    }
    return 0;
}

int TGraphicalStateChart::HoverStage(int X, int Y)
{
    const QPoint point(X, Y);
    int result = 0;
    // Every stage is visited, because one move can leave one box and enter another. An entered box
    // outranks a removed hover look in either order: from stage 1 to stage 3 the result goes from
    // -1 to 3, and from 3 to 1 it is set to 1 and the later removal leaves it.
    for (std::size_t i = 0; i < Stages.size(); ++i) {
        TGraphicalState& stage = *Stages[i];
        const bool inBox = stage.BoxRect.contains(point);
        if (inBox && !stage.Highlighted) {
            stage.DrawHover(stage.BoxRect, true, false);
            result = int(i) + 1;
        }
        if (!inBox && stage.Highlighted) {
            const QRect box = stage.BoxRect;
            // DrawStage takes the centre of the box, not its left edge, so the centre is worked
            // out from the last drawn rectangle.
            stage.DrawStage(box.left() + box.width() / 2, box.top(), box.width());
            if (result == 0)
                result = -1;
        }
        // Hovering over an icon does not touch the result, so on its own it is reported as 0.
        if (stage.EmailIconRect.contains(point) && !stage.Highlighted)
            stage.DrawHover(stage.BoxRect, false, true);
    }
    return result;
}

// The e-mail's PDF copies are written without a printer, so no default printer is asked for.
void TGraphicalStateChart::SendStageEmail(int Index, bool ResetCursor)
{
    // Index must be a valid stage. The reference is used again after the host returns, which is
    // why the host may not reload the chart during the call.
    TGraphicalState& stage = *Stages[std::size_t(Index)];
    const int result = StateChartHost().SendStageEmail(stage, Index == 0, stage.Text);
    if (ResetCursor) {
        // Override cursors are stacked and each restore removes one, so the loop runs until none
        // is left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    if (result == mrYes) {
        stage.Emailed = true;
        stage.EmailedDate = Now();
        // Remembered so that a failed save can still keep this mark, since the mail cannot be
        // taken back.
        SentEmailStage_ = Index;
    } else if (result == mrNo) {
        stage.Emailed = false;
    }
}

TStageClickResult TGraphicalStateChart::ClickStage(int X, int Y)
{
    // Must be taken before ChangeStage, which alters the marks in place.
    const TStageMarksList before = StageMarks();
    const TStageClickResult changed = ChangeStage(X, Y);
    if (changed != TStageClickResult::Changed)
        return changed;
    // Also false for a chart without a States row, so a click on such a chart is undone and
    // reported as not saved.
    if (!SaveAllStageStatus(true)) {
        RestoreUnsavedStageMarks(before);
        ReportStagesNotSaved();
        return TStageClickResult::NotSaved;
    }
    return TStageClickResult::Saved;
}

TStageClickResult TGraphicalStateChart::ChangeStage(int X, int Y)
{
    // Forgets the previous click's e-mail; otherwise a later restore would keep a mark that has
    // nothing to do with this change.
    SentEmailStage_ = -1;
    const QPoint point(X, Y);
    int index = -1;
    bool onBox = false;
    for (std::size_t i = 0; i < Stages.size() && index < 0; ++i) {
        if (Stages[i]->BoxRect.contains(point)) {
            index = int(i);
            onBox = true;
        } else if (Stages[i]->EmailIconRect.contains(point)) {
            index = int(i);
        }
    }
    if (index < 0)
        return TStageClickResult::Missed;

    const std::size_t clicked = std::size_t(index);
    TGraphicalState& stage = *Stages[clicked];
    // Applies to the icon only. The icon of a stage that is still open offers the e-mail again
    // even if one was sent.
    if (!onBox && stage.Completed && stage.Emailed) {
        ShowMessageBox(
            TranslateText("You have already sent an email to the Customer for this Order Stage."),
            StateChartHost().MessageOwner());
        return TStageClickResult::AlreadyEmailed;
    }

    if (onBox) {
        const TDateTime now = Now();
        const std::size_t count = Stages.size();
        // With five stages A to E, A and B done, a tick on D completes C and D with the same time,
        // leaves the dates of A and B alone and makes E current. Unticking B then makes B current
        // and reopens C, D and E.
        stage.Completed = !stage.Completed;
        if (stage.Completed) {
            stage.CompletedDate = now;
            stage.Current = false;
            if (clicked + 1 < count)
                Stages[clicked + 1]->Current = true;
            // Completing a stage completes every open one before it, dated alike; none of
            // them stays marked current, as a reload of the row would show them.
            for (std::size_t i = 0; i < clicked; ++i) {
                if (!Stages[i]->Completed) {
                    Stages[i]->Completed = true;
                    Stages[i]->CompletedDate = now;
                }
                Stages[i]->Current = false;
            }
        } else {
            stage.Current = true;
            // Reopening reopens everything after it; their dates stay as a record.
            for (std::size_t i = clicked + 1; i < count; ++i)
                Stages[i]->Completed = false;
            if (clicked + 1 < count)
                Stages[clicked + 1]->Current = false;
        }
        // Both branches have settled the stage right after the clicked one; this clears any
        // current mark further down.
        for (std::size_t i = clicked + 2; i < count; ++i)
            Stages[i]->Current = false;
        // On screen before any e-mail window opens.
        Redraw();
        // Reopening leaves Emailed set, so ticking the same stage again does not offer its e-mail
        // a second time.
        if (stage.Completed && stage.EmailPrompt && !stage.Emailed)
            SendStageEmail(index, true);
    } else {
        SendStageEmail(index, false);
    }

    // Shows the e-mail marks that the answer may have changed since the first drawing.
    Redraw();
    return TStageClickResult::Changed;
}

TStageMarksList TGraphicalStateChart::StageMarks() const
{
    TStageMarksList marks;
    marks.reserve(Stages.size());
    for (const auto& each : Stages)
        marks.push_back({each->Completed, each->Current, each->Emailed, each->CompletedDate,
                         each->EmailedDate});
    return marks;
}

void TGraphicalStateChart::RestoreStageMarks(const TStageMarksList& Marks)
{
    // Marks belong to stages by position only, so a list of another length cannot be matched.
    if (Marks.size() != Stages.size())
        return;
    for (std::size_t i = 0; i < Stages.size(); ++i) {
        TGraphicalState& each = *Stages[i];
        each.Completed = Marks[i].Completed;
        each.Current = Marks[i].Current;
        each.Emailed = Marks[i].Emailed;
        each.CompletedDate = Marks[i].CompletedDate;
        each.EmailedDate = Marks[i].EmailedDate;
    }
    Redraw();
}

bool TGraphicalStateChart::RestoreUnsavedStageMarks(const TStageMarksList& Marks)
{
    const int sent = SentEmailStage_;
    // Cleared at once, so that a second call restores all marks plainly.
    SentEmailStage_ = -1;
    if (sent < 0 || std::size_t(sent) >= Marks.size() || Marks.size() != Stages.size()) {
        RestoreStageMarks(Marks);
        return true;
    }
    // Works on a copy in which the mailed stage keeps its new e-mail mark and date; its completion
    // and current marks still go back with the others.
    TStageMarksList marks = Marks;
    const TGraphicalState& stage = *Stages[std::size_t(sent)];
    marks[std::size_t(sent)].Emailed = stage.Emailed;
    marks[std::size_t(sent)].EmailedDate = stage.EmailedDate;
    RestoreStageMarks(marks);
    // The mark stays in memory but has no place in the database: the chart has no row, or the
    // stage lies beyond those a row holds.
    if (StatesID <= 0 || sent >= MaxStoredStages)
        return false;
    const TRowsResult saved = StageStore::SaveEmailMark(SharedConnection(), StatesID, sent,
                                                        stage.Emailed, stage.EmailedDate);
    // A statement that ran without error but did not touch exactly one row means the row is
    // missing, which counts as a failure.
    return saved.Ok() && saved.Rows == 1;
}

bool TGraphicalStateChart::SaveStageStatus(int Index)
{
    return SaveAllStageStatus(false, Index);
}

bool TGraphicalStateChart::SaveAllStageStatus(bool All, int Index)
{
    // Stages beyond the stored limit are skipped when all are saved. Asking for one of them by
    // Index is refused below, because last then reaches count.
    const int count = std::min(int(Stages.size()), MaxStoredStages);
    const int first = All ? 0 : Index;
    const int last = All ? count - 1 : Index;
    if (StatesID <= 0 || first < 0 || last >= count)
        return false;
    // Only an empty chart saved with All gets here (first 0, last -1): there is nothing to write,
    // which is a success.
    if (first > last)
        return true;
    const TRowsResult saved =
        StageStore::SaveStatus(SharedConnection(), StatesID, RowsOf(Stages), first, last);
    return saved.Ok() && saved.Rows == 1;
}

TStageRows TGraphicalStateChart::StageRows() const
{
    return RowsOf(Stages);
}

bool TGraphicalStateChart::SaveStageDefinitions(int StateID, QString* Error)
{
    // Writes to the StateID passed in, which need not be the chart's own; StatesID is neither read
    // nor changed.
    const TStoreResult saved =
        StageStore::SaveDefinitions(SharedConnection(), StateID, RowsOf(Stages));
    if (!saved.Ok() && Error)
        *Error = saved.Error;
    return saved.Ok();
}

bool TGraphicalStateChart::SaveAsTemplate(int TemplateID, bool IsDefault, const QString& Name,
                                          bool IsNew, const QSqlDatabase& Database,
                                          bool IsQuotation, QString* Error)
{
    // No key and not a new template: there is nothing to store, so this counts as success and
    // Error stays untouched.
    if (TemplateID <= 0 && !IsNew)
        return true;
    const TKeyResult saved = StageStore::SaveTemplate(Database,
                                                      {.TemplateID = TemplateID,
                                                       .IsNew = IsNew,
                                                       .Name = Name,
                                                       .IsQuotation = IsQuotation,
                                                       .IsDefault = IsDefault},
                                                      RowsOf(Stages));
    // A database error goes to the caller through Error alone, without a message box. The case
    // below, where the statement ran but found no template, tells the user as well.
    if (saved.Failed()) {
        if (Error)
            *Error = saved.Error;
        return false;
    }
    if (!saved.Found()) {
        const QString message = TranslateText("An error occurred while updating the Template.");
        if (Error)
            *Error = message;
        ShowMessageBox(message, StateChartHost().MessageOwner());
        return false;
    }
    return true;
}

int TGraphicalStateChart::InsertStatesRow(QString* Error)
{
    StageStore::TStatesWriter writer(SharedConnection());
    return InsertStatesRow(writer, Error);
}

int TGraphicalStateChart::InsertStatesRow(StageStore::TStatesWriter& Writer, QString* Error)
{
    // All stages are handed over, but StatesID changes only on success; after -1 the chart still
    // has its former key.
    const TKeyResult added = Writer.Add(RowsOf(Stages));
    if (!added.Found()) {
        if (Error)
            *Error = added.Error;
        return -1;
    }
    StatesID = added.Key;
    return StatesID;
}

void TGraphicalStateChart::DrawChart(int Width, int MinHeight)
{
    ChartWidth = Width;
    int total = 0;
    for (const auto& stage : Stages)
        total += stage->MeasureHeight(Width);
    // Stages adding up to 1300 in a framed chart are capped to 1000 and give 1032; a MinHeight of
    // 1100 then makes it 1100.
    total = std::min(total, HeightCap) + (Framed ? FramedTop : PlainTop);
    total = std::max(total, MinHeight);
    if (Canvas) {
        // A null canvas is created at Width. An existing one keeps its width and format and is
        // replaced only when the height differs, so a caller who wants another width must reset it
        // first.
        if (Canvas->isNull() && Width > 0)
            *Canvas = QImage(Width, total, QImage::Format_ARGB32);
        else if (Canvas->height() != total)
            *Canvas = QImage(Canvas->width(), total, Canvas->format());
    }
    ChartHeight = total;
    if (Canvas && !Canvas->isNull())
        DrawFrame(*Canvas);
    StagesLeft = LeftMargin;
    StagesTop = Framed ? FramedTop : PlainTop;
    StagesWidth = Width - 27;
    DrawStages();
}

void TGraphicalStateChart::DrawChartCompact(int Width, int MinHeight)
{
    // The flag holds for this one drawing; it is reset so that later calls of DrawChart use the
    // normal layout.
    Compact = true;
    DrawChart(Width, MinHeight);
    Compact = false;
}

void TGraphicalStateChart::Redraw()
{
    // The last height is passed as the minimum, so a redraw can make the chart taller but never
    // shorter.
    DrawChart(ChartWidth, ChartHeight);
}

void TGraphicalStateChart::DrawOnto(QImage& Image, QRgb Background, int Width, int MinHeight)
{
    QImage* const canvas = Canvas;
    const QRgb background = BackgroundColor;
    // The chart keeps a canvas's width and only changes its height: start from none.
    Image = QImage();
    Canvas = &Image;
    BackgroundColor = Background;
    DrawChart(Width, MinHeight);
    // Only these two are put back. ChartWidth and ChartHeight keep the size of this drawing, and a
    // later Redraw uses them.
    Canvas = canvas;
    BackgroundColor = background;
}

void TGraphicalStateChart::DrawFrame(QImage& Image) const
{
    const int left = 0, top = 0, right = ChartWidth, bottom = ChartHeight;
    const QRect all(left, top, right - left, bottom - top);
    // A framed chart starts as transparent white, so that the corners outside the rounded frame
    // stay see-through; an unframed one is simply filled with its background.
    SetPixels(Image, all, Framed ? 0x00FFFFFF : BackgroundColor);
    if (!Framed)
        return;
    QPainter painter(&Image);
    const int flags = sfAntialiased | sfSubpixel | sfFilled;
    auto rectangle = [](int l, int t, int r, int b) {
        return QPolygonF({QPointF(l, t), QPointF(r, t), QPointF(r, b), QPointF(l, b)});
    };
    DrawRoundedPolygons(painter, {rectangle(left, top, right, bottom)}, 7, 0xFF94A6D4, flags, true,
                        fmWinding);
    // Drawn one pixel further in on each side, so a thin rim of the first shape remains as the
    // border.
    DrawRoundedPolygons(painter, {rectangle(left + 1, top + 1, right - 1, bottom - 1)}, 7,
                        BackgroundColor, flags, true, fmWinding);
    painter.setFont(StateChartFont(8, true));
    DrawTextToFit(painter, 2, 0, left + 12, top + 5, Caption, 2, 0xFF3861BE);
    // Both corner points share the same y and QRect includes both, which gives a line one pixel
    // high.
    painter.fillRect(QRect(QPoint(left + 8, top + 19), QPoint(right - 8, top + 19)),
                     QColor::fromRgba(0xFFA6BAE6));
}

void TGraphicalStateChart::DrawStages()
{
    // At a chart width of 300, StagesWidth is 273, the boxes get 273 - 38 = 235 and the centre
    // lies at 12 + 117 + 1 = 130.
    const int width = Compact ? StagesWidth : StagesWidth - IconReserve;
    const int centre = StagesLeft + width / 2 + 1;
    int top = StagesTop;
    bool drawing = true;
    for (std::size_t i = 0; i < Stages.size(); ++i) {
        TGraphicalState& stage = *Stages[i];
        // Decided anew for each drawing, since the last visible stage depends on StageLimit: with
        // a limit of 3 it is index 2. With 0 the comparison is against -1 and never matches.
        stage.IsLast =
            i + 1 == Stages.size() || Stages[i + 1]->Text.isEmpty() || int(i) == StageLimit - 1;
        if (StageLimit > 0 && int(i) > StageLimit - 1)
            drawing = false;
        if (!drawing) {
            // Not on screen, so not clickable.
            stage.BoxRect = QRect();
            stage.EmailIconRect = QRect();
            continue;
        }
        // Each stage returns the top for the next one, so they must be drawn in order.
        top = Compact ? stage.DrawStageCompact(centre, top, width)
                      : stage.DrawStage(centre, top, width);
        // The first unnamed stage still gets its own draw call; those after it lose their
        // rectangles.
        if (stage.Text.isEmpty())
            drawing = false;
    }
}
