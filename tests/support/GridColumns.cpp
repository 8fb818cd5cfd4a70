/*
 * Helps tests check that a grid's columns can be read: one function measures a view against its
 * header and cell size hints, the other fills the e-mail table with rows wide enough to put those
 * columns to the test.
 */
#include "GridColumns.h"

#include "DatabaseTest.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QStringList>

std::string CutColumns(const QAbstractItemView& View, const QHeaderView& Header)
{
    QStringList cut;
    const int last = Header.count() - 1;
    for (int column = 0; column <= last; ++column) {
        // A hidden header needs no room, so the cells alone decide. A column 80 wide that needs
        // 120 is reported as "2: 80 < 120"; an exact fit passes.
        const int title = Header.isHidden() ? 0 : Header.sectionSizeHint(column);
        const int needed = std::max(title, View.sizeHintForColumn(column));
        if (Header.sectionSize(column) < needed)
            cut << QString("%1: %2 < %3").arg(column).arg(Header.sectionSize(column)).arg(needed);
    }
    const int rightEdge = Header.sectionViewportPosition(last) + Header.sectionSize(last);
    if (rightEdge < View.viewport()->width())
        cut << QString("%1: ends at %2 < %3")
                   .arg(last)
                   .arg(rightEdge)
                   .arg(View.viewport()->width());
    return cut.join("; ").toStdString();
}

void InsertLongSentEmails(int OrderID, int CustomerID, int Count)
{
    // The number in the title, from 0 to Count - 1, tells the rows apart.
    for (int n = 0; n < Count; ++n)
        DatabaseTest::InsertRow(
            "EmailStore",
            {{"To", "Ann Oak <ann.oak@oak-joinery.example.com>"},
             {"Title", QString("Order W-00001 has been dispatched, parcel %1").arg(n)},
             {"DateSent", 46096.4375},
             {"OrderID", OrderID},
             {"CustomerID", CustomerID},
             {"FileAttachments", "Delivery Note W-00001.pdf,Invoice W-00001.pdf"}});
}
