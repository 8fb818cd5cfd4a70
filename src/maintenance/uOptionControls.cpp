/*
 * Creates, fills and reads back option controls from one constant table, in which each row ties a
 * control's name and captions to a setting and a rule. AddOptionControl makes the widgets of a
 * row, FillOptionControls copies the settings into them, and StoreOptionControls copies the
 * entries back; in each step the rule chooses the widget type and the conversion. A row and its
 * widget are linked by object name alone, so all controls must exist on the form before filling or
 * storing. Some selections and rules leave a setting untouched on storing, so the TSettings passed
 * in should already hold the current values.
 */
#include "uOptionControls.h"

#include "core/uAmountBox.h"
#include "core/uPaths.h"
#include "core/uShownNumber.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <algorithm>
#include <climits>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <type_traits>

namespace {
using enum TOptionPage;
using enum TOptionRule;
using S = TSettings;

// These lengths are given as the Limit of Text rows, where MakeControl applies them as the
// greatest number of characters. Under other rules Limit means something else, such as a lowest
// value or a default.
constexpr int CompanyAddressLength = 28;
constexpr int CompanyDetailLength = 35;
constexpr int CompanyContactLength = 55;
constexpr int LongTextLength = 200;
constexpr int TaxNameLength = 50;
constexpr int EmailTextLength = 255;
constexpr int ExtraInfoLength = 125;
constexpr int CaptionLength = 30;
// The Limit of the proxy port row: StoreOptionControl saves it when the box holds no readable
// number.
constexpr int DefaultProxyPort = 3128;

// clang-format off
constexpr TOptionControl Table[] = {
    {GeneralSettings, "chkAutoSaveOrderPDF", "",
     "Automatically save a PDF of every Quotation and Customer Order printed",
     &S::AutoSaveOrderPDF, Check},
    {GeneralSettings, "txtPurchaseOrderFileDirectory", "Folder:", "", &PdfFolder, Folder},
    {GeneralSettings, "txtDeliveryPriceLabel", "Default Delivery Label:", "",
     &S::DeliveryPriceDescription, Text, LongTextLength},
    {GeneralSettings, "txtQuotationValidityPeriod", "Quotation Validity Period:", "days",
     &S::QuotationValidityPeriod, Whole},
    {GeneralSettings, "txtEstimatedCompletion", "Estimated Completion Lead Time:", "days",
     &S::DefaultLeadTimeDays, Whole},
    {GeneralSettings, "chkPreviewOrderPrintout", "",
     "Preview Quotations and Customer Orders before printing", &S::PreviewOrderPrintout, Check},
    {GeneralSettings, "chkShowSampleOrders", "", "View Sample Orders and Quotations",
     &S::DemoEntryAdded, ShownCheck},

    {DisplaySettings, "cboProductPriceDP", "Product Price Decimal Places:", "2|3|4",
     &S::ProductPriceDP, DecimalPlaces},
    {DisplaySettings, "cboTaxDP", "Tax Decimal Places:", "2|3|4", &S::TaxDP, DecimalPlaces},
    {DisplaySettings, "cboTotalsDP", "Totals Decimal Places:", "2|3|4", &S::TotalsDP,
     DecimalPlaces},
    {DisplaySettings, "optInternalOrderNumber|optCustomerOrderNumber", "Order List shows:",
     "Internal Order Number / Quotation Number|Customer Order Number / Customer Reference",
     &S::UseInternalOrderNumber, FirstIfTrue},

    {OrderQuotationNumbers, "chkGeneratePurchaseOrderNo", "",
     "Generate Internal Order Numbers automatically", &S::GenerateInternalOrderNo, Check},
    {OrderQuotationNumbers, "txtPurchaseOrderNoPrefix", "Order Number Prefix:", "",
     &S::InternalOrderPrefix, Text, LongTextLength},
    {OrderQuotationNumbers, "sePurchaseOrderNo", "Next Order Number:", "",
     &S::NextInternalOrderNo, NextNumber},
    {OrderQuotationNumbers, "chkGenerateQuoteNumber", "",
     "Generate Quotation Numbers automatically", &S::GenerateQuoteNo, Check},
    {OrderQuotationNumbers, "txtQuoteNoPrefix", "Quotation Number Prefix:", "", &S::QuotePrefix,
     Text, LongTextLength},
    {OrderQuotationNumbers, "seQuoteNo", "Next Quotation Number:", "", &S::NextQuoteNo,
     NextNumber},

    {WebUpdate, "chkWeeklyWebUpdateCheck", "", "Check for an Update once every week",
     &S::WeeklyCheck, Check},
    {WebUpdate, "chkUseProxyServer", "", "Use a Proxy Server to download Web Updates",
     &S::UseProxyServer, Check},
    {WebUpdate, "txtProxyServer", "Proxy Server:", "", &S::ProxyServer, Text},
    {WebUpdate, "txtProxyPort", "Port:", "", &S::ProxyPort, Port, DefaultProxyPort},
    {WebUpdate, "txtProxyAccountName", "Account Name:", "", &S::ProxyUsername, Text},
    {WebUpdate, "txtProxyPassword", "Password:", "", &S::ProxyPassword, Secret},
    {WebUpdate, "chkDisableWebUpdate", "", "Disable Web Update", &S::DisableWebUpdate, Check},

    {Taxes, "chkUseTaxRate1", "", "Use Tax Rate 1", &S::UseTaxRate1, Check},
    {Taxes, "txtTaxRate1Name", "Tax Rate 1 Name:", "", &S::TaxRate1Name, Text, TaxNameLength},
    {Taxes, "txtTaxRate1", "Tax Rate 1 (%):", "", &S::TaxRate1, Rate},
    {Taxes, "chkUseTaxRate2", "", "Use Tax Rate 2", &S::UseTaxRate2, Check},
    {Taxes, "txtTaxRate2Name", "Tax Rate 2 Name:", "", &S::TaxRate2Name, Text, TaxNameLength},
    {Taxes, "txtTaxRate2", "Tax Rate 2 (%):", "", &S::TaxRate2, Rate},
    {Taxes, "chkCompoundTax", "", "Compound Tax (Tax Rate 2 is charged on Tax Rate 1 too)",
     &S::CompoundTax, Check},
    {Taxes, "txtTaxNumber1", "VAT/Tax Number 1:", "", &S::TaxNumber1, Text, CompanyDetailLength},
    {Taxes, "txtTaxNumber2", "VAT/Tax Number 2:", "", &S::TaxNumber2, Text, CompanyDetailLength},

    {ActivitiesAndOrderReminders, "txtDefaultActivityDuration", "Default Activity Duration",
     "days", &S::DefaultActivityDuration, WholeOrEmpty},
    {ActivitiesAndOrderReminders, "chkEnableActivityReminderDesktopAlerts", "",
     "Show Desktop Alerts for Activity Reminders", &S::EnableActivityReminderDesktopAlerts,
     Check},
    {ActivitiesAndOrderReminders, "chkEnableOverdueOrderReminderAlerts", "",
     "Show Desktop Alerts for overdue Customer Orders", &S::EnableOverdueOrderReminderAlerts,
     Check},
    {ActivitiesAndOrderReminders, "txtQuotationReminderPeriod", "Remind me",
     "Days before Quotation expiry.", &S::QuotationReminderPeriod, WholeOrEmpty},

    {MyCompanyDetails, "lblName", "Name:", "", &S::YourName, Label},
    {MyCompanyDetails, "lblCompany", "Company:", "", &S::YourCompany, Label},
    {MyCompanyDetails, "txtCompanyAddress1", "Address:", "", &S::CompanyAddress1, Text,
     CompanyAddressLength},
    {MyCompanyDetails, "txtCompanyAddress2", "", "", &S::CompanyAddress2, Text,
     CompanyAddressLength},
    {MyCompanyDetails, "txtCompanyAddress3", "", "", &S::CompanyAddress3, Text,
     CompanyAddressLength},
    {MyCompanyDetails, "txtCompanyCity", "City:", "", &S::CompanyCity, Text, CompanyDetailLength},
    {MyCompanyDetails, "txtCompanyRegion", "State/Region:", "", &S::CompanyRegion, Text,
     CompanyDetailLength},
    {MyCompanyDetails, "txtCompanyPostcode", "Postcode/Zip:", "", &S::CompanyPostcode, Text,
     CompanyDetailLength},
    {MyCompanyDetails, "txtCompanyCountry", "Country:", "", &S::CompanyCountry, Text,
     CompanyDetailLength},
    {MyCompanyDetails, "txtCompanyTel", "Telephone:", "", &S::CompanyTel, Text,
     CompanyDetailLength},
    {MyCompanyDetails, "txtCompanyFax", "Fax:", "", &S::CompanyFax, Text, CompanyDetailLength},
    {MyCompanyDetails, "txtCompanyRegNo", "Company Registration No:", "", &S::CompanyRegNo, Text,
     CompanyDetailLength},
    {MyCompanyDetails, "txtCompanyEmail", "E-mail:", "", &S::CompanyEmail, Text,
     CompanyContactLength},
    {MyCompanyDetails, "txtCompanyWeb", "Web Site:", "", &S::CompanyWeb, Text,
     CompanyContactLength},

    {MyCompanyLogo, "chkUseCustomImage", "", "Use Custom Company Logo", &S::UseCustomCompanyLogo,
     Check},
    {MyCompanyLogo, "txtCustomImagePath", "Logo File:", "", &S::CustomCompanyLogoPath, Text},
    {MyCompanyLogo, "chkStretchCompanyLogo", "", "Stretch Company Logo to Fit",
     &S::StretchCompanyLogo, Check},

    {NetworkingAndSharing, "txtDatabaseLocation", "Database Location:", "", &DatabaseLocation,
     Shown},
    {NetworkingAndSharing, "txtPDFFolderLocation", "PDF Folder Location:", "", &PdfFolder, Shown},
    {NetworkingAndSharing, "txtPONumberLocation", "Order Numbers Location:", "",
     &SharedNumbersFolder, Shown},
    {NetworkingAndSharing, "seDatabaseUpdateTime", "Check for a Database Update every",
     "minute(s)", &S::DatabaseUpdateTime, Whole, 1},
    {NetworkingAndSharing, "chkAutoRefreshSharedDB", "",
     "Automatically refresh when another user changes the Database", &S::AutoRefreshSharedDB,
     Check},

    {Troubleshooting, "chkDisableDefaultPrinterCheck", "", "Disable the Default Printer check",
     &S::DisableDefaultPrinterCheck, Check},

    {OtherEmailSettings, "txtCCEmail", "CC E-mail Addresses:", "", &S::UserCC, Text},

    {MainEmailSubjects, "txtEmailPurchaseOrderLabel", "Customer Order:", "",
     &S::EmailPurchaseOrderLabel, Text},
    {MainEmailSubjects, "txtEmailAccountNumberLabel", "Account Number:", "",
     &S::EmailAccountNumberLabel, Text},
    {MainEmailSubjects, "txtEmailQuoteRequestLabel", "Quotation:", "", &S::EmailQuoteRequestLabel,
     Text},
    {MainEmailSubjects, "txtEmailQuoteAccountNumberLabel", "Account Number:", "",
     &S::EmailQuoteAccountNumberLabel, Text},

    {UpdateEmailSubjects, "txtSupplierEmail1", "Cancel the Order:", "", &S::CustomerEmail1, Text,
     EmailTextLength},
    {UpdateEmailSubjects, "txtSupplierEmail2", "Order Update Message:", "", &S::CustomerEmail2,
     Text, EmailTextLength},
    {UpdateEmailSubjects, "txtSupplierEmail3", "Restore the Order:", "", &S::CustomerEmail3, Text,
     EmailTextLength},
    {UpdateEmailSubjects, "txtEmailOrderUpdateRequestLabel", "Order Update Message:", "",
     &S::EmailOrderUpdateRequestLabel, Text},
    {UpdateEmailSubjects, "txtSupplierQuoteEmail1", "Cancel the Quotation:", "",
     &S::SupplierQuoteEmail1, Text, EmailTextLength},
    {UpdateEmailSubjects, "txtSupplierQuoteEmail2", "Quotation Update:", "",
     &S::SupplierQuoteEmail2, Text, EmailTextLength},
    {UpdateEmailSubjects, "txtSupplierQuoteEmail3", "Restore the Quotation:", "",
     &S::SupplierQuoteEmail3, Text, EmailTextLength},
    {UpdateEmailSubjects, "txtEmailQuoteUpdateRequestLabel", "Quotation Update:", "",
     &S::EmailQuoteUpdateRequestLabel, Text},

    {ReportLayout, "optReportLayoutModern|optReportLayoutClassic", "",
     "Modern Layout|Classic Layout", &S::OrderPrintoutTemplate, FirstOrOther},

    {ReportTitles, "txtCustomerOrderReportTitle1", "First Document:", "",
     &S::CustomerOrderReportTitle1, Text, CaptionLength},
    {ReportTitles, "chkPrintOrderPricesAndTotals1", "", "Print Prices and Totals",
     &S::PrintOrderPricesAndTotals1, Check, 0, true},
    {ReportTitles, "txtCustomerOrderReportTitle2", "Second Document:", "",
     &S::CustomerOrderReportTitle2, Text, CaptionLength},
    {ReportTitles, "chkPrintOrderPricesAndTotals2", "", "Print Prices and Totals",
     &S::PrintOrderPricesAndTotals2, Check, 0, true},
    {ReportTitles, "txtCustomerOrderReportTitle3", "Third Document:", "",
     &S::CustomerOrderReportTitle3, Text, CaptionLength},
    {ReportTitles, "chkPrintOrderPricesAndTotals3", "", "Print Prices and Totals",
     &S::PrintOrderPricesAndTotals3, Check, 0, true},
    {ReportTitles, "txtQuoteRequestReportTitle", "Quotation:", "", &S::QuoteRequestReportTitle,
     Text, CaptionLength},
    {ReportTitles, "chkPrintQuotePricesAndTotals", "", "Print Prices and Totals",
     &S::PrintQuotePricesAndTotals, Check, 0, true},

    {ReportPrintoutSettings, "txtOrderPrintoutCompanyName", "Printout Company Name:", "",
     &S::OrderPrintoutCompanyName, Text, TaxNameLength},
    {ReportPrintoutSettings, "txtTopReportMargin", "Top Margin:", "mm", &S::TopReportMargin,
     Margin},
    {ReportPrintoutSettings, "txtBottomReportMargin", "Bottom Margin:", "mm",
     &S::BottomReportMargin, Margin},
    {ReportPrintoutSettings, "cboPageSize", "Paper Size:", "A4|Letter", &S::PaperSize, ListIndex},
    {ReportPrintoutSettings, "chkPrintCompanyDetailsOnReport", "",
     "Print my Company Details on Reports", &S::PrintCompanyDetailsOnReport, Check},
    {ReportPrintoutSettings, "chkDisplayBlueLineSeparator", "", "Print Blue Line Separators",
     &S::DisplayBlueLineSeparator, Check},

    {ModernLayoutCustomerOrder, "chkExtraOrderInfo1", "", "Line 1:", &S::PrintExtraOrderInfo1,
     Check},
    {ModernLayoutCustomerOrder, "txtExtraOrderInfo1", "", "", &S::ExtraOrderInfo1, Text,
     ExtraInfoLength, true},
    {ModernLayoutCustomerOrder, "chkExtraOrderInfo2", "", "Line 2:", &S::PrintExtraOrderInfo2,
     Check},
    {ModernLayoutCustomerOrder, "txtExtraOrderInfo2", "", "", &S::ExtraOrderInfo2, Text,
     ExtraInfoLength, true},
    {ModernLayoutCustomerOrder, "chkExtraOrderInfo3", "", "Line 3:", &S::PrintExtraOrderInfo3,
     Check},
    {ModernLayoutCustomerOrder, "txtExtraOrderInfo3", "", "", &S::ExtraOrderInfo3, Text,
     ExtraInfoLength, true},
    {ModernLayoutCustomerOrder, "chkExtraOrderInfo4", "", "Line 4:", &S::PrintExtraOrderInfo4,
     Check},
    {ModernLayoutCustomerOrder, "txtExtraOrderInfo4", "", "", &S::ExtraOrderInfo4, Text,
     ExtraInfoLength, true},
    {ModernLayoutCustomerOrder, "chkExtraOrderInfo5", "", "Line 5:", &S::PrintExtraOrderInfo5,
     Check},
    {ModernLayoutCustomerOrder, "txtExtraOrderInfo5", "", "", &S::ExtraOrderInfo5, Text,
     ExtraInfoLength, true},
    {ModernLayoutCustomerOrder,
     "optExtraOrderAlignmentLeft|optExtraOrderAlignmentCentre|optExtraOrderAlignmentRight",
     "Alignment:", "Left|Centre|Right", &S::ExtraOrderInfoTextAlignment, Alignment},
    {ModernLayoutCustomerOrder, "chkPrintReportFooter", "", "Print Order Footer (3 Lines Only):",
     &S::PrintReportFooter, Check},
    {ModernLayoutCustomerOrder, "memPrintReportFooter", "", "", &S::ReportFooterLines, Lines},
    {ModernLayoutCustomerOrder,
     "optReportFooterAlignmentLeft|optReportFooterAlignmentCentre|optReportFooterAlignmentRight",
     "Alignment:", "Left|Centre|Right", &S::ReportFooterTextAlignment, Alignment},

    {ModernLayoutQuotation, "chkExtraQuoteInfo1", "", "Line 1:", &S::PrintExtraQuoteInfo1, Check},
    {ModernLayoutQuotation, "txtExtraQuoteInfo1", "", "", &S::ExtraQuoteInfo1, Text,
     ExtraInfoLength, true},
    {ModernLayoutQuotation, "chkExtraQuoteInfo2", "", "Line 2:", &S::PrintExtraQuoteInfo2, Check},
    {ModernLayoutQuotation, "txtExtraQuoteInfo2", "", "", &S::ExtraQuoteInfo2, Text,
     ExtraInfoLength, true},
    {ModernLayoutQuotation, "chkExtraQuoteInfo3", "", "Line 3:", &S::PrintExtraQuoteInfo3, Check},
    {ModernLayoutQuotation, "txtExtraQuoteInfo3", "", "", &S::ExtraQuoteInfo3, Text,
     ExtraInfoLength, true},
    {ModernLayoutQuotation, "chkExtraQuoteInfo4", "", "Line 4:", &S::PrintExtraQuoteInfo4, Check},
    {ModernLayoutQuotation, "txtExtraQuoteInfo4", "", "", &S::ExtraQuoteInfo4, Text,
     ExtraInfoLength, true},
    {ModernLayoutQuotation, "chkExtraQuoteInfo5", "", "Line 5:", &S::PrintExtraQuoteInfo5, Check},
    {ModernLayoutQuotation, "txtExtraQuoteInfo5", "", "", &S::ExtraQuoteInfo5, Text,
     ExtraInfoLength, true},
    {ModernLayoutQuotation,
     "optExtraQuoteAlignmentLeft|optExtraQuoteAlignmentCentre|optExtraQuoteAlignmentRight",
     "Alignment:", "Left|Centre|Right", &S::ExtraQuoteInfoTextAlignment, Alignment},
    {ModernLayoutQuotation, "chkPrintQuoteFooter", "", "Print Quotation Footer (3 Lines):",
     &S::PrintQuoteFooter, Check},
    {ModernLayoutQuotation, "memPrintQuoteFooter", "", "", &S::QuoteFooterLines, Lines},
    {ModernLayoutQuotation,
     "optQuoteFooterAlignmentLeft|optQuoteFooterAlignmentCentre|optQuoteFooterAlignmentRight",
     "Alignment:", "Left|Centre|Right", &S::QuoteFooterTextAlignment, Alignment},

    {ModernLayoutTextLabels, "txtAccountNumberLabel", "Account Number:", "",
     &S::AccountNumberLabel, Text, CaptionLength},
    {ModernLayoutTextLabels, "txtInvoiceToLabel", "Invoice To:", "", &S::InvoiceToLabel, Text,
     CaptionLength},
    {ModernLayoutTextLabels, "txtAuthorisedByLabel", "Authorised By:", "", &S::AuthorisedByLabel,
     Text, CaptionLength},
    {ModernLayoutTextLabels, "txtInvoiceDateLabel", "Invoice Date:", "", &S::InvoiceDateLabel,
     Text, CaptionLength},
    {ModernLayoutTextLabels, "txtPurchaserLabel", "Contact:", "", &S::PurchaserLabel, Text,
     CaptionLength},
    {ModernLayoutTextLabels, "txtItemLabel", "Item:", "", &S::ItemLabel, Text, CaptionLength},
    {ModernLayoutTextLabels, "txtCustomerOrderNoLabel", "Customer Order No:", "",
     &S::CustomerOrderNoLabel, Text, CaptionLength},
    {ModernLayoutTextLabels, "txtTotalValueLabel", "Item Subtotal:", "", &S::TotalValueLabel,
     Text, CaptionLength},
    {ModernLayoutTextLabels, "txtCustomerReferenceLabel", "Customer Reference:", "",
     &S::CustomerReferenceLabel, Text, CaptionLength},
    {ModernLayoutTextLabels, "txtItemTotalLabel", "Item Total:", "", &S::ItemTotalLabel, Text,
     CaptionLength},
    {ModernLayoutTextLabels, "txtVATTaxNoLabel", "Customer's VAT/Tax No:", "", &S::VATTaxNoLabel,
     Text, CaptionLength},
    {ModernLayoutTextLabels, "txtOrderDateLabel", "Order Date:", "", &S::OrderDateLabel, Text,
     CaptionLength},
    {ModernLayoutTextLabels, "txtDepartmentCodeLabel", "Dept./Proj. Code", "",
     &S::DepartmentCodeLabel, Text, CaptionLength},
    {ModernLayoutTextLabels, "txtOrderDescriptionLabel", "Order Description:", "",
     &S::OrderDescriptionLabel, Text, CaptionLength},
    {ModernLayoutTextLabels, "txtDescriptionLabel", "Description:", "", &S::DescriptionLabel,
     Text, CaptionLength},
    {ModernLayoutTextLabels, "txtOrderDetailLabel", "Order Detail:", "", &S::OrderDetailLabel,
     Text, CaptionLength},
    {ModernLayoutTextLabels, "txtDeliverToLabel", "Deliver To:", "", &S::DeliverToLabel, Text,
     CaptionLength},
    {ModernLayoutTextLabels, "txtOrderNotesLabel", "Order Notes:", "", &S::OrderNotesLabel, Text,
     CaptionLength},
    {ModernLayoutTextLabels, "txtRequiredDeliveryDateLabel", "Estimated Completion:", "",
     &S::RequiredDeliveryDateLabel, Text, CaptionLength},
    {ModernLayoutTextLabels, "txtOverallTotalLabel", "Order Total:", "", &S::OverallTotalLabel,
     Text, CaptionLength},
    {ModernLayoutTextLabels, "txtFaxLabel", "Fax:", "", &S::FaxLabel, Text, CaptionLength},
    {ModernLayoutTextLabels, "txtPaymentMethod", "Payment Method:", "", &S::PaymentMethodLabel,
     Text, CaptionLength},
    {ModernLayoutTextLabels, "txtFAOLabel", "For the attention of:", "", &S::FAOLabel, Text,
     CaptionLength},
    {ModernLayoutTextLabels, "txtValueLabel", "Price:", "", &S::ValueLabel, Text, CaptionLength},
    {ModernLayoutTextLabels, "txtInternalOrderNoLabel", "Internal Order No:", "",
     &S::InternalOrderNoLabel, Text, CaptionLength},
    {ModernLayoutTextLabels, "txtQuantityLabel", "Quantity:", "", &S::QuantityLabel, Text,
     CaptionLength},

    {ModernLayoutTextLabels2, "txtQuotationDateLabel", "Quotation Date:", "",
     &S::QuoteRequestDateLabel, Text, CaptionLength},
    {ModernLayoutTextLabels2, "txtQuoteDescriptionLabel", "Quotation Description:", "",
     &S::QuoteDescriptionLabel, Text, CaptionLength},
    {ModernLayoutTextLabels2, "txtQuoteDetailLabel", "Quotation Detail:", "",
     &S::QuoteDetailLabel, Text, CaptionLength},
    {ModernLayoutTextLabels2, "txtQuoteNotesLabel", "Quotation Notes:", "", &S::QuoteNotesLabel,
     Text, CaptionLength},
    {ModernLayoutTextLabels2, "txtQuoteRequestNumberLabel", "Quotation Number:", "",
     &S::QuoteRequestNumberLabel, Text, CaptionLength},
    {ModernLayoutTextLabels2, "txtTotalTaxLabel", "Tax Total:", "", &S::TotalTaxLabel, Text,
     CaptionLength},
    {ModernLayoutTextLabels2, "txtTelephoneLabel", "Telephone:", "", &S::TelephoneLabel, Text,
     CaptionLength},
    {ModernLayoutTextLabels2, "txtUnitsLabel", "Units Label:", "", &S::UnitsLabel, Text,
     CaptionLength},
    {ModernLayoutTextLabels2, "txtValidUntilLabel", "Valid Until:", "", &S::ValidUntilLabel, Text,
     CaptionLength},
    {ModernLayoutTextLabels2, "txtNumberLabel", "Your Tax/VAT Number:", "", &S::NumberLabel, Text,
     CaptionLength},

    {ClassicLayout, "memClassicTemplateLeftHeader", "Left-hand side Header (5 lines only):", "",
     &S::ClassicHeaderLeft, Lines},
    {ClassicLayout, "memClassicTemplateMiddleHeader", "Middle Header (3 lines only):", "",
     &S::ClassicHeaderMiddle, Lines},
    {ClassicLayout, "memClassicTemplateRightHeader", "Right-hand side Header (5 lines only):", "",
     &S::ClassicHeaderRight, Lines},
};
// clang-format on

constexpr int MemoLines = 5;
// The upper end of the decimal boxes; the lower end is 0, so they take no negative values.
constexpr double LargestDecimal = 1e9;
// The first entry of the "2|3|4" lists. It is the offset between list index and stored value, so
// index 0 means 2, and it must change together with those lists.
constexpr int LowestDecimalPlaces = 2;
constexpr int HighestDecimalPlaces = 4;

// The member or path global Target names, const when Settings is.
template <typename T, typename Settings>
std::conditional_t<std::is_const_v<Settings>, const T&, T&> Slot(const TOptionTarget& Target,
                                                                 Settings& Values)
{
    // Only text rows may point at a global path, so the test for one is compiled for QString
    // alone; the other types are looked up as members of TSettings.
    if constexpr (std::is_same_v<T, QString>) {
        // A path target returns the global itself and ignores Values. Storing a Folder row
        // therefore changes PdfFolder at once, whichever TSettings was passed in.
        if (QString* const* path = std::get_if<QString*>(&Target))
            return **path;
    }
    // The type asked for by the rule must be the type of the member in the row. A Check row with
    // an int member, for example, would compile but make std::get throw here.
    return Values.*std::get<T TSettings::*>(Target);
}

// Searches the whole form below its top level by type and name. Callers use the result without
// testing it and only the assertion reports a missing control, so the widget type here must agree
// with the one MakeControl creates.
template <typename Widget> Widget* Find(const QWidget& Form, const QString& Name)
{
    auto* widget = Form.findChild<Widget*>(Name);
    Q_ASSERT(widget);
    return widget;
}

// Splits a list held in one string: "Left|Centre|Right" gives three parts. A text without a bar
// comes back as a single part.
QStringList Parts(const char* Text)
{
    return QString::fromUtf8(Text).split(u'|');
}

// The buttons come back in the order of the names in the row, and that order gives the indexes
// used by SelectOption and SelectedOption their meaning.
std::vector<QRadioButton*> OptionButtons(const QWidget& Form, const TOptionControl& Control)
{
    std::vector<QRadioButton*> buttons;
    for (const QString& name : Parts(Control.Name))
        buttons.push_back(Find<QRadioButton>(Form, name));
    return buttons;
}

// Selects the button Index of the group, none for -1.
void SelectOption(const std::vector<QRadioButton*>& Buttons, int Index)
{
    // An exclusive group does not let its checked button be unchecked, so index -1 could not clear
    // the selection. Exclusiveness is switched off for the change and restored after it. The list
    // must not be empty.
    QButtonGroup* group = Buttons.front()->group();
    group->setExclusive(false);
    for (int n = 0; n < int(Buttons.size()); ++n)
        Buttons[std::size_t(n)]->setChecked(n == Index);
    group->setExclusive(true);
}

// The selected button's index, -1 none.
int SelectedOption(const std::vector<QRadioButton*>& Buttons)
{
    for (int n = 0; n < int(Buttons.size()); ++n)
        if (Buttons[std::size_t(n)]->isChecked())
            return n;
    return -1;
}

// The validator accepts up to ten digits or nothing, and no sign. Ten digits can exceed an int,
// for example 9999999999, which is why the text is read back through WholeNumberOf. The box owns
// its validator.
QLineEdit* MakeNumberBox(const QString& Name)
{
    auto* box = new QLineEdit;
    box->setObjectName(Name);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), box));
    box->setMaximumWidth(110);
    return box;
}

// The words a caption shows for its value, without its colon and its unit in brackets:
// "Tax Rate 1 (%):" names "Tax Rate 1".
QString ValueNameOf(const char* Caption)
{
    // Translates first, so the colon and the unit are cut from the words the user sees. The colon
    // must go before the bracket test, which looks for ")" at the very end.
    QString name = TranslateText(QString::fromUtf8(Caption)).trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    // In "Tax Rate 1 (%)" the last " (" is at position 10, so ten characters remain. The test for
    // a position above 0 also covers -1, when there is no bracket.
    if (const qsizetype unit = name.lastIndexOf(QLatin1String(" ("));
        unit > 0 && name.endsWith(u')'))
        name.truncate(unit);
    return name;
}

// The box is a TAmountBox that is given the caption's words as the name of its value; callers need
// only the QDoubleSpinBox interface, and Find looks it up as one.
QDoubleSpinBox* MakeDecimalBox(const QString& Name, int Places, const char* Caption)
{
    auto* box = new TAmountBox(ValueNameOf(Caption));
    box->setObjectName(Name);
    // Set before the range, because the spin box rounds its limits to the number of decimals in
    // force.
    box->setDecimals(Places);
    box->setRange(0, LargestDecimal);
    box->setMaximumWidth(130);
    return box;
}

// Makes the single widget of a row, without a parent, for the caller to place. It returns null for
// the three radio button rules, which AddOptionControl handles before it gets here.
QWidget* MakeControl(const TOptionControl& Control)
{
    const QString name = QString::fromUtf8(Control.Name);
    switch (Control.Rule) {
    case Text:
    case Secret:
    case Folder:
    case Shown: {
        auto* box = new QLineEdit;
        box->setObjectName(name);
        // Only a Text row uses Limit as a length. Without a positive Limit the line edit keeps its
        // own default maximum.
        if (Control.Rule == Text && Control.Limit > 0)
            box->setMaxLength(Control.Limit);
        if (Control.Rule == Secret)
            ShowAsSecret(*box);
        // Both kinds are closed to typing, but they differ later: StoreOptionControl writes a
        // Folder box back and leaves a Shown one alone.
        box->setReadOnly(Control.Rule == Folder || Control.Rule == Shown);
        return box;
    }
    case Label: {
        // A setting the user typed elsewhere, shown as typed.
        auto* label = new QLabel;
        label->setObjectName(name);
        // Without this, a name or company with something like "<b>" in it could be taken for rich
        // text and shown as formatting instead of as typed.
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case Check:
    case ShownCheck: {
        // For a check box, Texts is the caption next to the tick.
        auto* check = new QCheckBox(QString::fromUtf8(Control.Texts));
        check->setObjectName(name);
        return check;
    }
    // The three rules share one kind of box and differ in how a zero is shown and which lowest
    // value is stored.
    case Whole:
    case WholeOrEmpty:
    case NextNumber:
        return MakeNumberBox(name);
    // This box has no validator, so it can hold any text; what cannot be read as a number is
    // replaced when it is stored.
    case Port: {
        auto* box = new QLineEdit;
        box->setObjectName(name);
        box->setMaximumWidth(110);
        return box;
    }
    case Rate:
        // Rates get three decimals, so 17.125 can be entered in full, while the margins below get
        // two. The row's label supplies the value's name.
        return MakeDecimalBox(name, 3, Control.Label);
    case Margin:
        return MakeDecimalBox(name, 2, Control.Label);
    // For both lists Texts holds the entries. They differ in what is saved: the index itself for
    // ListIndex, the index plus 2 for DecimalPlaces.
    case DecimalPlaces:
    case ListIndex: {
        auto* list = new QComboBox;
        list->setObjectName(name);
        list->addItems(Parts(Control.Texts));
        return list;
    }
    case Lines: {
        auto* memo = new QPlainTextEdit;
        memo->setObjectName(name);
        // Lets the Tab key move on to the next control instead of putting a tab character into the
        // printed lines.
        memo->setTabChangesFocus(true);
        // Room for five lines and 12 pixels more: with a line spacing of 16 the height is 16 * 5 +
        // 12 = 92. It sets only the visible height and does not limit how many lines can be typed.
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * MemoLines + 12);
        return memo;
    }
    case Alignment:
    case FirstOrOther:
    case FirstIfTrue:
        break;
    }
    return nullptr;
}

// Makes one radio button for each name in the row and joins them in a group, giving each its own
// object name so that OptionButtons can find it again.
void AddOptionButtons(const TOptionControl& Control, QBoxLayout& Row)
{
    const QStringList names = Parts(Control.Name);
    const QStringList captions = Parts(Control.Texts);
    // The short alignment choices stand side by side in the row itself; the other choices have
    // longer captions and go one below the other in a layout of their own.
    const bool stacked = Control.Rule != Alignment;
    QBoxLayout* buttons = stacked ? new QVBoxLayout : &Row;
    QButtonGroup* group = nullptr;
    for (int n = 0; n < names.size(); ++n) {
        // A missing caption gives an empty text here, so the number of names alone decides how
        // many buttons there are.
        auto* button = new QRadioButton(captions.value(n));
        button->setObjectName(names[n]);
        // The group belongs to the first button and so lives as long as the set. SelectOption
        // relies on it, since it reaches the group through the first button.
        if (!group)
            group = new QButtonGroup(button);
        group->addButton(button);
        buttons->addWidget(button);
    }
    if (stacked)
        Row.addLayout(buttons);
}

// Text boxes and memos take the width of their row.
bool Stretches(TOptionRule Rule)
{
    // The remaining controls keep their natural or limited width, so a unit or a second control
    // can stand close beside them.
    return Rule == Text || Rule == Secret || Rule == Folder || Rule == Shown || Rule == Lines;
}

// Texts is a unit only for these rules; elsewhere it is a caption or a list of entries. Rate is
// left out because its rows carry the "%" in their label.
bool ShowsUnit(TOptionRule Rule)
{
    return Rule == Whole || Rule == WholeOrEmpty || Rule == NextNumber || Rule == Margin;
}

} // namespace

// Shows one setting in its control. Each case must look for the widget class that MakeControl or
// AddOptionButtons created for the same rule. Settings is only read.
void FillOptionControl(QWidget& Form, const TOptionControl& Control, const TSettings& Settings)
{
    const QString name = QString::fromUtf8(Control.Name);
    switch (Control.Rule) {
    case Text:
    case Secret:
    case Folder:
    case Shown:
        // For Folder and for rows that show a path, Slot returns the global path rather than a
        // member of Settings.
        Find<QLineEdit>(Form, name)->setText(Slot<QString>(Control.Target, Settings));
        return;
    case Label:
        Find<QLabel>(Form, name)->setText(Slot<QString>(Control.Target, Settings));
        return;
    case Check:
    case ShownCheck:
        Find<QCheckBox>(Form, name)->setChecked(Slot<bool>(Control.Target, Settings));
        return;
    case Whole:
    case NextNumber:
    case Port:
        // Zero appears as "0" here, unlike WholeOrEmpty, which shows it as an empty box.
        Find<QLineEdit>(Form, name)->setText(QString::number(Slot<int>(Control.Target, Settings)));
        return;
    case WholeOrEmpty: {
        const int value = Slot<int>(Control.Target, Settings);
        // An empty box stands for 0, and WholeNumberOf turns the empty text back into 0 on
        // storing, so the value survives the round trip.
        Find<QLineEdit>(Form, name)->setText(value == 0 ? QString() : QString::number(value));
        return;
    }
    case Rate:
    case Margin:
        // The counterpart is ValueLeftAsShown in StoreOptionControl; a box filled here has to be
        // read back through it.
        ShowStoredValue(*Find<QDoubleSpinBox>(Form, name), Slot<double>(Control.Target, Settings));
        return;
    case DecimalPlaces: {
        // A value of 3 selects index 1 and 4 selects index 2. Values below 2 are raised first, so
        // 0 shows as "2" and is saved as 2; 5 gives -1.
        const int value = Slot<int>(Control.Target, Settings);
        // A hand-edited value above the list selects nothing, so Save keeps it.
        Find<QComboBox>(Form, name)
            ->setCurrentIndex(value > HighestDecimalPlaces
                                  ? -1
                                  : std::max(value, LowestDecimalPlaces) - LowestDecimalPlaces);
        return;
    }
    case ListIndex: {
        auto* list = Find<QComboBox>(Form, name);
        const int value = Slot<int>(Control.Target, Settings);
        // A value outside the list selects nothing, and StoreOptionControl then leaves the setting
        // as it was instead of replacing it with an entry the user never chose.
        list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
        return;
    }
    case Alignment: {
        const int value = Slot<int>(Control.Target, Settings);
        // The setting counts from 1 and the buttons from 0, so 2 selects the middle button. Any
        // value outside 1 to 3 clears the whole set.
        SelectOption(OptionButtons(Form, Control), value >= 1 && value <= 3 ? value - 1 : -1);
        return;
    }
    case FirstOrOther:
        // Everything but 0 selects the second button. A stored 7, for example, shows as the second
        // choice and is saved as 1.
        SelectOption(OptionButtons(Form, Control),
                     Slot<int>(Control.Target, Settings) == 0 ? 0 : 1);
        return;
    case FirstIfTrue:
        // The first name in the row stands for true, so optInternalOrderNumber is selected when
        // UseInternalOrderNumber is set.
        SelectOption(OptionButtons(Form, Control), Slot<bool>(Control.Target, Settings) ? 0 : 1);
        return;
    case Lines:
        // One list entry becomes one line of the memo; the Lines case in StoreOptionControl splits
        // at the same character.
        Find<QPlainTextEdit>(Form, name)
            ->setPlainText(Slot<QStringList>(Control.Target, Settings).join(u'\n'));
        return;
    }
}

// The reverse of FillOptionControl. Cases that have nothing valid to save return without
// assigning, so the value already in Settings stays.
void StoreOptionControl(const QWidget& Form, const TOptionControl& Control, TSettings& Settings)
{
    const QString name = QString::fromUtf8(Control.Name);
    switch (Control.Rule) {
    case Text:
    case Secret:
    case Folder:
        // Slot returns a reference, so this assigns straight into the member, or into the global
        // path for a Folder row. The text is taken as it stands, spaces included.
        Slot<QString>(Control.Target, Settings) = Find<QLineEdit>(Form, name)->text();
        return;
    // These rules only display a value. ShownCheck is among them: its box can be ticked, but the
    // tick is not written to the setting from here.
    case Shown:
    case Label:
    case ShownCheck:
        return;
    case Check:
        Slot<bool>(Control.Target, Settings) = Find<QCheckBox>(Form, name)->isChecked();
        return;
    case Whole:
    case WholeOrEmpty:
        // Limit is the lowest value here. The seDatabaseUpdateTime row has Limit 1, so an empty
        // box or a 0 is saved as max(0, 1) = 1.
        Slot<int>(Control.Target, Settings) =
            std::max(WholeNumberOf(Find<QLineEdit>(Form, name)->text()), Control.Limit);
        return;
    case NextNumber:
        // Numbering starts at 1 at the lowest, so an empty box or a 0 is saved as 1 whatever the
        // row's Limit.
        Slot<int>(Control.Target, Settings) =
            std::max(WholeNumberOf(Find<QLineEdit>(Form, name)->text()), 1);
        return;
    case Port: {
        // Limit is the default here. " 8080 " is trimmed and saved as 8080, while "80a" or an
        // empty box sets ok to false and the default of 3128 is saved.
        bool ok = false;
        const int port = Find<QLineEdit>(Form, name)->text().trimmed().toInt(&ok);
        Slot<int>(Control.Target, Settings) = ok ? port : Control.Limit;
        return;
    }
    case Rate:
    case Margin:
        Slot<double>(Control.Target, Settings) =
            ValueLeftAsShown(*Find<QDoubleSpinBox>(Form, name));
        return;
    case DecimalPlaces:
    case ListIndex: {
        const int index = Find<QComboBox>(Form, name)->currentIndex();
        // Index -1 means that filling found no entry for the stored value and the user chose none,
        // so that value is kept. Otherwise index 2 is saved as 4 for decimal places and as 2 for a
        // plain list index.
        if (index >= 0)
            Slot<int>(Control.Target, Settings) =
                index + (Control.Rule == DecimalPlaces ? LowestDecimalPlaces : 0);
        return;
    }
    case Alignment: {
        const int selected = SelectedOption(OptionButtons(Form, Control));
        // Turns the button's index back into a value from 1 to 3. With no button selected the
        // earlier value stays, matching the cleared set that filling leaves for a value out of
        // range.
        if (selected >= 0)
            Slot<int>(Control.Target, Settings) = selected + 1;
        return;
    }
    case FirstOrOther:
        // No selection counts as the second choice, because -1 is not 0. Filling selects one of
        // the two for any value, so the set does not start out empty.
        Slot<int>(Control.Target, Settings) =
            SelectedOption(OptionButtons(Form, Control)) == 0 ? 0 : 1;
        return;
    case FirstIfTrue:
        Slot<bool>(Control.Target, Settings) = SelectedOption(OptionButtons(Form, Control)) == 0;
        return;
    case Lines: {
        // The empty text is handled apart, because splitting it would give a list with one empty
        // line instead of no lines. "a", a line break and "b" give two entries, and a final line
        // break adds an empty third.
        const QString text = Find<QPlainTextEdit>(Form, name)->toPlainText();
        Slot<QStringList>(Control.Target, Settings) =
            text.isEmpty() ? QStringList() : text.split(u'\n');
        return;
    }
    }
}

// The view refers to the constant table and stays valid for the whole run. The row order matters
// to callers, since it is the order of the controls on a page and puts Beside rows directly after
// their partners.
std::span<const TOptionControl> OptionControls()
{
    return Table;
}

void AddOptionControl(const TOptionControl& Control, QBoxLayout& Row)
{
    // These rules need several widgets for one row and must branch off here, because MakeControl
    // returns null for them and that null would be added to the row.
    if (Control.Rule == Alignment || Control.Rule == FirstOrOther || Control.Rule == FirstIfTrue) {
        AddOptionButtons(Control, Row);
        return;
    }
    // Adding the widget hands it to the row, which gives it a parent. The stretch is 1 only for
    // text boxes and memos.
    Row.addWidget(MakeControl(Control), Stretches(Control.Rule) ? 1 : 0);
    // Puts the unit after the box, as "days" after the quotation validity period. Rows with an
    // empty text, such as the next order number, get no label.
    if (ShowsUnit(Control.Rule) && *Control.Texts)
        Row.addWidget(new QLabel(QString::fromUtf8(Control.Texts)));
}

// Finds a row by its full name. For radio buttons that means the whole list with its bars;
// "optReportLayoutModern" alone matches nothing. The name must be in the table, as the result is
// used without a further test.
const TOptionControl& OptionControl(const char* Name)
{
    const auto found =
        std::find_if(std::begin(Table), std::end(Table), [Name](const TOptionControl& Control) {
            return qstrcmp(Control.Name, Name) == 0;
        });
    Q_ASSERT(found != std::end(Table));
    return *found;
}

// Goes through the rows of every page, not just the visible one, so the whole dialog must be built
// before this is called.
void FillOptionControls(QWidget& Form, const TSettings& Settings)
{
    for (const TOptionControl& control : Table)
        FillOptionControl(Form, control, Settings);
}

// Reads every table control from the form, including those on pages that were never opened. These
// still hold what FillOptionControls put in them, so it must have run first.
void StoreOptionControls(const QWidget& Form, TSettings& Settings)
{
    for (const TOptionControl& control : Table)
        StoreOptionControl(Form, control, Settings);
}

// Gives a number from 0 to INT_MAX for any text: an empty text, "abc" and "-5" give 0. Reading
// into 64 bits first lets 9999999999 be recognised as too large and become 2147483647 rather than
// fail.
int WholeNumberOf(const QString& Text)
{
    bool ok = false;
    const qlonglong value = Text.trimmed().toLongLong(&ok);
    if (!ok || value < 0)
        return 0;
    // The template argument makes both values 64-bit for the comparison, so the conversion to int
    // happens only after the cap.
    return int(std::min<qlonglong>(value, INT_MAX));
}

// Only asks and reports; replacing the port is left to the caller. Any answer other than Yes, such
// as closing the box, counts as a refusal.
bool AcceptDefaultSmtpPort(QWidget* Owner)
{
    return ShowMessageDialog(TranslateText("You have entered an invalid SMTP Port.\r\n\r\nDo you "
                                           "wish to accept the default Port of 25?"),
                             miWarning, mbYesNo, Owner) == mrYes;
}

// Hides only what is displayed. The box's text() still returns the real characters, which is what
// StoreOptionControl saves.
void ShowAsSecret(QLineEdit& Box)
{
    Box.setEchoMode(QLineEdit::Password);
    // Shows each hidden character as code 42, an asterisk, in place of the mask character the
    // current style would pick.
    Box.setStyleSheet("lineedit-password-character: 42");
}
