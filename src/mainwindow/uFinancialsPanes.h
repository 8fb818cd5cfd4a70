#pragma once

#include "core/uClasses.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QResizeEvent;
class QTableWidget;

// The summary pages of the main window's information pager. Each is a grid whose header row
// names its columns; what they show is worked out by uFinancialsSummary.

// A summary page, which tells when its width may have changed so that its columns follow.
class TSummaryPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    void Resized();

protected:
    void resizeEvent(QResizeEvent* Event) override;
};

// The Financials page: one column of HTML cells, one cell per currency.
class TFinancialsPane : public TSummaryPage {
    Q_OBJECT

public:
    explicit TFinancialsPane(QWidget* Parent = nullptr);

    // One row per cell, its height fitted to the cell; without cells, the row "Unable to find
    // any Orders or Quotations.".
    void ShowCells(const QStringList& Cells);
    // The column takes the page's width less 20 (at least 50).
    void SizeColumns();

    QTableWidget* sgrdFinancialsSummary = nullptr;
};

// A page of product rows: order code, description, category and a number (the quantity
// ordered, or the stock level). The texts show as they are, never as markup.
class TProductRowsPane : public TSummaryPage {
    Q_OBJECT

public:
    // GridName: the grid's object name; NumberCaption: the fourth column's header; NoRowsText:
    // the row shown when there are none.
    TProductRowsPane(const QString& GridName, const QString& NumberCaption,
                     const QString& NoRowsText, QWidget* Parent = nullptr);

    // One row per summary row in the order given; without rows, the no-rows text.
    void ShowRows(const std::vector<TOrderItemSummary>& Rows);
    // The header row alone, as a build that failed before its first row leaves it.
    void ClearRows();
    // The first column takes the page's width less the other columns and 20 (at least 50).
    void SizeColumns();

    QTableWidget* Grid = nullptr;

private:
    const QString NoRowsText_;
};
