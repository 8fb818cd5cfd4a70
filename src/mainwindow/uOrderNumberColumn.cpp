/*
 * Keeps the needed width of the Order column current without measuring every cell on each change.
 * Widths_ remembers each measured order's text width and whether it is shown; ShownWidths_ counts
 * the shown orders per width, so its last key is the widest. The filter's signals show and hide
 * orders, while the order list's signals drop or remeasure them. Each change of a count must go
 * with the matching change of Shown or Text, or the counts drift. UpdateNeededWidth then turns the
 * widest text into NeededWidth_ and signals a change.
 */
#include "uOrderNumberColumn.h"

#include "core/uOrderListFilter.h"
#include "core/uOrderListModel.h"
#include "IsolatedText.h"
#include "RichText.h"

#include <algorithm>
#include <cmath>
#include <QEvent>
#include <QTreeView>

namespace {

// Takes the text between the angle brackets: "br", "BR/" and "br /" are breaks, "brown" is not, as
// its third character is neither a slash nor a blank.
bool IsLineBreak(QStringView Tag)
{
    Tag = Tag.trimmed();
    return Tag.startsWith(u"br", Qt::CaseInsensitive) &&
           (Tag.size() == 2 || Tag[2] == u'/' || Tag[2].isSpace());
}

// Calls Measure with each line of a cell as the rich-text delegate shows it, its markup
// left out; Buffer holds the line. Runs of blanks are kept: they only make a line wider.
template <typename Fn> void ForEachLine(const QString& Cell, QString& Buffer, Fn&& Measure)
{
    const auto endLine = [&] {
        Measure(Buffer);
        Buffer.clear();
    };
    Buffer.clear();
    // Without a "<" the cell counts as plain text: line feeds break lines and "&" stands for
    // itself. With one, only br tags break lines and entities are decoded.
    const bool html = Cell.contains(u'<');
    for (qsizetype at = 0; at < Cell.size(); ++at) {
        const QChar c = Cell[at];
        if (html && c == u'<') {
            // A tag that is never closed ends the scan; what was collected before it is still
            // measured below.
            const qsizetype close = Cell.indexOf(u'>', at);
            if (close < 0)
                break;
            if (IsLineBreak(QStringView(Cell).sliced(at + 1, close - at - 1)))
                endLine();
            at = close;
        } else if (html && c == u'&') {
            // For "&nbsp;" at 0 the semicolon is at 5, so the name is the 4 characters between.
            // With no semicolon within 8 characters, or a name that gives no text, the "&" is kept
            // as an ordinary character.
            const qsizetype end = Cell.indexOf(u';', at);
            const QString entity =
                end > at && end - at <= 8
                    ? HtmlEntityText(QStringView(Cell).sliced(at + 1, end - at - 1))
                    : QString();
            if (entity.isEmpty()) {
                Buffer += c;
            } else {
                Buffer += entity;
                at = end;
            }
        } else if (!html && c == u'\n') {
            endLine();
        } else {
            Buffer += c;
        }
    }
    // The last line has no break after it; an empty cell gives one empty line.
    Measure(Buffer);
}

} // namespace

TOrderNumberColumn::TOrderNumberColumn(QTreeView& Tree, TOrderListFilter& Filter)
    : QObject(&Tree)
    , Tree_(Tree)
    , Filter_(Filter)
    , Metrics_(Tree.font())
{
    Advances_.fill(-1);
    connect(&Filter, &QAbstractItemModel::modelReset, this, &TOrderNumberColumn::ShowAll);
    connect(&Filter, &QAbstractItemModel::layoutChanged, this, &TOrderNumberColumn::ShowAll);
    connect(&Filter, &QAbstractItemModel::rowsMoved, this, &TOrderNumberColumn::ShowAll);
    connect(&Filter, &QAbstractItemModel::rowsInserted, this, &TOrderNumberColumn::ShowRows);
    // Taken before the removal, while the rows can still be mapped to their orders; the width is
    // updated on rowsRemoved.
    connect(&Filter, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &TOrderNumberColumn::HideRows);
    connect(&Filter, &QAbstractItemModel::rowsRemoved, this,
            &TOrderNumberColumn::UpdateNeededWidth);

    // The filter has passed each change on before these run.
    const TOrderListModel& orders = Filter.Model();
    // The keys of Widths_ are order addresses, so they are dropped before the reset can free the
    // orders.
    connect(&orders, &QAbstractItemModel::modelAboutToBeReset, this, &TOrderNumberColumn::Forget);
    connect(&orders, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &TOrderNumberColumn::OrdersRemoved);
    connect(&orders, &QAbstractItemModel::dataChanged, this, &TOrderNumberColumn::CellsChanged);
    connect(&orders, &QAbstractItemModel::rowsInserted, this, &TOrderNumberColumn::ItemRowsChanged);
    connect(&orders, &QAbstractItemModel::rowsRemoved, this, &TOrderNumberColumn::ItemRowsChanged);

    Tree.installEventFilter(this);
    ShowAll();
}

bool TOrderNumberColumn::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == &Tree_ &&
        (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange)) {
        // Advances, margins and text widths all depend on the font or style, so everything is
        // measured anew.
        Metrics_ = QFontMetricsF(Tree_.font());
        Advances_.fill(-1);
        AroundText_ = -1;
        Forget();
        ShowAll();
    }
    return QObject::eventFilter(Watched, Event);
}

void TOrderNumberColumn::ShowAll()
{
    // The counts are rebuilt from nothing while the measured widths stay, so a new sort or filter
    // measures only orders not met before.
    ShownWidths_.clear();
    for (auto& [order, width] : Widths_)
        width.Shown = false;
    const int rows = Filter_.rowCount();
    Widths_.reserve(std::size_t(rows));
    // With no rows the range is 0 to -1: nothing is counted, but the needed width still falls to
    // 0.
    ShowRows({}, 0, rows - 1);
}

void TOrderNumberColumn::ShowRows(const QModelIndex& Parent, int First, int Last)
{
    // Item rows are followed in the order list.
    if (Parent.isValid())
        return;
    const TOrderListModel& orders = Filter_.Model();
    for (int row = First; row <= Last; ++row) {
        const QModelIndex source = Filter_.mapToSource(Filter_.index(row, 0));
        const TOrder* order = orders.OrderAt(source);
        if (!order)
            continue;
        const auto [width, added] = Widths_.try_emplace(order);
        if (added)
            width->second.Text = TextWidth(source);
        // An order already shown is not counted again, so a repeated signal does no harm to the
        // counts.
        if (!width->second.Shown) {
            width->second.Shown = true;
            CountWidth(width->second.Text, 1);
        }
    }
    UpdateNeededWidth();
}

void TOrderNumberColumn::HideRows(const QModelIndex& Parent, int First, int Last)
{
    if (Parent.isValid())
        return;
    // The rows still lead to their orders; the width follows once they are gone.
    for (int row = First; row <= Last; ++row) {
        const auto width =
            Widths_.find(Filter_.Model().OrderAt(Filter_.mapToSource(Filter_.index(row, 0))));
        if (width != Widths_.end() && width->second.Shown) {
            width->second.Shown = false;
            CountWidth(width->second.Text, -1);
        }
    }
}

void TOrderNumberColumn::Forget()
{
    Widths_.clear();
    ShownWidths_.clear();
}

void TOrderNumberColumn::OrdersRemoved(const QModelIndex& Parent, int First, int Last)
{
    // An order leaving the list is about to be freed: another may take its address.
    if (Parent.isValid())
        return;
    for (int row = First; row <= Last; ++row) {
        const auto width = Widths_.find(Filter_.Model().OrderAt(Filter_.Model().index(row, 0)));
        if (width == Widths_.end())
            continue;
        if (width->second.Shown)
            CountWidth(width->second.Text, -1);
        Widths_.erase(width);
    }
}

void TOrderNumberColumn::CellsChanged(const QModelIndex& TopLeft, const QModelIndex& BottomRight)
{
    // Only a change whose column range takes in the Order column can alter a width.
    if (!TopLeft.isValid() || TopLeft.column() > OrderTreeColumn::Order ||
        BottomRight.column() < OrderTreeColumn::Order)
        return;
    // A changed item row counts towards its order, which is its parent row.
    if (TopLeft.parent().isValid()) {
        OrderChanged(TopLeft.parent().row());
    } else {
        for (int row = TopLeft.row(); row <= BottomRight.row(); ++row)
            OrderChanged(row);
    }
    UpdateNeededWidth();
}

void TOrderNumberColumn::ItemRowsChanged(const QModelIndex& Parent)
{
    // Order rows coming or going are handled elsewhere; only item rows change the width of an
    // order that stays.
    if (!Parent.isValid())
        return;
    OrderChanged(Parent.row());
    UpdateNeededWidth();
}

void TOrderNumberColumn::OrderChanged(int Row)
{
    const QModelIndex source = Filter_.Model().index(Row, 0);
    const auto width = Widths_.find(Filter_.Model().OrderAt(source));
    if (width == Widths_.end())
        return;
    // A hidden order's width is forgotten rather than measured, so ShowRows finds no entry and
    // measures it when it is next shown.
    if (!width->second.Shown) {
        Widths_.erase(width);
        return;
    }
    const int text = TextWidth(source);
    if (text == width->second.Text)
        return;
    // The old width leaves the counts before Text is overwritten, as Text is the only record of
    // what was counted.
    CountWidth(width->second.Text, -1);
    width->second.Text = text;
    CountWidth(text, 1);
}

int TOrderNumberColumn::TextWidth(const QModelIndex& Order)
{
    const TOrderListModel& orders = Filter_.Model();
    qreal widest = CellWidth(Order.siblingAtColumn(OrderTreeColumn::Order).data().toString());
    // Only the item rows made so far; the others are measured when they are made.
    for (int item = 0, items = orders.rowCount(Order); item < items; ++item)
        widest = std::max(
            widest, CellWidth(orders.index(item, OrderTreeColumn::Order, Order).data().toString()));
    // Rounded up so that no fraction is cut off: 80.2 needs 81 pixels.
    return int(std::ceil(widest));
}

qreal TOrderNumberColumn::CellWidth(const QString& Cell)
{
    qreal widest = 0;
    ForEachLine(Cell, Line_,
                [&](const QString& Line) { widest = std::max(widest, LineWidth(Line)); });
    return widest;
}

qreal TOrderNumberColumn::LineWidth(const QString& Line)
{
    // Most lines are numbers and amounts in Latin letters, whose advances are looked up;
    // kerning only narrows them, and the marks around a number take no room. Any other line
    // is shaped whole.
    qreal width = 0;
    for (const QChar c : Line) {
        if (IsIsolateMark(c))
            continue;
        // One character from 0x300 on sends the whole line to the font metrics, since its shape
        // may depend on its neighbours; the sum so far is dropped.
        if (c.unicode() >= Advances_.size())
            return Metrics_.horizontalAdvance(Line);
        qreal& advance = Advances_[c.unicode()];
        if (advance < 0)
            advance = Metrics_.horizontalAdvance(c);
        width += advance;
    }
    return width;
}

// Orders of widths 80, 80 and 95 give the counts 80: 2 and 95: 1. Hiding the last one takes 95 to
// 0 and erases it, so 80 becomes the last key; an entry left at 0 would keep the column too wide.
void TOrderNumberColumn::CountWidth(int Text, int Change)
{
    const auto count = ShownWidths_.try_emplace(Text, 0).first;
    count->second += Change;
    if (count->second <= 0)
        ShownWidths_.erase(count);
}

void TOrderNumberColumn::UpdateNeededWidth()
{
    int needed = 0;
    if (!ShownWidths_.empty()) {
        if (AroundText_ < 0) {
            // The delegate's margins, from one cell laid out as it lays it out.
            const QModelIndex cell = Filter_.index(0, OrderTreeColumn::Order);
            qreal text = 0;
            ForEachLine(cell.data().toString(), Line_, [&](const QString& Line) {
                text = std::max(text, Metrics_.horizontalAdvance(Line));
            });
            // A size hint of 96 for a text of 83.4 leaves 96 - 84 = 12 around it. Measured once
            // and kept until the font or style changes; never below 0.
            AroundText_ = std::max(0, Tree_.sizeHintForIndex(cell).width() - int(std::ceil(text)));
        }
        // The map is sorted by width, so its last key is the widest shown text: 95 with 12 around
        // it needs 107.
        needed = ShownWidths_.rbegin()->first + AroundText_;
    }
    // Listeners hear only of a real change, so hiding a narrower order signals nothing.
    if (needed == NeededWidth_)
        return;
    NeededWidth_ = needed;
    emit NeededWidthChanged();
}
