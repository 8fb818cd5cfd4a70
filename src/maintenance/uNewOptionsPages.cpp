// The options dialog's frame, its pages with their controls, the trees that choose the pages,
// and the connections of the controls to their handlers.

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uNewOptions.h"

#include <optional>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

namespace {
// These three values index the stacks and trees arrays in BuildPages, so the order of those arrays
// must stay General, Email, Reports.
constexpr int GeneralTab = 0;
constexpr int EmailTab = 1;
constexpr int ReportsTab = 2;
// The item data under this role is the object name of the page to show. BuildPages writes it and
// treeItemSelectedChange reads it back.
constexpr int PageNameRole = Qt::UserRole;
// The name of the dynamic property in which each page carries its translated caption, so that
// pgcPageChange can set the group box title from the page alone.
constexpr char CaptionProperty[] = "pageCaption";

using TExtras = void (TfrmNewOptions::*)(QVBoxLayout&);

// One row of the page table in BuildPages. Name becomes the page's object name, and a tree entry
// reaches the page only through that name, so the two spellings must agree.
struct TPage {
    int Tab;
    const char* Name;
    const char* Caption;
    // The page of the controls table shown on it, if any.
    std::optional<TOptionPage> Controls;
    // Runs after the table's control rows are in place and adds what the table cannot describe;
    // null when the page needs nothing more.
    TExtras Extras;
    // The controls in two columns side by side.
    bool TwoColumns = false;
};

// One line of a tree. Several entries may name the same page, as "General" and "General Settings"
// do.
struct TTreeEntry {
    int Tab;
    const char* Text;
    // A child goes under the nearest earlier entry that is not a child, so the order of the
    // entries is what shapes the tree.
    bool Child;
    const char* Page;
};

// The tree entries and the pages they show; a parent entry shows its first child's page.
const TTreeEntry TreeEntries[] = {
    {GeneralTab, "General", false, "tabGeneral_Settings"},
    {GeneralTab, "General Settings", true, "tabGeneral_Settings"},
    {GeneralTab, "Display Settings", true, "tabGeneral_DisplaySettings"},
    {GeneralTab, "Order/Quotation Numbers", true, "tabGeneral_OrderQuotationNumbers"},
    {GeneralTab, "Web Update", true, "tabGeneral_WebUpdate"},
    {GeneralTab, "Taxes", false, "tabGeneral_Taxes"},
    {GeneralTab, "Activities and Order Reminders", false, "tabGeneral_ActivitiesAndOrderReminders"},
    {GeneralTab, "My Company Details", false, "tabGeneral_MyCompanyDetails"},
    {GeneralTab, "My Company Logo", true, "tabGeneral_MyCompanyLogo"},
    {GeneralTab, "Progress Charts", false, "tabGeneral_ProgressChartTemplates"},
    {GeneralTab, "Networking and Sharing", false, "tabGeneral_NetworkingAndSharing"},
    {GeneralTab, "Database Lock", true, "tabGeneral_DatabaseLock"},
    {GeneralTab, "Networking and Sharing Settings", true, "tabGeneral_NetworkingAndSharing"},
    {GeneralTab, "Troubleshooting", false, "tabGeneral_Troubleshooting"},
    {EmailTab, "Email Settings", false, "tabEmail_EmailAccounts"},
    {EmailTab, "Email Accounts", true, "tabEmail_EmailAccounts"},
    {EmailTab, "SMTP Server Settings", true, "tabEmail_SMTP"},
    {EmailTab, "Other Settings", true, "tabEmail_OtherSettings"},
    {EmailTab, "Main Email Subjects", false, "tabEmail_MainEmailSubjects"},
    {EmailTab, "Update Email Subjects", false, "tabEmail_UpdateEmailSubjects"},
    {ReportsTab, "Report Layout", false, "tabReporting_ReportLayout"},
    {ReportsTab, "Report Titles", false, "tabReporting_ReportTitles"},
    {ReportsTab, "Report Printout Settings", false, "tabReporting_ReportPrintoutSettings"},
    {ReportsTab, "Modern Layout", false, "tabReporting_ModernLayoutCustomerOrder"},
    {ReportsTab, "Customer Order", true, "tabReporting_ModernLayoutCustomerOrder"},
    {ReportsTab, "Quotation", true, "tabReporting_ModernLayoutQuotation"},
    {ReportsTab, "Text Labels", true, "tabReporting_ModernLayoutTextLabels"},
    {ReportsTab, "Text Labels 2", true, "tabReporting_ModernLayoutTextLabels2"},
    {ReportsTab, "Classic Layout", false, "tabReporting_ClassicLayout"},
};

// Returns the same pointer with its type kept, so a control can be created, named and assigned in
// one expression. The object name matters beyond display, because the controls are looked up by it
// with findChild.
template <typename Widget> Widget* Named(Widget* Control, const char* Name)
{
    Control->setObjectName(QLatin1String(Name));
    return Control;
}

// A caption label's name: "lbl" and the control's name without its lower-case prefix.
QString CaptionName(const QString& ControlName)
{
    // Skips the leading lower-case letters: "txtProxyServer" loses "txt" and gives
    // "lblProxyServer", and "sePurchaseOrderNo" gives "lblPurchaseOrderNo". The size check stops
    // the loop for a name without a capital.
    int start = 0;
    while (start < ControlName.size() && ControlName[start].isLower())
        ++start;
    return "lbl" + ControlName.mid(start);
}

// A small sketch of an order document in either layout, for choosing between them.
QPixmap LayoutPicture(bool Classic)
{
    // All coordinates below are laid out for this fixed canvas. The outline is drawn one pixel
    // short of each dimension because drawRect's border reaches one pixel past the width and
    // height it is given.
    constexpr int Width = 120;
    constexpr int Height = 160;
    QPixmap picture(Width, Height);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, 0, Width - 1, Height - 1);
    const QColor ink(0x40, 0x40, 0x40);
    const QColor accent(0x1F, 0x4E, 0x9C);
    if (Classic) {
        // Three header boxes, two boxed addresses and a ruled grid.
        for (int box = 0; box < 3; ++box)
            painter.drawRect(8 + box * 35, 8, 30, 22);
        painter.drawRect(8, 38, 50, 26);
        painter.drawRect(62, 38, 50, 26);
        // The seven rules lie at y = 74, 84 and so on to 134, which is why the two column lines
        // below run from 74 to 134. Changing the number of rules means changing those ends too.
        for (int line = 0; line < 7; ++line)
            painter.drawLine(8, 74 + line * 10, Width - 8, 74 + line * 10);
        painter.drawLine(70, 74, 70, 134);
        painter.drawLine(92, 74, 92, 134);
        return picture;
    }
    // A logo, the title, blue separators and light item rows.
    painter.fillRect(8, 8, 30, 18, ink);
    painter.fillRect(Width - 48, 10, 40, 6, accent);
    painter.fillRect(8, 34, Width - 16, 2, accent);
    painter.fillRect(8, 42, 44, 4, ink);
    painter.fillRect(8, 50, 38, 4, ink);
    painter.fillRect(66, 42, 44, 4, ink);
    painter.fillRect(66, 50, 38, 4, ink);
    painter.fillRect(8, 64, Width - 16, 2, accent);
    // Six bars start at y = 74 to 124 and are 4 high, so the last ends at 128, clear of the bottom
    // separator at 160 - 16 = 144.
    for (int row = 0; row < 6; ++row)
        painter.fillRect(8, 74 + row * 10, Width - 16, 4, QColor(0xC8, 0xD4, 0xEA));
    painter.fillRect(8, Height - 16, Width - 16, 2, accent);
    return picture;
}

// The small button beside a box that opens its file or folder dialog.
QPushButton* BrowseButton(const char* Name)
{
    auto* button = Named(new QPushButton("..."), Name);
    button->setFixedWidth(36);
    return button;
}

// The label has no parent until the caller puts it in a layout. Word wrap keeps a long sentence
// from forcing the dialog wider.
QLabel* Note(const char* Text)
{
    auto* note = new QLabel(QString::fromUtf8(Text));
    note->setWordWrap(true);
    return note;
}

// The text label pages' note and their reset button, which is returned.
QPushButton* AddLabelResetRows(QVBoxLayout& Page, const char* ButtonName)
{
    // The note comes first so that it stands above the button, and below the label boxes that
    // AddControlRows has already placed on the page.
    Page.addWidget(Note("Please check the Modern Template Printout to ensure that custom text "
                        "fits within the available area."));
    auto* reset = Named(new QPushButton("Reset Labels to Default"), ButtonName);
    Page.addWidget(reset, 0, Qt::AlignLeft);
    return reset;
}
} // namespace

// Creates the header, the three tabs with their empty stacks, and the bottom buttons. BuildPages
// fills the stacks and trees made here, so it must run afterwards.
void TfrmNewOptions::BuildFrame()
{
    imgHeader = Named(new QLabel, "imgHeader");
    imgHeader->setPixmap(QPixmap(":/pictures/logo_small.png"));
    auto* title = Named(new QLabel("Options"), "lblTitle");
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Scaled from the label's own font rather than set to a fixed size, so the title stays in
    // proportion to the rest of the dialog.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    auto* subtitle = Named(
        new QLabel("Configure your Email and Reports and change advanced settings"), "lblSubtitle");
    auto* headerText = new QVBoxLayout;
    headerText->addWidget(title);
    headerText->addWidget(subtitle);
    auto* header = new QHBoxLayout;
    header->addLayout(headerText, 1);
    header->addWidget(imgHeader);

    pgcOptions = Named(new QTabWidget, "pgcOptions");
    // Builds one tab: a tree on the left and a titled box with a page stack on the right. The last
    // three parameters are references to pointers, because the new widgets have to end up in the
    // dialog's members.
    const auto addTab = [this](const char* Caption, const char* Tree, const char* Panel,
                               const char* Pages, QTreeWidget*& TreeRef, QGroupBox*& PanelRef,
                               QStackedWidget*& PagesRef) {
        TreeRef = Named(new QTreeWidget, Tree);
        TreeRef->setHeaderHidden(true);
        TreeRef->setRootIsDecorated(true);
        TreeRef->setFixedWidth(250);
        PanelRef = Named(new QGroupBox, Panel);
        PagesRef = Named(new QStackedWidget, Pages);
        // The stack sits inside the group box, whose title is left empty here and set by
        // pgcPageChange to the caption of the current page.
        auto* panelLayout = new QVBoxLayout(PanelRef);
        panelLayout->addWidget(PagesRef);
        auto* tab = new QWidget;
        auto* layout = new QHBoxLayout(tab);
        layout->addWidget(TreeRef);
        // The stretch of 1 gives the panel all the extra width, while the tree keeps its fixed 250
        // pixels.
        layout->addWidget(PanelRef, 1);
        pgcOptions->addTab(tab, TranslateText(Caption));
    };
    addTab("General", "treeGeneral", "panGeneral", "pgcGeneral", treeGeneral, panGeneral,
           pgcGeneral);
    addTab("Email", "treeEmail", "panEmail", "pgcEmail", treeEmail, panEmail, pgcEmail);
    addTab("Reports", "treeReporting", "panReporting", "pgcReporting", treeReporting, panReporting,
           pgcReporting);

    // The button named btnClose carries the caption "Save", and btnCancel is the one that leaves
    // by the other handler. It is also the default button, so Enter can trigger it.
    btnClose = Named(new QPushButton("Save"), "btnClose");
    btnHelp = Named(new QPushButton("&Help"), "btnHelp");
    btnCancel = Named(new QPushButton("Cancel"), "btnCancel");
    btnClose->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnClose);

    // Installing this layout on the dialog makes the dialog the parent of the widgets placed in
    // it, including those created above without one.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(pgcOptions, 1);
    layout->addLayout(buttons);
    resize(900, 640);
}

// Creates the pages first and the trees second, then selects the first entry and page of each tab.
// FindControls must follow it, since the controls it looks up are made here.
void TfrmNewOptions::BuildPages()
{
    using enum TOptionPage;
    using F = TfrmNewOptions;
    // The order of the rows is the order in each stack. The first row of a tab is the page shown
    // at the start, so it has to be the page named by that tab's first tree entry; for Email both
    // are tabEmail_EmailAccounts.
    const TPage table[] = {
        {GeneralTab, "tabGeneral_Settings", "General Settings", GeneralSettings,
         &F::AddGeneralExtras},
        {GeneralTab, "tabGeneral_DisplaySettings", "Display Settings", DisplaySettings, nullptr},
        {GeneralTab, "tabGeneral_OrderQuotationNumbers", "Order/Quotation Numbers",
         OrderQuotationNumbers, &F::AddNumberingExtras},
        {GeneralTab, "tabGeneral_WebUpdate", "Web Update", WebUpdate, &F::AddWebUpdateExtras},
        {GeneralTab, "tabGeneral_Taxes", "Taxes", Taxes, nullptr},
        {GeneralTab, "tabGeneral_ActivitiesAndOrderReminders", "Activities and Order Reminders",
         ActivitiesAndOrderReminders, nullptr},
        {GeneralTab, "tabGeneral_MyCompanyDetails", "My Company Details", MyCompanyDetails,
         nullptr},
        {GeneralTab, "tabGeneral_MyCompanyLogo", "My Company Logo", MyCompanyLogo,
         &F::AddLogoExtras},
        {GeneralTab, "tabGeneral_ProgressChartTemplates", "Progress Charts", std::nullopt,
         &F::AddProgressChartExtras},
        {GeneralTab, "tabGeneral_NetworkingAndSharing", "Networking and Sharing Settings",
         NetworkingAndSharing, &F::AddNetworkingExtras},
        {GeneralTab, "tabGeneral_DatabaseLock", "Database Lock", std::nullopt,
         &F::AddDatabaseLockExtras},
        {GeneralTab, "tabGeneral_Troubleshooting", "Troubleshooting", Troubleshooting, nullptr},
        {EmailTab, "tabEmail_EmailAccounts", "Email Accounts", std::nullopt,
         &F::AddEmailAccountRows},
        {EmailTab, "tabEmail_SMTP", "SMTP Server Settings", std::nullopt, &F::AddSmtpRows},
        {EmailTab, "tabEmail_OtherSettings", "Other Settings", OtherEmailSettings,
         &F::AddOtherEmailExtras},
        {EmailTab, "tabEmail_MainEmailSubjects", "Main Email Subjects", MainEmailSubjects, nullptr},
        {EmailTab, "tabEmail_UpdateEmailSubjects", "Update Email Subjects", UpdateEmailSubjects,
         nullptr},
        {ReportsTab, "tabReporting_ReportLayout", "Report Layout", ReportLayout,
         &F::AddReportLayoutExtras},
        {ReportsTab, "tabReporting_ReportTitles", "Report Titles", ReportTitles, nullptr},
        {ReportsTab, "tabReporting_ReportPrintoutSettings", "Report Printout Settings",
         ReportPrintoutSettings, nullptr},
        {ReportsTab, "tabReporting_ModernLayoutCustomerOrder", "Modern Layout - Customer Order",
         ModernLayoutCustomerOrder, nullptr},
        {ReportsTab, "tabReporting_ModernLayoutQuotation", "Modern Layout - Quotation",
         ModernLayoutQuotation, nullptr},
        {ReportsTab, "tabReporting_ModernLayoutTextLabels", "Modern Layout - Text Labels",
         ModernLayoutTextLabels, &F::AddTextLabelExtras, true},
        {ReportsTab, "tabReporting_ModernLayoutTextLabels2", "Modern Layout - Text Labels 2",
         ModernLayoutTextLabels2, &F::AddTextLabel2Extras, true},
        {ReportsTab, "tabReporting_ClassicLayout", "Classic Layout", ClassicLayout, nullptr},
    };
    // Indexed by TPage::Tab, in the order of the tab constants.
    QStackedWidget* stacks[] = {pgcGeneral, pgcEmail, pgcReporting};
    for (const TPage& entry : table) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(entry.Name));
        page->setProperty(CaptionProperty, TranslateText(QString::fromUtf8(entry.Caption)));
        // In the dialog first, so that the extras find the page's controls by name.
        stacks[entry.Tab]->addWidget(page);
        auto* layout = new QVBoxLayout(page);
        // A page without a table page, such as the Database Lock page, starts with an empty layout
        // that its extras fill alone.
        if (entry.Controls)
            AddControlRows(*entry.Controls, *layout, entry.TwoColumns ? 2 : 1);
        // Calls the member function on this dialog. It has to come after AddControlRows, because
        // extras such as AddLogoExtras put a button beside a box that must already exist.
        if (entry.Extras)
            (this->*entry.Extras)(*layout);
        // Takes up the spare height at the bottom, so the rows stay together at the top of the
        // page.
        layout->addStretch(1);
    }

    QTreeWidget* trees[] = {treeGeneral, treeEmail, treeReporting};
    // Carried from one entry to the next and not reset between tabs. The first entry of each tab
    // must therefore be a parent, or it would be hung into the previous tab's tree.
    QTreeWidgetItem* parent = nullptr;
    for (const TTreeEntry& entry : TreeEntries) {
        QTreeWidget* tree = trees[entry.Tab];
        // The item's constructor inserts it into its parent or tree at the end. "Web Update" thus
        // lands under "General", and "Taxes", being no child, starts a new top-level item.
        auto* item =
            entry.Child && parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        if (!entry.Child)
            parent = item;
        item->setText(0, TranslateText(QString::fromUtf8(entry.Text)));
        item->setData(0, PageNameRole, QString::fromUtf8(entry.Page));
    }
    for (QTreeWidget* tree : trees) {
        tree->expandAll();
        tree->setCurrentItem(tree->topLevelItem(0));
    }
    for (QStackedWidget* stack : stacks)
        stack->setCurrentIndex(0);
    // Sets the three titles directly, so they are right at the start whether or not the stacks'
    // change signals are connected yet.
    pgcPageChange(pgcGeneral, panGeneral);
    pgcPageChange(pgcEmail, panEmail);
    pgcPageChange(pgcReporting, panReporting);
}

// Goes through the control table twice: once to count the rows of the page, once to place them.
// Rows fill the first column from top to bottom before the next one begins.
void TfrmNewOptions::AddControlRows(TOptionPage Page, QVBoxLayout& Layout, int Columns)
{
    std::vector<QFormLayout*> forms;
    auto* columns = new QHBoxLayout;
    for (int n = 0; n < Columns; ++n) {
        forms.push_back(new QFormLayout);
        columns->addLayout(forms.back(), 1);
    }
    Layout.addLayout(columns);
    // A control marked Beside shares the row of the one before it and so does not count.
    int rows = 0;
    for (const TOptionControl& control : OptionControls())
        rows += control.Page == Page && !control.Beside ? 1 : 0;
    // Divides rounding up: 7 rows in 2 columns give (7 + 1) / 2 = 4, so the columns hold 4 and 3.
    // The 26 rows of the first text label page give 13 each.
    const int perColumn = (rows + Columns - 1) / Columns;

    QHBoxLayout* row = nullptr;
    int placed = 0;
    for (const TOptionControl& control : OptionControls()) {
        if (control.Page != Page)
            continue;
        // Joins the current row, as chkPrintOrderPricesAndTotals1 joins the box of its report
        // title. The first control of a page has no row to join, so it should not be marked
        // Beside.
        if (control.Beside && row) {
            AddOptionControl(control, *row);
            continue;
        }
        // Every row gets a widget of its own with a horizontal layout. BesideRow depends on this,
        // since it finds the row through the control's parent widget.
        auto* field = new QWidget;
        row = new QHBoxLayout(field);
        row->setContentsMargins(0, 0, 0, 0);
        AddOptionControl(control, *row);
        // With 4 rows to a column, rows 0 to 3 go to form 0 and rows 4 to 7 to form 1. The upper
        // bound keeps the index inside the list of forms.
        QFormLayout* form = forms[std::size_t(std::min(placed / perColumn, Columns - 1))];
        ++placed;
        // Without a caption the field spans both columns of the form, as check boxes and the
        // second and third address lines do.
        if (*control.Label) {
            auto* caption = new QLabel(QString::fromUtf8(control.Label));
            // A Label control is itself named with "lbl", so "lblName" would give its caption the
            // very same name, and a lookup of the value label could find the caption instead.
            if (control.Rule != TOptionRule::Label)
                caption->setObjectName(CaptionName(QString::fromUtf8(control.Name)));
            form->addRow(caption, field);
        } else {
            form->addRow(field);
        }
    }
}

// Appends Extra at the end of the control's row, after any unit label. It works only for a control
// that AddControlRows put directly into a row; the parent of any other control need not have a
// horizontal layout.
void TfrmNewOptions::BesideRow(QWidget* Control, QWidget* Extra)
{
    auto* row = qobject_cast<QHBoxLayout*>(Control->parentWidget()->layout());
    Q_ASSERT(row);
    row->addWidget(Extra);
}

// Fills the members for those table controls that the dialog's code uses directly. All pages must
// exist by then. The controls made in the extras set their members themselves.
void TfrmNewOptions::FindControls()
{
    // The widget type is taken from the member, and findChild matches both type and name. A member
    // declared with another class than the table's rule creates would therefore get null.
    const auto find = [this]<typename Widget>(Widget*& Ref, const char* Name) {
        Ref = findChild<Widget*>(QLatin1String(Name));
        Q_ASSERT(Ref);
    };
    find(txtPurchaseOrderFileDirectory, "txtPurchaseOrderFileDirectory");
    find(chkShowSampleOrders, "chkShowSampleOrders");
    find(chkGeneratePurchaseOrderNo, "chkGeneratePurchaseOrderNo");
    find(txtPurchaseOrderNoPrefix, "txtPurchaseOrderNoPrefix");
    find(sePurchaseOrderNo, "sePurchaseOrderNo");
    find(chkGenerateQuoteNumber, "chkGenerateQuoteNumber");
    find(txtQuoteNoPrefix, "txtQuoteNoPrefix");
    find(seQuoteNo, "seQuoteNo");
    find(chkWeeklyWebUpdateCheck, "chkWeeklyWebUpdateCheck");
    find(chkUseProxyServer, "chkUseProxyServer");
    find(txtProxyPort, "txtProxyPort");
    find(chkDisableWebUpdate, "chkDisableWebUpdate");
    find(chkUseCustomImage, "chkUseCustomImage");
    find(txtCustomImagePath, "txtCustomImagePath");
    find(chkStretchCompanyLogo, "chkStretchCompanyLogo");
    find(txtPONumberLocation, "txtPONumberLocation");
    // The two radio buttons come from one table row whose name lists both, separated by a bar;
    // each button carries its own part as its object name.
    find(optReportLayoutModern, "optReportLayoutModern");
    find(optReportLayoutClassic, "optReportLayoutClassic");
}

void TfrmNewOptions::AddGeneralExtras(QVBoxLayout& Page)
{
    (void)Page;
    // The box is looked up by name because FindControls can fill the members only once all pages
    // are built. Page is not needed, as the button joins an existing row.
    sbtnPurchaseOrderFileDirectory = BrowseButton("sbtnPurchaseOrderFileDirectory");
    BesideRow(findChild<QLineEdit*>("txtPurchaseOrderFileDirectory"),
              sbtnPurchaseOrderFileDirectory);
}

void TfrmNewOptions::AddNumberingExtras(QVBoxLayout& Page)
{
    (void)Page;
    txtPurchaseOrderNumberPreview = Named(new QLineEdit, "txtPurchaseOrderNumberPreview");
    txtQuoteNumberPreview = Named(new QLineEdit, "txtQuoteNumberPreview");
    // The previews are output only; disabling them keeps them from being taken for a second place
    // to type the number.
    for (QLineEdit* preview : {txtPurchaseOrderNumberPreview, txtQuoteNumberPreview})
        preview->setEnabled(false);
    // The number boxes are line edits in spite of their "se" prefix, so a lookup with a spin box
    // type would find nothing.
    BesideRow(findChild<QLineEdit*>("sePurchaseOrderNo"), txtPurchaseOrderNumberPreview);
    BesideRow(findChild<QLineEdit*>("seQuoteNo"), txtQuoteNumberPreview);
}

void TfrmNewOptions::AddWebUpdateExtras(QVBoxLayout& Page)
{
    lblProxyInfo = Named(Note("Only Proxy Servers that use Basic Authentication are supported."),
                         "lblProxyInfo");
    Page.addWidget(lblProxyInfo);
}

void TfrmNewOptions::AddLogoExtras(QVBoxLayout& Page)
{
    btnCustomImagePath = BrowseButton("btnCustomImagePath");
    BesideRow(findChild<QLineEdit*>("txtCustomImagePath"), btnCustomImagePath);
    imgCompanyLogo = Named(new QLabel, "imgCompanyLogo");
    // The fixed size keeps the page's layout the same whatever picture is set later.
    imgCompanyLogo->setFixedSize(220, 120);
    imgCompanyLogo->setFrameShape(QFrame::StyledPanel);
    imgCompanyLogo->setAlignment(Qt::AlignCenter);
    lblNoCompanyLogoSelected =
        Named(new QLabel("No Company Logo Selected"), "lblNoCompanyLogoSelected");
    Page.addWidget(imgCompanyLogo);
    Page.addWidget(lblNoCompanyLogoSelected);
}

void TfrmNewOptions::AddProgressChartExtras(QVBoxLayout& Page)
{
    Page.addWidget(Note("Progress Charts follow a Quotation or Customer Order through its "
                        "stages. Add, change or remove the templates that new Quotations and "
                        "Customer Orders start from."));
    elbtnModify = Named(new QPushButton("Manage Progress Charts"), "elbtnModify");
    Page.addWidget(elbtnModify, 0, Qt::AlignLeft);
}

void TfrmNewOptions::AddNetworkingExtras(QVBoxLayout& Page)
{
    auto* form = new QFormLayout;
    // This box is not in the control table, so FillOptionControls and StoreOptionControls pass it
    // by, and its text has to be handled separately. Being read-only, it takes its path from code,
    // not from typing.
    txtDatabaseBackupLocation = Named(new QLineEdit, "txtDatabaseBackupLocation");
    txtDatabaseBackupLocation->setReadOnly(true);
    btnDatabaseBackupLocationFolder = BrowseButton("btnDatabaseBackupLocationFolder");
    auto* row = new QHBoxLayout;
    row->addWidget(txtDatabaseBackupLocation, 1);
    row->addWidget(btnDatabaseBackupLocationFolder);
    form->addRow(Named(new QLabel("Database Backup Location:"), "lblDatabaseBackupLocation"), row);
    Page.addLayout(form);
}

void TfrmNewOptions::AddDatabaseLockExtras(QVBoxLayout& Page)
{
    Page.addWidget(Note("While one user changes the shared Database, PROGRAM_NAME keeps a "
                        "Database Lock beside it. A computer that stopped while it held the "
                        "lock leaves it behind, and nobody can change the Database until it "
                        "is removed."));
    btnRemoveDatabaseLock = Named(new QPushButton("Remove Database Lock"), "btnRemoveDatabaseLock");
    Page.addWidget(btnRemoveDatabaseLock, 0, Qt::AlignLeft);
}

void TfrmNewOptions::AddOtherEmailExtras(QVBoxLayout& Page)
{
    Page.addWidget(Note("Separate multiple e-mail addresses with the ; symbol."));
}

void TfrmNewOptions::AddReportLayoutExtras(QVBoxLayout& Page)
{
    // JvImage3 shows the modern layout and JvImage2 the classic one. The modern picture is added
    // first to match the order of the radio buttons above.
    JvImage3 = Named(new QLabel, "JvImage3");
    JvImage2 = Named(new QLabel, "JvImage2");
    JvImage3->setPixmap(LayoutPicture(false));
    JvImage2->setPixmap(LayoutPicture(true));
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(JvImage3);
    pictures->addWidget(JvImage2);
    pictures->addStretch(1);
    Page.addLayout(pictures);
}

void TfrmNewOptions::AddTextLabelExtras(QVBoxLayout& Page)
{
    btnResetTextLabels = AddLabelResetRows(Page, "btnResetTextLabels");
}

void TfrmNewOptions::AddTextLabel2Extras(QVBoxLayout& Page)
{
    // Each text label page keeps its own button and name, so that the two resets can be told
    // apart.
    btnResetTextLabels2 = AddLabelResetRows(Page, "btnResetTextLabels2");
}

// Goes from the tree item to the page name, from there to the page, and so to the stack that holds
// it. A change of page makes the stack emit currentChanged, which updates the panel title. With no
// item or an unknown name the current page stays.
void TfrmNewOptions::treeItemSelectedChange(QTreeWidgetItem* Item)
{
    if (!Item)
        return;
    const QString name = Item->data(0, PageNameRole).toString();
    if (auto* page = findChild<QWidget*>(name))
        if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget()))
            stack->setCurrentWidget(page);
}

// Reads the caption that BuildPages stored on the page. An empty stack has no current page and
// leaves the title as it is.
void TfrmNewOptions::pgcPageChange(QStackedWidget* Pages, QGroupBox* Panel)
{
    if (QWidget* page = Pages->currentWidget())
        Panel->setTitle(page->property(CaptionProperty).toString());
}

void TfrmNewOptions::ConnectControls()
{
    // The signal also passes the previous item, which the lambda leaves out. Using the current
    // item, not a click, makes the keyboard change pages too.
    for (QTreeWidget* tree : {treeGeneral, treeEmail, treeReporting})
        connect(tree, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem* Item) { treeItemSelectedChange(Item); });
    // The lambdas below copy the two pointers of each pair, so they stay usable after this local
    // array is gone.
    const std::pair<QStackedWidget*, QGroupBox*> panels[] = {
        {pgcGeneral, panGeneral}, {pgcEmail, panEmail}, {pgcReporting, panReporting}};
    for (const auto& [pages, panel] : panels)
        connect(pages, &QStackedWidget::currentChanged, this,
                [this, pages, panel] { pgcPageChange(pages, panel); });

    connect(btnClose, &QPushButton::clicked, this, &TfrmNewOptions::btnCloseClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmNewOptions::btnCancelClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    ConnectActions();
    ConnectAccounts();
}
