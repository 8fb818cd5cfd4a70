/*
 * Drives the main window's e-mail commands against a test database with one customer, one order
 * and one quote. Answers are queued before a command runs, and they are used as windows open; the
 * test then compares what the windows held, what the command returned and what the grids show. One
 * test goes further and delivers a mail to a local SMTP server. Rows written straight to
 * EmailStore stay out of the grids until something reloads them, and several tests depend on that.
 */
#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "GridColumns.h"
#include "IniFile.h"
#include "mainwindow/uCustomerListPane.h"
#include "mainwindow/uEmailAccountLabel.h"
#include "mainwindow/uEmailCommands.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uSentEmailGrids.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "reports/uAllSentEmails.h"
#include "reports/uSendMail.h"
#include "reports/uSentEmailLog.h"
#include "SharedMainWindowFixture.h"
#include "SmtpTestServer.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTreeWidget>

// The e-mail commands of the main window, its grids of logged mail and its account note; the
// mail window is answered here, so nothing is sent.
namespace {

const char NotConfigured[] = "Your Email Options have not been configured for the default "
                             "account.\r\n\r\nWould you like to configure your Email Options now?";
const char NotSelected[] = "Please select an Order first.";

// What a mail window held when it was answered.
struct TOpenedMail {
    QString To;
    QString CC;
    QString Subject;
    QString Text;
    int CustomerID = 0;
    int OrderID = 0;
    QString LockAction; // the shared lock's action while the window was open
};

class EmailCommandsTest : public SharedMainWindowFixture {
protected:
    // The customer and both orders are inserted before the base window starts, so the order load
    // that follows finds them. The timer handler is called directly instead of waiting for the
    // timer. Account 1 is filled in last, on the running window; without it a mail command would
    // ask about the missing options instead of opening the mail window.
    void StartWindow() override
    {
        ann_ = AddTestCustomer("Ann Oak", "Oak Ltd",
                               {{"AccountNumber", "A-1"}, {"EmailAddress", "ann@example.com"}});
        order_ = AddTestOrder(ann_, {{"InternalOrderNo", "W-00001"}, {"OrderCreationDate", 46000}});
        // The quote carries both numbers on purpose: its mail subject must use Q-00001, while the
        // lock action names W-00009.
        quote_ = AddTestOrder(ann_, {{"Quote", 1},
                                     {"QuoteNumber", "Q-00001"},
                                     {"InternalOrderNo", "W-00009"},
                                     {"OrderCreationDate", 46001}});
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        window_->SMTPServer1 = "mail.example.com";
        window_->YourEmail1 = "me@example.com";
        window_->UserName1 = "Me";
        window_->UserCC = "boss@example.com";
    }

    // The next window is a mail window: what it holds is kept in opened_, and it closes with
    // Result after Meanwhile has run (a sender logging its mail).
    void AnswerMail(int Result, std::function<void()> Meanwhile = {})
    {
        // Result and Meanwhile are captured by value because the handler runs later, when this
        // method has already returned.
        answerer_.AnswerWith([this, Result, Meanwhile](QDialog& Dialog) {
            auto* mail = qobject_cast<TfrmSendMail*>(&Dialog);
            // An ASSERT cannot be used here, as it returns without a value and the lambda must
            // return an int. A wrong window is therefore recorded as a failure and closed with 2.
            EXPECT_NE(mail, nullptr);
            if (!mail)
                return 2;
            // The fields are copied while the window is open, and so is the lock's action, since
            // the tests expect the lock to be released once the command has ended. Without a lock
            // file the action stays empty.
            opened_.push_back(
                {mail->txtEmailTo->text(), mail->txtEmailCC->text(), mail->txtEmailSubject->text(),
                 mail->memEmail->toPlainText(), mail->CustomerID, mail->OrderID,
                 QFile::exists(LockFile()) ? IniFile(LockFile()).readString("Lock", "Action")
                                           : QString()});
            if (Meanwhile)
                Meanwhile();
            return Result;
        });
    }

    // Writes the log row only and refreshes no grid. An OrderID of 0 stands for a mail that
    // belongs to no order. The returned row ID can be used as EMailID to change the row
    // afterwards.
    int LogMail(int OrderID, const QString& Title, TDateTime Sent)
    {
        return InsertRow("EmailStore", {{"To", "ann@example.com"},
                                        {"Title", Title},
                                        {"DateSent", Sent},
                                        {"OrderID", OrderID},
                                        {"CustomerID", ann_},
                                        {"FileAttachments", "a.pdf"}});
    }

    // Gives one string per row with its cells joined by a bar. A cell with no item reads "-",
    // which tells it apart from a cell whose text is empty.
    static QStringList GridRows(const QTableWidget& Grid)
    {
        QStringList rows;
        for (int row = 0; row < Grid.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < Grid.columnCount(); ++column)
                cells << (Grid.item(row, column) ? Grid.item(row, column)->text() : "-");
            rows << cells.join('|');
        }
        return rows;
    }

    int ann_ = 0;
    int order_ = 0;
    int quote_ = 0;
    // Grows by one entry per answered mail window, so tests that open several clear it before
    // each.
    std::vector<TOpenedMail> opened_;
};

} // namespace

TEST_F(EmailCommandsTest, StatusSubjectsNameTheOrderAndTheAccount)
{
    TSettings settings;
    TOrder order;
    order.InternalOrderNo = "W-00001";
    order.QuoteNumber = "Q-00001";
    order.AccountNumber = "A-1";
    EXPECT_EQ(StatusEmailSubject(settings, order, "Order Update Request"),
              "Customer Order: W-00001 - Order Update Request - Account Number: A-1");
    // Turning the same order into a quote switches the prefix, the number and the account label.
    // The label comes from the settings here, while the order above falls back to "Account
    // Number:".
    order.Quote = true;
    settings.EmailQuoteAccountNumberLabel = "Your account:";
    EXPECT_EQ(StatusEmailSubject(settings, order, "Quotation Update"),
              "Quotation: Q-00001 - Quotation Update - Your account: A-1");
    // The quote label is still set at this point, so this also shows that a plain customer mail
    // does not use it.
    EXPECT_EQ(CustomerEmailSubject(settings, "A-1"), "Account Number: A-1");
}

TEST_F(EmailCommandsTest, TheUpdateRequestIsOfferedUnderTheLockAndLeavesNoNotice)
{
    ShareDatabase();
    const struct {
        const char* item;
        int order;
        const char* subject;
        QString text;
        const char* action;
    } cases[] = {
        {"TBItem8", order_, "Customer Order: W-00001 - Order Update Request - Account Number: A-1",
         window_->CustomerEmail2, "Order Update Request Email - W-00001"},
        {"tbiOrderUpdateRequest", quote_,
         "Quotation: Q-00001 - Quotation Update - Account Number: A-1",
         window_->SupplierQuoteEmail2, "Order Update Request Email - W-00009"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        opened_.clear();
        SelectOrder(c.order);
        // With 7 the window closes as not sent, so no notice for colleagues may remain after the
        // command.
        AnswerMail(7);

        Run(c.item);

        ASSERT_EQ(opened_.size(), 1u);
        const TOpenedMail& mail = opened_[0];
        EXPECT_EQ(mail.To, "ann@example.com");
        EXPECT_EQ(mail.CC, "boss@example.com");
        EXPECT_EQ(mail.Subject, c.subject);
        // The three line breaks are one after the body plus the two that begin the signature. The
        // text box returns them as plain \n.
        EXPECT_EQ(mail.Text, c.text + "\n\n\nTess Tester\nTest Ltd");
        EXPECT_EQ(mail.CustomerID, ann_);
        EXPECT_EQ(mail.OrderID, c.order);
        EXPECT_EQ(mail.LockAction, c.action);
        EXPECT_EQ(NoticedAction(), "");
        ExpectReleased();
    }
    // An answer left over would mean that an expected window never opened.
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

// Runs four outcomes through both ways of sending, the customer mail and the order status mail.
// Only a window result of 6 counts as sent and gives 1; 7, 2 and a missing account all give -1.
TEST_F(EmailCommandsTest, AMailCountsAsSentOnlyWhenTheWindowSaysSo)
{
    const struct {
        const char* how;
        bool configured;
        int windowResult; // 0: no window opens
        int result;
    } cases[] = {
        {"sent", true, 6, 1},
        {"not sent", true, 7, -1},
        {"closed", true, 2, -1},
        {"no account", false, 0, -1},
    };
    SelectOrder(order_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // An empty server name is enough to make the current account count as unconfigured, so the
        // question appears in place of the mail window.
        window_->SMTPServer1 = c.configured ? "mail.example.com" : "";
        Exec("delete from EmailStore");
        Exec("delete from Tasks");
        // Rows are logged in the unsent cases too. A grid that still shows 0 rows there proves
        // that it was not reloaded, not that there was nothing to load. The mail is logged under
        // the order even for the customer pass, because the grid of all mails leaves out mail
        // without an order.
        const auto logged = [this] {
            LogMail(order_, "Logged", 46096.25);
            InsertRow("Tasks", {{"OrderID", order_}, {"TaskShort", "File Attachment - a"}});
        };
        for (const bool customer : {true, false}) {
            SCOPED_TRACE(customer ? "customer" : "order status");
            opened_.clear();
            if (c.windowResult)
                AnswerMail(c.windowResult, logged);
            else
                answerer_.Answer(mrNo);
            // Shown keeps growing over the whole test, so the count taken here lets the check
            // below look only at windows of this pass.
            const qsizetype shown = answerer_.Shown().size();

            const int result = customer ? window_->EmailCustomer("", ann_)
                                        : window_->SendOrderStatusEmail("Text", "Subject");

            EXPECT_EQ(result, c.result);
            EXPECT_EQ(answerer_.Shown().mid(shown),
                      QStringList(c.windowResult ? "Send Email" : NotConfigured));
            // A sent mail shows in the grids (and its memos in the order's) at once.
            const bool sent = c.result == 1;
            EXPECT_EQ(window_->sgrdAllSentEmailLog->rowCount(), sent ? 1 : 0);
            if (!customer) {
                EXPECT_EQ(window_->sgrdOrderSentEmailLog->rowCount(), sent ? 1 : 0);
                const QTreeWidget* memos = window_->findChild<QTreeWidget*>("treeTasklist");
                EXPECT_EQ(memos->topLevelItemCount(), sent ? 1 : 0);
            }
            // The tables are emptied and all three views reloaded, so each pass begins at 0 rows.
            // Otherwise the row shown after a sent mail would still be there when the next pass
            // expects none.
            Exec("delete from EmailStore");
            Exec("delete from Tasks");
            window_->FillAllEmailLog();
            window_->LoadOrderMemos(order_);
            window_->FillOrderEmailLog(*window_->CurrentOrder);
        }
    }
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

// Sent for real: the server has it, and the order's mails, all mails and the order's memos
// show it at once.
TEST_F(EmailCommandsTest, ASentStatusMailIsLoggedAndShownAtOnce)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
    window_->SMTPServer1 = server.host();
    window_->SMTPPort1 = server.port();
    SelectOrder(order_);
    const QString file = TempPath("plan.pdf");
    WriteFile(file, "%PDF-1.4 plan");
    // The three answers are queued in the order in which the windows open. The file dialog comes
    // up from the attach button while this first answer is still running, and the message about
    // the sent mail follows the click on send.
    answerer_.AnswerWith([](QDialog& Dialog) {
        auto& mail = dynamic_cast<TfrmSendMail&>(Dialog);
        mail.show();
        mail.btnAddAttachedFileClick();
        mail.elbtnSendEmail->click();
        // Sending goes on after the click, so the result can be read only when it has finished.
        // The wait gives up after 30 seconds and fails the test.
        EXPECT_TRUE(mail.Sending->WaitForFinished(30000));
        return mail.result();
    });
    answerer_.AnswerWith([file](QDialog& Dialog) {
        dynamic_cast<QFileDialog&>(Dialog).selectFile(file);
        return int(QDialog::Accepted);
    });
    answerer_.Answer(mrOK); // "The Email has been sent."

    EXPECT_EQ(window_->SendOrderStatusEmail("Where is it?", "Order Update Request"), 1);

    ASSERT_EQ(server.messages().size(), 1u);
    // The CC address from the settings must reach the server as a recipient, not just appear in
    // the window.
    EXPECT_EQ(server.messages()[0].summary["rcpt_tos"].toArray(),
              QJsonArray({"ann@example.com", "boss@example.com"}));
    // The sending time is compared with a constant, so the test needs the clock used for the log
    // to stand at 15 Mar 2026 10:30.
    EXPECT_EQ(GridRows(*window_->sgrdOrderSentEmailLog),
              QStringList("ann@example.com|Customer Order: W-00001 - Order Update Request - "
                          "Account Number: A-1|15 Mar 2026 10:30|plan.pdf"));
    EXPECT_EQ(window_->sgrdAllSentEmailLog->rowCount(), 1);
    const QTreeWidget* memos = window_->findChild<QTreeWidget*>("treeTasklist");
    ASSERT_EQ(memos->topLevelItemCount(), 1);
    EXPECT_TRUE(
        memos->topLevelItem(0)->text(0).contains("File Attachment - 15 Mar 2026 - plan.pdf"))
        << memos->topLevelItem(0)->text(0).toStdString();
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(EmailCommandsTest, TheCustomerListsMailGoesToTheSelectedCustomerUnderTheLock)
{
    ShareDatabase();
    TCustomerListPane& customers = *window_->tabCustomerList;
    ASSERT_TRUE(customers.SelectCustomer(ann_));
    AnswerMail(7);

    Run("tbiContactsEmailSupplier");

    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].To, "ann@example.com");
    EXPECT_EQ(opened_[0].Subject, "Account Number: A-1");
    EXPECT_EQ(opened_[0].Text, "\n\nTess Tester\nTest Ltd");
    EXPECT_EQ(opened_[0].CustomerID, ann_);
    // Mail from the customer list belongs to no order, even though the customer has some.
    EXPECT_EQ(opened_[0].OrderID, 0);
    EXPECT_EQ(opened_[0].LockAction, "Email Customer");
    EXPECT_EQ(NoticedAction(), "");
    ExpectReleased();

    // A customer that cannot be read: said, and the window opens without address or subject.
    opened_.clear();
    // Two windows follow one another here: the message first, then the mail window. The check
    // below therefore takes the second last entry of Shown.
    answerer_.Answer(mrOK);
    AnswerMail(7);
    // The ID lies well past the test's only customer, so the lookup finds nothing. The result is
    // -1 because the mail window is answered with 7, as above.
    EXPECT_EQ(window_->EmailCustomer("Hello", ann_ + 100), -1);
    EXPECT_EQ(answerer_.Shown().mid(answerer_.Shown().size() - 2, 1),
              QStringList("Quillmark was unable to retrieve the Customers information from the "
                          "Database."));
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].To, "");
    EXPECT_EQ(opened_[0].Subject, "");
    EXPECT_TRUE(opened_[0].Text.startsWith("Hello\n\n\n"));
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

// The order's grid holds only mails of the selected order, while the other grid covers all orders
// and puts the newest first: 46096.4375, then 46096.0, then 46095.5. The mail with order 0 is
// missing from both.
TEST_F(EmailCommandsTest, TheGridsListTheSelectedOrdersMailsAndEveryExistingOrders)
{
    LogMail(order_, "First", 46095.5);
    LogMail(quote_, "Quoted", 46096.4375);
    LogMail(order_, "Second", 46096.0);
    LogMail(0, "About no order", 46096.5);
    window_->ReloadOrders();
    SelectOrder(order_);

    EXPECT_EQ(GridRows(*window_->sgrdOrderSentEmailLog),
              QStringList({"ann@example.com|First|14 Mar 2026 12:00|a.pdf",
                           "ann@example.com|Second|15 Mar 2026 00:00|a.pdf"}));
    EXPECT_EQ(GridRows(*window_->sgrdAllSentEmailLog),
              QStringList({"Q-00001|ann@example.com|Quoted|15 Mar 2026 10:30|a.pdf",
                           "W-00001|ann@example.com|Second|15 Mar 2026 00:00|a.pdf",
                           "W-00001|ann@example.com|First|14 Mar 2026 12:00|a.pdf"}));

    // A click on a row selects its order.
    emit window_->sgrdAllSentEmailLog->cellClicked(0, 2);
    ASSERT_NE(window_->CurrentOrder, nullptr);
    EXPECT_EQ(window_->CurrentOrder->OrderID, quote_);
    EXPECT_EQ(GridRows(*window_->sgrdOrderSentEmailLog),
              QStringList("ann@example.com|Quoted|15 Mar 2026 10:30|a.pdf"));

    // No order selected: no order's mails.
    window_->treePurchaseOrders->clearSelection();
    // The handler is called directly so that the cleared selection takes effect before the grid is
    // checked.
    window_->treePurchaseOrdersAfterSelectionChange();
    EXPECT_EQ(window_->sgrdOrderSentEmailLog->rowCount(), 0);
}

TEST_F(EmailCommandsTest, TheGridsShowEveryColumnWholeWithTheLastTakingTheRest)
{
    InsertLongSentEmails(order_, ann_, 3);
    window_->ReloadOrders();
    SelectOrder(order_);
    window_->resize(1024, 700);
    window_->show();

    for (TSentEmailGrid* page : std::initializer_list<TSentEmailGrid*>{window_->tabOrderEmails,
                                                                       window_->tabAllSentEmails}) {
        SCOPED_TRACE(page->objectName().toStdString());
        // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
        // grandparent. The page must be made current first, as the column widths are checked on a
        // visible grid.
        auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
        ASSERT_NE(tabs, nullptr);
        tabs->setCurrentWidget(page);
        ASSERT_TRUE(page->Grid->isVisible());
        ASSERT_EQ(page->Grid->rowCount(), 3);
        EXPECT_EQ(CutColumns(*page->Grid, *page->Grid->horizontalHeader()), "");
    }
}

TEST_F(EmailCommandsTest, SentCellsShowTheDayAndTimeOrNothing)
{
    const struct {
        QVariant sent;
        const char* shown;
    } cases[] = {
        {46096.5, "15 Mar 2026 12:00"},
        {46096.0, "15 Mar 2026 00:00"},
        {46096.999, "15 Mar 2026 23:58"},
        {QVariant(), ""}, // no sending time
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Exec("delete from EmailStore");
        const int mail = LogMail(order_, "Mail", 46000);
        // The date is set by an update because LogMail takes a TDateTime and cannot store a
        // missing one. An empty QVariant is bound as NULL.
        Exec("update EmailStore set DateSent=:p_Sent where EMailID=:p_ID",
             {{"p_Sent", c.sent}, {"p_ID", mail}});
        window_->FillAllEmailLog();
        window_->FillOrderEmailLog(*window_->OrderByID(order_));
        ASSERT_EQ(window_->sgrdAllSentEmailLog->rowCount(), 1);
        ASSERT_EQ(window_->sgrdOrderSentEmailLog->rowCount(), 1);
        // The grid of all mails has the order number in front, which puts its sending time one
        // column further right than in the order's grid.
        EXPECT_EQ(window_->sgrdAllSentEmailLog->item(0, 3)->text(), c.shown);
        EXPECT_EQ(window_->sgrdOrderSentEmailLog->item(0, 2)->text(), c.shown);
    }
}

// The grid of all mails still lists mail of a completed order that the order tree hides. A click
// on such a row finds no order to select, so it must leave the selection alone and show no
// message.
TEST_F(EmailCommandsTest, AClickOnTheMailOfAnOrderNotListedKeepsTheSelection)
{
    const int done = AddTestOrder(
        ann_,
        {{"InternalOrderNo", "W-00002"}, {"OrderCreationDate", 46002}, {"OrderCompleted", 1}});
    LogMail(done, "Finished", 46096.5);
    LogMail(order_, "First", 46095.5);
    window_->ShowCompletedOrders = false; // Hide Completed
    window_->ReloadOrders();
    ASSERT_EQ(window_->OrderByID(done), nullptr);
    SelectOrder(quote_);
    ASSERT_EQ(GridRows(*window_->sgrdAllSentEmailLog).size(), 2);

    const struct {
        int row;
        int selected; // the order selected afterwards
    } cases[] = {
        {0, quote_}, // W-00002, filtered out
        {1, order_},
        {0, order_},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        emit window_->sgrdAllSentEmailLog->cellClicked(c.row, 1);
        ASSERT_NE(window_->CurrentOrder, nullptr);
        EXPECT_EQ(window_->CurrentOrder->OrderID, c.selected);
        // The current order and the tree's node are checked separately, so that the two cannot
        // drift apart.
        EXPECT_EQ(window_->OrderOfCurrentNode()->OrderID, c.selected);
    }
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(EmailCommandsTest, TheLogWindowsOpenForTheSelectedOrderAndForAll)
{
    LogMail(quote_, "Quoted", 46096.4375);
    SelectOrder(quote_);
    QStringList opened;
    answerer_.AnswerWith([&opened](QDialog& Dialog) {
        auto* log = qobject_cast<TfrmSentEmailLog*>(&Dialog);
        EXPECT_NE(log, nullptr);
        Dialog.show();
        if (log)
            opened << log->lblSupplierName->text() + " " +
                          QString::number(log->treeSentEmails->topLevelItemCount());
        return 1;
    });
    const auto noteAllLog = [&opened](QDialog& Dialog) {
        auto* log = qobject_cast<TfrmAllSentEmails*>(&Dialog);
        EXPECT_NE(log, nullptr);
        Dialog.show();
        if (log)
            opened << "all " + QString::number(log->treeSentEmails->topLevelItemCount());
        return 1;
    };
    // Queued twice, once for each of the two commands that open the log of all mails.
    answerer_.AnswerWith(noteAllLog);

    answerer_.AnswerWith(noteAllLog);

    Run("tbiSentEmailLog2");
    Run("TBItem2");
    Run("TBItem3");

    EXPECT_EQ(opened, QStringList({"Q-00001 1", "all 1", "all 1"}));

    window_->treePurchaseOrders->clearSelection();
    OrderTreeRows::Unselect(*window_);
    // Only a message box is answered now, as the command must stop before any log window opens.
    answerer_.Answer(mrOK);
    Run("tbiSentEmailLog");
    EXPECT_EQ(answerer_.Shown().last(), NotSelected);
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(EmailCommandsTest, TheAccountNoteShowsTheCurrentAccountShortenedToFit)
{
    window_->AccountName1 = "Office";
    window_->AccountName2 = "A very long account name that cannot fit the note at all, not "
                            "even nearly";
    // Account 2 gets the same three settings that StartWindow gives account 1, so it is configured
    // before it is chosen. No answer is queued here for a question about missing options.
    window_->SMTPServer2 = "mail.example.com";
    window_->YourEmail2 = "me@example.com";
    window_->UserName2 = "Me";
    window_->ApplyEmailAccounts(true);
    const TEmailAccountLabel& note = *window_->imgTopEmail;
    EXPECT_EQ(note.AccountName(), "Office");
    EXPECT_EQ(note.ShownName(), "Office");

    Run("tbiEmailAccount2");
    EXPECT_EQ(window_->CurrentEmailAccount, 2);
    EXPECT_EQ(note.AccountName(), window_->AccountName2);
    // The shown name ends with an ellipsis, U+2026, while AccountName still gives the full name.
    EXPECT_TRUE(note.ShownName().endsWith(QChar(0x2026))) << note.ShownName().toStdString();
    EXPECT_LT(note.ShownName().size(), window_->AccountName2.size());
}
