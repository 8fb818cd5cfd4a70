/*
 * Sets header sections to the wider of title and cells, measured by one shared helper; the two
 * entry points differ in whether a width is capped.
 */
#include "ColumnFit.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QHeaderView>

namespace {

int ContentsWidth(const QAbstractItemView& View, const QHeaderView& Header, int Column)
{
    const int title = Header.isHidden() ? 0 : Header.sectionSizeHint(Column);
    // The view's hint is -1 without a model, so the title's width, or 0, wins.
    return std::max(title, View.sizeHintForColumn(Column));
}

} // namespace

void FitColumnsToContents(const QAbstractItemView& View, QHeaderView& Header)
{
    const int most = View.fontMetrics().averageCharWidth() * MostColumnCharacters;
    const int last = Header.count() - 1;
    for (int column = 0; column <= last; ++column) {
        const int contents = ContentsWidth(View, Header, column);
        // With characters averaging 7 pixels the cap is 350: contents of 600 get 350, but 600 in
        // the last column.
        Header.resizeSection(column, column < last ? std::min(contents, most) : contents);
    }
}

void FitColumnsWhole(const QAbstractItemView& View, QHeaderView& Header)
{
    for (int column = 0; column < Header.count(); ++column) {
        if (!Header.isSectionHidden(column) &&
            Header.sectionResizeMode(column) != QHeaderView::Stretch)
            Header.resizeSection(column, ContentsWidth(View, Header, column));
    }
}
