#include "uStateCharts.h"

#include "core/uChartShapes.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uWriteScope.h"
#include "IniFile.h"

#include <algorithm>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

constexpr int MaxStoredStages = 7;
constexpr int MaxTextLength = 255;
constexpr int HeightCap = 1000;
constexpr int FramedTop = 32;
constexpr int PlainTop = 12;
constexpr int LeftMargin = 12;
constexpr int IconReserve = 38;

TStateChartHost DefaultHost;
TStateChartHost* Host = &DefaultHost;
QString UpgradeConnectionName;

// Never a null text: that would be stored as NULL rather than as an empty name.
QString Cut(const QString& Text)
{
    const QString cut = Text.left(MaxTextLength);
    return cut.isNull() ? QStringLiteral("") : cut;
}

QString Column(const char* Pattern, int Number)
{
    return QString::fromLatin1(Pattern).arg(Number);
}

bool Execute(QSqlQuery& Query, QString* Error)
{
    if (Query.exec())
        return true;
    if (Error)
        *Error = Query.lastError().text();
    return false;
}

// The name, e-mail text and prompt columns of stages 1 to Count with their parameters.
void AppendStageDefinitionColumns(QStringList& Columns, QStringList& Parameters, int Count)
{
    for (int n = 1; n <= Count; ++n) {
        Columns << Column("State%1Text", n) << Column("State%1EmailText", n)
                << Column("State%1EmailPrompt", n);
        Parameters << Column(":p_%1t", n) << Column(":p_%1et", n) << Column(":p_%1ep", n);
    }
}

// Binds those parameters; a stage the chart lacks is bound empty.
void BindStageDefinitions(QSqlQuery& Query,
                          const std::vector<std::unique_ptr<TGraphicalState>>& Stages, int Count)
{
    for (int n = 1; n <= Count; ++n) {
        const TGraphicalState* stage =
            n <= int(Stages.size()) ? Stages[std::size_t(n - 1)].get() : nullptr;
        Query.bindValue(Column(":p_%1t", n), Cut(stage ? stage->Text : QString()));
        Query.bindValue(Column(":p_%1et", n), Cut(stage ? stage->EmailText : QString()));
        Query.bindValue(Column(":p_%1ep", n), stage && stage->EmailPrompt ? 1 : 0);
    }
}

TDateTime DateValue(const QSqlQuery& Query, const QString& Name)
{
    const QVariant value = Query.value(Name);
    return value.isNull() ? 0 : value.toDouble();
}

// Found again by nothing but its key now, yet kept unique enough to tell rows apart by eye:
// the time in whole milliseconds since the day-count origin and a random number.
QString NewEntryKey()
{
    const qint64 milliseconds = qRound64(Now() * 24.0 * 3600.0 * 1000.0);
    return Cut(QString::number(milliseconds) + u'_' +
               QString::number(QRandomGenerator::global()->bounded(9999)));
}

// The state a click may change, to put back when the click cannot be completed.
struct TStageMarks {
    bool Completed;
    bool Current;
    bool Emailed;
    TDateTime CompletedDate;
    TDateTime EmailedDate;
};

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
    const QRect area = Rect & Image.rect();
    if (area.isEmpty())
        return;
    if (Image.format() != QImage::Format_ARGB32) {
        QPainter painter(&Image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area, QColor::fromRgba(Color));
        return;
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(Image.scanLine(y));
        std::fill(line + area.left(), line + area.right() + 1, Color);
    }
}

} // namespace

TStateChartHost::~TStateChartHost() = default;

// Nothing was offered, so nothing was declined: "not sent" would clear the mark of an
// e-mail sent before.
int TStateChartHost::SendStageEmail(TGraphicalState&, bool, const QString&)
{
    return mrCancel;
}

QWidget* TStateChartHost::MessageOwner() const
{
    return nullptr;
}

void SetStateChartHost(TStateChartHost* NewHost)
{
    Host = NewHost ? NewHost : &DefaultHost;
}

TStateChartHost& StateChartHost()
{
    return *Host;
}

void SetStateChartUpgradeConnection(const QString& ConnectionName)
{
    UpgradeConnectionName = ConnectionName;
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
    Stages.push_back(std::make_unique<TGraphicalState>(this, Cut(Text), Completed, EmailPrompt,
                                                       Emailed, Overdue, false, Current,
                                                       Cut(EmailText), EmailedDate, CompletedDate));
    return Stages.back().get();
}

void TGraphicalStateChart::ClearStages()
{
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
    StatesID = StateID;
    QSqlQuery query(SharedDatabase());
    query.prepare(QStringLiteral("select * from States where StateID = :p_s"));
    query.bindValue(QStringLiteral(":p_s"), StateID);
    if (!query.exec() || !query.next())
        return false;
    const bool overdue = Now() > DueDate;
    for (int n = 1; n <= MaxStoredStages; ++n) {
        const QString text = query.value(Column("State%1Text", n)).toString();
        if (text.isEmpty())
            break;
        const bool completed = query.value(Column("State%1Completed", n)).toInt() != 0;
        const bool current = !completed && (Stages.empty() || Stages.back()->Completed);
        AddStage(text, completed, query.value(Column("State%1EmailPrompt", n)).toInt() != 0,
                 query.value(Column("State%1Emailed", n)).toInt() != 0, overdue, current,
                 query.value(Column("State%1EmailText", n)).toString(),
                 DateValue(query, Column("State%1EmailedDate", n)),
                 DateValue(query, Column("State%1CompletedDate", n)));
    }
    MarkLastStage();
    return true;
}

bool TGraphicalStateChart::LoadFromTemplate(int TemplateID)
{
    ClearStages();
    StatesID = -1;
    QSqlQuery query(SharedDatabase());
    query.prepare(QStringLiteral(
        "select * from OrderTemplates where OrderTemplatesID = :p_OrderTemplatesID"));
    query.bindValue(QStringLiteral(":p_OrderTemplatesID"), TemplateID);
    if (!query.exec() || !query.next())
        return false;
    for (int n = 1; n <= MaxStoredStages; ++n) {
        const QString text = query.value(Column("State%1Text", n)).toString();
        if (text.isEmpty())
            break;
        AddStage(text, false, query.value(Column("State%1EmailPrompt", n)).toInt() != 0, false,
                 false, n == 1, query.value(Column("State%1EmailText", n)).toString(), 0, 0);
    }
    MarkLastStage();
    return true;
}

void TGraphicalStateChart::LoadDefaultTemplate(const QString& FileName, bool IsQuotation,
                                               bool IsRepair)
{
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
    for (int n = 1; n <= MaxStoredStages; ++n) {
        const QString section = QStringLiteral("Stage %1").arg(n);
        const QString text = file.readString(section, QStringLiteral("StageText"));
        if (text.isEmpty())
            break;
        const bool prompt = file.readBool(section, QStringLiteral("EmailPrompt"), n == 1);
        QString emailText = file.readString(section, QStringLiteral("EmailText"),
                                            QStringLiteral("Stage %1 is complete").arg(n));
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
    if (&Source == this)
        return;
    ClearStages();
    if (Source.Stages.empty())
        return;
    for (const auto& stage : Source.Stages)
        AddStage(stage->Text, false, stage->EmailPrompt, false, false, true, stage->EmailText,
                 stage->EmailedDate, stage->CompletedDate);
    StatesID = Source.StatesID;
}

bool TGraphicalStateChart::AllStagesCompleted() const
{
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
    for (std::size_t i = 0; i < Stages.size(); ++i) {
        TGraphicalState& stage = *Stages[i];
        const bool inBox = stage.BoxRect.contains(point);
        if (inBox && !stage.Highlighted) {
            stage.DrawHover(stage.BoxRect, true, false);
            result = int(i) + 1;
        }
        if (!inBox && stage.Highlighted) {
            const QRect box = stage.BoxRect;
            stage.DrawStage(box.left() + box.width() / 2, box.top(), box.width());
            if (result == 0)
                result = -1;
        }
        if (stage.EmailIconRect.contains(point) && !stage.Highlighted)
            stage.DrawHover(stage.BoxRect, false, true);
    }
    return result;
}

// The e-mail's PDF copies are written without a printer, so no default printer is asked for.
void TGraphicalStateChart::SendStageEmail(int Index, bool ResetCursor)
{
    TGraphicalState& stage = *Stages[std::size_t(Index)];
    const int result = StateChartHost().SendStageEmail(stage, Index == 0, stage.Text);
    if (ResetCursor) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    if (result == mrYes) {
        stage.Emailed = true;
        stage.EmailedDate = Now();
    } else if (result == mrNo) {
        stage.Emailed = false;
    }
}

TStageClickResult TGraphicalStateChart::ClickStage(int X, int Y)
{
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
    if (!onBox && stage.Completed && stage.Emailed) {
        ShowMessageBox(
            TranslateText("You have already sent an email to the Customer for this Order Stage."),
            StateChartHost().MessageOwner());
        return TStageClickResult::AlreadyEmailed;
    }

    std::vector<TStageMarks> before;
    before.reserve(Stages.size());
    for (const auto& each : Stages)
        before.push_back({each->Completed, each->Current, each->Emailed, each->CompletedDate,
                          each->EmailedDate});
    auto restore = [&] {
        for (std::size_t i = 0; i < Stages.size(); ++i) {
            TGraphicalState& each = *Stages[i];
            each.Completed = before[i].Completed;
            each.Current = before[i].Current;
            each.Emailed = before[i].Emailed;
            each.CompletedDate = before[i].CompletedDate;
            each.EmailedDate = before[i].EmailedDate;
        }
        Redraw();
    };

    if (onBox) {
        const TDateTime now = Now();
        const std::size_t count = Stages.size();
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
        for (std::size_t i = clicked + 2; i < count; ++i)
            Stages[i]->Current = false;
        // On screen before any e-mail window opens.
        Redraw();
        if (stage.Completed && stage.EmailPrompt && !stage.Emailed)
            SendStageEmail(index, true);
    } else {
        SendStageEmail(index, false);
    }

    Redraw();
    if (!SaveAllStageStatus(true)) {
        restore();
        ShowMessageBox(TranslateText("An error occurred while saving the Progress Chart. The "
                                     "change to its stages has not been saved."),
                       StateChartHost().MessageOwner());
        return TStageClickResult::NotSaved;
    }
    return TStageClickResult::Saved;
}

bool TGraphicalStateChart::SaveStageStatus(int Index)
{
    return SaveAllStageStatus(false, Index);
}

bool TGraphicalStateChart::SaveAllStageStatus(bool All, int Index)
{
    const int count = std::min(int(Stages.size()), MaxStoredStages);
    const int first = All ? 0 : Index;
    const int last = All ? count - 1 : Index;
    if (StatesID <= 0 || first < 0 || last >= count)
        return false;
    QStringList assignments;
    for (int i = first; i <= last; ++i) {
        const int n = i + 1;
        assignments << Column("State%1Completed = :p_%1c", n)
                    << Column("State%1CompletedDate = :p_%1cd", n)
                    << Column("State%1Emailed = :p_%1e", n)
                    << Column("State%1EmailedDate = :p_%1ed", n);
    }
    if (assignments.isEmpty())
        return true;
    QSqlQuery query(SharedDatabase());
    // One statement: a row never holds half of a click.
    query.prepare(QStringLiteral("update States set ") + assignments.join(QStringLiteral(", ")) +
                  QStringLiteral(" where StateID = :p_sid"));
    for (int i = first; i <= last; ++i) {
        const TGraphicalState& stage = *Stages[std::size_t(i)];
        const int n = i + 1;
        query.bindValue(Column(":p_%1c", n), stage.Completed ? 1 : 0);
        query.bindValue(Column(":p_%1cd", n), stage.CompletedDate);
        query.bindValue(Column(":p_%1e", n), stage.Emailed ? 1 : 0);
        query.bindValue(Column(":p_%1ed", n), stage.EmailedDate);
    }
    query.bindValue(QStringLiteral(":p_sid"), StatesID);
    return query.exec() && query.numRowsAffected() == 1;
}

bool TGraphicalStateChart::SaveStageDefinitions(int StateID, QString* Error)
{
    const int count = std::min(int(Stages.size()), MaxStoredStages);
    if (StateID <= 0 || count == 0)
        return true;
    QStringList columns;
    QStringList parameters;
    AppendStageDefinitionColumns(columns, parameters, count);
    QStringList assignments;
    for (qsizetype i = 0; i < columns.size(); ++i)
        assignments << columns[i] + QStringLiteral(" = ") + parameters[i];
    QSqlQuery query(SharedDatabase());
    query.prepare(QStringLiteral("update States set ") + assignments.join(QStringLiteral(", ")) +
                  QStringLiteral(" where StateID = :p_sid"));
    BindStageDefinitions(query, Stages, count);
    query.bindValue(QStringLiteral(":p_sid"), StateID);
    return Execute(query, Error);
}

bool TGraphicalStateChart::SaveAsTemplate(int TemplateID, bool IsDefault, const QString& Name,
                                          bool IsNew, bool UseUpgradeConnection, bool IsQuotation,
                                          QString* Error)
{
    if (TemplateID <= 0 && !IsNew)
        return true;
    const QSqlDatabase database = UseUpgradeConnection
                                      ? QSqlDatabase::database(UpgradeConnectionName, false)
                                      : SharedDatabase();
    // The cleared defaults and the template are stored together: a failure leaves the old
    // default in place rather than none, or two.
    TWriteScope scope(database);
    if (!scope.Active()) {
        if (Error)
            *Error = scope.Error();
        return false;
    }
    if (IsDefault) {
        // Only one default of each kind.
        QSqlQuery clear(database);
        clear.prepare(IsQuotation ? QStringLiteral("update OrderTemplates set QuoteTemplateDefault "
                                                   "= 0 where OrderTemplatesID >= 0")
                                  : QStringLiteral("update OrderTemplates set OrderTemplateDefault "
                                                   "= 0 where OrderTemplatesID >= 0"));
        if (!Execute(clear, Error))
            return false;
    }

    QStringList columns = {QStringLiteral("OrderTemplateName"), QStringLiteral("QuoteTemplate"),
                           QStringLiteral("QuoteTemplateDefault"),
                           QStringLiteral("OrderTemplateDefault")};
    QStringList parameters = {QStringLiteral(":p_name"), QStringLiteral(":p_quote"),
                              QStringLiteral(":p_quotedefault"), QStringLiteral(":p_orderdefault")};
    const int count = std::min(int(Stages.size()), MaxStoredStages);
    AppendStageDefinitionColumns(columns, parameters, count);
    QString sql;
    if (IsNew) {
        sql = QStringLiteral("insert into OrderTemplates (%1) values (%2)")
                  .arg(columns.join(QStringLiteral(", ")), parameters.join(QStringLiteral(", ")));
    } else {
        QStringList assignments;
        for (qsizetype i = 0; i < columns.size(); ++i)
            assignments << columns[i] + QStringLiteral(" = ") + parameters[i];
        sql = QStringLiteral("update OrderTemplates set %1 where OrderTemplatesID = :p_sid")
                  .arg(assignments.join(QStringLiteral(", ")));
    }

    QSqlQuery query(database);
    query.prepare(sql);
    query.bindValue(QStringLiteral(":p_name"), Cut(Name));
    query.bindValue(QStringLiteral(":p_quote"), IsQuotation ? 1 : 0);
    query.bindValue(QStringLiteral(":p_quotedefault"), IsQuotation && IsDefault ? 1 : 0);
    query.bindValue(QStringLiteral(":p_orderdefault"), !IsQuotation && IsDefault ? 1 : 0);
    BindStageDefinitions(query, Stages, count);
    if (!IsNew)
        query.bindValue(QStringLiteral(":p_sid"), TemplateID);
    if (!Execute(query, Error))
        return false;
    if (!IsNew && query.numRowsAffected() == 0) {
        const QString message = TranslateText("An error occurred while updating the Template.");
        if (Error)
            *Error = message;
        ShowMessageBox(message, StateChartHost().MessageOwner());
        return false;
    }
    query.finish();
    if (!scope.Commit()) {
        if (Error)
            *Error = scope.Error();
        return false;
    }
    return true;
}

int TGraphicalStateChart::InsertStatesRow(QString* Error)
{
    QStringList columns;
    QStringList parameters;
    AppendStageDefinitionColumns(columns, parameters, MaxStoredStages);
    columns << QStringLiteral("EntryKey");
    parameters << QStringLiteral(":p_ek");
    QSqlQuery query(SharedDatabase());
    query.prepare(
        QStringLiteral("insert into States (%1) values (%2)")
            .arg(columns.join(QStringLiteral(", ")), parameters.join(QStringLiteral(", "))));
    BindStageDefinitions(query, Stages, MaxStoredStages);
    query.bindValue(QStringLiteral(":p_ek"), NewEntryKey());
    if (!Execute(query, Error))
        return -1;
    // The insert's own key: two rows written in the same millisecond can never be confused.
    const int key = LastInsertId(query);
    if (key <= 0) {
        if (Error)
            *Error = QStringLiteral("The new States row has no key.");
        return -1;
    }
    StatesID = key;
    return StatesID;
}

void TGraphicalStateChart::DrawChart(int Width, int MinHeight)
{
    ChartWidth = Width;
    int total = 0;
    for (const auto& stage : Stages)
        total += stage->MeasureHeight(Width);
    total = std::min(total, HeightCap) + (Framed ? FramedTop : PlainTop);
    total = std::max(total, MinHeight);
    if (Canvas) {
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
    Compact = true;
    DrawChart(Width, MinHeight);
    Compact = false;
}

void TGraphicalStateChart::Redraw()
{
    DrawChart(ChartWidth, ChartHeight);
}

void TGraphicalStateChart::DrawFrame(QImage& Image) const
{
    const int left = 0, top = 0, right = ChartWidth, bottom = ChartHeight;
    const QRect all(left, top, right - left, bottom - top);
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
    DrawRoundedPolygons(painter, {rectangle(left + 1, top + 1, right - 1, bottom - 1)}, 7,
                        BackgroundColor, flags, true, fmWinding);
    painter.setFont(StateChartFont(8, true));
    DrawTextToFit(painter, 2, 0, left + 12, top + 5, Caption, 2, 0xFF3861BE);
    painter.fillRect(QRect(QPoint(left + 8, top + 19), QPoint(right - 8, top + 19)),
                     QColor::fromRgba(0xFFA6BAE6));
}

void TGraphicalStateChart::DrawStages()
{
    const int width = Compact ? StagesWidth : StagesWidth - IconReserve;
    const int centre = StagesLeft + width / 2 + 1;
    int top = StagesTop;
    bool drawing = true;
    for (std::size_t i = 0; i < Stages.size(); ++i) {
        TGraphicalState& stage = *Stages[i];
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
        top = Compact ? stage.DrawStageCompact(centre, top, width)
                      : stage.DrawStage(centre, top, width);
        if (stage.Text.isEmpty())
            drawing = false;
    }
}
