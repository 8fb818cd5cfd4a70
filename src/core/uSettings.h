#pragma once

#include <QString>
#include <QStringList>

// The settings members of the main window object, one per key of the settings and
// numbering files. A plain struct so that settings are loaded, saved and tested without
// a window; TfrmMainQML inherits it.
//
// The initialisers are the defaults of the keys (uSettingsTable.cpp takes them from a
// default-constructed TSettings). Defaults that depend on other values (the company name
// on documents, the day of the last update check, the PDF folder, the currency symbol) are
// applied by the load.
struct TSettings {
    // [Language]
    int LanguageCode = 0; // 0 not chosen, 1 English

    // [E-mail]: three SMTP accounts. Logins and passwords are plain in memory and
    // enciphered in the file.
    QString AccountName1;
    bool AccountAsDefault1 = true;
    QString SMTPServer1;
    int SMTPPort1 = 25;
    QString YourEmail1;
    QString UserName1;
    bool SMTPAuthenticate1 = false;
    QString SMTPAuthenticateUsername1;
    QString SMTPAuthenticatePassword1;

    QString AccountName2;
    bool AccountAsDefault2 = false;
    QString SMTPServer2;
    int SMTPPort2 = 25;
    QString YourEmail2;
    QString UserName2;
    bool SMTPAuthenticate2 = false;
    QString SMTPAuthenticateUsername2;
    QString SMTPAuthenticatePassword2;

    QString AccountName3;
    bool AccountAsDefault3 = false;
    QString SMTPServer3;
    int SMTPPort3 = 25;
    QString YourEmail3;
    QString UserName3;
    bool SMTPAuthenticate3 = false;
    QString SMTPAuthenticateUsername3;
    QString SMTPAuthenticatePassword3;

    QString UserCC;

    // [Regional Settings]
    QString CurrencySymbol = "$"; // where the locale has no symbol of its own

    // [Paper]
    int PaperSize = 1; // 1 Letter, anything else A4

    // [Order Settings]
    int DefaultLeadTimeDays = 14;

    // [DemoEntry]: identifiers of the sample data.
    int DemoCustomerID1 = 0;
    int DemoCustomerID2 = 0;
    int DemoCustomerID3 = 0;
    int DemoStateID1 = 0;
    int DemoStateID2 = 0;
    int DemoStateID3 = 0;
    int DemoProductID1 = 0;
    int DemoProductID2 = 0;
    int DemoProductID3 = 0;
    int DemoProductID4 = 0;
    int DemoProductID5 = 0;
    int DemoOrderID1 = 0;
    int DemoOrderID2 = 0;
    int DemoOrderID3 = 0;
    int DemoOrderItemID1 = 0;
    int DemoOrderItemID2 = 0;
    int DemoOrderItemID3 = 0;
    int DemoOrderItemID4 = 0;
    int DemoOrderItemID5 = 0;
    int DemoOrderItemID6 = 0;
    int DemoTaskItemID1 = 0;
    int DemoTaskItemID2 = 0;
    int DemoTaskItemID3 = 0;
    int DemoTaskItemID4 = 0;
    int DemoTaskItemID5 = 0;
    int DemoTaskItemID6 = 0;
    int DemoTaskItemID7 = 0;
    int DemoCategoryID1 = 0;
    int DemoCategoryID2 = 0;
    int DemoCategoryID3 = 0;
    int DemoCategoryID4 = 0;
    bool DemoEntryAdded = false;

    // [Registration]
    QString YourName;
    QString YourCompany;

    // [WebUpdate]
    bool WeeklyCheck = true;
    double LastWeeklyCheck = 0; // a TDateTime of whole days; the load defaults it to today
    bool UseProxyServer = false;
    QString ProxyServer;
    int ProxyPort = 3128;
    QString ProxyUsername;
    QString ProxyPassword;
    bool DisableWebUpdate = false;

    // [Database]
    bool AutoRefreshSharedDB = true;
    int DatabaseUpdateTime = 15; // minutes
    bool SharedDatabaseBackup = false;

    // [Preferences]: own company and documents.
    QString CompanyAddress1;
    QString CompanyAddress2;
    QString CompanyAddress3;
    QString CompanyCity;
    QString CompanyRegion;
    QString CompanyPostcode;
    QString CompanyCountry;
    QString CompanyTel;
    QString CompanyFax;
    QString CompanyEmail;
    QString CompanyWeb;
    QString CompanyRegNo;
    QString TaxNumber1;
    QString TaxNumber2;
    QString OrderPrintoutCompanyName; // the load defaults it to YourCompany
    bool UseCustomCompanyLogo = false;
    QString CustomCompanyLogoPath;
    bool StretchCompanyLogo = true;
    QString CustomerOrderReportTitle1 = "Customer Order";
    QString CustomerOrderReportTitle2 = "Packing List";
    QString CustomerOrderReportTitle3 = "Invoice";
    QString QuoteRequestReportTitle = "Quotation";
    bool PrintOrderPricesAndTotals1 = true;
    bool PrintOrderPricesAndTotals2 = false;
    bool PrintOrderPricesAndTotals3 = true;
    bool PrintQuotePricesAndTotals = true;
    bool PrintExtraOrderInfo1 = false;
    bool PrintExtraOrderInfo2 = false;
    bool PrintExtraOrderInfo3 = false;
    bool PrintExtraOrderInfo4 = false;
    bool PrintExtraOrderInfo5 = false;
    QString ExtraOrderInfo1;
    QString ExtraOrderInfo2;
    QString ExtraOrderInfo3;
    QString ExtraOrderInfo4;
    QString ExtraOrderInfo5;
    bool PrintReportFooter = true;
    bool PrintExtraQuoteInfo1 = true;
    bool PrintExtraQuoteInfo2 = false;
    bool PrintExtraQuoteInfo3 = false;
    bool PrintExtraQuoteInfo4 = false;
    bool PrintExtraQuoteInfo5 = false;
    QString ExtraQuoteInfo1;
    QString ExtraQuoteInfo2;
    QString ExtraQuoteInfo3;
    QString ExtraQuoteInfo4;
    QString ExtraQuoteInfo5;
    bool PrintQuoteFooter = true;
    bool PrintCompanyDetailsOnReport = true;
    // Alignment of document texts: 1 left, 2 centre, 3 right (as the options dialog
    // writes them and the reports read them).
    int ExtraOrderInfoTextAlignment = 2;
    int ReportFooterTextAlignment = 2;
    int ExtraQuoteInfoTextAlignment = 2;
    int QuoteFooterTextAlignment = 2;
    double TopReportMargin = 10.0;
    double BottomReportMargin = 10.0;
    QString DeliveryPriceDescription = "Delivery:";
    bool DisplayBlueLineSeparator = true;
    int OrderPrintoutTemplate = 0; // 0 modern, anything else classic
    bool GeneratedDefaultClassicTemplateHeaders = false;
    bool PreviewOrderPrintout = true;
    bool AutoSaveOrderPDF = true;
    int OrderPDFFileWriteDelay = 100; // milliseconds
    bool ArchivePDFsOnStartup = true;
    bool DisableDefaultPrinterCheck = false;

    // [Preferences]: captions of documents and e-mails.
    QString DeliverToLabel = "Deliver To:";
    QString InvoiceToLabel = "Invoice To:";
    QString FAOLabel = "For the attention of:";
    QString TelephoneLabel = "Telephone:";
    QString OrderDateLabel = "Order Date:";
    QString VATTaxNoLabel = "VAT/Tax Number:";
    QString RequiredDeliveryDateLabel = "Estimated Completion:";
    QString OrderDescriptionLabel = "Order Description:";
    QString QuoteDescriptionLabel = "Description:";
    QString InternalOrderNoLabel = "Internal Order No:";
    QString AccountNumberLabel = "Account Number:";
    QString PurchaserLabel = "Contact:";
    QString OrderDetailLabel = "Order Detail";
    QString QuoteDetailLabel = "Detail";
    QString DescriptionLabel = "Description:";
    QString QuantityLabel = "Qty:";
    QString ValueLabel = "Price:";
    QString UnitsLabel = "unit(s)";
    QString NumberLabel = "Number:";
    QString TotalValueLabel = "Net Item(s) Subtotal:";
    QString TotalTaxLabel = "Total";
    QString OverallTotalLabel = "Order Total:";
    QString CustomerOrderNoLabel = "Customer Order No:";
    QString OrderNotesLabel = "Order Notes:";
    QString QuoteNotesLabel = "Notes:";
    QString FaxLabel = "Fax:";
    QString AuthorisedByLabel = "Authorised By:";
    QString ItemLabel = "Item:";
    QString ItemTotalLabel = "Item Total:";
    QString PaymentMethodLabel = "Payment Method:";
    QString DepartmentCodeLabel = "Department Code:";
    QString CustomerReferenceLabel = "Customer Ref:";
    QString ValidUntilLabel = "Valid Until:";
    QString InvoiceDateLabel = "Invoice Date:";
    QString QuoteRequestDateLabel = "Quotation Date:";
    QString QuoteRequestNumberLabel = "Quotation No:";
    QString EmailPurchaseOrderLabel = "Customer Order:";
    QString EmailAccountNumberLabel = "Account Number:";
    QString EmailOrderUpdateRequestLabel = "Order Update Request";
    QString EmailQuoteRequestLabel = "Quotation:";
    QString EmailQuoteAccountNumberLabel = "Account Number:";
    QString EmailQuoteUpdateRequestLabel = "Quotation Update";

    // [Preferences]: texts of the order-status e-mails.
    QString CustomerEmail1 = "At your request we have cancelled the above Order.";
    QString CustomerEmail2 = "Unfortunately your Order has been delayed.  We will dispatch the "
                             "Order to you as soon as possible.";
    QString CustomerEmail3 = "At your request we have reinstated the above Order.  If required "
                             "please contact us for further information.";
    QString SupplierQuoteEmail1 = "Please cancel the above Quotation.";
    QString SupplierQuoteEmail2 = "Please send me an update on the status of the above Quotation.";
    QString SupplierQuoteEmail3 = "Please reinstate the above Quotation.  If required please "
                                  "contact us for further information.";

    // [Preferences]: taxes, numbers and new orders.
    bool UseTaxRate1 = true;
    QString TaxRate1Name = "Tax 1";
    double TaxRate1 = 17.5; // percent
    bool UseTaxRate2 = false;
    QString TaxRate2Name = "Tax 2";
    double TaxRate2 = 0;
    bool CompoundTax = false;
    int ProductPriceDP = 3;
    int TaxDP = 3;
    int TotalsDP = 2;
    int MediumDateFormat = -1; // -1 from the system, 0 month first, 1 day first
    bool UseInternalOrderNumber = false;
    int QuotationValidityPeriod = 30; // days
    int QuotationReminderPeriod = 7;  // days
    int DefaultActivityDuration = 7;  // days

    // [Preferences]: order list and reminders.
    int SortOrder = 0; // 0 to 7
    bool ShowCompletedOrders = true;
    bool ShowCancelledOrders = true;
    bool SampleOrdersCheckbox = true;
    bool EnableOverdueOrderReminderAlerts = true;
    bool EnableActivityReminderDesktopAlerts = true;

    // [Preferences]: the family the progress charts draw in where Tahoma is not installed.
    QString FallbackFontFamily = "DejaVu Sans";

    // [Preferences]: start-up, sharing and one-time jobs.
    bool ShowTutorial = true;
    bool ShowTips = true;
    bool FirstRun = true;
    bool RegisterAct = true;
    bool TarnwellDebugMode = false;
    QString LastAutoBackup; // file name of the newest automatic backup
    bool SharedDatabase = false;
    bool UseSharedPONumbers = false;
    bool UsingNewPOIniFile = false;
    bool CarriersPricesInserted = false;
    bool CurrenciesInserted = false;
    bool DepartmentCodesInserted = false;
    bool OrderTemplatesInserted = false;
    bool AddAuthorisersSellersAndPurchaseMethods = true;
    bool SetAttachmentMemosToComplete = false;
    bool AddedShippingAddresses = false;

    // Lines of the report footers and classic headers, kept in ".dat" files in the data
    // folder rather than in the settings file.
    QStringList ReportFooterLines;
    QStringList QuoteFooterLines;
    QStringList ClassicHeaderLeft;
    QStringList ClassicHeaderMiddle;
    QStringList ClassicHeaderRight;

    // The number series, kept in the numbering file.
    bool GenerateInternalOrderNo = true;
    int NextInternalOrderNo = 1;
    QString InternalOrderPrefix = "W-";
    bool GenerateQuoteNo = true;
    int NextQuoteNo = 1;
    QString QuotePrefix = "Q-";

    // Run state: set while the numbering file exists but could not be read, so that no
    // number is proposed from defaults and the file is not written back.
    bool OrderNumberingUnreadable = false;
    // Run state: set while the settings file exists but could not be read at the last
    // load, so that the defaults then in use are never saved over it; the refusal is
    // told once.
    bool SettingsFileUnreadable = false;
    bool SettingsSaveRefusalShown = false;

    // Run state: the locale's separators, set when the main window is created.
    QString DecimalSeparator = ".";
    QString ThousandSeparator = ",";

    // Run state: the masks of amounts, built from the decimal places above
    // (BuildNumberFormats), and the date formats of the displays and of file names.
    QString PriceFormat = "#,##0.000";
    QString TaxFormat = "#,##0.000";
    QString TotalsFormat = "#,##0.00";
    QString DisplayDateFormat = "dd mmm yyyy";
    QString FileDateFormat = "dd-mmm-yyyy";

    // Run state: an archive database is open in place of the working one.
    bool ArchivedDatabaseOpen = false;
    // Run state: the page the options dialog opens on.
    int OptionsStartPage = 0;
};
