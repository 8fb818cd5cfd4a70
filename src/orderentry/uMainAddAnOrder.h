#pragma once

#include "DateField.h"
#include "DateTimeUtils.h"
#include "uWizardStep.h"

#include <memory>
#include <optional>
#include <QString>
#include <QStringList>

class QComboBox;
class TAmountBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;
class TAddOrder;
class TOrder;
struct TCustomerContact;
struct TSettings;

// The customer's line in the basics step's list: company, account number, contact name and
// e-mail address, each missing one named by its placeholder.
QString CustomerLine(const TCustomerContact& Customer);
// The customer's address parts that are filled, joined by ", "; a placeholder when none is.
QString CustomerAddressLine(const TCustomerContact& Customer);
// The three cells of the order's summary row: description over company, the number the
// list shows (the own number with UseInternalOrderNumber, else the customer's), and "0".
QStringList OrderSummaryTexts(const TOrder& Order, bool UseInternalOrderNumber);
// "Order Due in N Days" (or "Quotation ..."): whole calendar days from Today's day to the
// due day, negative when it has passed.
QString DueDaysText(bool Quote, TDateTime DueDate, TDateTime Today);
// A probability as the order keeps it: whole, halves to the even neighbour.
int WholeProbability(double Percent);

// The values of an existing order as it was loaded into the wizard, kept for the edit's
// summary, which shows what changed. The later steps never change them.
struct TOrderOriginals {
    QString Number;         // the quotation number of a quotation, else the internal number
    QString CustomerNumber; // the customer's reference of a quotation, else its order number
    int CustomerID = 0;
    QString CompanyName;
    QString FullName;
    QString Salutation;
    QString AccountNumber;
    QString EmailAddress;
    QString OrderName;
    QString AuthorisedBy;
    QString DepartmentCode;
    QString OrderCurrency;
    QString OrderNoteEntry;
    TDateTime OrderDueDate = 0;
    int QuoteProbability = 0;
    int CarrierID = 0;
    int PaymentMethodID = 0;
    int MasterStatesID = 0;
    double DeliveryCost = 0;
    double AdvancePayment = 0;
    double OrderDiscount = 0;
};

// Step 1 of the order wizard, the basics: the customer, the description, the numbers, the
// authoriser, the department code and the due date of the working order, which this step
// owns for the whole wizard run. Its routines by concern in uMainAddAnOrder.cpp (fields,
// set-up, Next) and uMainAddAnOrderCustomers.cpp (the customer list).
//
// Results: Next 6, Cancel and Escape 7 (leave the wizard), the title-bar close 2.
class TfrmMainAddAnOrder : public TWizardStepForm {
    Q_OBJECT

public:
    TfrmMainAddAnOrder(TSettings& Settings, QWidget* Owner = nullptr);
    ~TfrmMainAddAnOrder() override;

    // The working set; its first order is the one every step reads and changes.
    std::unique_ptr<TAddOrder> WorkingSet;
    // Item 0 of the working set; nullptr until the order is set up.
    TOrder* WorkingOrder() const;

    // The working order has been set up: the first showing sets up a new one only while
    // this is false.
    bool OrderPrepared = false;
    // Started by the contact manager's new-order hand-over for ActCustomerID.
    bool FromAct = false;
    int ActCustomerID = -1;
    // The customer list is being filled: its selection changes are not the user's.
    bool LoadingCustomers = false;
    // The generated number proposed at this showing; empty when none was.
    QString ProposedNumber;
    // The loaded order's values; empty for a new order.
    TOrderOriginals Originals;

    QGroupBox* grpCustomerSelection;
    QLineEdit* txtSupplierSearch;
    QPushButton* btnSupplierSearch;
    QTreeWidget* treeContactList; // column 0 the customer line, 1 its CustomerID
    QProgressBar* prgOrderLoadingStatus;
    QPushButton* btnNewCustomer;
    QPushButton* btnEditCustomer;
    QPushButton* btnManageCustomers;

    QLabel* lblAuthorisedBy;
    QLineEdit* txtAuthorisedBy;
    QComboBox* comboAuthorisedBy;
    QLabel* lblOrderName;
    QLineEdit* edOrderName;
    QLabel* lblInternalOrderNo;
    QLineEdit* txtInternalOrderNo; // the internal order number or the quotation number
    QLabel* lblQuoteProbability;
    TAmountBox* txtQuoteProbability;
    QLabel* lblQuoteProbabilityPercent;
    QLabel* lblCustomerOrderNo;
    QLineEdit* txtCustomerOrderNo; // the customer's order number or reference
    QLabel* lblDepartmentCode;
    QLineEdit* txtDepartmentCode;
    QComboBox* cboDepartmentCode;
    QLabel* lblEstimatedCompletionDate;
    DateField* dtpEstimatedCompletionDate;

    QGroupBox* grpOrderSummary;
    QTreeWidget* treePurchaseOrder; // the one summary row
    QLabel* lblDueDays;

    QPushButton* btnCancel;
    QPushButton* btnNext;

    // Prepares a new order or quotation (QuotationMode) in a fresh working set and fills
    // the customer list. The default currency's absence is told to the user.
    void SetupNewOrder();
    // Empties the number, department code, authoriser and customer number; probability 100.
    void ClearBasicFields();

    // Replaces the working set by a copy of Source (left unchanged) for an edit, copy or
    // conversion (AsOrder: the copy becomes an order): the fields, the customer chosen in the
    // list and Originals. Items keep their OrderItemsID; charts are open copies of their
    // States rows keeping their keys; a row that cannot be read gives no stages, without a
    // message. Sets EditMode and OrderPrepared. QuotationMode must be set before.
    void LoadOrder(const TOrder& Source, bool AsOrder);
    // Edit and the basics part edit: LoadOrder, the customer locked, the search off, Next
    // captioned "Finish".
    void SetupEditBasics(const TOrder& Source);
    // The change-customer part edit: LoadOrder, the order's own fields off, the customer
    // list usable, Next captioned "Finish".
    void SetupSelectCustomer(const TOrder& Source);
    // A conversion: every item's taxes from the options, its changed mark cleared. The
    // delivery taxes stay as loaded.
    void ApplyDefaultItemTaxes();
    // Runs at every showing: captions by mode, the drop-downs, the number proposed in the
    // new, copy and convert modes, the contact manager's customer, and the field copy.
    void FormShow();
    // Copies the fields and the chosen customer into the working order and redraws the
    // summary row and the due days. Does nothing until the order is set up.
    void ShowSelectedCustomer();

    // The drop-downs of the authorisers and the department codes. Outside EditMode the
    // default row (the last of several, else the first row) goes into its field when that
    // is empty. A database failure is told and leaves the drop-down as it was.
    void FillAuthorisers();
    void FillDepartmentCodes();
    // The user chose the drop-down's entry Index.
    void comboAuthorisedByChange(int Index);
    void cboDepartmentCodeChange(int Index);

    // Checks the page and closes it with 6, after which the customer is locked. Missing
    // fields, a number already used by another order of its kind, and a failure of that
    // look-up are told, and the step stays open. The change-customer edit checks only the
    // customer: the order's own fields are off there.
    void btnNextClick();

    // (Re)fills the customer list in the database's order, keeping the selected customer.
    // A database failure is told; the rows read before it stay listed.
    void FillCustomerList();
    // Disables the customer list and its three buttons; the search line stays usable, and
    // from now on the customer selected is the order's whatever the search hides.
    void LockCustomerSelection();
    // Reads the customer's row into the working order's customer block. False, with the
    // block unchanged, when the customer has gone or the database fails (then told).
    bool LoadCustomerIntoOrder(int CustomerID);
    // Shows the customers whose line holds the search text (any case); hides the others.
    void btnSupplierSearchClick();
    void btnNewCustomerClick();
    void btnEditCustomerClick();
    void btnManageCustomersClick();
    // The CustomerID of the selected row; -1 when none is selected.
    int SelectedCustomerID() const;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TDropDown;
    void BuildFields(QWidget* Parent);
    void BuildCustomerSelection(QWidget* Parent);
    void ShowModeCaptions();
    void ShowSummaryBackground();
    void SetOrderFieldsEnabled(bool Enabled);
    void CopyLoadedOrder(const TOrder& Source, bool AsOrder, TOrder& Order);
    void ProposeNumber();
    void ShowActCustomer();
    void FillDropDown(const TDropDown& DropDown);
    void ShowFieldInDropDown(const TDropDown& DropDown);
    TDropDown Authorisers() const;
    TDropDown DepartmentCodes() const;
    bool EnterMovesOn(QObject* Field);
    // The order's customer as the list gives it: the selected row's, or once the list is
    // locked, the one selected then. -1 when none.
    int ChosenCustomerID() const;
    void CopyCustomerSelection(TOrder& Order);
    void ShowSummary(const TOrder& Order);
    QTreeWidgetItem* SelectedNode() const;
    QTreeWidgetItem* NodeOf(int CustomerID) const;
    void SelectCustomerNode(int CustomerID);
    void ApplyCustomerDiscount(TOrder& Order);
    void ReadChosenCustomerAgain();

    TSettings& Settings_;
    bool CustomerSelectionLocked_ = false;
    int LockedCustomerID_ = -1;
    // The change-customer edit keeps the order's own fields off at every showing.
    bool OrderFieldsLocked_ = false;
    bool ActCustomerShown_ = false;
    // The discount last taken from the customer: while the order still has it, nobody has
    // changed it since, and a new value of the customer's may replace it.
    std::optional<double> CustomerDiscount_;
};
