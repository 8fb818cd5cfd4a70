/*
 * Runs the first step of the order wizard, where the customer and the basic data of a new, edited,
 * copied or converted order or quotation are entered. SetupNewOrder or LoadOrder builds the
 * working set and sets OrderPrepared; from then on ShowSelectedCustomer copies the page into the
 * working order at each field change and redraws the summary row. FormShow runs at every showing,
 * prepares a new order if none is there, refills the drop-downs and proposes a number.
 * QuotationMode decides which pair of numbers the page reads and writes, so it has to be set
 * before an order is prepared or loaded. Next checks the entries and the number before it ends the
 * step.
 */
#include "uMainAddAnOrder.h"

#include "catalogue/uLookups.h"
#include "catalogue/uManageAuthorisers.h"
#include "catalogue/uManageDepartmentCode.h"
#include "core/uAmountBox.h"
#include "core/uClasses.h"
#include "core/uNumberText.h"
#include "core/uOrderNumbering.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrderListStore.h"
#include "data/uOrders.h"
#include "data/uReferenceStore.h"
#include "mainwindow/uScopeGuards.h"
#include "RichText.h"
#include "RichTextDelegate.h"
#include "WindowRules.h"

#include <cmath>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// What an entry of the two drop-downs stands for (its data).
enum class TEntry { Name, Nothing, EditList };

// Both texts are entries of the drop-downs, but the code tells entries apart by their TEntry data,
// so a stored name that reads the same is still treated as a name.
const char Separator[] = "---------------";
const char EditThisList[] = "Edit this list.";

} // namespace

// --- text builders ---------------------------------------------------------------------

QStringList OrderSummaryTexts(const TOrder& Order, bool UseInternalOrderNumber)
{
    // All four candidates are members of Order, so the reference binds to one of them without a
    // copy. With UseInternalOrderNumber off, a quotation shows its CustomerReference and an order
    // its CustomerOrderNo.
    const QString& number = UseInternalOrderNumber
                                ? (Order.Quote ? Order.QuoteNumber : Order.InternalOrderNo)
                                : (Order.Quote ? Order.CustomerReference : Order.CustomerOrderNo);
    // The texts are markup for the tree's RichTextDelegate, so what the user typed is escaped
    // first; otherwise a name such as "A<B" could be taken for a tag. The three entries match the
    // tree's three columns.
    return {"<html>" + HtmlEscape(Order.OrderName) + "<br><font color=clGray>" +
                HtmlEscape(Order.CompanyName) + "</font>",
            "<html><font color=\"clNavy\">" + HtmlEscape(number) + "</font>", "0"};
}

// Both times are cut to whole days before subtracting, so the time of day does not count: due
// 45000.25 seen at 44998.9 gives 45000 - 44998 = 2 days, where the plain difference is 1.35. A
// date that has passed gives a negative number.
QString DueDaysText(bool Quote, TDateTime DueDate, TDateTime Today)
{
    const auto days = static_cast<long long>(std::trunc(DueDate) - std::trunc(Today));
    return TranslateText(Quote ? "Quotation Due in " : "Order Due in ") + QString::number(days) +
           TranslateText(" Days");
}

// The box takes two decimals but the order gets a whole number: 62.5 becomes 62, 63.5 becomes 64
// and 62.51 becomes 63.
int WholeProbability(double Percent)
{
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<int>(std::nearbyint(Percent));
}

// --- the form --------------------------------------------------------------------------

struct TfrmMainAddAnOrder::TDropDown {
    // Ties a drop-down to the edit field beside it. The field holds the value that goes into the
    // order; Combo only offers the rows of List and is set back to match the field. The pointers
    // are borrowed from the form.
    QComboBox* Combo;
    QLineEdit* Field;
    ReferenceStore::TReferenceList List;
    // Kept untranslated; FillDropDown translates it when it adds it as an entry for an empty list.
    const char* NoRows;
    const char* Failure;
};

// Builds the page, then connects the fields, then clears them. The clearing already sends change
// signals, but ShowSelectedCustomer returns while there is no prepared working order. The order
// itself is made later, by FormShow or by one of the loading methods, since the caller still has
// to choose the mode.
TfrmMainAddAnOrder::TfrmMainAddAnOrder(TSettings& Settings, QWidget* Owner)
    : TWizardStepForm(Owner, "frmMainAddAnOrder", "Add a new Order  Step 1 of 4")
    , Settings_(Settings)
{
    auto* page = new QVBoxLayout(Page);
    page->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* fields = new QWidget(Page);
    BuildFields(fields);
    BuildCustomerSelection(Page);
    top->addWidget(fields, 2);
    top->addWidget(grpCustomerSelection, 3);
    page->addLayout(top, 1);

    grpOrderSummary = new QGroupBox(TranslateText("Order Summary"), Page);
    grpOrderSummary->setObjectName("grpOrderSummary");
    auto* summary = new QVBoxLayout(grpOrderSummary);
    treePurchaseOrder = new QTreeWidget(grpOrderSummary);
    treePurchaseOrder->setObjectName("treePurchaseOrder");
    treePurchaseOrder->setColumnCount(3);
    treePurchaseOrder->setRootIsDecorated(false);
    treePurchaseOrder->setSelectionMode(QAbstractItemView::NoSelection);
    treePurchaseOrder->setFocusPolicy(Qt::NoFocus);
    treePurchaseOrder->setIconSize(QSize(16, 16));
    treePurchaseOrder->setItemDelegate(new RichTextDelegate(treePurchaseOrder));
    treePurchaseOrder->header()->setStretchLastSection(false);
    treePurchaseOrder->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The first column has two lines, the order's name above the company, so the height is two
    // text lines plus 16 pixels: with a line spacing of 15 that makes 46.
    treePurchaseOrder->setFixedHeight(treePurchaseOrder->fontMetrics().lineSpacing() * 2 + 16);
    lblDueDays = new QLabel(grpOrderSummary);
    lblDueDays->setObjectName("lblDueDays");
    summary->addWidget(treePurchaseOrder);
    summary->addWidget(lblDueDays);
    page->addWidget(grpOrderSummary);

    btnCancel = AddResultButton("btnCancel", TranslateText("Cancel"), mrStepBack);
    WindowRules::SetEscapeButton(*this, *btnCancel);
    btnNext = AddButton("btnNext", TranslateText("Next >>"));
    connect(btnNext, &QPushButton::clicked, this, &TfrmMainAddAnOrder::btnNextClick);

    // A change of any field is copied into the order at once, so the later steps and the
    // summary row always see what the page shows.
    for (QLineEdit* field :
         {edOrderName, txtInternalOrderNo, txtCustomerOrderNo, txtAuthorisedBy, txtDepartmentCode})
        connect(field, &QLineEdit::textChanged, this, &TfrmMainAddAnOrder::ShowSelectedCustomer);
    connect(txtQuoteProbability, &TAmountBox::valueChanged, this,
            &TfrmMainAddAnOrder::ShowSelectedCustomer);
    connect(dtpEstimatedCompletionDate, &QDateTimeEdit::dateTimeChanged, this,
            &TfrmMainAddAnOrder::ShowSelectedCustomer);
    // activated is sent only when the user picks an entry, also when it is the one already shown.
    // Picking the shown name therefore writes it into the field again, while refilling the list
    // from code does not.
    connect(comboAuthorisedBy, &QComboBox::activated, this,
            &TfrmMainAddAnOrder::comboAuthorisedByChange);
    connect(cboDepartmentCode, &QComboBox::activated, this,
            &TfrmMainAddAnOrder::cboDepartmentCodeChange);
    // Lets eventFilter see Enter in these fields before they handle it themselves. A new field of
    // the page needs a place here and in EnterMovesOn to take part in moving on by Enter.
    for (QWidget* field : std::initializer_list<QWidget*>{
             txtAuthorisedBy, edOrderName, txtInternalOrderNo, txtQuoteProbability,
             txtCustomerOrderNo, txtDepartmentCode, dtpEstimatedCompletionDate})
        field->installEventFilter(this);

    // Goes before ShowModeCaptions, which reads the Generate flags from Settings_ to decide
    // whether the number field is enabled.
    LoadOrderNumbering(Settings_, this);
    ClearBasicFields();
    ShowModeCaptions();
}

TfrmMainAddAnOrder::~TfrmMainAddAnOrder() = default;

// The one order of the step, still owned by WorkingSet, or null before an order was prepared.
// SetupNewOrder and LoadOrder use the result unchecked straight after making a TAddOrder, so they
// rely on a fresh one already holding an order. Replacing WorkingSet makes earlier pointers
// invalid.
TOrder* TfrmMainAddAnOrder::WorkingOrder() const
{
    return WorkingSet && !WorkingSet->Orders.empty() ? WorkingSet->Orders.front().get() : nullptr;
}

void TfrmMainAddAnOrder::BuildFields(QWidget* Parent)
{
    auto* grid = new QGridLayout(Parent);
    grid->setContentsMargins(0, 0, 0, 0);
    auto label = [Parent](const char* Name) {
        auto* caption = new QLabel(Parent);
        caption->setObjectName(Name);
        return caption;
    };
    // The length limit holds for text set by the program as well as for typing, so LoadOrder's
    // values are cut to it too.
    auto edit = [Parent](const char* Name, int MaxLength) {
        auto* field = new QLineEdit(Parent);
        field->setObjectName(Name);
        field->setMaxLength(MaxLength);
        return field;
    };
    auto dropDown = [Parent](const char* Name) {
        return new TDropDownButton(Name, 240, Parent);
    };

    lblAuthorisedBy = label("lblAuthorisedBy");
    txtAuthorisedBy = edit("txtAuthorisedBy", 40);
    comboAuthorisedBy = dropDown("comboAuthorisedBy");
    lblOrderName = label("lblOrderName");
    edOrderName = edit("edOrderName", 40);
    lblInternalOrderNo = label("lblInternalOrderNo");
    txtInternalOrderNo = edit("txtInternalOrderNo", 255);
    // Stays so until ProposeNumber opens the field for a new or copied order whose number the user
    // enters.
    txtInternalOrderNo->setReadOnly(true);
    lblQuoteProbability = label("lblQuoteProbability");
    txtQuoteProbability = new TAmountBox(TranslateText("Probability"), Parent);
    txtQuoteProbability->setObjectName("txtQuoteProbability");
    txtQuoteProbability->SetSeparators(
        SeparatorsOf(Settings_.DecimalSeparator, Settings_.ThousandSeparator));
    txtQuoteProbability->setRange(0, 100);
    txtQuoteProbability->setDecimals(2);
    txtQuoteProbability->setButtonSymbols(QAbstractSpinBox::NoButtons);
    lblQuoteProbabilityPercent = label("lblQuoteProbabilityPercent");
    lblCustomerOrderNo = label("lblCustomerOrderNo");
    txtCustomerOrderNo = edit("txtCustomerOrderNo", 255);
    lblDepartmentCode = label("lblDepartmentCode");
    txtDepartmentCode = edit("txtDepartmentCode", 255);
    cboDepartmentCode = dropDown("cboDepartmentCode");
    lblEstimatedCompletionDate = label("lblEstimatedCompletionDate");
    dtpEstimatedCompletionDate = new DateField(Parent);
    dtpEstimatedCompletionDate->setObjectName("dtpEstimatedCompletionDate");

    auto* probability = new QHBoxLayout;
    probability->addWidget(txtQuoteProbability);
    probability->addWidget(lblQuoteProbabilityPercent);
    probability->addStretch(1);

    // row is raised with the last widget of each line of the grid, so widgets that share a line
    // must be added before that one.
    int row = 0;
    grid->addWidget(lblAuthorisedBy, row, 0);
    grid->addWidget(txtAuthorisedBy, row, 1);
    grid->addWidget(comboAuthorisedBy, row++, 2);
    grid->addWidget(lblOrderName, row, 0);
    grid->addWidget(edOrderName, row++, 1, 1, 2);
    grid->addWidget(lblInternalOrderNo, row, 0);
    grid->addWidget(txtInternalOrderNo, row++, 1, 1, 2);
    grid->addWidget(lblQuoteProbability, row, 0);
    grid->addLayout(probability, row++, 1, 1, 2);
    grid->addWidget(lblCustomerOrderNo, row, 0);
    grid->addWidget(txtCustomerOrderNo, row++, 1, 1, 2);
    grid->addWidget(lblDepartmentCode, row, 0);
    grid->addWidget(txtDepartmentCode, row, 1);
    grid->addWidget(cboDepartmentCode, row++, 2);
    grid->addWidget(lblEstimatedCompletionDate, row, 0);
    grid->addWidget(dtpEstimatedCompletionDate, row++, 1, 1, 2);
    // row is 7 here, the first line below the seven used ones. It takes the spare height, which
    // keeps the fields together at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    lblAuthorisedBy->setText(TranslateText("Authorised By"));
    lblQuoteProbability->setText(TranslateText("Probability:"));
    lblQuoteProbabilityPercent->setText("%");
    lblDepartmentCode->setText(TranslateText("Dept/Proj Code"));
}

// Fits labels, the number field and the probability widgets to QuotationMode. It may be called at
// any time and touches no entered value; FormShow calls it at every showing because the mode and
// the settings can change between showings.
void TfrmMainAddAnOrder::ShowModeCaptions()
{
    const bool quote = QuotationMode;
    lblInternalOrderNo->setText(TranslateText(quote ? "Quotation No" : "Internal Order No"));
    // The user can reach the number only when it is not generated for the current kind of order.
    // The lock of SetupSelectCustomer is tested here too, since this line would otherwise enable
    // the field again at the next showing.
    txtInternalOrderNo->setEnabled(
        !OrderFieldsLocked_ &&
        (quote ? !Settings_.GenerateQuoteNo : !Settings_.GenerateInternalOrderNo));
    lblOrderName->setText(TranslateText(quote ? "Description" : "Order Description"));
    lblEstimatedCompletionDate->setText(
        TranslateText(quote ? "Valid Until" : "Estimated Completion"));
    lblCustomerOrderNo->setText(TranslateText(quote ? "Customer Reference" : "Customer Order No"));
    for (QWidget* widget : std::initializer_list<QWidget*>{lblQuoteProbability, txtQuoteProbability,
                                                           lblQuoteProbabilityPercent})
        widget->setVisible(quote);
}

void TfrmMainAddAnOrder::ClearBasicFields()
{
    txtInternalOrderNo->clear();
    txtDepartmentCode->clear();
    txtAuthorisedBy->clear();
    txtCustomerOrderNo->clear();
    txtQuoteProbability->setValue(100);
}

// Puts a new working order with the defaults from the settings in place of any earlier one.
// FormShow calls it only while OrderPrepared is false, so returning to the step with Back keeps
// what was entered.
void TfrmMainAddAnOrder::SetupNewOrder()
{
    ClearBasicFields();
    FillCustomerList();

    ShowSummaryBackground();

    const TDateTime now = Now();
    // Counted from the present moment in days: with a lead time of 14, a start at 45000.5 gives
    // 45014.5. A quotation uses its validity period instead, as the field then means "Valid
    // Until".
    const int days =
        QuotationMode ? Settings_.QuotationValidityPeriod : Settings_.DefaultLeadTimeDays;
    {
        // The old working set is about to go: nothing is copied into it.
        const QSignalBlocker quiet(dtpEstimatedCompletionDate);
        dtpEstimatedCompletionDate->setDateTime(DaysToDateTime(now + days));
    }

    WorkingSet = std::make_unique<TAddOrder>();
    // Forgets the discount that belonged to the customer of the previous working order.
    CustomerDiscount_.reset();
    TOrder& order = *WorkingOrder();
    order.OrderCurrency = GetDefaultCurrencySymbol(false);
    order.PaymentMethodID = -1;
    order.PaymentMethod.clear();
    order.AdvancePayment = 0;
    order.OrderNoteEntry.clear();
    order.OrderDiscount = -1;

    // The settings give the starting values for delivery only; items get theirs from
    // ApplyDefaultItemTaxes.
    order.DeliveryTax1 = Settings_.TaxRate1;
    order.DeliveryTax2 = Settings_.TaxRate2;
    order.DeliveryTax1Used = Settings_.UseTaxRate1;
    order.DeliveryTax2Used = Settings_.UseTaxRate2;
    order.DeliveryCompoundTax = Settings_.CompoundTax;

    order.SellerName = Settings_.YourName;
    // A failure is reported but does not stop the preparation, so the page still opens with the
    // remaining defaults.
    const TKeyResult seller = FindOrAddSeller(Settings_.YourName);
    order.SellerID = seller.Key;
    if (seller.Failed())
        ReportStoreFailure("An error occurred while retrieving the Seller.", seller.Error);

    order.Quote = QuotationMode;
    order.OrderCreationDate = now;
    // Only the date of the chosen kind is set; the other one keeps the value a fresh order has.
    if (QuotationMode)
        order.QuoteDate = now;
    else
        order.CustomerOrderDate = now;
    order.DeliveryPriceDescription = Settings_.DeliveryPriceDescription;

    if (QuotationMode)
        SetCaptions("Add a new Quotation: Basics", "Add a new Quotation");
    else
        SetCaptions("Add a new Order: Basics", "Add a new Order");
    // Set last: from here on ShowSelectedCustomer copies page changes into the order, and FormShow
    // no longer builds a new one.
    OrderPrepared = true;
}

void TfrmMainAddAnOrder::ShowSummaryBackground()
{
    treePurchaseOrder->setHeaderHidden(true);
    treePurchaseOrder->setStyleSheet(
        "QTreeWidget { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
        "stop: 0 rgb(216, 228, 248), stop: 1 rgb(157, 185, 235)); }");
}

// --- loading an existing order -----------------------------------------------------------

namespace {

// Target gets open copies of the stages of the States row StatesID, and that key. A row that
// cannot be read leaves Target without stages: the chart step refuses such an order later.
void LoadOpenStages(TGraphicalStateChart& Scratch, int StatesID, TGraphicalStateChart& Target)
{
    // The due date only decides the overdue look, which the copies do not keep.
    Scratch.LoadFromStates(StatesID, Now() + 1);
    // The same Scratch serves the order and each of its items in turn, so the stages must be
    // copied out before the next row is loaded.
    Target.CopyStagesFrom(Scratch);
}

} // namespace

// Fills a new working set and the page from Source, which is not changed. The order is copied
// first and the fields are then set from that copy; charts and items follow, and the customer is
// selected last. AsOrder turns a quotation into an order. OrderPrepared must stay false until the
// end, since every field set here sends its change signal.
void TfrmMainAddAnOrder::LoadOrder(const TOrder& Source, bool AsOrder)
{
    // The fields are filled below; nothing may be copied back from them half-way.
    OrderPrepared = false;
    ShowSummaryBackground();
    WorkingSet = std::make_unique<TAddOrder>();
    // The stored discount is the order's own: only another customer replaces it.
    CustomerDiscount_.reset();
    TOrder& order = *WorkingOrder();
    CopyLoadedOrder(Source, AsOrder, order);

    ShowModeCaptions();
    // Chosen by QuotationMode and not by Order.Quote, in step with ShowSelectedCustomer, which
    // writes the field back to the same member.
    txtInternalOrderNo->setText(QuotationMode ? order.QuoteNumber : order.InternalOrderNo);
    txtCustomerOrderNo->setText(QuotationMode ? order.CustomerReference : order.CustomerOrderNo);
    txtQuoteProbability->setValue(order.QuoteProbability);
    dtpEstimatedCompletionDate->setDateTime(DaysToDateTime(order.OrderDueDate));
    edOrderName->setText(order.OrderName);
    txtAuthorisedBy->setText(order.AuthorisedBy);
    txtDepartmentCode->setText(order.DepartmentCode);

    // One chart without an owner is reused for all loads below and goes when the method ends; the
    // order and the items keep only copies of its stages.
    TGraphicalStateChart scratch(nullptr, nullptr, 0);
    LoadOpenStages(scratch, order.MasterStatesID, *order.Chart);
    order.ChartLoaded = true;
    for (const auto& sourceItem : Source.Items) {
        // Each item is made with the working order as its parent, not with Source, and gets its
        // own chart, so editing the copy leaves the caller's items alone.
        auto item = std::make_unique<TOrderItem>(&order);
        // Every stored column, OrderItemsID included: it tells stored items from new ones.
        static_cast<TOrderItemRecord&>(*item) = static_cast<const TOrderItemRecord&>(*sourceItem);
        item->LineTotal = sourceItem->LineTotal;
        LoadOpenStages(scratch, item->StatesID, *item->Chart);
        item->ChartLoaded = true;
        order.Items.push_back(std::move(item));
    }

    btnCancel->setText(TranslateText("Cancel"));
    // Called directly because ShowSelectedCustomer does nothing while OrderPrepared is false.
    ShowSummary(order);
    if (QuotationMode)
        SetCaptions("Edit an existing Quotation: Basics", "Edit an existing Quotation");
    else
        SetCaptions("Edit an existing Order: Basics", "Edit an existing Order");

    // A choice left from before must not stand in for a customer that has gone.
    treeContactList->setCurrentItem(nullptr);
    // The list has to be filled before the customer's node can be found in it.
    FillCustomerList();
    SelectCustomerNode(order.CustomerID);

    // EditMode is set for every loaded order, copies included, which is why FormShow also asks for
    // CopyMode. It stops FillDropDown from putting a default name into an empty field and
    // btnNextClick from looking up the number.
    EditMode = true;
    OrderPrepared = true;
}

// Copies Source into the working order and records in Originals the values as loaded, which later
// edits on the page do not touch. A column that is to be compared with its loaded value has to go
// through keep or be recorded by hand; the plain assignments leave no original behind.
void TfrmMainAddAnOrder::CopyLoadedOrder(const TOrder& Source, bool AsOrder, TOrder& Order)
{
    // Starts from an empty record, so nothing of an order loaded earlier is left in it.
    Originals = TOrderOriginals();
    auto keep = [](auto& Target, auto& Original, const auto& Value) {
        Target = Value;
        Original = Value;
    };

    Order.OrderID = Source.OrderID;
    keep(Order.CustomerID, Originals.CustomerID, Source.CustomerID);
    // The summary's number, icon and due text all follow this flag, so a converted quotation shows
    // as an order at once.
    Order.Quote = AsOrder ? false : Source.Quote;
    Order.QuoteNumber = Source.QuoteNumber;
    Order.QuoteDate = Source.QuoteDate;
    Order.InternalOrderNo = Source.InternalOrderNo;
    Order.CustomerReference = Source.CustomerReference;
    Order.CustomerOrderNo = Source.CustomerOrderNo;
    keep(Order.QuoteProbability, Originals.QuoteProbability, Source.QuoteProbability);
    // One pair of originals serves both kinds, so it must be picked by the same QuotationMode that
    // picks the page's fields. A quotation loaded with QuotationMode off records its
    // InternalOrderNo here, not its QuoteNumber.
    Originals.Number = QuotationMode ? Source.QuoteNumber : Source.InternalOrderNo;
    Originals.CustomerNumber = QuotationMode ? Source.CustomerReference : Source.CustomerOrderNo;

    // The whole customer block as the order shows it; the step reads the row again only
    // when another customer is chosen.
    static_cast<TCustomerContact&>(Order) = static_cast<const TCustomerContact&>(Source);
    // The assignment above replaces just the TCustomerContact part of the order. Of that block,
    // these five columns are recorded; the CustomerID was kept further up.
    Originals.FullName = Source.FullName;
    Originals.Salutation = Source.Salutation;
    Originals.AccountNumber = Source.AccountNumber;
    Originals.CompanyName = Source.CompanyName;
    Originals.EmailAddress = Source.EmailAddress;

    keep(Order.OrderDueDate, Originals.OrderDueDate, Source.OrderDueDate);
    keep(Order.OrderName, Originals.OrderName, Source.OrderName);
    keep(Order.AuthorisedBy, Originals.AuthorisedBy, Source.AuthorisedBy);
    keep(Order.DepartmentCode, Originals.DepartmentCode, Source.DepartmentCode);
    keep(Order.CarrierID, Originals.CarrierID, Source.CarrierID);
    keep(Order.DeliveryCost, Originals.DeliveryCost, Source.DeliveryCost);
    keep(Order.PaymentMethodID, Originals.PaymentMethodID, Source.PaymentMethodID);
    keep(Order.AdvancePayment, Originals.AdvancePayment, Source.AdvancePayment);
    keep(Order.OrderNoteEntry, Originals.OrderNoteEntry, Source.OrderNoteEntry);
    keep(Order.OrderDiscount, Originals.OrderDiscount, Source.OrderDiscount);
    // LoadOrder reads the order's stages by this key right after the copy, so it must already be
    // in the working order.
    keep(Order.MasterStatesID, Originals.MasterStatesID, Source.MasterStatesID);
    keep(Order.OrderCurrency, Originals.OrderCurrency, Source.OrderCurrency);

    Order.OrderCreationDate = Source.OrderCreationDate;
    Order.CustomerOrderDate = Source.CustomerOrderDate;
    Order.DeliveryCourier = Source.DeliveryCourier;
    Order.DeliveryLabelID = Source.DeliveryLabelID;
    Order.DeliveryPriceDescription = Source.DeliveryPriceDescription;
    Order.PaymentMethod = Source.PaymentMethod;
    Order.DeliveryTax1 = Source.DeliveryTax1;
    Order.DeliveryTax1Used = Source.DeliveryTax1Used;
    Order.DeliveryTax2 = Source.DeliveryTax2;
    Order.DeliveryTax2Used = Source.DeliveryTax2Used;
    Order.DeliveryCompoundTax = Source.DeliveryCompoundTax;
    Order.SellerName = Source.SellerName;
    Order.SellerID = Source.SellerID;
    // The status flags, their dates and the tracking number stay as a new order has them:
    // a copy starts open.
}

// For editing the basic data of a stored order while its customer stays fixed. LoadOrder comes
// first because it fills the customer list and selects the node that is then locked.
void TfrmMainAddAnOrder::SetupEditBasics(const TOrder& Source)
{
    LoadOrder(Source, false);
    dtpEstimatedCompletionDate->setEnabled(true);
    btnNext->setText(TranslateText("Finish"));
    LockCustomerSelection();
    txtSupplierSearch->setEnabled(false);
    btnSupplierSearch->setEnabled(false);
}

// The counterpart of SetupEditBasics: the customer can be changed and the order's own fields are
// closed.
void TfrmMainAddAnOrder::SetupSelectCustomer(const TOrder& Source)
{
    LoadOrder(Source, false);
    // Needed besides disabling the fields: ShowModeCaptions reads it at each showing to keep the
    // number field closed, and btnNextClick reads it to skip checks on fields the user cannot fill
    // in.
    OrderFieldsLocked_ = true;
    SetOrderFieldsEnabled(false);
    btnNext->setText(TranslateText("Finish"));
    // Replaces the "Basics" captions that LoadOrder has just set.
    if (QuotationMode)
        SetCaptions("Edit an existing Quotation: Select Customer", "Edit an existing Quotation");
    else
        SetCaptions("Edit an existing Order: Select Customer", "Edit an existing Order");
}

void TfrmMainAddAnOrder::SetOrderFieldsEnabled(bool Enabled)
{
    // The drop-downs write into their fields, so they go with them.
    for (QWidget* field : std::initializer_list<QWidget*>{
             dtpEstimatedCompletionDate, txtInternalOrderNo, txtCustomerOrderNo, txtAuthorisedBy,
             comboAuthorisedBy, txtDepartmentCode, cboDepartmentCode, edOrderName})
        field->setEnabled(Enabled);
}

// Gives every item of the working order the tax rates, the use flags and the compound setting from
// the settings, over whatever it had, and clears its Changed mark. The delivery taxes stay as they
// are. Without a working order it does nothing.
void TfrmMainAddAnOrder::ApplyDefaultItemTaxes()
{
    TOrder* order = WorkingOrder();
    if (!order)
        return;
    for (const auto& item : order->Items) {
        item->Changed = false;
        item->Tax1Rate = Settings_.TaxRate1;
        item->Tax2Rate = Settings_.TaxRate2;
        item->Tax1Used = Settings_.UseTaxRate1;
        item->Tax2Used = Settings_.UseTaxRate2;
        item->ItemCompoundTax = Settings_.CompoundTax;
    }
}

void TfrmMainAddAnOrder::showEvent(QShowEvent* Event)
{
    // Before the first drawing, at every showing; not when the desktop restores the window.
    if (!Event->spontaneous())
        FormShow();
    TWizardStepForm::showEvent(Event);
}

// Brings the page up to date at every showing, also on return from a later step. What may happen
// only once is guarded by OrderPrepared and ActCustomerShown_. The order has to exist before the
// lists are filled, as a default name put into a field is copied into it.
void TfrmMainAddAnOrder::FormShow()
{
    const TBusyCursor busy;
    ShowModeCaptions();
    if (!OrderPrepared)
        SetupNewOrder();

    // Stays empty unless ProposeNumber generates one below, so an edited order or a number typed
    // by the user is never taken for a proposed one.
    ProposedNumber.clear();
    FillAuthorisers();
    FillDepartmentCodes();

    if (!EditMode || CopyMode) {
        // Another user may have taken the number proposed last time.
        LoadOrderNumbering(Settings_, this);
        // Repeated because the numbering just loaded may have changed the Generate flags since the
        // call at the top.
        ShowModeCaptions();
        ProposeNumber();
    } else {
        txtInternalOrderNo->setReadOnly(true);
    }

    if (FromAct && !ActCustomerShown_)
        ShowActCustomer();

    // Conversion is tested first, so it wins when CopyMode is set as well. These captions replace
    // the "Edit an existing" ones from LoadOrder.
    if (ConvertMode)
        SetCaptions("Convert Quotation to Customer Order: Basics",
                    "Convert Quotation to Customer Order");
    else if (CopyMode && QuotationMode)
        SetCaptions("Edit a Copied Quotation: Basics", "Edit a Copied Quotation");
    else if (CopyMode)
        SetCaptions("Edit a Copied Order: Basics", "Edit a Copied Order");

    // Called even if no field changed above, so that the order and the summary row, with its count
    // of days, match the page whenever it appears.
    ShowSelectedCustomer();
}

// Reads the flag for the current kind of order. When it is on, the field is closed to typing and
// gets a fresh free number at each showing, which may differ from the one seen before. When it is
// off, the field is opened and keeps its text.
void TfrmMainAddAnOrder::ProposeNumber()
{
    const bool generate =
        QuotationMode ? Settings_.GenerateQuoteNo : Settings_.GenerateInternalOrderNo;
    txtInternalOrderNo->setReadOnly(generate);
    if (!generate)
        return;
    ProposedNumber = ProposeFreeNumber(Settings_, QuotationMode);
    // The change signal of the field carries the number on into the working order.
    txtInternalOrderNo->setText(ProposedNumber);
}

void TfrmMainAddAnOrder::ShowActCustomer()
{
    // Once: coming back with Back keeps the customer the user may have chosen since.
    ActCustomerShown_ = true;
    // The node is selected only when the customer could be loaded into the order, so the list does
    // not show a choice the order lacks.
    if (LoadCustomerIntoOrder(ActCustomerID))
        SelectCustomerNode(ActCustomerID);
}

// --- copying the fields into the order ---------------------------------------------------

void TfrmMainAddAnOrder::ShowSelectedCustomer()
{
    // While an order is being prepared the fields hold a mix of old and new values, and copying
    // them would overwrite what was just loaded. The test of OrderPrepared prevents that.
    TOrder* order = WorkingOrder();
    if (!OrderPrepared || !order)
        return;
    // Only the pair of the current mode is written. An order converted from a quotation therefore
    // keeps its QuoteNumber and CustomerReference while the page edits the other two.
    if (QuotationMode) {
        order->QuoteNumber = txtInternalOrderNo->text();
        order->CustomerReference = txtCustomerOrderNo->text();
    } else {
        order->InternalOrderNo = txtInternalOrderNo->text();
        order->CustomerOrderNo = txtCustomerOrderNo->text();
    }
    order->QuoteProbability = WholeProbability(txtQuoteProbability->value());

    // While the list is being loaded its selection is not the user's choice, so the order keeps
    // the customer it has; the other fields are copied all the same.
    if (!LoadingCustomers)
        CopyCustomerSelection(*order);

    order->OrderName = edOrderName->text();
    order->AuthorisedBy = txtAuthorisedBy->text();
    order->OrderDueDate = DateTimeToDays(dtpEstimatedCompletionDate->dateTime());
    order->DepartmentCode = txtDepartmentCode->text();
    ShowSummary(*order);
}

// Makes the single summary row at the first call and rewrites it afterwards. The row is created
// with the tree as its parent, which therefore owns it.
void TfrmMainAddAnOrder::ShowSummary(const TOrder& Order)
{
    const QStringList texts = OrderSummaryTexts(Order, Settings_.UseInternalOrderNumber);
    QTreeWidgetItem* row = treePurchaseOrder->topLevelItem(0);
    if (!row)
        row = new QTreeWidgetItem(treePurchaseOrder);
    for (int column = 0; column < texts.size(); ++column)
        row->setText(column, texts[column]);
    // The main window's order tree shows these two pictures for open orders and quotations.
    row->setIcon(0, QIcon(Order.Quote ? ":/pictures/quote_open.png" : ":/pictures/order_open.png"));
    lblDueDays->setText(DueDaysText(Order.Quote, Order.OrderDueDate, Now()));
}

// --- the drop-downs ----------------------------------------------------------------------

namespace {

// An index outside the list, such as -1 for no selection, counts as Nothing, so callers handle it
// like the separator line. The data is the number FillDropDown stored with each entry.
TEntry EntryAt(const QComboBox* Combo, int Index)
{
    if (Index < 0 || Index >= Combo->count())
        return TEntry::Nothing;
    return static_cast<TEntry>(Combo->itemData(Index).toInt());
}

} // namespace

TfrmMainAddAnOrder::TDropDown TfrmMainAddAnOrder::Authorisers() const
{
    return {comboAuthorisedBy, txtAuthorisedBy, ReferenceStore::TReferenceList::Authorisers,
            "No Authorisers Found.", "An error occurred while retrieving the Authorisers."};
}

TfrmMainAddAnOrder::TDropDown TfrmMainAddAnOrder::DepartmentCodes() const
{
    return {cboDepartmentCode, txtDepartmentCode, ReferenceStore::TReferenceList::DepartmentCodes,
            "No Department/Project Codes Found.",
            "An error occurred while retrieving the Department/Project Codes."};
}

void TfrmMainAddAnOrder::FillAuthorisers()
{
    FillDropDown(Authorisers());
}

void TfrmMainAddAnOrder::FillDepartmentCodes()
{
    FillDropDown(DepartmentCodes());
}

// Reads the rows before it touches the drop-down, so after a failed read the old entries stay
// usable. The result is the names, or one line saying there are none, then the separator and the
// entry that opens the editor.
void TfrmMainAddAnOrder::FillDropDown(const TDropDown& DropDown)
{
    std::vector<ReferenceStore::TReferenceListRow> rows;
    const TStoreResult read = ReferenceStore::ListRows(SharedConnection(), DropDown.List, {}, rows);
    if (!read.Ok()) {
        ReportStoreFailure(DropDown.Failure, read.Error);
        return;
    }
    {
        // Only the drop-down is silenced while it is rebuilt. A default name put into the field
        // below still sends its signal and so reaches the order.
        const QSignalBlocker quiet(DropDown.Combo);
        DropDown.Combo->clear();
        if (rows.empty())
            DropDown.Combo->addItem(TranslateText(DropDown.NoRows), int(TEntry::Nothing));
        // The first row stands in when none is marked as default; with several marked, the last
        // one wins. For rows A, B and C with only B marked, preferred ends as 1.
        int preferred = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            DropDown.Combo->addItem(rows[i].Text, int(TEntry::Name));
            if (rows[i].IsDefault)
                preferred = int(i);
        }
        DropDown.Combo->addItem(Separator, int(TEntry::Nothing));
        DropDown.Combo->addItem(TranslateText(EditThisList), int(TEntry::EditList));
        // Only an empty field: coming back to the step keeps what the user entered.
        if (!EditMode && !rows.empty() && DropDown.Field->text().isEmpty())
            DropDown.Field->setText(rows[std::size_t(preferred)].Text);
    }
    // Clearing the list lost the selection, so it is found again from the field.
    ShowFieldInDropDown(DropDown);
}

// Selects the first name entry whose text equals the field's exactly. With no match, as after
// typing a name that is not in the list, shown stays -1 and the drop-down shows no entry. The
// field is never changed.
void TfrmMainAddAnOrder::ShowFieldInDropDown(const TDropDown& DropDown)
{
    const QSignalBlocker quiet(DropDown.Combo);
    int shown = -1;
    for (int i = 0; i < DropDown.Combo->count() && shown < 0; ++i)
        if (EntryAt(DropDown.Combo, i) == TEntry::Name &&
            DropDown.Combo->itemText(i) == DropDown.Field->text())
            shown = i;
    DropDown.Combo->setCurrentIndex(shown);
}

// Acts on the kind of the picked entry, not on its text. Only a name reaches the field; the other
// kinds end with the drop-down set back to what the field says.
void TfrmMainAddAnOrder::comboAuthorisedByChange(int Index)
{
    switch (EntryAt(comboAuthorisedBy, Index)) {
    case TEntry::EditList: {
        TfrmManageAuthorisers* form = nullptr;
        CreateFormSafe(form, this);
        ShowModalAndFree(form);
        // Reads the list again, as it may have been edited, and moves the drop-down off "Edit this
        // list.".
        FillAuthorisers();
        return;
    }
    case TEntry::Nothing:
        ShowFieldInDropDown(Authorisers());
        return;
    case TEntry::Name:
        // Setting the field is enough: its change signal copies the name into the order.
        txtAuthorisedBy->setText(comboAuthorisedBy->itemText(Index));
        if (!txtAuthorisedBy->text().isEmpty())
            edOrderName->setFocus();
        return;
    }
}

void TfrmMainAddAnOrder::cboDepartmentCodeChange(int Index)
{
    switch (EntryAt(cboDepartmentCode, Index)) {
    case TEntry::EditList: {
        TfrmManageDepartmentCode* form = nullptr;
        CreateFormSafe(form, this);
        ShowModalAndFree(form);
        FillDepartmentCodes();
        return;
    }
    case TEntry::Nothing:
        ShowFieldInDropDown(DepartmentCodes());
        return;
    case TEntry::Name:
        // An empty name is passed over, so the field keeps its text and the focus stays.
        if (!cboDepartmentCode->itemText(Index).isEmpty()) {
            txtDepartmentCode->setText(cboDepartmentCode->itemText(Index));
            dtpEstimatedCompletionDate->setFocus();
        }
        return;
    }
}

// --- Next and the keys -----------------------------------------------------------------

void TfrmMainAddAnOrder::btnNextClick()
{
    TOrder* order = WorkingOrder();
    if (!order)
        return;
    // Blocks a second press while the lookup or a message box is running. The guard on the next
    // line enables the button again at every return below.
    btnNext->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { btnNext->setEnabled(true); });
    // Brings the order level with the page before the checks, because the number looked up further
    // down is read from the order.
    ShowSelectedCustomer();

    QString missing;
    // Collects one line per missing entry, so a single message names everything at once and not
    // just the first gap.
    auto need = [&missing](bool Missing, const char* Line) {
        if (Missing)
            missing += TranslateText(Line) + "\r\n";
    };
    // A negative result means that no customer is chosen. This is checked in every mode, even when
    // the order's fields are locked.
    const bool noCustomer = ChosenCustomerID() < 0;
    need(noCustomer, "Please select a Customer.");
    // A stored order may lack what a new one needs, and the user cannot enter it here.
    if (!OrderFieldsLocked_) {
        need(edOrderName->text().trimmed().isEmpty(), "Please enter your Description.");
        need(txtAuthorisedBy->text().trimmed().isEmpty(),
             "Please enter who has Authorised your Order.");
        if (!QuotationMode)
            need(txtCustomerOrderNo->text().trimmed().isEmpty(),
                 "Please enter your Customer's Order Number.");
        need(txtInternalOrderNo->text().trimmed().isEmpty(),
             QuotationMode ? "Please enter your Quotation Number."
                           : "Please enter your Internal Order Number.");
    }
    if (!missing.isEmpty()) {
        // A locked customer list cannot take the focus, so it is then left where it is.
        if (noCustomer && treeContactList->isEnabled())
            treeContactList->setFocus();
        ShowMessageBox(TranslateText("Please enter the following information before continuing "
                                     "with your Order:") +
                           "\r\n\r\n\r\n" + missing,
                       this);
        return;
    }

    // An edited order keeps its number; a copy is not checked either.
    if (!EditMode) {
        const QString& number = QuotationMode ? order->QuoteNumber : order->InternalOrderNo;
        const TKeyResult used =
            OrderListStore::FindByNumber(SharedConnection(), QuotationMode, number);
        // Without an answer it is unknown whether the number is free, so the step stays open and
        // Next can be tried again.
        if (used.Failed()) {
            ReportStoreFailure(QuotationMode
                                   ? "An error occurred while checking whether the Quotation "
                                     "Number has been used before."
                                   : "An error occurred while checking whether the Internal "
                                     "Order Number has been used before.",
                               used.Error);
            return;
        }
        if (used.Found()) {
            ShowMessageBox(
                TranslateText(
                    QuotationMode
                        ? "PROGRAM_NAME has detected that the Quotation Number you have entered "
                          "has been used for another Quotation.  Please enter a different "
                          "Quotation Number, or if \"Automatically generate Quotation Numbers\" "
                          "is enabled you should select a different starting number in Tools in "
                          "the Options menu."
                        : "PROGRAM_NAME has detected that the Internal Order Number you have "
                          "entered has been used for another Order.  Please enter a different "
                          "Internal Order Number, or if \"Automatically generate Internal Order "
                          "Numbers\" is enabled you should select a different starting number in "
                          "Tools in the Options menu."),
                this);
            return;
        }
    }

    // done ends the dialog but returns here, so the customer selection is still locked afterwards.
    // Both lines come after all checks: a refused Next leaves the selection as it was.
    done(mrStepNext);
    LockCustomerSelection();
}

// Takes Return and the keypad's Enter from the fields registered in the constructor; all other
// events go on to the base class.
bool TfrmMainAddAnOrder::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return EnterMovesOn(Watched);
    }
    return TWizardStepForm::eventFilter(Watched, Event);
}

// Moves the focus to the next usable field, or presses Next from the date. A text field that is
// still empty keeps the focus, and the key is used up all the same.
bool TfrmMainAddAnOrder::EnterMovesOn(QObject* Field)
{
    // isVisibleTo asks whether the box is hidden within the form, which ShowModeCaptions does for
    // orders, whether or not the form itself is on screen.
    const bool probabilityShown = txtQuoteProbability->isVisibleTo(this);
    auto filled = [](const QLineEdit* Edit) {
        return !Edit->text().isEmpty();
    };
    // With a generated number its field is disabled and skipped: from the name, Enter leads to the
    // probability in a quotation and to the customer's number in an order. A null next means the
    // focus stays.
    QWidget* next = nullptr;
    if (Field == txtAuthorisedBy && filled(txtAuthorisedBy))
        next = edOrderName;
    else if (Field == edOrderName && filled(edOrderName))
        next = txtInternalOrderNo->isEnabled() ? txtInternalOrderNo
               : probabilityShown              ? static_cast<QWidget*>(txtQuoteProbability)
                                               : txtCustomerOrderNo;
    else if (Field == txtInternalOrderNo && filled(txtInternalOrderNo))
        next = probabilityShown ? static_cast<QWidget*>(txtQuoteProbability) : txtCustomerOrderNo;
    else if (Field == txtQuoteProbability)
        next = txtCustomerOrderNo;
    else if (Field == txtCustomerOrderNo && filled(txtCustomerOrderNo))
        next = txtDepartmentCode;
    else if (Field == txtDepartmentCode && filled(txtDepartmentCode))
        next = dtpEstimatedCompletionDate;
    else if (Field == dtpEstimatedCompletionDate) {
        // click acts like a press with the mouse and does nothing while the button is disabled, so
        // Enter cannot start a second run of btnNextClick.
        btnNext->click();
        return true;
    }
    if (next)
        next->setFocus();
    // Enter never reaches the dialog: it has no default button to press.
    return true;
}
