#pragma once

#include <QString>
#include <Qt>

// The columns of the order tree (treePurchaseOrders) and what its cells name.
namespace OrderTreeColumn {
enum : int {
    Name = 0,        // the customer of an order node; quantity, code and description of an item
    Order = 1,       // the number and net total of an order; the net total of an item
    OrderList = 2,   // hidden: the order's index in Orders; the item's index in its order
    Spacer = 3,      // empty
    UnpaidImage = 4, // order nodes: paid or not
    MemoImage = 5,   // order nodes: open memos or not
    Count = 6,
};
} // namespace OrderTreeColumn

// On an order node's Name cell: its status picture (TfrmMainQML::OrderStatusPicture) as an
// int, decided when asked, as the picture is decided when drawn.
inline constexpr int StatusPictureRole = Qt::UserRole + 1;

// On a node's Name cell: the text FindFast searches, as the user reads it (no markup).
inline constexpr int SearchTextRole = Qt::UserRole + 2;

// The images that order nodes show in their HTML cells (<img src="Unpaid">); every
// rich-text cell of the program finds them once the main window has been made.
extern const QString StatusImageOutstanding;
extern const QString StatusImageOutstandingDisabled;
extern const QString StatusImageUnpaid;
extern const QString StatusImageUnpaidDisabled;
