#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

// The search footer at the foot of a grid of HTML cells: finds the next or previous row whose
// cells show the searched text, without regard to case, going on from the current row and
// round past either end, and selects it. Enter and F3 find the next row, Shift+Enter and
// Shift+F3 the previous one; F3 works anywhere in the grid's window. When no row shows the
// text the footer says so and the selection stays as it was.
class TGridSearchFooter : public QWidget {
    Q_OBJECT

public:
    TGridSearchFooter(QTableWidget* Grid, QWidget* Parent);

    QLineEdit* edtSearch;
    QToolButton* btnFindNext;
    QToolButton* btnFindPrevious;
    QLabel* lblSearchResult;

    // Each selects and shows the row found; false, with the footer saying so, when there is none
    // or the box is empty.
    bool FindNext();
    bool FindPrevious();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Step is 1 going down, -1 going up.
    bool Find(int Step);
    bool RowShows(int Row, const QString& Text) const;
    void SelectRow(int Row);

    QTableWidget* Grid_;
};
