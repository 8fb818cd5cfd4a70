#include "ColumnFit.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QHeaderView>

void FitColumnsToContents(const QAbstractItemView& View, QHeaderView& Header)
{
    const int most = View.fontMetrics().averageCharWidth() * MostColumnCharacters;
    const int last = Header.count() - 1;
    for (int column = 0; column <= last; ++column) {
        const int title = Header.isHidden() ? 0 : Header.sectionSizeHint(column);
        const int contents = std::max(title, View.sizeHintForColumn(column));
        Header.resizeSection(column, column < last ? std::min(contents, most) : contents);
    }
}
