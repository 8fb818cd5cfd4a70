#pragma once

#include <QString>
#include <Qt>

// The columns of the order tree (treePurchaseOrders) and what its cells name.
namespace OrderTreeColumn {
enum : int {
    Name = 0,        // the customer of an order node; quantity, code and description of an item
    Order = 1,       // the number and net total of an order; the net total of an item
    Spacer = 2,      // empty
    UnpaidImage = 3, // order nodes: paid or not
    MemoImage = 4,   // order nodes: open memos or not
    Count = 5,
};
} // namespace OrderTreeColumn

// On an order node's Name cell: its order's OrderID, by which it finds the order
// (TfrmMainQML::OrderOfNode).
inline constexpr int OrderIDRole = Qt::UserRole;

// On an item node's Name cell: its item's OrderItemsID, by which it finds the item in its
// order.
inline constexpr int OrderItemIDRole = Qt::UserRole + 3;

// On an order node's Name cell: its status picture (TfrmMainQML::OrderStatusPicture) as an
// int, decided when asked, as the picture is decided when drawn.
inline constexpr int StatusPictureRole = Qt::UserRole + 1;

// On a node's Name cell: the text FindFast searches, as the user reads it (no markup).
inline constexpr int SearchTextRole = Qt::UserRole + 2;

class TOrderItem;

// What FindFast searches of an item: its node's text as the user reads it.
QString ItemSearchText(const TOrderItem& Item);

// The images that order nodes show in their HTML cells (<img src="Unpaid">); every
// rich-text cell of the program finds them once the main window has been made.
extern const QString StatusImageOutstanding;
extern const QString StatusImageOutstandingDisabled;
extern const QString StatusImageUnpaid;
extern const QString StatusImageUnpaidDisabled;
