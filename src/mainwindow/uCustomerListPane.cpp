/*
 * Shows the customers in a searchable list, with the fields of one customer above or beside it.
 * LoadCustomerList fills the rows, each with the name in a visible column and the CustomerID as
 * text in a hidden one; later reads and SelectedCustomerID work from that key. A choice by the
 * user passes the check for other users' updates before ShowCustomerDetails reads the customer,
 * while the load and SelectCustomer go there directly. Two flags, CustomerListLoading and
 * SelectingForOrder_, keep the selection signal from acting during those two.
 */
#include "uCustomerListPane.h"

#include "core/uFileLock.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uCustomerStore.h"
#include "data/uOrders.h"
#include "DesktopFiles.h"
#include "FoldedText.h"
#include "ListSelection.h"
#include "uScopeGuards.h"

#include <algorithm>
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int NameColumn = 0;
constexpr int KeyColumn = 1;
// From this width on, the customer's fields and the customers list stand side by side.
constexpr int SideBySideWidth = 600;

// A read-only field; while it is empty its placeholder says what it shows.
QLineEdit* MakeField(QWidget* Parent, const char* Name, const char* Placeholder = nullptr)
{
    auto* field = new QLineEdit(Parent);
    field->setObjectName(Name);
    field->setReadOnly(true);
    // The telephone and fax fields pass no placeholder, as a label stands beside each of them.
    if (Placeholder)
        field->setPlaceholderText(TranslateText(Placeholder));
    return field;
}

} // namespace

// The default OpenUrl hands the address to DesktopFiles. The click handlers go through this
// member, so another function can take its place, and an empty one counts as a failed start.
TCustomerListPane::TCustomerListPane(TDatabaseLink& Link, QTabWidget* Pager, QWidget* Parent)
    : QWidget(Parent)
    , OpenUrl([](const QUrl& Url) { return DesktopFiles::OpenUrl(Url); })
    , Link_(Link)
    , Pager_(Pager)
{
    setObjectName("tabCustomerList");
    // A short pager scrolls the page rather than holding the window taller than the screen.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    // Stacked to begin with; resizeEvent chooses the direction by the width from then on.
    Groups_ = new QBoxLayout(QBoxLayout::TopToBottom, page);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    panSupplierInfo = new QGroupBox(TranslateText("Selected Customer"), page);
    panSupplierInfo->setObjectName("panSupplierInfo");
    auto* info = new QGridLayout(panSupplierInfo);
    txtListCompany = MakeField(panSupplierInfo, "txtListCompany", "Customer Name");
    txtListFullName = MakeField(panSupplierInfo, "txtListFullName", "Contact Name");
    memListAddress = new QPlainTextEdit(panSupplierInfo);
    memListAddress->setObjectName("memListAddress");
    memListAddress->setReadOnly(true);
    memListAddress->setPlaceholderText(TranslateText("Address"));
    // Two lines of text plus 12 pixels. A longer address does not fit, which is why
    // ShowCustomerDetails also puts it in the tooltip.
    memListAddress->setFixedHeight(memListAddress->fontMetrics().lineSpacing() * 2 + 12);
    txtListEmailAddress = MakeField(panSupplierInfo, "txtListEmailAddress", "Email Address");
    txtListEmailAddress->setCursor(Qt::PointingHandCursor);
    // QLineEdit has no signal for a click, so eventFilter turns a left button release into one;
    // the website field below works the same way.
    txtListEmailAddress->installEventFilter(this);
    txtListAccountNumber = MakeField(panSupplierInfo, "txtListAccountNumber", "Account Number");
    txtWorkPhoneNumber = MakeField(panSupplierInfo, "txtWorkPhoneNumber");
    txtWorkFaxNumber = MakeField(panSupplierInfo, "txtWorkFaxNumber");
    txtListWebsite = MakeField(panSupplierInfo, "txtListWebsite", "Web Site");
    txtListWebsite->setCursor(Qt::PointingHandCursor);
    txtListWebsite->installEventFilter(this);
    // The grid has four columns. Wide fields span them all, while row 5 holds two pairs of label
    // and number, whose fields share the spare width through the stretch of columns 1 and 3.
    info->addWidget(txtListCompany, 0, 0, 1, 4);
    info->addWidget(txtListFullName, 1, 0, 1, 4);
    info->addWidget(memListAddress, 2, 0, 1, 4);
    info->addWidget(txtListEmailAddress, 3, 0, 1, 4);
    info->addWidget(txtListAccountNumber, 4, 0, 1, 4);
    info->addWidget(new QLabel(TranslateText("Tel"), panSupplierInfo), 5, 0);
    info->addWidget(txtWorkPhoneNumber, 5, 1);
    info->addWidget(new QLabel(TranslateText("Fax"), panSupplierInfo), 5, 2);
    info->addWidget(txtWorkFaxNumber, 5, 3);
    info->addWidget(txtListWebsite, 6, 0, 1, 4);
    info->setVerticalSpacing(3);
    info->setColumnStretch(1, 1);
    info->setColumnStretch(3, 1);
    // Beside a taller list the fields stay together at the top.
    info->setRowStretch(7, 1);
    Groups_->addWidget(panSupplierInfo);

    panSupplierList = new QGroupBox(TranslateText("Customers List"), page);
    panSupplierList->setObjectName("panSupplierList");
    auto* list = new QVBoxLayout(panSupplierList);
    auto* search = new QHBoxLayout;
    txtSupplierSearch = new QLineEdit(panSupplierList);
    txtSupplierSearch->setObjectName("txtSupplierSearch");
    btnSupplierSearch = new QPushButton(TranslateText("Search"), panSupplierList);
    btnSupplierSearch->setObjectName("btnSupplierSearch");
    search->addWidget(txtSupplierSearch, 1);
    search->addWidget(btnSupplierSearch);
    list->addLayout(search);
    treeContactList = new QTreeWidget(panSupplierList);
    treeContactList->setObjectName("treeContactList");
    treeContactList->setColumnCount(2);
    treeContactList->setColumnHidden(KeyColumn, true);
    treeContactList->setHeaderHidden(true);
    // The last section is the hidden key column, so the stretch is given to the name column
    // instead.
    treeContactList->header()->setStretchLastSection(false);
    treeContactList->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    treeContactList->setRootIsDecorated(false);
    // Each row as tall as its own text: one drawn by a taller fallback font (Chinese, Thai)
    // is not cut to the first row's height.
    treeContactList->setUniformRowHeights(false);
    treeContactList->setSelectionMode(QAbstractItemView::SingleSelection);
    ShowCurrentOnlyWhenSelected(*treeContactList);
    treeContactList->setContextMenuPolicy(Qt::CustomContextMenu);
    treeContactList->installEventFilter(this);
    list->addWidget(treeContactList, 1);
    Groups_->addWidget(panSupplierList, 1);

    // The signal comes both when a row is chosen and when the selection is cleared: the first
    // fills the panel, the second empties it.
    connect(treeContactList, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (CustomerListLoading || SelectingForOrder_)
            return;
        if (QTreeWidgetItem* node = SelectedNode())
            treeContactListItemSelectedChange(node);
        else
            ClearCustomerPanel();
    });
    connect(btnSupplierSearch, &QPushButton::clicked, this,
            &TCustomerListPane::btnSupplierSearchClick);
    // textEdited is sent for the user's typing but not for clear(), so emptying the box during a
    // load does not call this slot.
    connect(txtSupplierSearch, &QLineEdit::textEdited, this,
            &TCustomerListPane::txtSupplierSearchKeyUp);
}

TCustomerListPane::~TCustomerListPane() = default;

// Either pointer may stay null; each use tests it, and the load then runs without showing that
// part.
void TCustomerListPane::SetLoadingPanel(QLabel* Status, QProgressBar* Progress)
{
    LoadingStatus_ = Status;
    LoadingProgress_ = Progress;
}

void TCustomerListPane::ShowLoadingStatus(const QString& Text, int Maximum)
{
    if (LoadingStatus_) {
        LoadingStatus_->setText(Text);
        // Painted at once, because the load that follows keeps the event loop from doing it.
        LoadingStatus_->repaint();
    }
    if (LoadingProgress_) {
        // A range of 0 to 0 makes QProgressBar show a busy indicator. LoadCustomerList asks for
        // that at first, as the number of customers is known only after the read.
        LoadingProgress_->setRange(0, std::max(Maximum, 0));
        LoadingProgress_->setValue(0);
    }
}

void TCustomerListPane::ShowLoadingProgress(int Value)
{
    // Painted at once, without letting events through: the order tree around this refill
    // is half-built.
    if (LoadingProgress_) {
        LoadingProgress_->setValue(Value);
        LoadingProgress_->repaint();
    }
}

// Returns false after a reported failure, with the rows that arrived before it left in the list. A
// read that gives no rows is a success and leaves the panel empty.
bool TCustomerListPane::LoadCustomerList()
{
    ShowLoadingStatus(TranslateText("Processing your Customers..."), 0);
    // Declared outside the block, so that a failure is reported after the loading flag and the
    // paint pauses have ended.
    TStoreResult result;
    {
        const TScopedFlag loading(CustomerListLoading);
        const TPaintPause infoPause(panSupplierInfo);
        const TPaintPause listPause(panSupplierList);
        ClearCustomerPanel();
        // Hidden, not disabled: whether it may be used is EnableCommands' to say.
        treeContactList->hide();
        treeContactList->clear();
        txtSupplierSearch->clear();

        std::vector<TCustomerName> names;
        // The names are collected before any node is made, because the progress range, the step
        // and the reserve all need their count.
        result = CustomerStore::ReadNames(SharedConnection(), [&names](TCustomerName&& Name) {
            names.push_back(std::move(Name));
        });

        // The nodes are made apart from the list and handed to it at once, in the store's
        // order: the view lays out once, not once per node.
        const int count = int(names.size());
        // The loop counts from 0 to count - 1, so that is the maximum; an empty list gives 0
        // rather than -1.
        if (LoadingProgress_)
            LoadingProgress_->setMaximum(std::max(count - 1, 0));
        const QString noCompany = TranslateText("(No Company Name Entered)");
        // Keeps the repaints to about twenty however long the list is. With 1000 names the step is
        // 50, and the bar moves at rows 51, 102, 153 and so on up to 969. The floor of 1 serves
        // lists of fewer than 20 names, for which the division gives 0.
        const int step = std::max(count / 20, 1);
        int shownAt = 0;
        QList<QTreeWidgetItem*> nodes;
        nodes.reserve(count);
        for (int i = 0; i < count; ++i) {
            if (i - shownAt > step) {
                shownAt = i;
                ShowLoadingProgress(i);
            }
            const TCustomerName& name = names[std::size_t(i)];
            // A customer without a name gets a substitute text, so its row can still be seen and
            // chosen. The key is written with QString::number, the form SelectCustomer compares
            // with.
            nodes.append(new QTreeWidgetItem(
                QStringList{name.CompanyName.isEmpty() ? noCompany : name.CompanyName,
                            QString::number(name.CustomerID)}));
        }
        treeContactList->addTopLevelItems(nodes);
        // The loop usually stops short of the end, at 969 of 999 in the example above, so the bar
        // is filled here.
        if (LoadingProgress_)
            ShowLoadingProgress(LoadingProgress_->maximum());
        // Called after the rows are in: it shows the hidden list again and counts the new rows for
        // the tab's caption.
        LayoutCustomerTab();
    }
    if (!result.Ok()) {
        ReportStoreFailure("An Error occurred while loading the Customers List.", result.Error);
        return false;
    }
    // The list was just read: the first customer's details need no update check.
    if (QTreeWidgetItem* first = treeContactList->topLevelItem(0))
        ShowCustomerDetails(first);
    return true;
}

void TCustomerListPane::treeContactListItemSelectedChange(QTreeWidgetItem* Node)
{
    if (CustomerListLoading || !Node)
        return;
    // The check pauses the periodic update check until a command's release; a choice in the
    // list is no command and has no release, so the timer runs on as it did.
    const bool checking = Link_.tmrDBUpdateCheck && Link_.tmrDBUpdateCheck->isActive();
    if (Link_.CheckDatabaseUpdatedByOtherUser())
        return; // the reload refilled the list: Node has gone
    // Restarted only if it was running before the check and the check stopped it. A timer that was
    // already paused stays paused.
    if (checking && !Link_.tmrDBUpdateCheck->isActive())
        Link_.EnableUpdateCheck();
    ShowCustomerDetails(Node);
}

// Reads the customer afresh by the row's key, since the row holds no more than name and key. It
// fills the panel but does not select the row, so after a load the first customer's details are
// shown while SelectedCustomerID can still give -1.
void TCustomerListPane::ShowCustomerDetails(const QTreeWidgetItem* Node)
{
    if (!Node)
        return;
    const TPaintPause pause(panSupplierInfo);
    bool isKey = false;
    const int customerID = Node->text(KeyColumn).toInt(&isKey);
    TCustomer customer;
    // A key that is not a number is never looked up. Found is tested beside Ok below because a
    // read can succeed and still find no such customer.
    const CustomerStore::TOneCustomer read =
        isKey ? CustomerStore::ReadOne(SharedConnection(), customerID, customer)
              : CustomerStore::TOneCustomer{};
    if (!read.Result.Ok() || !read.Found) {
        // Emptied before the message appears, so the previous customer's fields do not stand there
        // as if they belonged to this row.
        ClearCustomerPanel();
        ShowMessageBox(
            TranslateText("An error occurred while retrieving the Customer Information."),
            window());
        return;
    }
    txtListCompany->setText(customer.CompanyName);
    txtListFullName->setText(customer.FullName);
    const QString address =
        JoinAddress({customer.Address1, customer.Address2, customer.Address3, customer.City,
                     customer.Region, customer.PostalCode, customer.Country});
    memListAddress->setPlainText(address);
    memListAddress->setToolTip(address);
    txtListEmailAddress->setText(customer.EmailAddress);
    txtListAccountNumber->setText(customer.AccountNumber);
    txtWorkPhoneNumber->setText(customer.WorkPhone);
    txtWorkFaxNumber->setText(customer.FaxNumber);
    txtListWebsite->setText(customer.WebSite);
}

// Empty parts are skipped, so no double commas appear: "A", "" and "B" build "A, B, ", and cutting
// the last two characters leaves "A, B". When all parts are empty there is nothing to cut.
QString TCustomerListPane::JoinAddress(const QStringList& Parts)
{
    QString address;
    for (const QString& part : Parts)
        if (!part.isEmpty())
            address += part + ", ";
    address.chop(address.isEmpty() ? 0 : 2);
    return address;
}

// Returns false, with selection and panel untouched, when no row has this CustomerID. Comparing
// the keys as text works because both sides come from QString::number. Rows hidden by a search are
// looked at too.
bool TCustomerListPane::SelectCustomer(int CustomerID)
{
    const QString key = QString::number(CustomerID);
    for (int row = 0; row < treeContactList->topLevelItemCount(); ++row) {
        QTreeWidgetItem* node = treeContactList->topLevelItem(row);
        if (node->text(KeyColumn) != key)
            continue;
        {
            const TPaintPause pause(treeContactList);
            // Without this flag the selection handler would run its update check, and a reload
            // there would delete node before it is used again below.
            const TScopedFlag quiet(SelectingForOrder_);
            treeContactList->setCurrentItem(node);
            treeContactList->scrollToItem(node);
        }
        ShowCustomerDetails(node);
        return true;
    }
    return false;
}

QTreeWidgetItem* TCustomerListPane::SelectedNode() const
{
    // Not selectedItems(): the view leaves hidden rows out of it though they stay selected.
    QTreeWidgetItem* node = treeContactList->currentItem();
    // A row can be current without being selected, for instance after clearSelection(); that
    // counts as no choice.
    return node && node->isSelected() ? node : nullptr;
}

// Gives -1 both for no selected row and for a key that is not a number, so a caller needs to test
// only for a negative value.
int TCustomerListPane::SelectedCustomerID() const
{
    const QTreeWidgetItem* node = SelectedNode();
    if (!node)
        return -1;
    bool isKey = false;
    const int customerID = node->text(KeyColumn).toInt(&isKey);
    return isKey ? customerID : -1;
}

// Filters by hiding rows instead of reading again. Hidden rows stay in the list, so the tab's
// caption goes on counting them and a later search can bring them back.
void TCustomerListPane::btnSupplierSearchClick()
{
    const TBusyCursor busy;
    const QString term = txtSupplierSearch->text().trimmed();
    {
        const TPaintPause pause(treeContactList);
        for (int row = 0; row < treeContactList->topLevelItemCount(); ++row) {
            QTreeWidgetItem* node = treeContactList->topLevelItem(row);
            node->setHidden(!ContainsFolded(node->text(NameColumn), term));
        }
    }
    // The selection change that follows empties the details.
    const QTreeWidgetItem* selected = SelectedNode();
    if (selected && selected->isHidden()) {
        // A hidden row would otherwise stay selected, and a command could act on a customer who is
        // not in sight. The current row is dropped as well, since SelectedNode starts from it.
        treeContactList->clearSelection();
        treeContactList->setCurrentItem(nullptr);
    }
}

QUrl TCustomerListPane::WebSiteUrl(const QString& Text)
{
    // A host name of dotted labels, an optional port, then nothing or a path, query or
    // fragment without blanks.
    static const QRegularExpression bareHost(
        QStringLiteral(R"(^[\p{L}\p{N}](?:[\p{L}\p{N}-]*[\p{L}\p{N}])?)"
                       R"((?:\.[\p{L}\p{N}](?:[\p{L}\p{N}-]*[\p{L}\p{N}])?)+)"
                       R"((?::\d{1,5})?(?:[/?#]\S*)?$)"));
    const QString text = Text.trimmed();
    const QUrl url(bareHost.match(text).hasMatch() ? "http://" + text : text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // isValid() alone would not do: QUrl also accepts relative addresses, which have no scheme,
    // and schemes other than the two wanted here.
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty())
        return QUrl();
    return url;
}

void TCustomerListPane::txtListWebsiteClick()
{
    const QString text = txtListWebsite->text();
    // Blanks alone count as no website, which gets its own message instead of the one about the
    // browser.
    if (text.trimmed().isEmpty()) {
        ShowMessageBox(TranslateText("No Website has been entered for this Customer."), window());
        return;
    }
    // Only web sites: a path or another scheme would have the desktop start a program.
    const QUrl url = WebSiteUrl(text);
    // Tested from left to right, so OpenUrl receives only an address that WebSiteUrl accepted. A
    // refused address, an empty OpenUrl and a failed start all end in the same message.
    if (!url.isValid() || !OpenUrl || !OpenUrl(url))
        ShowMessageDialog(
            TranslateText("Unable to start web browser. Please ensure it is correctly setup."),
            miWarning, mbOK, window());
}

void TCustomerListPane::txtListEmailAddressClick()
{
    const QString address = txtListEmailAddress->text().trimmed();
    if (address.isEmpty()) {
        ShowMessageBox(TranslateText("No Email address has been entered for this Customer."),
                       window());
        return;
    }
    // The trimmed address is turned into a mail URL first, so the same OpenUrl function serves
    // both fields.
    if (!OpenUrl || !OpenUrl(DesktopFiles::MailToUrl(address)))
        ShowMessageDialog(
            TranslateText("Unable to start email client. Please ensure it is correctly setup."),
            miWarning, mbOK, window());
}

// Goes to the first row, in list order, that begins with the letter and is not hidden by a search.
// Each call starts from the top, so pressing the same letter again stays on the same row. Without
// a match it beeps and leaves the selection alone.
void TCustomerListPane::treeContactListKeyPress(QChar Letter)
{
    const QString start(Letter);
    for (int row = 0; row < treeContactList->topLevelItemCount(); ++row) {
        QTreeWidgetItem* node = treeContactList->topLevelItem(row);
        if (!node->isHidden() && StartsWithFolded(node->text(NameColumn), start)) {
            treeContactList->setCurrentItem(node);
            treeContactList->scrollToItem(node);
            return;
        }
    }
    QApplication::beep();
}

void TCustomerListPane::LayoutCustomerTab()
{
    UpdateCustomerTabCaption();
    treeContactList->setHeaderHidden(true);
    treeContactList->show();
}

// With 12 rows the caption is "Customers (12)", and with none it has no number. Nothing happens
// without a pager, or when this pane is not one of its tabs and indexOf gives -1.
void TCustomerListPane::UpdateCustomerTabCaption()
{
    if (!Pager_)
        return;
    const int index = Pager_->indexOf(this);
    if (index < 0)
        return;
    const int count = treeContactList->topLevelItemCount();
    Pager_->setTabText(index, count > 0
                                  ? TranslateText("Customers") + " (" + QString::number(count) + ")"
                                  : TranslateText("Customers"));
}

void TCustomerListPane::ClearCustomerPanel()
{
    const TPaintPause pause(panSupplierInfo);
    for (QLineEdit* field : {txtListFullName, txtListEmailAddress, txtListAccountNumber,
                             txtWorkPhoneNumber, txtWorkFaxNumber, txtListCompany, txtListWebsite})
        field->clear();
    memListAddress->clear();
    // The tooltip is a second copy of the address and would otherwise go on showing the former
    // customer's.
    memListAddress->setToolTip(QString());
}

void TCustomerListPane::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    // Side by side, a pager of the window's first height shows the fields and the list
    // without scrolling.
    const bool sideBySide = width() >= SideBySideWidth;
    // The limit itself counts as wide: 600 pixels puts the groups side by side, 599 stacks them.
    Groups_->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Index 0 is the group of fields; the list keeps its stretch of 1. Side by side the two
    // therefore share the width evenly, while stacked the list takes the spare height.
    Groups_->setStretch(0, sideBySide ? 1 : 0);
}

// Returning true ends the event here, so the watched widget does not handle it as well. Whatever
// matches none of the cases goes on to the base class.
bool TCustomerListPane::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == txtListWebsite && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        txtListWebsiteClick();
        return true;
    }
    if (Watched == txtListEmailAddress && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        txtListEmailAddressClick();
        return true;
    }
    if (Watched == treeContactList && Event->type() == QEvent::KeyPress) {
        // A printable key without Ctrl or Alt; the view's own search would match whole
        // typed words and start from the current node.
        const auto* key = static_cast<QKeyEvent*>(Event);
        const QString text = key->text();
        // Arrow keys give no text and Enter gives a control character, so both reach the view and
        // keep their usual effect there. A space is left to the view too.
        if (text.size() == 1 && text[0].isPrint() && !text[0].isSpace() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            treeContactListKeyPress(text[0]);
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
