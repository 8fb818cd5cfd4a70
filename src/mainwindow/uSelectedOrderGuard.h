#pragma once

#include "core/uEditGuard.h"

#include <functional>
#include <QString>

class TfrmMainQML;
class TOrder;

// What a command does to the selected order.
enum class TSelectedOrderUse {
    Change, // refused while an archived database is open for viewing
    Read,
};

// The opening of a command on the selected order, held for the command's run: the refusal of
// a change to an open archive, the update check, the selected order ("Please select an Order
// first." without one), an optional refusal before the lock, and the lock whose action text
// names the order. Under the lock the order is looked up again by its key, since the update
// check may have reloaded the list. The lock is released on every way out; with the update
// notice once MarkChanged was called.
class TSelectedOrderGuard {
public:
    // The lock's action text for the selected order.
    using TActionText = std::function<QString(const TOrder& Order)>;
    // Run on the selected order before the lock: true refuses the command (after saying why).
    using TRefusal = std::function<bool(const TOrder& Order)>;

    TSelectedOrderGuard(TfrmMainQML& Window, TActionText ActionFor, TRefusal Refuse = {},
                        TSelectedOrderUse Use = TSelectedOrderUse::Change);

    // The selected order under the lock; nullptr: the command stops.
    TOrder* Order() const { return Order_; }
    int OrderID() const { return OrderID_; }
    void MarkChanged(bool Changed = true) { Guard_.MarkChanged(Changed); }

private:
    bool Select(QString& Action, const TActionText& ActionFor, const TRefusal& Refuse);

    TfrmMainQML& Window_;
    int OrderID_ = -1;
    TEditGuard Guard_;
    TOrder* Order_ = nullptr;
};

// A cancelled order cannot be edited: says so and gives true.
bool RefuseCancelledOrderEdit(TfrmMainQML& Window, const TOrder& Order);

// The opening of an edit of the selected order, held for the edit's run: the guard's, then
// under the lock the refusal of a cancelled order (released without the update notice).
// Once past that, the release tells colleagues to look again however the edit ends.
class TOrderEditOpening {
public:
    TOrderEditOpening(TfrmMainQML& Window, const TSelectedOrderGuard::TActionText& ActionFor);

    // The selected order, looked up again under the lock; nullptr: the edit stops.
    TOrder* Order() const { return Order_; }
    int OrderID() const { return Guard_.OrderID(); }

private:
    TSelectedOrderGuard Guard_;
    TOrder* Order_ = nullptr;
};
