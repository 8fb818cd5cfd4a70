#pragma once

#include "core/uClasses.h"
#include "NumberMask.h"

#include <memory>
#include <QAbstractItemModel>
#include <QString>
#include <unordered_map>

// The columns of the order list and what its cells name.
namespace OrderTreeColumn {
enum : int {
    Name = 0,        // the customer of an order row; quantity, code and description of an item
    Order = 1,       // the number and net total of an order; the net total of an item
    Spacer = 2,      // empty
    UnpaidImage = 3, // order rows: paid or not
    MemoImage = 4,   // order rows: open memos or not
    Count = 5,
};
} // namespace OrderTreeColumn

// On an order row's Name cell: its order's OrderID.
inline constexpr int OrderIDRole = Qt::UserRole;

// On an order row's Name cell: its status picture (OrderStatusPicture) as an int, decided
// when asked, as the picture is decided when drawn.
inline constexpr int StatusPictureRole = Qt::UserRole + 1;

// On a row's Name cell: the text the quick find searches, as the user reads it (no markup).
inline constexpr int SearchTextRole = Qt::UserRole + 2;

// On an item row's Name cell: its item's OrderItemsID.
inline constexpr int OrderItemIDRole = Qt::UserRole + 3;

// The images that order rows show in their HTML cells (<img src="Unpaid">).
extern const QString StatusImageOutstanding;
extern const QString StatusImageOutstandingDisabled;
extern const QString StatusImageUnpaid;
extern const QString StatusImageUnpaidDisabled;

// What the quick find searches of an item: its row's text as the user reads it.
QString ItemSearchText(const TOrderItem& Item);

// The status picture of an order: 0 open, 1 completed, 2 overdue, 3 cancelled, 4 on hold;
// 5 to 8 the same for quotations (open, completed, overdue, cancelled).
int OrderStatusPicture(const TOrder& Order, TDateTime Now);

// How the cells write numbers, from the settings.
struct TOrderListFormats {
    bool UseInternalOrderNumber = true;
    QString TotalsFormat = QStringLiteral("#,##0.00");
    QString PriceFormat = QStringLiteral("#,##0.00");
    NumberSeparators Separators;

    bool operator==(const TOrderListFormats&) const = default;
};

// The loaded order list: it owns the orders, in the list's order, one row each; an order's
// items are its rows' children, made when the order is first opened or searched
// (canFetchMore/fetchMore). Every change of the list goes through it, so views and panes
// learn of it from its row and data-change signals.
class TOrderListModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit TOrderListModel(QObject* Parent = nullptr);
    ~TOrderListModel() override;

    const TOrderList& Orders() const { return Orders_; }
    void SetFormats(const TOrderListFormats& Formats);

    // The list replaced whole; the former orders are freed after the views let go of them.
    void ResetOrders(TOrderList Orders);
    // The list emptied, its orders handed to the caller.
    TOrderList TakeOrders();
    // Order listed at Row (at most the length); the listed order.
    TOrder* InsertOrder(std::size_t Row, std::unique_ptr<TOrder> Order);
    // The order OrderID unlisted and handed to the caller; nullptr when it is not listed.
    std::unique_ptr<TOrder> TakeOrder(int OrderID);
    // The order in memory changed: its cells are shown again and, when its item rows were
    // made, they are made again from its items.
    void OrderChanged(const TOrder& Order);
    // Every row's cells shown again (the formats or the day changed).
    void AllOrdersChanged();

    // The first listed order with that key, or nullptr.
    TOrder* OrderByID(int OrderID) const;
    // The row of the listed order OrderID, or -1.
    int RowOf(int OrderID) const;
    QModelIndex IndexOf(int OrderID) const;
    // The order of an order row or of one of its item rows; nullptr for an invalid index.
    TOrder* OrderAt(const QModelIndex& Index) const;
    // The item of an item row; nullptr for an order row.
    const TOrderItem* ItemAt(const QModelIndex& Index) const;
    // The row is an order's (not an item's).
    static bool IsOrderRow(const QModelIndex& Index);

    QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
    QModelIndex parent(const QModelIndex& Child) const override;
    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    bool hasChildren(const QModelIndex& Parent = {}) const override;
    bool canFetchMore(const QModelIndex& Parent) const override;
    void fetchMore(const QModelIndex& Parent) override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

private:
    QVariant OrderData(const TOrder& Order, int Column, int Role) const;
    QVariant ItemData(const TOrder& Order, const TOrderItem& Item, int Column, int Role) const;
    QString OrderCell(const TOrder& Order, int Column) const;
    QString ItemCell(const TOrder& Order, const TOrderItem& Item, int Column) const;
    // Rows from Row on carry their position again (ListIndex), and the key index follows.
    void Renumber(std::size_t From);
    // The item rows of the order at Row made again from its items, when they were made.
    void RemakeItemRows(int Row, const TOrder& Order);

    TOrderList Orders_;
    TOrderListFormats Formats_;
    // OrderID to row; the first row of a key wins.
    std::unordered_map<int, std::size_t> Rows_;
    // The number of item rows made under each order row, by order; absent while not made.
    std::unordered_map<const TOrder*, int> ItemRows_;
};
