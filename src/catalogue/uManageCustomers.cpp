/*
 * Shows the customers in a two-column grid and runs the adding, editing, deleting, importing,
 * exporting and printing of them. Each non-spontaneous show reads the store into CustomerList_ and
 * draws the grid from it; the cells hold only HTML and the customer's ID, so later steps go from
 * row to ID to list entry. After a change, either everything is read again, one row is redrawn, or
 * the entry is removed and the grid refilled. SetReportSettings supplies the number separators and
 * the archive check, and the export and report actions stay disabled until it is called.
 */
#include "uManageCustomers.h"

#include "catalogue/uAddACustomer.h"
#include "catalogue/uCustomerImport.h"
#include "catalogue/uEditACustomer.h"
#include "catalogue/uGridSearchFooter.h"
#include "core/uEditGuard.h"
#include "core/uNumberText.h"
#include "core/uSettings.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "IsolatedText.h"
#include "ListSelection.h"
#include "maintenance/uExportDatabase.h"
#include "mainwindow/uOrderData.h"
#include "mainwindow/uScopeGuards.h"
#include "NumberMask.h"
#include "reports/uCustomerReport.h"
#include "reports/uCustomQRPreview.h"
#include "RichText.h"
#include "RichTextDelegate.h"
#include "ScriptLineHeight.h"

#include <algorithm>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStringBuilder>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char* const LoadFailure = "An error occurred while processing your Customers' Details.";
const char* const RefreshFailure =
    "An error occurred while updating the information for the selected Customer from the "
    "Database.";

// FormShow gives column 1 what this width and the margin below leave of the grid.
constexpr int CustomerColumnWidth = 300;
// What column 1 leaves free at the grid's right edge (the scroll bar).
constexpr int DetailsColumnMargin = 30;
// Room above and below a row's three lines.
constexpr int RowPadding = 8;

// The fixed words of the cells, translated once for a whole grid.
struct TCellWords {
    // These initialisers run TranslateText each time a TCellWords is made, so FillGrid makes one
    // before its loop and passes it to every row.
    QString NoFullName = TranslateText("No Full Name entered");
    QString NoAccountNumber = TranslateText("No Account Number entered");
    QString NoEmailAddress = TranslateText("No Email Address entered");
    QString NoAddress = TranslateText("No Address entered");
    QString Discount = TranslateText("% Discount");
    // The discount is written as the firm writes numbers.
    NumberSeparators Separators;
};

// The words, and the separators of Settings (the classic ones without settings).
TCellWords CellWords(const TSettings* Settings)
{
    TCellWords words;
    // Settings is null until SetReportSettings has been called; the separators then keep their
    // default values.
    if (Settings)
        words.Separators = SeparatorsOf(Settings->DecimalSeparator, Settings->ThousandSeparator);
    return words;
}

// A grey line of Value, or a red line of Missing when Value is empty.
QString GreyOrRedLine(const QString& Value, const QString& Missing)
{
    // Missing goes in unescaped because it is one of the fixed words; Value is typed data and is
    // escaped below. Both results end in a line break, so this suits a cell's upper lines but not
    // its last one.
    if (Value.isEmpty())
        return QLatin1String("<font color=\"clRed\">") % Missing % QLatin1String("</font><br>");
    return QLatin1String("<font color=\"clGray\">") % HtmlEscape(Isolated(Value)) %
           QLatin1String("</font><br>");
}

// Joins the address parts that are filled in, in the order listed, and returns an empty text when
// none is. With only Address1 "1 High Street" and City "Leeds" the result is "1 High Street,
// Leeds".
QString AddressText(const TCustomer& Customer)
{
    QString text;
    for (const QString* part :
         {&Customer.Address1, &Customer.Address2, &Customer.Address3, &Customer.City,
          &Customer.Region, &Customer.PostalCode, &Customer.Country}) {
        if (part->isEmpty())
            continue;
        // The separator depends on the text so far, not on the position, so a skipped first part
        // leaves no leading comma.
        if (!text.isEmpty())
            text += QLatin1String(", ");
        text += *part;
    }
    return text;
}

// Builds column 0 as exactly three lines: company, full name, account number. RowHeightOf counts
// on three, so a fourth line here needs a change there too.
QString CustomerCell(const TCustomer& Customer, const TCellWords& Words)
{
    const QString& account = Customer.AccountNumber.isEmpty()
                                 ? Words.NoAccountNumber
                                 : HtmlEscape(Isolated(Customer.AccountNumber));
    // The % operator builds the text in one go when the result is turned into the returned
    // QString. The account line has its own font tag instead of GreyOrRedLine because no break may
    // follow the last line.
    return QLatin1String("<html><b>") % HtmlEscape(Isolated(Customer.CompanyName)) %
           QLatin1String("</b><br>") % GreyOrRedLine(Customer.FullName, Words.NoFullName) %
           QLatin1String("<font color=\"clGray\">") % account % QLatin1String("</font></html>");
}

QString DetailsCell(const TCustomer& Customer, const TCellWords& Words)
{
    // Three lines again, to match CustomerCell: e-mail address, address, discount. The mask asks
    // for at least two whole digits and up to two decimals, so with a point as the separator 7.5
    // reads "07.5% Discount".
    return QLatin1String("<html>") % GreyOrRedLine(Customer.EmailAddress, Words.NoEmailAddress) %
           GreyOrRedLine(AddressText(Customer), Words.NoAddress) %
           QLatin1String("<font color=\"clGray\">") %
           FormatFloat("00.##", Customer.Discount, Words.Separators) % Words.Discount %
           QLatin1String("</font></html>");
}

// Fills both cells of a row that must already exist in the grid. It serves the first fill as well
// as a redraw, since setItem deletes the item it replaces.
void PutRow(QTableWidget& Grid, int Row, const TCustomer& Customer, const TCellWords& Words)
{
    // Leaves out the editable flag, so a cell can be selected but not typed into.
    constexpr Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    auto* customer = new QTableWidgetItem(CustomerCell(Customer, Words));
    customer->setFlags(flags);
    // The ID sits on the column 0 item only, and CustomerIDOfRow reads it there. It ties a grid
    // row to its customer without relying on the row number.
    customer->setData(TfrmManageCustomers::CustomerIDRole, Customer.CustomerID);
    auto* details = new QTableWidgetItem(DetailsCell(Customer, Words));
    details->setFlags(flags);
    // The grid owns the items from here on, so they are not deleted by this code.
    Grid.setItem(Row, 0, customer);
    Grid.setItem(Row, 1, details);
}

// The height of rows First to Last: three lines of the tallest script their cells draw.
int RowHeightOf(const QTableWidget& Grid, int First, int Last)
{
    // Starts from the grid's own font, so an empty range such as 0 to -1 still gives a usable
    // height. The constructor relies on that before there are rows.
    ScriptLineHeight lines(Grid.font());
    for (int row = First; row <= Last; ++row) {
        for (int column = 0; column < Grid.columnCount(); ++column) {
            if (const QTableWidgetItem* cell = Grid.item(row, column))
                lines.Add(cell->text());
        }
    }
    return 3 * lines.Height() + RowPadding;
}

// What a block delete ends with: only a block deleted whole is said to be deleted.
QString BlockDeletedText(int Deleted, int Selected)
{
    // The whole block is tested first, then none; what remains is a part, such as "3 of the 5
    // selected Customers have been deleted."
    if (Deleted == Selected)
        return TranslateText("The selected Customers have been deleted.");
    if (Deleted == 0)
        return TranslateText("None of the selected Customers have been deleted.");
    return QString::number(Deleted) + TranslateText(" of the ") + QString::number(Selected) +
           TranslateText(" selected Customers have been deleted.");
}

} // namespace

// Builds the window without reading any customers; that waits for the first show. The initialisers
// pass pnlGrid to the label and the grid, and the grid to SearchFooter, and members are
// initialised in the order the class declares them, so pnlGrid has to be declared before those two
// and sgrdCustomers before SearchFooter.
TfrmManageCustomers::TfrmManageCustomers(QWidget* Owner)
    : QDialog(Owner)
    , imgLogo(new QLabel(this))
    , lblHeader(new QLabel("Manage Customers", this))
    , lblSubHeader(new QLabel("Manage and Edit your Customers' Details", this))
    , tbCustomers(new QToolBar(this))
    , tbiAddCustomer(new QAction("Add Customer", this))
    , tbiEditCustomer(new QAction("Edit Customer", this))
    , tbiDeleteCustomers(new QAction("Delete Customer(s)", this))
    , tbiImportCustomers(new QAction("Import Customers", this))
    , TBXItem1(new QAction("Export Customers", this))
    , tbiPrintCustomerList(new QAction("Print List", this))
    , tbiPreviewCustomerList(new QAction("Preview List", this))
    , tblnkTotalCustomers(new QLabel(this))
    , pnlGrid(new QStackedWidget(this))
    , lblPleaseWait(
          new QLabel("Please wait while your Customers' Details are processed...", pnlGrid))
    , sgrdCustomers(new QTableWidget(0, 2, pnlGrid))
    , SearchFooter(new TGridSearchFooter(sgrdCustomers, this))
    , btnHelp(new QPushButton("&Help", this))
    , btnClose(new QPushButton("Close", this))
{
    setObjectName("frmManageCustomers");
    setWindowTitle("Manage Customers");
    resize(980, 600);

    imgLogo->setObjectName("imgLogo");
    lblHeader->setObjectName("lblHeader");
    lblSubHeader->setObjectName("lblSubHeader");
    QFont headerFont = lblHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    lblHeader->setFont(headerFont);

    tbCustomers->setObjectName("tbCustomers");
    tbiAddCustomer->setObjectName("tbiAddCustomer");
    tbiEditCustomer->setObjectName("tbiEditCustomer");
    tbiDeleteCustomers->setObjectName("tbiDeleteCustomers");
    tbiImportCustomers->setObjectName("tbiImportCustomers");
    TBXItem1->setObjectName("TBXItem1");
    tbiPrintCustomerList->setObjectName("tbiPrintCustomerList");
    tbiPreviewCustomerList->setObjectName("tbiPreviewCustomerList");
    // The export and the reports wait for the settings they write with.
    for (QAction* later : {TBXItem1, tbiPrintCustomerList, tbiPreviewCustomerList})
        later->setEnabled(false);
    connect(TBXItem1, &QAction::triggered, this, [this] { TBXItem1Click(); });
    connect(tbiPrintCustomerList, &QAction::triggered, this,
            [this] { tbiPrintCustomerListClick(); });
    connect(tbiPreviewCustomerList, &QAction::triggered, this,
            [this] { tbiPreviewCustomerListClick(); });
    tbCustomers->addActions({tbiAddCustomer, tbiEditCustomer, tbiDeleteCustomers});
    tbCustomers->addSeparator();
    tbCustomers->addActions({tbiImportCustomers, TBXItem1});
    tbCustomers->addSeparator();
    tbCustomers->addActions({tbiPrintCustomerList, tbiPreviewCustomerList});
    // An expanding empty widget takes the spare room and pushes the total to the far end of the
    // toolbar.
    auto* spacer = new QWidget(tbCustomers);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbCustomers->addWidget(spacer);
    tblnkTotalCustomers->setObjectName("tblnkTotalCustomers");
    tblnkTotalCustomers->setTextFormat(Qt::PlainText);
    tbCustomers->addWidget(tblnkTotalCustomers);

    pnlGrid->setObjectName("pnlGrid");
    lblPleaseWait->setObjectName("lblPleaseWait");
    lblPleaseWait->setAlignment(Qt::AlignCenter);
    sgrdCustomers->setObjectName("sgrdCustomers");
    // The cells hold HTML, which the stock delegate would show as plain tags. setItemDelegate does
    // not take ownership, so the grid is given as the parent that deletes it.
    sgrdCustomers->setItemDelegate(
        new RichTextDelegate(sgrdCustomers, RichTextDelegate::LongLines::Elide));
    sgrdCustomers->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Users can pick one unbroken block of rows, which is what the block delete works on.
    sgrdCustomers->setSelectionMode(QAbstractItemView::ContiguousSelection);
    KeepRowSelected(*sgrdCustomers);
    sgrdCustomers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgrdCustomers->setWordWrap(false);
    sgrdCustomers->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    sgrdCustomers->verticalHeader()->hide();
    // One height for every row, from the fonts of the scripts the cells hold (FillGrid):
    // laying out each row's HTML would cost more than reading the customers.
    sgrdCustomers->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // There are no rows yet, so this is the height for the grid's own font; FillGrid sets it anew
    // from the real cells.
    sgrdCustomers->verticalHeader()->setDefaultSectionSize(RowHeightOf(*sgrdCustomers, 0, -1));
    sgrdCustomers->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sgrdCustomers->horizontalHeader()->setSectionsClickable(false);
    sgrdCustomers->horizontalHeader()->setHighlightSections(false);
    sgrdCustomers->setHorizontalHeaderLabels({TranslateText("Customer"), TranslateText("Details")});
    // pnlGrid shows one of its two pages at a time: FillGrid switches to the waiting text and back
    // to the grid.
    pnlGrid->addWidget(lblPleaseWait);
    pnlGrid->addWidget(sgrdCustomers);
    pnlGrid->setCurrentWidget(sgrdCustomers);

    btnHelp->setObjectName("btnHelp");
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);

    auto* titles = new QVBoxLayout;
    titles->addWidget(lblHeader);
    titles->addWidget(lblSubHeader);
    auto* header = new QHBoxLayout;
    header->addWidget(imgLogo);
    header->addLayout(titles, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(tbCustomers);
    layout->addWidget(pnlGrid, 1);
    layout->addWidget(SearchFooter);
    layout->addLayout(buttons);

    connect(tbiAddCustomer, &QAction::triggered, this, &TfrmManageCustomers::tbiAddCustomerClick);
    connect(tbiEditCustomer, &QAction::triggered, this, &TfrmManageCustomers::tbiEditCustomerClick);
    connect(tbiDeleteCustomers, &QAction::triggered, this,
            &TfrmManageCustomers::tbiDeleteCustomersClick);
    connect(tbiImportCustomers, &QAction::triggered, this,
            &TfrmManageCustomers::tbiImportCustomersClick);
    // The cell's position is dropped: the slot edits the topmost selected row.
    connect(sgrdCustomers, &QTableWidget::cellDoubleClicked, this,
            &TfrmManageCustomers::tbiEditCustomerClick);
    // Close ends the dialog with mrOK, while leaving it through reject gives mrCancel.
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrOK); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    // Runs last, when the widgets and their English captions exist.
    TranslateForm(this);
}

void TfrmManageCustomers::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A window restored from the task bar is shown again by the desktop: no reload then.
    if (!Event->spontaneous())
        FormShow();
}

// QDialog comes here for Escape and for the title bar's close button; done is called directly so
// that the result is mrCancel.
void TfrmManageCustomers::reject()
{
    done(mrCancel);
}

void TfrmManageCustomers::FormShow()
{
    const QPixmap logo(":/pictures/logo_small.png");
    if (!logo.isNull())
        imgLogo->setPixmap(logo);
    sgrdCustomers->setColumnWidth(0, CustomerColumnWidth);
    // The width is taken at show time, not in the constructor, where the grid has no final size
    // yet. A grid 900 wide gives 900 - 300 - 30 = 570; one narrower than 330 gives 0 instead of a
    // negative width.
    sgrdCustomers->setColumnWidth(
        1, std::max(0, sgrdCustomers->width() - CustomerColumnWidth - DetailsColumnMargin));
    RefreshCustomers();
}

// Reads every customer again and redraws the whole grid, which also drops the selection. Used
// where it isn't known which customers changed: on showing the window, after adding and after
// importing.
void TfrmManageCustomers::RefreshCustomers()
{
    TBusyCursor busy;
    LoadCustomers();
    FillGrid();
}

// Replaces CustomerList_ but leaves the grid alone, so a FillGrid has to follow. Clearing the list
// ends the life of its entries: a pointer from FindCustomer must not be used after this call.
void TfrmManageCustomers::LoadCustomers()
{
    CustomerList_.clear();
    const TStoreResult read =
        CustomerStore::ReadAll(SharedConnection(), [this](TCustomer&& Customer) {
            // Each customer is moved into the list, so its texts are not copied.
            CustomerList_.push_back(std::move(Customer));
        });
    // Customers handed over before a failure stay in the list, and the callers still draw them
    // after the message.
    if (!read.Ok())
        ReportStoreFailure(LoadFailure);
}

// Draws the grid from CustomerList_ without reading the database. Row n shows entry n at this
// moment, but an entry removed later shifts the list while the grid stands, so other methods match
// by ID.
void TfrmManageCustomers::FillGrid()
{
    // Hidden and without updates the grid lays nothing out until every row is in.
    pnlGrid->setCurrentWidget(lblPleaseWait);
    sgrdCustomers->setUpdatesEnabled(false);
    // Going through zero deletes the old items and clears the selection, so no row stays selected
    // for a customer who has moved to another place.
    sgrdCustomers->setRowCount(0);
    sgrdCustomers->setRowCount(int(CustomerList_.size()));
    const TCellWords words = CellWords(ReportSettings_);
    for (int row = 0; row < int(CustomerList_.size()); ++row)
        PutRow(*sgrdCustomers, row, CustomerList_[std::size_t(row)], words);
    // Can run only after the rows are filled, as it measures their texts. An empty list gives the
    // range 0 to -1 and so the plain font's height.
    sgrdCustomers->verticalHeader()->setDefaultSectionSize(
        RowHeightOf(*sgrdCustomers, 0, sgrdCustomers->rowCount() - 1));
    tblnkTotalCustomers->setText(QString::number(CustomerList_.size()) + " " +
                                 TranslateText("Total Customers"));
    // Updates come back on before the page is switched, so the grid can paint as soon as it is
    // visible.
    sgrdCustomers->setUpdatesEnabled(true);
    pnlGrid->setCurrentWidget(sgrdCustomers);
}

// Redraws one row and lets the common height grow but not shrink, because the other rows are not
// measured here. At a height of 56, a row needing 62 raises every row to 62; one needing 50 leaves
// 56.
void TfrmManageCustomers::DrawCustomerRow(int Row, const TCustomer& Customer)
{
    PutRow(*sgrdCustomers, Row, Customer, CellWords(ReportSettings_));
    QHeaderView& rows = *sgrdCustomers->verticalHeader();
    rows.setDefaultSectionSize(
        std::max(rows.defaultSectionSize(), RowHeightOf(*sgrdCustomers, Row, Row)));
}

// Reads one customer again into the entry passed in. False means that the user has seen a message
// and the entry is unchanged, so there is nothing to redraw.
bool TfrmManageCustomers::RefreshCustomer(TCustomer& Customer)
{
    TCustomer fresh;
    // The read goes into a separate object, so a failed one cannot leave a half-filled entry. A
    // customer that is no longer there ends here too, with the same message.
    if (!CustomerStore::ReadOne(SharedConnection(), Customer.CustomerID, fresh).Found) {
        ReportStoreFailure(RefreshFailure);
        return false;
    }
    Customer = std::move(fresh);
    return true;
}

// Looks the row up by the ID stored in it; when no row carries the ID, nothing happens.
void TfrmManageCustomers::RedrawCustomerRow(const TCustomer& Customer)
{
    for (int row = 0; row < sgrdCustomers->rowCount(); ++row) {
        if (CustomerIDOfRow(row) == Customer.CustomerID) {
            DrawCustomerRow(row, Customer);
            return;
        }
    }
}

// Takes the customer out of CustomerList_ only; the caller has to call FillGrid afterwards. When
// the ID isn't in the list, ReloadWhenMissing decides whether to read everything again: a single
// delete asks for that, a block delete does not.
void TfrmManageCustomers::RemoveCustomerFromList(int CustomerID, bool ReloadWhenMissing)
{
    const auto found = std::find_if(
        CustomerList_.begin(), CustomerList_.end(),
        [CustomerID](const TCustomer& Customer) { return Customer.CustomerID == CustomerID; });
    if (found != CustomerList_.end()) {
        CustomerList_.erase(found);
        return;
    }
    if (ReloadWhenMissing) {
        TBusyCursor busy;
        LoadCustomers();
    }
}

// Returns a pointer into CustomerList_, or null when the ID is not there. It holds only until the
// list is next changed, so use it at once or look it up again.
TCustomer* TfrmManageCustomers::FindCustomer(int CustomerID)
{
    for (TCustomer& customer : CustomerList_) {
        if (customer.CustomerID == CustomerID)
            return &customer;
    }
    return nullptr;
}

// Gives the selected rows in ascending order, each once, so front() is the topmost. Ranges 4 to 5
// and 2 to 4 become 2, 3, 4, 5.
std::vector<int> TfrmManageCustomers::SelectedRows() const
{
    std::vector<int> rows;
    for (const QTableWidgetSelectionRange& range : sgrdCustomers->selectedRanges()) {
        for (int row = range.topRow(); row <= range.bottomRow(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    // unique drops only neighbouring repeats, so it depends on the sort before it.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Gives -1 for a row without an item or without a stored ID; callers treat a negative value as no
// customer.
int TfrmManageCustomers::CustomerIDOfRow(int Row) const
{
    const QTableWidgetItem* item = sgrdCustomers->item(Row, 0);
    const QVariant key = item ? item->data(CustomerIDRole) : QVariant();
    return key.isValid() ? key.toInt() : -1;
}

// The add, edit, import and delete actions ask this first and stop on true. Without settings there
// is nothing to check against, and changes are allowed.
bool TfrmManageCustomers::RefuseChange() const
{
    return ReportSettings_ && RefuseArchiveChange(*ReportSettings_);
}

void TfrmManageCustomers::tbiAddCustomerClick()
{
    if (RefuseChange())
        return;
    TfrmAddACustomer* form = nullptr;
    // The pointer starts as null and is tested before use, so a form that could not be made ends
    // the action quietly.
    CreateFormSafe(form, this);
    // A new customer's place in the list comes from the store's reading order, so the whole list
    // is read again. Leaving the dialog any other way keeps the grid as it is.
    if (form && ShowModalAndFree(form) == mrOK)
        RefreshCustomers();
}

void TfrmManageCustomers::tbiEditCustomerClick()
{
    if (RefuseChange())
        return;
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    // With several rows selected, the topmost one is edited.
    const int customerID = CustomerIDOfRow(rows.front());
    if (customerID < 0 || !FindCustomer(customerID))
        return;
    TfrmEditACustomer* form = nullptr;
    CreateFormSafe(form, this);
    if (!form)
        return;
    // The form has to be loaded before it is shown, and it gets only the ID, not the list's entry.
    form->LoadCustomer(customerID);
    if (ShowModalAndFree(form) != mrOK)
        return;
    // Only this row is read again: the others keep what the user has been looking at.
    TCustomer* customer = FindCustomer(customerID);
    // RefreshCustomer writes through this pointer into CustomerList_, so the list and the redrawn
    // row hold the same data. If the read fails, both stay as they were.
    if (customer && RefreshCustomer(*customer))
        RedrawCustomerRow(*customer);
}

void TfrmManageCustomers::tbiImportCustomersClick()
{
    if (RefuseChange())
        return;
    TfrmCustomerImport* form = nullptr;
    CreateFormSafe(form, this);
    if (!form)
        return;
    // Without settings the form keeps its own decimal separator.
    if (ReportSettings_)
        form->DecimalSeparator = ReportSettings_->DecimalSeparator;
    ShowModalAndFree(form);
    // The dialog's result is ignored: the list is read again however it was closed.
    RefreshCustomers();
}

// Deletes the selected customers after one question. A single row gets its own wording and a
// message for its outcome; a block is worked through customer by customer and ends with one
// summary.
void TfrmManageCustomers::tbiDeleteCustomersClick()
{
    if (RefuseChange())
        return;
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() || CustomerIDOfRow(rows.front()) < 0)
        return;

    if (rows.size() == 1) {
        const int customerID = CustomerIDOfRow(rows.front());
        if (ShowMessageDialog(TranslateText("Do you wish to delete the currently selected "
                                            "Customer?"),
                              miQuestion, mbYesNo, this) != mrYes)
            return;
        switch (DeleteCustomerIfUnused(customerID)) {
        case TDeleteResult::Deleted: {
            RemoveCustomerFromList(customerID, true);
            {
                // The inner block ends the busy cursor's life before the message box waits for the
                // user.
                TBusyCursor busy;
                FillGrid();
            }
            ShowMessageBox(TranslateText("The currently selected Customer has been deleted."),
                           this);
            break;
        }
        case TDeleteResult::NotFound: {
            // Another user deleted it meanwhile: nothing to tell.
            RemoveCustomerFromList(customerID, true);
            TBusyCursor busy;
            FillGrid();
            break;
        }
        // Nothing was deleted, so the list and the grid stay as they are.
        case TDeleteResult::InUse:
            ShowMessageDialog(
                TranslateText("This Customer is being used for one or more Order(s)and cannot be "
                              "deleted.\r\n\r\nTo delete this Customer, please remove any Orders "
                              "to which the Customer is allocated first."),
                miWarning, mbOK, this);
            break;
        case TDeleteResult::Failed:
            // DeleteCustomerIfUnused has said why.
            break;
        }
        return;
    }

    // The IDs are gathered before anything is deleted, so the loop below does not depend on row
    // numbers or on the selection.
    std::vector<int> customerIDs;
    for (const int row : rows) {
        const int customerID = CustomerIDOfRow(row);
        if (customerID >= 0)
            customerIDs.push_back(customerID);
    }
    if (ShowMessageDialog(TranslateText("Do you wish to delete the ") +
                              QString::number(rows.size()) + TranslateText(" selected Customers?"),
                          miQuestion, mbYesNo, this) != mrYes)
        return;
    // One failure is enough to suppress the summary at the end, but the loop goes on with the
    // remaining customers.
    bool failed = false;
    int deleted = 0;
    for (const int customerID : customerIDs) {
        const TCustomer* customer = FindCustomer(customerID);
        // The name is copied now because removing the entry makes the pointer invalid. It is empty
        // when the customer isn't in the list.
        const QString company = customer ? customer->CompanyName : QString();
        switch (DeleteCustomerIfUnused(customerID)) {
        case TDeleteResult::Deleted:
        case TDeleteResult::NotFound:
            // A customer someone else has deleted counts as deleted: of 5 selected, 3 deleted, 1
            // already gone and 1 in use give "4 of the 5". Passing false avoids reading the whole
            // list again in the middle of the loop.
            RemoveCustomerFromList(customerID, false);
            ++deleted;
            break;
        case TDeleteResult::InUse:
            ShowMessageDialog(TranslateText("The Customer ") + "\"" + company + "\"" +
                                  TranslateText(" is being used for one or more Order(s) and "
                                                "cannot be deleted.") +
                                  "\r\n\r\n" +
                                  TranslateText("To delete this Customer, please remove any "
                                                "Orders to which the Customer is allocated "
                                                "first."),
                              miWarning, mbOK, this);
            break;
        case TDeleteResult::Failed:
            failed = true;
            break;
        }
    }
    {
        // One refill serves the whole block. Until here the grid still shows the deleted rows,
        // even behind the messages of the loop.
        TBusyCursor busy;
        FillGrid();
    }
    // After a database error the user has been told what failed; a claim of success would
    // contradict it.
    if (!failed)
        ShowMessageBox(BlockDeletedText(deleted, int(rows.size())), this);
}

// Keeps a pointer, not a copy, so Settings must live as long as this window uses it. Nothing is
// redrawn: discounts already in the grid keep their separators until their rows are next drawn, so
// call this before showing the window.
void TfrmManageCustomers::SetReportSettings(const TSettings& Settings)
{
    ReportSettings_ = &Settings;
    TBXItem1->setEnabled(true);
    tbiPrintCustomerList->setEnabled(true);
    tbiPreviewCustomerList->setEnabled(true);
}

void TfrmManageCustomers::TBXItem1Click()
{
    if (!ReportSettings_)
        return;
    // This local handle stays alive until after the form is deleted, as the form was created with
    // it.
    const QSqlDatabase database = SharedConnection();
    TfrmBackupDB* form = nullptr;
    CreateAndShowModal(form, *ReportSettings_, database);
    // The form is freed here rather than by the call above. Deleting a null pointer does nothing,
    // so no test is needed.
    delete form;
}

void TfrmManageCustomers::tbiPrintCustomerListClick()
{
    // Print opens the same preview as the preview action; nothing is sent to a printer directly
    // from here.
    tbiPreviewCustomerListClick();
}

void TfrmManageCustomers::tbiPreviewCustomerListClick()
{
    if (!ReportSettings_)
        return;
    // The test and the report use CustomerList_ as last read, without a new read and regardless of
    // the selection.
    if (CustomerList_.empty()) {
        ShowMessageBox(
            TranslateText(
                "Please enter at least one Customer before attempting to Print or Preview."),
            this);
        return;
    }
    // The report is a local object, so it lasts until PreviewReport has returned and is destroyed
    // after that.
    TfrmCustomerReport report(*ReportSettings_);
    PreviewReport(*report.Run(CustomerList_),
                  {.DisableDefaultPrinterCheck = ReportSettings_->DisableDefaultPrinterCheck},
                  this);
}
