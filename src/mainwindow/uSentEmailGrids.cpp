/*
 * Shows logged mails in read-only grids. The two pages read their log from the database, turn each
 * mail into a TGridRow with an empty text where the Sent column falls, and pass the rows to the
 * shared Fill with that column's index. Fill formats the sending time and keeps the order's key on
 * the first cell, from which a click on the all-mails page is turned into OrderClicked.
 */
#include "uSentEmailGrids.h"

#include "ColumnFit.h"
#include "core/uClasses.h"
#include "core/uSettings.h"
#include "core/uTranslate.h"
#include "data/uEmailStore.h"
#include "data/uOrders.h"
#include "DateTimeUtils.h"
#include "ListSelection.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TSentEmailGrid::TSentEmailGrid(const TSettings& Settings, const char* PageName,
                               const char* GridName, const std::vector<const char*>& Columns,
                               QWidget* Parent)
    : QWidget(Parent)
    , Grid(new QTableWidget(0, int(Columns.size()), this))
    , Settings_(Settings)
{
    setObjectName(PageName);
    Grid->setObjectName(GridName);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    KeepRowSelected(*Grid);
    Grid->verticalHeader()->hide();
    // Row height follows the font, with 6 pixels to spare.
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setWordWrap(false);
    QStringList headers;
    for (const char* caption : Columns)
        headers << TranslateText(caption);
    Grid->setHorizontalHeaderLabels(headers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Grid);
}

// Replaces the whole content on each call. Cells must be in caption order and include an entry for
// SentColumn, whose text is skipped but whose place keeps the later columns aligned.
void TSentEmailGrid::Fill(const std::vector<TGridRow>& Rows, int SentColumn)
{
    // Repainting stays off until the columns are fitted, so the grid isn't redrawn for each cell.
    Grid->setUpdatesEnabled(false);
    Grid->clearContents();
    Grid->setRowCount(int(Rows.size()));
    const QString sentFormat = Settings_.DisplayDateFormat + " hh:nn";
    for (int row = 0; row < int(Rows.size()); ++row) {
        const TGridRow& mail = Rows[std::size_t(row)];
        for (int column = 0; column < mail.Cells.size(); ++column)
            if (column != SentColumn)
                Grid->setItem(row, column, new QTableWidgetItem(mail.Cells[column]));
        // A row without its sending time (an unset column reads as 0) shows no date.
        auto* sent =
            new QTableWidgetItem(mail.Sent > 0 ? FormatDateTime(sentFormat, mail.Sent) : QString());
        // The raw time is kept even where the text is blank.
        sent->setData(SentEmailTimeRole, mail.Sent);
        Grid->setItem(row, SentColumn, sent);
        // Relies on the cell in column 0 having been created above, so each row needs at least one
        // entry in Cells.
        Grid->item(row, 0)->setData(SentEmailOrderIDRole, mail.OrderID);
    }
    FitColumnsToContents(*Grid, *Grid->horizontalHeader());
    Grid->setUpdatesEnabled(true);
}

TOrderEmailsTab::TOrderEmailsTab(const TSettings& Settings, QWidget* Parent)
    : TSentEmailGrid(Settings, "tabOrderEmails", "sgrdOrderSentEmailLog",
                     {"To", "Subject", "Sent", "File Attachments"}, Parent)
{
}

// Without an order the empty list still goes to Fill, which clears the mails of the order shown
// before.
void TOrderEmailsTab::FillOrderEmailLog(const TOrder* Order)
{
    std::vector<TGridRow> rows;
    if (Order) {
        for (const TEmailLogRow& email :
             OrderEmailLog(SharedConnection(), Order->CustomerID, Order->OrderID).Rows)
            rows.push_back({{email.To, email.Title, QString(), email.FileAttachments},
                            email.DateSent,
                            email.OrderID});
    }
    // Sent is the third caption, index 2, where the rows above hold an empty QString.
    Fill(rows, 2);
}

TAllSentEmailsPane::TAllSentEmailsPane(const TSettings& Settings, QWidget* Parent)
    : TSentEmailGrid(Settings, "tabAllSentEmails", "sgrdAllSentEmailLog",
                     {"Number", "To", "Subject", "Sent", "File Attachments"}, Parent)
{
    // The key is read from column 0 whichever column was clicked, since Fill stores it only there.
    connect(Grid, &QTableWidget::cellClicked, this, [this](int Row, int) {
        if (const QTableWidgetItem* first = Grid->item(Row, 0))
            emit OrderClicked(first->data(SentEmailOrderIDRole).toInt());
    });
}

void TAllSentEmailsPane::FillAllEmailLog()
{
    std::vector<TGridRow> rows;
    for (const TLoggedOrderEmail& logged : AllOrderEmailLog(SharedConnection()).Rows) {
        const TEmailLogRow& email = logged.Email;
        rows.push_back(
            {{logged.OrderNumber, email.To, email.Title, QString(), email.FileAttachments},
             email.DateSent,
             email.OrderID});
    }
    // The leading Number column moves Sent to index 3, one further than on the order's own page.
    Fill(rows, 3);
}
