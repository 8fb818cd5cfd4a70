#pragma once

#include <functional>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;
class TDatabaseLink;

// The Customers page of the main window's information pager: every customer by company
// name with a search box, and the details of the chosen one in read-only fields.
//
// A node's first column shows the company name, its second (hidden) holds the CustomerID as
// decimal text.
class TCustomerListPane : public QWidget {
    Q_OBJECT

public:
    // Link: the update check a choice in the list runs first. Pager: the pager whose tab
    // the pane is, for its caption.
    TCustomerListPane(TDatabaseLink& Link, QTabWidget* Pager, QWidget* Parent = nullptr);
    ~TCustomerListPane() override;

    // Where the loading panel of the window shows the progress of a refill; either may be
    // nullptr.
    void SetLoadingPanel(QLabel* Status, QProgressBar* Progress);

    // Refills the list from the database and shows the first customer's details (without
    // selecting it). False after "An Error occurred while loading the Customers List.",
    // the nodes read before the failure staying listed.
    bool LoadCustomerList();
    // The user chose Node in the list: after the update check (which may reload, and then
    // the node is gone) its customer's details are read and shown. Nothing while the list
    // is filled or without a node.
    void treeContactListItemSelectedChange(QTreeWidgetItem* Node);
    // Shows the details of Node's customer; a row that has gone or a failed read shows
    // "An error occurred while retrieving the Customer Information." and empties them.
    void ShowCustomerDetails(const QTreeWidgetItem* Node);
    // Selects the node of that customer and scrolls to it, showing its details without the
    // update check; nothing when the list has none. True when found.
    bool SelectCustomer(int CustomerID);
    // The CustomerID of the selected node, -1 when none is selected.
    int SelectedCustomerID() const;

    // Shows the nodes whose company text contains the search box's text (case ignored);
    // an empty box shows them all. A selection it hides is cleared.
    void btnSupplierSearchClick();
    void txtSupplierSearchKeyUp() { btnSupplierSearchClick(); }
    // Opens the web site of the field in the browser; only http(s) addresses, a bare host
    // name taken as http. Anything else, or a browser that refuses, gives a warning.
    void txtListWebsiteClick();
    // Opens a new mail to the customer's address in the mail program; an empty address, or a
    // mail program that refuses, gives a message.
    void txtListEmailAddressClick();
    // A key typed in the list: the first shown node whose text begins with Letter (letter
    // case ignored) is selected and scrolled to; the system beep when none does.
    void treeContactListKeyPress(QChar Letter);

    void LayoutCustomerTab();
    // "Customers (N)" on the pane's tab, N the number of customers listed; "Customers"
    // with none.
    void UpdateCustomerTabCaption();
    // Empties the detail fields.
    void ClearCustomerPanel();

    // The address to open for a web-site field: http(s) addresses as they are, a bare host
    // name (with an optional port and path) with "http://" put before it; an invalid URL for
    // anything else (a path, a file: URL, another scheme).
    static QUrl WebSiteUrl(const QString& Text);
    // The address parts, each non-empty one followed by ", ", without the last ", ".
    static QString JoinAddress(const QStringList& Parts);

    // Opens a web or mail address; false when the desktop refused. DesktopFiles::OpenUrl
    // unless a test replaces it.
    std::function<bool(const QUrl&)> OpenUrl;

    // Set while the list is filled: choices in the list do nothing meanwhile.
    bool CustomerListLoading = false;

    QGroupBox* panSupplierInfo = nullptr;
    QLineEdit* txtListCompany = nullptr;
    QLineEdit* txtListFullName = nullptr;
    QPlainTextEdit* memListAddress = nullptr;
    QLineEdit* txtListEmailAddress = nullptr;
    QLineEdit* txtListAccountNumber = nullptr;
    QLineEdit* txtWorkPhoneNumber = nullptr;
    QLineEdit* txtWorkFaxNumber = nullptr;
    QLineEdit* txtListWebsite = nullptr;

    QGroupBox* panSupplierList = nullptr;
    QLineEdit* txtSupplierSearch = nullptr;
    QPushButton* btnSupplierSearch = nullptr;
    QTreeWidget* treeContactList = nullptr;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The selected node, hidden or not; nullptr when none is selected.
    QTreeWidgetItem* SelectedNode() const;
    void ShowLoadingStatus(const QString& Text, int Maximum);
    void ShowLoadingProgress(int Value);

    TDatabaseLink& Link_;
    QTabWidget* Pager_;
    // The two groups: one above the other, or side by side on a wide page.
    QBoxLayout* Groups_ = nullptr;
    QLabel* LoadingStatus_ = nullptr;
    QProgressBar* LoadingProgress_ = nullptr;
    // A node is being selected for an order: the list's own selection handling stays out.
    bool SelectingForOrder_ = false;
};
