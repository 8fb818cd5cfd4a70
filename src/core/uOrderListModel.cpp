/*
 * Presents orders and their items to Qt views as a tree of two levels. An order's index has a null
 * internal pointer and an item's index holds its order, from which parent() gets back to the row
 * through ListIndex. Renumber keeps ListIndex and Rows_ in step with Orders_, so it runs after a
 * change of the list and before the signal that ends it. Item rows exist for views only once
 * fetchMore has entered their number in ItemRows_, and rowCount reports that number, not the size
 * of Items. Cell texts are built on request from the orders and Formats_.
 */
#include "uOrderListModel.h"

#include "IsolatedText.h"
#include "RichText.h"

#include <QHash>
#include <QStringBuilder>

const QString StatusImageOutstanding = QStringLiteral("Outstanding");
const QString StatusImageOutstandingDisabled = QStringLiteral("OutstandingDisabled");
const QString StatusImageUnpaid = QStringLiteral("Unpaid");
const QString StatusImageUnpaidDisabled = QStringLiteral("UnpaidDisabled");

namespace {

// Each image cell is written once and shared by every row that shows it.
const QString& ImageCell(const QString& Name)
{
    // The reference returned points into this hash, where a later insertion may move the entry, so
    // callers copy the text at once, as OrderCell does by returning a QString.
    static QHash<QString, QString> cells;
    QString& cell = cells[Name];
    if (cell.isEmpty())
        cell = QStringLiteral("<html><img src=\"%1\" width=\"16\" height=\"16\"></html>").arg(Name);
    return cell;
}

// A data value as it shows in an HTML cell; most have nothing to escape and are shared.
QString Escaped(const QString& Text)
{
    for (const QChar c : Text) {
        if (c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'')
            return HtmlEscape(Text);
    }
    return Text;
}

// A user's text in a cell beside numbers and amounts, set off as its own direction run.
QString IsolatedValue(const QString& Text)
{
    // Isolation comes first so that it works on the user's own characters and not on entities such
    // as &amp;.
    return Escaped(Isolated(Text));
}

} // namespace

QString ItemSearchText(const TOrderItem& Item)
{
    // Three of code A1 named Chair give "3 x A1, Chair". ItemCell shows the same wording with
    // markup, so a change to one belongs in the other, or the quick find searches a text the user
    // does not see.
    return QString::number(Item.Quantity) % QLatin1String(" x ") % Item.OrderCode %
           QLatin1String(", ") % Item.Description;
}

int OrderStatusPicture(const TOrder& Order, TDateTime Now)
{
    // The comparison is strict: an order due at exactly Now is not yet overdue.
    const bool overdue = Now > Order.OrderDueDate;
    // The order of the tests sets which state wins. A quotation on hold and past its due date
    // falls through to 7, while an order in the same state gives 4, because the hold is tested
    // before the date.
    if (Order.Quote) {
        // Only orders have an on-hold picture.
        if (Order.OrderCancelled)
            return 8;
        if (Order.OrderCompleted)
            return 6;
        return overdue ? 7 : 5;
    }
    if (Order.OrderCancelled)
        return 3;
    if (Order.OrderOnHold)
        return 4;
    if (Order.OrderCompleted)
        return 1;
    return overdue ? 2 : 0;
}

TOrderListModel::TOrderListModel(QObject* Parent)
    : QAbstractItemModel(Parent)
{
}

TOrderListModel::~TOrderListModel() = default;

void TOrderListModel::SetFormats(const TOrderListFormats& Formats)
{
    if (Formats == Formats_)
        return;
    // Stored before the signals go out, since views answer them by asking for the cells again.
    Formats_ = Formats;
    AllOrdersChanged();
}

void TOrderListModel::ResetOrders(TOrderList Orders)
{
    beginResetModel();
    // After the swap the parameter holds the former orders, which keeps them alive until the reset
    // has ended.
    Orders_.swap(Orders);
    // The counts are keyed by address, so they must go with their orders; a new order at a reused
    // address would otherwise seem to have its item rows made.
    ItemRows_.clear();
    Rows_.clear();
    Renumber(0);
    endResetModel();
    FreeObjectListItems(Orders);
}

TOrderList TOrderListModel::TakeOrders()
{
    beginResetModel();
    TOrderList taken;
    taken.swap(Orders_);
    ItemRows_.clear();
    Rows_.clear();
    endResetModel();
    return taken;
}

TOrder* TOrderListModel::InsertOrder(std::size_t Row, std::unique_ptr<TOrder> Order)
{
    // A row past the end appends: with four orders, Row 9 becomes 4.
    Row = std::min(Row, Orders_.size());
    beginInsertRows({}, int(Row), int(Row));
    // Order is empty after the move, so the pointer is taken from the element that insert returns.
    TOrder* listed = Orders_.insert(Orders_.begin() + std::ptrdiff_t(Row), std::move(Order))->get();
    Renumber(Row);
    endInsertRows();
    return listed;
}

std::unique_ptr<TOrder> TOrderListModel::TakeOrder(int OrderID)
{
    const int row = RowOf(OrderID);
    if (row < 0)
        return nullptr;
    beginRemoveRows({}, row, row);
    // Moved out before the erase, which would otherwise destroy the order; the emptied slot is
    // what gets erased.
    std::unique_ptr<TOrder> taken = std::move(Orders_[std::size_t(row)]);
    Orders_.erase(Orders_.begin() + row);
    ItemRows_.erase(taken.get());
    Rows_.erase(OrderID);
    // If a key is listed at rows 2 and 5 and row 2 is taken, this enters the second one under that
    // key, now at row 4.
    Renumber(std::size_t(row));
    endRemoveRows();
    return taken;
}

void TOrderListModel::OrderChanged(const TOrder& Order)
{
    const int row = RowOf(Order.OrderID);
    // The address is compared as well as the key, so a copy of a listed order causes no signals.
    if (row < 0 || Orders_[std::size_t(row)].get() != &Order)
        return;
    RemakeItemRows(row, Order);
    emit dataChanged(index(row, 0), index(row, OrderTreeColumn::Count - 1));
}

void TOrderListModel::AllOrdersChanged()
{
    if (Orders_.empty())
        return;
    emit dataChanged(index(0, 0), index(int(Orders_.size()) - 1, OrderTreeColumn::Count - 1));
    // The signal above covers the order rows alone, because a dataChanged range lies under one
    // parent; each order with item rows needs its own.
    for (const auto& [order, rows] : ItemRows_) {
        if (rows > 0) {
            const QModelIndex parent = index(order->ListIndex, 0);
            emit dataChanged(index(0, 0, parent),
                             index(rows - 1, OrderTreeColumn::Count - 1, parent));
        }
    }
}

void TOrderListModel::RemakeItemRows(int Row, const TOrder& Order)
{
    const auto made = ItemRows_.find(&Order);
    const QModelIndex parent = index(Row, 0);
    if (made == ItemRows_.end()) {
        // Rows never made are made when asked for; whether there are any may have changed.
        return;
    }
    // The number removed is the one views know, not the size of Items, which has already changed.
    // Going from three items to five removes rows 0 to 2 and then inserts 0 to 4.
    if (made->second > 0) {
        beginRemoveRows(parent, 0, made->second - 1);
        made->second = 0;
        endRemoveRows();
    }
    // Without items the entry stays at 0, which still counts as made, so canFetchMore remains
    // false.
    if (!Order.Items.empty()) {
        beginInsertRows(parent, 0, int(Order.Items.size()) - 1);
        made->second = int(Order.Items.size());
        endInsertRows();
    }
}

void TOrderListModel::Renumber(std::size_t From)
{
    for (std::size_t at = From; at < Orders_.size(); ++at) {
        if (Orders_[at])
            Orders_[at]->ListIndex = int(at);
    }
    if (From == 0)
        Rows_.reserve(Orders_.size());
    // A key's first row wins: rows before From keep theirs, so only later ones are redone.
    for (auto entry = Rows_.begin(); entry != Rows_.end();)
        entry = entry->second >= From ? Rows_.erase(entry) : std::next(entry);
    // emplace leaves an existing key alone: orders with keys 7, 8, 7 give 7 at row 0 and 8 at row
    // 1. An empty place keeps its row but gets no key.
    for (std::size_t at = From; at < Orders_.size(); ++at) {
        if (Orders_[at])
            Rows_.emplace(Orders_[at]->OrderID, at);
    }
}

TOrder* TOrderListModel::OrderByID(int OrderID) const
{
    const int row = RowOf(OrderID);
    return row < 0 ? nullptr : Orders_[std::size_t(row)].get();
}

int TOrderListModel::RowOf(int OrderID) const
{
    const auto found = Rows_.find(OrderID);
    return found == Rows_.end() ? -1 : int(found->second);
}

QModelIndex TOrderListModel::IndexOf(int OrderID) const
{
    const int row = RowOf(OrderID);
    return row < 0 ? QModelIndex() : index(row, 0);
}

bool TOrderListModel::IsOrderRow(const QModelIndex& Index)
{
    return Index.isValid() && Index.internalPointer() == nullptr;
}

TOrder* TOrderListModel::OrderAt(const QModelIndex& Index) const
{
    // An index of a proxy such as the filter has to be mapped to this model first; as it stands it
    // yields nullptr here.
    if (!Index.isValid() || Index.model() != this)
        return nullptr;
    if (IsOrderRow(Index))
        return Orders_[std::size_t(Index.row())].get();
    return static_cast<TOrder*>(Index.internalPointer());
}

const TOrderItem* TOrderListModel::ItemAt(const QModelIndex& Index) const
{
    const TOrder* order = IsOrderRow(Index) ? nullptr : OrderAt(Index);
    // Items may have become shorter than the rows made for it until OrderChanged is called; a row
    // past its end then gives nullptr, and data() an empty value.
    if (!order || std::size_t(Index.row()) >= order->Items.size())
        return nullptr;
    return order->Items[std::size_t(Index.row())].get();
}

QModelIndex TOrderListModel::index(int Row, int Column, const QModelIndex& Parent) const
{
    if (Row < 0 || Column < 0 || Column >= OrderTreeColumn::Count)
        return {};
    if (!Parent.isValid())
        return std::size_t(Row) < Orders_.size() ? createIndex(Row, Column) : QModelIndex();
    if (!IsOrderRow(Parent) || Row >= rowCount(Parent))
        return {};
    // The pointer is never null here: rowCount is above 0 only for orders entered by fetchMore,
    // which passes over empty places. IsOrderRow relies on this to tell the two levels apart.
    return createIndex(Row, Column, Orders_[std::size_t(Parent.row())].get());
}

QModelIndex TOrderListModel::parent(const QModelIndex& Child) const
{
    if (!Child.isValid() || IsOrderRow(Child))
        return {};
    const auto* order = static_cast<const TOrder*>(Child.internalPointer());
    // Column 0 is the only one with children, so it is the parent whatever the child's column. A
    // stale ListIndex would attach the items to another order's row.
    return createIndex(order->ListIndex, 0);
}

int TOrderListModel::rowCount(const QModelIndex& Parent) const
{
    if (!Parent.isValid())
        return int(Orders_.size());
    if (!IsOrderRow(Parent) || Parent.column() != 0)
        return 0;
    const auto made = ItemRows_.find(Orders_[std::size_t(Parent.row())].get());
    // An order not yet opened reports 0 rows while hasChildren says true, which lets a view offer
    // to expand it and then call fetchMore.
    return made == ItemRows_.end() ? 0 : made->second;
}

int TOrderListModel::columnCount(const QModelIndex& Parent) const
{
    return !Parent.isValid() || (IsOrderRow(Parent) && Parent.column() == 0)
               ? OrderTreeColumn::Count
               : 0;
}

bool TOrderListModel::hasChildren(const QModelIndex& Parent) const
{
    if (!Parent.isValid())
        return !Orders_.empty();
    if (!IsOrderRow(Parent) || Parent.column() != 0)
        return false;
    const TOrder* order = Orders_[std::size_t(Parent.row())].get();
    const auto made = ItemRows_.find(order);
    // Once rows are made their number decides; before that, the items themselves do.
    return made != ItemRows_.end() ? made->second > 0 : order && !order->Items.empty();
}

bool TOrderListModel::canFetchMore(const QModelIndex& Parent) const
{
    if (!IsOrderRow(Parent) || Parent.column() != 0)
        return false;
    const TOrder* order = Orders_[std::size_t(Parent.row())].get();
    return order && !ItemRows_.contains(order);
}

void TOrderListModel::fetchMore(const QModelIndex& Parent)
{
    if (!canFetchMore(Parent))
        return;
    const TOrder* order = Orders_[std::size_t(Parent.row())].get();
    // An empty order gets its entry without signals, since an insertion from 0 to -1 is no valid
    // range. The entry keeps canFetchMore from offering it again.
    if (order->Items.empty()) {
        ItemRows_.emplace(order, 0);
        return;
    }
    beginInsertRows(Parent.siblingAtColumn(0), 0, int(order->Items.size()) - 1);
    // The count changes between the two signals, so that rowCount agrees with what views are told
    // on either side.
    ItemRows_.emplace(order, int(order->Items.size()));
    endInsertRows();
}

Qt::ItemFlags TOrderListModel::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!IsOrderRow(Index))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

QVariant TOrderListModel::data(const QModelIndex& Index, int Role) const
{
    const TOrder* order = OrderAt(Index);
    if (!order)
        return {};
    if (IsOrderRow(Index))
        return OrderData(*order, Index.column(), Role);
    const TOrderItem* item = ItemAt(Index);
    return item ? ItemData(*order, *item, Index.column(), Role) : QVariant();
}

QVariant TOrderListModel::OrderData(const TOrder& Order, int Column, int Role) const
{
    if (Role == Qt::DisplayRole)
        return OrderCell(Order, Column);
    // Every column answers the display role; the other roles are served by the Name column alone.
    if (Column != OrderTreeColumn::Name)
        return {};
    switch (Role) {
    case OrderIDRole:
        return Order.OrderID;
    case StatusPictureRole:
        // "Overdue" depends on the moment it is drawn.
        return OrderStatusPicture(Order, Now());
    case SearchTextRole:
        // The line break keeps Ann and Export from running together as AnnExport. QString is named
        // because the % operator gives a builder object, which QVariant does not take.
        return QString(Order.FullName % u'\n' % Order.CompanyName);
    default:
        return {};
    }
}

QVariant TOrderListModel::ItemData(const TOrder& Order, const TOrderItem& Item, int Column,
                                   int Role) const
{
    if (Role == Qt::DisplayRole)
        return ItemCell(Order, Item, Column);
    if (Column != OrderTreeColumn::Name)
        return {};
    if (Role == OrderItemIDRole)
        return Item.OrderItemsID;
    if (Role == SearchTextRole)
        return ItemSearchText(Item);
    return {};
}

QString TOrderListModel::OrderCell(const TOrder& Order, int Column) const
{
    switch (Column) {
    case OrderTreeColumn::Name:
        return QLatin1String("<html>") % IsolatedValue(Order.FullName) %
               QLatin1String("<br><font color=clGray>") % IsolatedValue(Order.CompanyName) %
               QLatin1String("</font>");
    case OrderTreeColumn::Order: {
        // With the internal numbers switched off, quotations show CustomerOrderNo as well;
        // switched on, a quotation shows QuoteNumber and an order InternalOrderNo.
        const QString& number = !Formats_.UseInternalOrderNumber ? Order.CustomerOrderNo
                                : Order.Quote                    ? Order.QuoteNumber
                                                                 : Order.InternalOrderNo;
        return QLatin1String("<html><font color=\"clNavy\">") % IsolatedValue(number) %
               QLatin1String("</font><br><font color=clGray>") % Escaped(Order.OrderCurrency) %
               Escaped(FormatFloat(Formats_.TotalsFormat, Order.NetTotal, Formats_.Separators)) %
               QLatin1String("</font>");
    }
    case OrderTreeColumn::UnpaidImage:
        // A quotation gets the disabled image whatever its paid flag says.
        return ImageCell(Order.OrderPaid || Order.Quote ? StatusImageUnpaidDisabled
                                                        : StatusImageUnpaid);
    case OrderTreeColumn::MemoImage:
        return ImageCell(Order.HasOpenMemos ? StatusImageOutstanding
                                            : StatusImageOutstandingDisabled);
    default:
        return QString();
    }
}

QString TOrderListModel::ItemCell(const TOrder& Order, const TOrderItem& Item, int Column) const
{
    switch (Column) {
    case OrderTreeColumn::Name:
        return QLatin1String("<html><font color=\"clGray\">") % QString::number(Item.Quantity) %
               QLatin1String(" x ") % IsolatedValue(Item.OrderCode) % QLatin1String(", ") %
               IsolatedValue(Item.Description) % QLatin1String("</font>");
    case OrderTreeColumn::Order:
        // The currency comes from the order, and the amount follows PriceFormat, where the order's
        // own total follows TotalsFormat.
        return QLatin1String("<html><font color=clGray>") % Escaped(Order.OrderCurrency) %
               Escaped(FormatFloat(Formats_.PriceFormat, Item.NetTotal, Formats_.Separators)) %
               QLatin1String("</font>");
    default:
        return QString();
    }
}
