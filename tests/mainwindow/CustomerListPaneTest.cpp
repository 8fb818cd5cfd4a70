/*
 * Tests the customer list pane inside a main window: how the list is filled and sorted, how
 * searches and typed letters work on it, and what the detail, web site and email fields do. Tests
 * write customers to the database first, and these appear only when LoadCustomerList, or a reload
 * of the window, reads them. Column 0 of the list holds the company text and column 1 the
 * customer's key, and the helpers read both directly. Web and mail addresses are recorded instead
 * of being opened, and message windows get their answers queued beforehand.
 */
#include "Clock.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "mainwindow/uCustomerListPane.h"
#include "mainwindow/uMain.h"
#include "MainWindowFixture.h"
#include "OrderBuilders.h"
#include "TypedSearches.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace {

// The messages are compared whole, so a change of wording in the pane has to be made here as well.
const char RetrievalMessage[] = "An error occurred while retrieving the Customer Information.";
const char BrowserMessage[] = "Unable to start web browser. Please ensure it is correctly setup.";

// The main window with the customer list pane, its list filled by the test.
class CustomerListPaneTest : public MainWindowFixture {
protected:
    // A fatal failure in the base SetUp returns only from that method, so it is checked here
    // before window_ is used. The pane belongs to the window; pane_ merely points to it.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        pane_ = window_->tabCustomerList;
        ASSERT_NE(pane_, nullptr);
    }

    QTreeWidget* List() const { return pane_->treeContactList; }

    // The company texts of the nodes shown, in list order.
    QStringList Shown() const
    {
        QStringList names;
        // A search hides rows and leaves them in the list, so hidden ones have to be skipped to
        // get what the user sees.
        for (int row = 0; row < List()->topLevelItemCount(); ++row)
            if (!List()->topLevelItem(row)->isHidden())
                names << List()->topLevelItem(row)->text(0);
        return names;
    }

    // Finds the row by the key in column 1, hidden rows included, and gives nullptr for a customer
    // that is not listed. Company names would not do, as they may be empty or repeated.
    QTreeWidgetItem* NodeOf(int CustomerID) const
    {
        for (int row = 0; row < List()->topLevelItemCount(); ++row)
            if (List()->topLevelItem(row)->text(1) == QString::number(CustomerID))
                return List()->topLevelItem(row);
        return nullptr;
    }

    // Chooses the customer's node as a user's click does.
    void Choose(int CustomerID) const { List()->setCurrentItem(NodeOf(CustomerID)); }

    // Calls the button's handler directly, so a search needs no enabled button.
    void Search(const QString& Term) const
    {
        pane_->txtSupplierSearch->setText(Term);
        pane_->btnSupplierSearchClick();
    }

    // The customer list is the tab at index 0.
    QString Caption() const { return window_->pgcInfo->tabText(0); }

    // Every detail field, in the pane's order.
    QStringList Details() const
    {
        // This order is the one in which the tests write their expected details.
        return {pane_->txtListCompany->text(),        pane_->txtListFullName->text(),
                pane_->memListAddress->toPlainText(), pane_->txtListEmailAddress->text(),
                pane_->txtListAccountNumber->text(),  pane_->txtWorkPhoneNumber->text(),
                pane_->txtWorkFaxNumber->text(),      pane_->txtListWebsite->text()};
    }
    // One empty string for each entry of Details; a field added there needs the 8 raised too.
    static QStringList NoDetails() { return QStringList(8, QString()); }

    TCustomerListPane* pane_ = nullptr;
};

// The customers are added out of order, so the sorting has to come from the pane. "alpha" before
// "Beta" shows that case is ignored, since a plain comparison of character codes puts B (66)
// before a (97). The & and angle brackets must come through unchanged.
TEST_F(CustomerListPaneTest, ListsCompaniesWithoutRegardToCaseAndShowsTheFirstUnselected)
{
    const int beta = AddTestCustomer("Bob", "Beta");
    const int alpha = AddTestCustomer("Al", "alpha");
    const int nobody = AddTestCustomer("Nell", "");
    const int gamma = AddTestCustomer("Gail", "Gamma & <Sons>");

    ASSERT_TRUE(pane_->LoadCustomerList());

    EXPECT_EQ(Shown(),
              QStringList({"(No Company Name Entered)", "alpha", "Beta", "Gamma & <Sons>"}));
    // Checks that each key stayed with its own company through the sorting, which the texts alone
    // would not show.
    QStringList keys;
    for (int row = 0; row < List()->topLevelItemCount(); ++row)
        keys << List()->topLevelItem(row)->text(1);
    EXPECT_EQ(keys, QStringList({QString::number(nobody), QString::number(alpha),
                                 QString::number(beta), QString::number(gamma)}));
    EXPECT_TRUE(List()->isColumnHidden(1));
    EXPECT_TRUE(List()->isHeaderHidden());
    // The first customer's details show, though nothing is selected.
    EXPECT_TRUE(List()->selectedItems().isEmpty());
    EXPECT_EQ(pane_->txtListFullName->text(), "Nell");
    // The placeholder belongs to the list only; the detail field shows the empty name as stored.
    EXPECT_EQ(pane_->txtListCompany->text(), "");
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(CustomerListPaneTest, SearchShowsMatchesAndAnEmptyBoxShowsEveryCustomer)
{
    AddTestCustomer("Bob", "Beta Builders");
    const int alpha = AddTestCustomer("Al", "alpha");
    AddTestCustomer("Nell", "");
    ASSERT_TRUE(pane_->LoadCustomerList());

    // The term is trimmed, case is ignored and a match may fall anywhere in the text as listed, so
    // "entered" finds the placeholder. "L" finds alpha and Beta Builders but not the placeholder,
    // which has no l. Each search starts from all customers: alpha is back for "L" after "BUILD"
    // had hidden it.
    const struct {
        const char* term;
        QStringList shown;
    } cases[] = {
        {"entered", {"(No Company Name Entered)"}},
        {"  BUILD ", {"Beta Builders"}},
        {"L", {"alpha", "Beta Builders"}},
        {"nothing like it", {}},
        {"", {"(No Company Name Entered)", "alpha", "Beta Builders"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        Search(c.term);
        EXPECT_EQ(Shown(), c.shown);
    }

    // Typing searches too; a search that hides the chosen customer clears the choice and
    // its details.
    window_->EnableCommands(true); // as once the database is open
    Choose(alpha);
    ASSERT_EQ(pane_->txtListFullName->text(), "Al");
    // The last case left the box empty, so the typed keys make up the whole term.
    QTest::keyClicks(pane_->txtSupplierSearch, "beta");
    EXPECT_EQ(Shown(), QStringList({"Beta Builders"}));
    // -1 stands for no chosen customer.
    EXPECT_EQ(pane_->SelectedCustomerID(), -1);
    EXPECT_EQ(List()->currentItem(), nullptr);
    EXPECT_EQ(Details(), NoDetails());
}

TEST_F(CustomerListPaneTest, SearchAndLettersFindCompaniesInEveryScriptWithoutRegardToCase)
{
    QMap<QString, int> keys;
    for (const QString& name : TypedSearchNames())
        keys[name] = AddTestCustomer("Contact", name);
    ASSERT_TRUE(pane_->LoadCustomerList());
    // The shared cases bring the terms and expected names; the lambda only tells them how to
    // search this list and read the result.
    ExpectTypedSearches([this](const QString& Typed) {
        Search(Typed);
        return Shown();
    });

    // Letters pass over hidden rows, so the whole list has to be visible again first.
    Search("");
    // Lower-casing Σ gives σ, not the final form ς, so a comparison of lower-case letters would
    // miss the first pair. Case folding turns all three into σ.
    for (const auto& [letter, name] : {std::pair(u'ς', "ΣΙΣΥΦΟΣ ΑΕ"), std::pair(u'б', "Болт М8")}) {
        pane_->treeContactListKeyPress(QChar(letter));
        EXPECT_EQ(List()->currentItem(), NodeOf(keys.value(QString::fromUtf8(name)))) << name;
    }
}

// The count disappears altogether for an empty list, without a "(0)", and the first customer's
// details, shown by the earlier load, have to be emptied too.
TEST_F(CustomerListPaneTest, TheTabCountsTheCustomers)
{
    for (const char* company : {"A", "B", "C"})
        AddTestCustomer("Someone", company);
    ASSERT_TRUE(pane_->LoadCustomerList());
    EXPECT_EQ(Caption(), "Customers (3)");

    Exec("delete from Customers");
    ASSERT_TRUE(pane_->LoadCustomerList());
    EXPECT_EQ(Caption(), "Customers");
    EXPECT_EQ(Details(), NoDetails());
}

TEST_F(CustomerListPaneTest, AChosenCustomerShowsItsDetailsWithTheAddressJoined)
{
    // The parts are joined by a comma and a space in a fixed order, and missing ones leave no
    // empty place: "1 Mill Lane" and "LS10" give "1 Mill Lane, LS10". The order cannot come from
    // the map, which sorts its keys and would put Country before Region.
    const struct {
        const char* name;
        QVariantMap address;
        QString joined;
    } cases[] = {
        {"city and country", {{"City", "Leeds"}, {"Country", "England"}}, "Leeds, England"},
        {"every part",
         {{"Address1", "1 Mill Lane"},
          {"Address2", "Unit 4"},
          {"Address3", "Hunslet"},
          {"City", "Leeds"},
          {"Region", "Yorkshire"},
          {"PostalCode", "LS10 1AA"},
          {"Country", "England"}},
         "1 Mill Lane, Unit 4, Hunslet, Leeds, Yorkshire, LS10 1AA, England"},
        {"a gap in the middle",
         {{"Address1", "1 Mill Lane"}, {"PostalCode", "LS10"}},
         "1 Mill Lane, LS10"},
        {"none", {}, ""},
    };
    // customers[i] is the key for cases[i]. The list is sorted by company, so a row's position
    // says nothing about its case.
    std::vector<int> customers;
    for (const auto& c : cases) {
        QVariantMap columns = c.address;
        columns.insert({{"EmailAddress", "buyer@example.com"},
                        {"AccountNumber", "ACC-1"},
                        {"WorkPhone", "0113 000"},
                        {"FaxNumber", "0113 001"},
                        {"WebSite", "www.example.com"}});
        customers.push_back(AddTestCustomer("Ann Other", c.name, columns));
    }
    ASSERT_TRUE(pane_->LoadCustomerList());

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        Choose(customers[i]);
        EXPECT_EQ(Details(),
                  QStringList({cases[i].name, "Ann Other", cases[i].joined, "buyer@example.com",
                               "ACC-1", "0113 000", "0113 001", "www.example.com"}));
        // The tooltip repeats the joined address and has to follow each choice.
        EXPECT_EQ(pane_->memListAddress->toolTip(), cases[i].joined);
    }
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// The deleted customer is still in the list, so the failure shows only when its details are read.
// Kept is chosen first so that there are old details which must not remain beside the wrong name.
TEST_F(CustomerListPaneTest, ACustomerWhoseRowHasGoneEmptiesTheDetails)
{
    const int kept = AddTestCustomer("Kim", "Kept");
    const int gone = AddTestCustomer("Gus", "Gone");
    ASSERT_TRUE(pane_->LoadCustomerList());
    Choose(kept);
    ASSERT_EQ(pane_->txtListFullName->text(), "Kim");

    // Another user deleted it after the list was read.
    Exec("delete from Customers where CustomerID=:id", {{"id", gone}});
    // Queued before the choice, because the message appears while the selection is changing.
    answerer_.Answer(mrOK);
    Choose(gone);

    EXPECT_EQ(answerer_.Shown(), QStringList({RetrievalMessage}));
    EXPECT_EQ(Details(), NoDetails());
    EXPECT_TRUE(pane_->memListAddress->toolTip().isEmpty());
}

TEST_F(CustomerListPaneTest, AChoiceInTheListChecksForAnotherUsersChangeFirst)
{
    const int ann = AddTestCustomer("Ann", "Ann's");
    const int bob = AddTestCustomer("Bob", "Bob's");
    // The sharing settings come before LoadOrders and EnableUpdateCheck, so that both already work
    // with a shared database.
    window_->SharedDatabase = true;
    window_->AutoRefreshSharedDB = true;
    window_->DatabaseUpdateTime = 5;
    DatabaseLocation = DatabasePath();
    ASSERT_TRUE(window_->LoadOrders(false));
    window_->BuildOrderTree();
    window_->EnableUpdateCheck();

    // A plain choice leaves the periodic check running: it is no command with a release.
    Choose(ann);
    EXPECT_EQ(pane_->txtListFullName->text(), "Ann");
    EXPECT_TRUE(window_->tmrDBUpdateCheck->isActive());
    EXPECT_TRUE(answerer_.Shown().isEmpty());

    // After another user's change the choice reloads instead, which refills the list.
    Clock::SetFixed(FixedNow().addSecs(60));
    ASSERT_TRUE(WriteUpdateNotice(LockFileName(DatabasePath()), "Bob", "Edit an Order"));
    // Serves as the probe: Cy can only be listed if the choice of Bob led to a reload.
    const int added = AddTestCustomer("Cy", "Cy's");
    answerer_.Answer(mrOK);
    Choose(bob);
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].contains("updated by another User"));
    EXPECT_NE(NodeOf(added), nullptr);
    // Ann, Bob and Cy once each: the refill replaces the old rows.
    EXPECT_EQ(List()->topLevelItemCount(), 3);
}

TEST_F(CustomerListPaneTest, TheWebSiteFieldOpensOnlyWebAddresses)
{
    QList<QUrl> opened;
    bool browserStarts = true;
    // Records the address and reports whether the browser started. Both locals are captured by
    // reference, so the field must not be clicked after this test has ended.
    pane_->OpenUrl = [&](const QUrl& Url) {
        opened << Url;
        return browserStarts;
    };
    const struct {
        const char* field;
        const char* opens; // nullptr: nothing is started
    } cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"  shop.example.co.uk/catalogue?page=2 ", "http://shop.example.co.uk/catalogue?page=2"},
        {"example.com:8080", "http://example.com:8080"},
        {"https://example.com/a#b", "https://example.com/a#b"},
        {"HTTP://Example.COM", "http://example.com"},
        {"/usr/bin/xterm", nullptr},
        {"bin/run.sh", nullptr},
        {"C:\\Windows\\notepad.exe", nullptr},
        {"\\\\server\\share", nullptr},
        {"file:///etc/passwd", nullptr},
        {"ftp://example.com", nullptr},
        {"mailto:sales@example.com", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http://", nullptr},
        {"http:example.com", nullptr},
        {"www.exa mple.com", nullptr},
        {"localhost", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        opened.clear();
        const qsizetype shown = answerer_.Shown().size();
        pane_->txtListWebsite->setText(c.field);
        // Only a refused address brings up a message, so only then is an answer queued; a spare
        // one would remain for a later window.
        if (!c.opens)
            answerer_.Answer(mrOK);
        QTest::mouseClick(pane_->txtListWebsite, Qt::LeftButton);
        if (c.opens) {
            EXPECT_EQ(opened, QList<QUrl>({QUrl(c.opens)}));
            EXPECT_EQ(answerer_.Shown().size(), shown);
        } else {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(answerer_.Shown().mid(shown), QStringList({BrowserMessage}));
        }
    }

    // A browser that will not start, and an empty field.
    browserStarts = false;
    // The address is acceptable here, yet a false return from OpenUrl brings the same message as a
    // refused one. A field holding just a space counts as empty and gets its own message.
    pane_->txtListWebsite->setText("www.example.com");
    answerer_.Answer(mrOK);
    pane_->txtListWebsiteClick();
    pane_->txtListWebsite->setText(" ");
    answerer_.Answer(mrOK);
    pane_->txtListWebsiteClick();
    EXPECT_EQ(answerer_.Shown().mid(answerer_.Shown().size() - 2),
              QStringList({BrowserMessage, "No Website has been entered for this Customer."}));
}

TEST_F(CustomerListPaneTest, TheEmailAddressStartsAMailToThatOneRecipient)
{
    const char NoAddress[] = "No Email address has been entered for this Customer.";
    const char MailClient[] = "Unable to start email client. Please ensure it is correctly setup.";
    // Characters that have a meaning in a mailto address are percent-encoded: the ? becomes %3F, &
    // becomes %26 and a comma %2C, while @ stays. A field that is blank after trimming opens
    // nothing.
    const struct {
        const char* field;
        bool clientStarts;
        const char* opens;   // the address handed to the desktop; nullptr: none
        const char* message; // nullptr: none
    } cases[] = {
        {"ann@example.com", true, "mailto:ann@example.com", nullptr},
        {" ann@example.com ", true, "mailto:ann@example.com", nullptr},
        // Nothing the address holds may add a subject, recipients, a body or attachments.
        {"ann@example.com?subject=Hi&attach=/etc/passwd", true,
         "mailto:ann@example.com%3Fsubject%3DHi%26attach%3D%2Fetc%2Fpasswd", nullptr},
        {"ann@example.com,eve@example.com", true, "mailto:ann@example.com%2Ceve@example.com",
         nullptr},
        {"a&b@example.com", true, "mailto:a%26b@example.com", nullptr},
        {"ann@example.com", false, "mailto:ann@example.com", MailClient},
        {"", true, nullptr, NoAddress},
        {"   ", true, nullptr, NoAddress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Addresses pile up in opened_, and each case compares the whole list.
        opened_.clear();
        openerFails_ = !c.clientStarts;
        const qsizetype shown = answerer_.Shown().size();
        pane_->txtListEmailAddress->setText(c.field);
        if (c.message)
            answerer_.Answer(mrOK);
        QTest::mouseClick(pane_->txtListEmailAddress, Qt::LeftButton);
        EXPECT_EQ(opened_, c.opens ? QStringList(c.opens) : QStringList());
        EXPECT_EQ(answerer_.Shown().mid(shown), c.message ? QStringList(c.message) : QStringList());
        if (c.opens) {
            // The mail program reads back exactly the address, with no header fields.
            const QUrl url(c.opens, QUrl::StrictMode);
            EXPECT_FALSE(url.hasQuery());
            // Fully decoded, %3F is a question mark again, so the path has to equal the trimmed
            // field.
            EXPECT_EQ(url.path(QUrl::FullyDecoded), QString(c.field).trimmed());
        }
    }
}

TEST_F(CustomerListPaneTest, ALetterSelectsTheFirstShownCustomerStartingWithIt)
{
    AddTestCustomer("Al", "apple");
    const int jam = AddTestCustomer("Jo", "jam");
    const int jones = AddTestCustomer("Jim", "Jones");
    const int zed = AddTestCustomer("Zoe", "Zed");
    ASSERT_TRUE(pane_->LoadCustomerList());
    window_->EnableCommands(true); // as once the database is open
    // Sends the key event straight to the list, so the test does not depend on which widget has
    // the focus.
    const auto press = [this](Qt::Key Key, const char* Text,
                              Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, Key, Modifiers, Text);
        QApplication::sendEvent(List(), &event);
    };

    // Always the first match, whatever the letter case and however often it is pressed.
    const struct {
        Qt::Key key;
        const char* text;
        int selects;
        const char* details; // the contact shown
    } cases[] = {
        {Qt::Key_J, "j", jam, "Jo"}, {Qt::Key_J, "j", jam, "Jo"}, {Qt::Key_Z, "z", zed, "Zoe"},
        {Qt::Key_J, "J", jam, "Jo"}, {Qt::Key_Q, "q", jam, "Jo"}, // no match keeps the choice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        press(c.key, c.text);
        EXPECT_EQ(List()->currentItem(), NodeOf(c.selects));
        EXPECT_EQ(pane_->txtListFullName->text(), c.details);
    }

    // Hidden customers are passed over; a key with Ctrl is no search.
    Search("ne");
    // "ne" leaves only Jones visible, so the same key that chose jam before now has to reach
    // Jones.
    press(Qt::Key_J, "j");
    EXPECT_EQ(List()->currentItem(), NodeOf(jones));
    EXPECT_EQ(pane_->txtListFullName->text(), "Jim");
    Search("");
    // If Ctrl were ignored, the letter a would move the choice to apple.
    press(Qt::Key_A, "a", Qt::ControlModifier);
    EXPECT_EQ(List()->currentItem(), NodeOf(jones));
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

} // namespace
