#pragma once

#include <QSortFilterProxyModel>
#include <QString>

class TOrderListModel;

// The order list as the quick find shows it: with a term, the orders whose customer or an
// item holds it, and of those only the items that hold it; without, every order and item.
// The texts are compared as the user reads them, without regard to case. A place of the list
// that holds no order is never shown.
class TOrderListFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit TOrderListFilter(TOrderListModel& Model, QObject* Parent = nullptr);

    TOrderListModel& Model() const { return Model_; }
    const QString& FindText() const { return Term_; }
    // The quick find's term, trimmed; the rows are filtered again.
    void SetFindText(const QString& Text);

protected:
    bool filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const override;

private:
    bool Holds(const QString& Text) const;
    // The order row's customer or one of its items holds the term.
    bool OrderHolds(const QModelIndex& Row) const;

    TOrderListModel& Model_;
    QString Term_;
};
