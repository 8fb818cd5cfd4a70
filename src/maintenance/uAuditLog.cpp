/*
 * Shows the audit rows in a read-only grid and exports them as text. The constructor builds the
 * empty grid, and the rows are read each time the program shows the dialog. The export does not
 * take its rows from the grid but queries the database again, so it can hold entries added since
 * the dialog opened. AuditColumns sets the number, titles and widths of the columns, and the cells
 * filled in later must follow its order.
 */
#include "uAuditLog.h"

#include "catalogue/uCustomerDialog.h"
#include "core/uAudit.h"
#include "core/uFileDialogs.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uAuditStore.h"
#include "ListSelection.h"
#include "TextFile.h"

#include <optional>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The grid's columns: title and display width in characters.
struct TAuditColumn {
    const char* Title;
    // Counted in digits of the grid's font, so the column grows with the font.
    int Characters;
};
constexpr TAuditColumn AuditColumns[] = {{"Date/Time", 20}, {"Name", 20}, {"Information", 50}};

// The file chosen in the save dialog; nothing when the user cancels or declines to replace
// an existing file.
std::optional<QString> AskExportFile(QWidget* Owner)
{
    QFileDialog dialog(Owner, TranslateText("Export Audit Log"));
    dialog.setObjectName("sdlgExportAuditLog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question comes from us, so it goes where every message goes.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(TranslateText("Tab Separated Values (*.txt)"));
    // Added when the user types no extension: "log" becomes "log.txt".
    dialog.setDefaultSuffix("txt");
    const std::optional<QString> fileName =
        AskFileName(dialog, {.Kind = TFileKind::AuditExport, .FileName = "AuditLogExport.txt"});
    // A cancelled dialog ends the test at once, so the question about replacing is asked only for
    // a real name. Both refusals return nothing, and the caller stops without a message.
    if (!fileName || !ConfirmReplaceFile(*fileName, Owner))
        return std::nullopt;
    return fileName;
}
} // namespace

// The widgets have the dialog as parent, so Qt deletes them with it. Database_ is a copy of the
// handle that shares the caller's connection, which must stay open while the dialog is in use.
TfrmAuditLog::TfrmAuditLog(const QSqlDatabase& Database, QWidget* Owner)
    : QDialog(Owner)
    , imgLogo(new QLabel(this))
    , dbgrdAuditLog(new QTableWidget(0, int(std::size(AuditColumns)), this))
    , btnHelp(new QPushButton("&Help", this))
    , btnExportAuditLog(new QPushButton("Export Audit Log", this))
    , btnClose(new QPushButton("Close", this))
    , Database_(Database)
{
    setObjectName("frmAuditLog");
    setWindowTitle("Audit Log");
    PaintFormWhite(this);
    imgLogo->setObjectName("imgLogo");
    dbgrdAuditLog->setObjectName("dbgrdAuditLog");
    btnHelp->setObjectName("btnHelp");
    btnExportAuditLog->setObjectName("btnExportAuditLog");
    btnClose->setObjectName("btnClose");
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take the Enter key. With this off here and on the export button, Enter goes to Close
    // even when one of them has the focus.
    btnHelp->setAutoDefault(false);
    btnExportAuditLog->setAutoDefault(false);
    btnClose->setDefault(true);

    dbgrdAuditLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdAuditLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdAuditLog->setSelectionMode(QAbstractItemView::SingleSelection);
    KeepRowSelected(*dbgrdAuditLog);
    dbgrdAuditLog->setShowGrid(true);
    dbgrdAuditLog->setWordWrap(false);
    QHeaderView* titles = dbgrdAuditLog->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setMinimumSectionSize(40);
    QHeaderView* rows = dbgrdAuditLog->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(17);
    rows->setDefaultSectionSize(17);
    const int digit = dbgrdAuditLog->fontMetrics().horizontalAdvance(u'0');
    QStringList headers;
    for (int column = 0; column < int(std::size(AuditColumns)); ++column) {
        headers << TranslateText(AuditColumns[column].Title);
        // With digits 8 pixels wide, a column of 20 characters gets 20 * 8 + 4 = 164 pixels.
        dbgrdAuditLog->setColumnWidth(column, AuditColumns[column].Characters * digit + 4);
    }
    dbgrdAuditLog->setHorizontalHeaderLabels(headers);

    auto* header = new QHBoxLayout;
    header->addWidget(NewFormHeading(this), 1);
    header->addWidget(imgLogo, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnExportAuditLog);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    // The stretch of 1 gives the grid the extra height when the dialog is enlarged.
    layout->addWidget(dbgrdAuditLog, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    connect(btnExportAuditLog, &QPushButton::clicked, this, &TfrmAuditLog::btnExportAuditLogClick);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrOK); });
    TranslateForm(this);
}

void TfrmAuditLog::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the user's selection and scroll position and saves a query.
    if (!Event->spontaneous())
        FormShow();
}

void TfrmAuditLog::FormShow()
{
    LoadSmallLogo(imgLogo);
    // A table that cannot be read shows no rows.
    const std::vector<TAuditRow> rows = AuditStore::Log(Database_).Rows;
    // Going down to no rows first discards the items of an earlier showing, so that no old cell or
    // selection survives into the new list.
    dbgrdAuditLog->setRowCount(0);
    dbgrdAuditLog->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        const TAuditRow& audit = rows[std::size_t(row)];
        // In the order of AuditColumns; a column added there needs its cell here, or it stays
        // blank. The table takes ownership of the items made from these texts.
        const QString cells[] = {AuditDateText(audit.AuditDate), audit.Name, audit.Detail};
        for (int column = 0; column < int(std::size(cells)); ++column)
            dbgrdAuditLog->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}

void TfrmAuditLog::btnExportAuditLogClick()
{
    const std::optional<QString> fileName = AskExportFile(this);
    if (!fileName)
        return;
    // Unlike the grid, which just stays empty when the table cannot be read, the export checks Ok,
    // so a failed read is not saved as an empty log.
    const AuditStore::TRows rows = AuditStore::All(Database_);
    // The read is tested first, so the chosen file is not touched unless there are rows to write
    // from a successful query. Either failure gives the same message.
    if (!rows.Ok ||
        !WriteWholeFile(*fileName, AuditFileText("Tarnwell Audit Log Export", rows.Rows))) {
        ShowMessageBox(TranslateText("An error occurred while exporting the Audit Log."), this);
        return;
    }
    ShowMessageBox(TranslateText("The Audit Log has been successfully exported."), this);
}
