#pragma once

#include <QStringList>
#include <Qt>
#include <QWidget>
#include <vector>

class QTableWidget;
class TOrder;
struct TSettings;

// On the first cell of a row of the all-mails grid: the OrderID of the mail's order.
inline constexpr int SentEmailOrderIDRole = Qt::UserRole;
// On a Sent cell: the sending time as a day count.
inline constexpr int SentEmailTimeRole = Qt::UserRole + 1;

// The main window's grids of logged mail, each on a page of its own: the selected order's
// mails (tabOrderEmails of the detail pane) and every mail whose order and customer exist,
// newest first (a page of the information pager). Sent cells show the display date and the
// time of day, nothing for a mail without its time. A log that cannot be read leaves a grid
// without rows.
class TSentEmailGrid : public QWidget {
    Q_OBJECT

public:
    QTableWidget* Grid;

protected:
    // Columns: their captions.
    TSentEmailGrid(const TSettings& Settings, const char* PageName, const char* GridName,
                   const std::vector<const char*>& Columns, QWidget* Parent);

    // One row per mail: its cells' texts (the one of the Sent column SentColumn is not
    // used), the sending time for that column, and the OrderID kept on the first cell.
    struct TGridRow {
        QStringList Cells;
        double Sent = 0;
        int OrderID = 0;
    };
    // Shows Rows, the columns sized to their texts and the last taking the rest.
    void Fill(const std::vector<TGridRow>& Rows, int SentColumn);

    const TSettings& Settings_;
};

class TOrderEmailsTab : public TSentEmailGrid {
    Q_OBJECT

public:
    TOrderEmailsTab(const TSettings& Settings, QWidget* Parent = nullptr);

    // The mails logged for Order, oldest first; none without an order.
    void FillOrderEmailLog(const TOrder* Order);
};

class TAllSentEmailsPane : public TSentEmailGrid {
    Q_OBJECT

public:
    TAllSentEmailsPane(const TSettings& Settings, QWidget* Parent = nullptr);

    void FillAllEmailLog();

signals:
    // A row was clicked: the user asks for the order of its mail.
    void OrderClicked(int OrderID);
};
