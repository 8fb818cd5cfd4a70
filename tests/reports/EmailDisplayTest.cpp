/*
 * Opens the order e-mail window on a sample order and checks it up to the point of sending. The
 * fixture sets up mail accounts, copies the templates into the data folder and fills the order's
 * chart with two stages; Prepared then builds the window for one stage and shows it. Tests work
 * the real controls and read the window's public fields. Message boxes and file dialogs are
 * answered from a queue, so answers must be queued before the action that opens them, and in the
 * same order.
 */
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "DocumentTestOrders.h"
#include "reports/uEmailAccountPopup.h"
#include "reports/uEmailChartPicture.h"
#include "reports/uEmailDisplay.h"
#include "reports/uOrderDocuments.h"

#include <memory>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

// The order e-mail window before it sends: its texts, boxes, preview, account and files.
namespace {

// The text carries what the HTML has to treat specially: placeholders, carriage returns as line
// breaks, and quotes and angle brackets that must show as typed.
const char StageText[] = "Dear [SALUTATION]\r\rYour order \"[CUSTOMER_ORDER_NO]\" is <due> on "
                         "[ORDER_DUE_DATE].";

class EmailDisplayTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        FillDocumentSettings(settings_);
        settings_.UserCC = "office@quill.example";
        settings_.AccountName1 = "Work";
        settings_.SMTPServer1 = "127.0.0.1";
        settings_.YourEmail1 = "sales@quill.example";
        settings_.UserName1 = "Quill Sales";
        // Accounts 1 and 3 get a server and an address while account 2 is passed over; the tests
        // use 2 as the account that is not configured.
        settings_.AccountName3 = "Travel";
        settings_.SMTPServer3 = "127.0.0.1";
        settings_.YourEmail3 = "road@quill.example";
        settings_.UserName3 = "Quill Road";
        // One group, as the main window's items are.
        for (auto& item : items_) {
            // A QActionGroup is exclusive by default, so checking one item unchecks the others.
            // The popup tests rely on that.
            item = std::make_unique<QAction>();
            item->setCheckable(true);
            accountGroup_.addAction(item.get());
        }
        items_[0]->setText("Work");
        items_[1]->setText("Home");
        items_[2]->setText("Travel");
        items_[0]->setChecked(true);
        CopyTemplates();
    }

    void CopyTemplates()
    {
        // The templates are copied from beside the test program, so a test can delete or change
        // its own copies without harm to the originals.
        const QString from =
            QCoreApplication::applicationDirPath() + "/Initialisation Files/Templates/";
        for (const char* name : {"CODefault.html", "QDefault.html", "images/BlankLogo.jpg"})
            WriteFile(DataFolder + "Templates/" + name, ReadFile(from + name));
    }

    TEmailAccountMenu Menu()
    {
        // Current has to refer to current_ itself and not to a copy: one test reads the account
        // the popup has chosen from it, and another changes it after the window is built.
        return {.Settings = settings_,
                .Items = {items_[0].get(), items_[1].get(), items_[2].get()},
                .Current = current_,
                .ShowOptions = {}};
    }

    // The window prepared for the first stage (or the second) of order_, and shown.
    std::unique_ptr<TfrmEmailDisplay> Prepared(bool FirstStage = true)
    {
        order_->EmailAddress = "ann@oak.example";
        order_->Salutation = "Ann & Bob";
        // Clears whatever stages the order came with, so that index 0 is Acknowledge and index 1
        // is Dispatch.
        order_->Chart->ClearStages();
        for (const char* name : {"Acknowledge", "Dispatch"})
            order_->Chart->AddStage(name, false, true, false, false, false, StageText, 0, 0);
        auto window = std::make_unique<TfrmEmailDisplay>(
            TEmailDisplayContext{settings_, Menu(), documents_}, *order_);
        // Set before the e-mail is prepared, since the subject, the template and the attachment
        // boxes differ for a quotation.
        window->QuotationMode = order_->Quote;
        TGraphicalState& stage = *order_->Chart->Stages[FirstStage ? 0 : 1];
        window->PrepareOrderEmail(stage.Text, stage, FirstStage);
        // The window must be shown, because isVisible is false for a child of a hidden window even
        // when the child itself is not hidden.
        window->show();
        return window;
    }

    TSettings settings_;
    TOrderDocuments documents_{settings_};
    QActionGroup accountGroup_{nullptr};
    std::array<std::unique_ptr<QAction>, 3> items_;
    int current_ = 1;
    std::unique_ptr<TOrder> order_ = MakeDocumentOrder();
};

TEST_F(EmailDisplayTest, PreparedForAnOrderOrAQuotation)
{
    // The first stage ticks the box for the order or quotation itself and a later stage leaves it
    // clear. A quotation offers no packing list or invoice, so those boxes are hidden. The subject
    // joins the document's number to the stage's name: PO-5521 for an order, Q-00007 for a
    // quotation.
    const struct {
        bool quote;
        bool firstStage;
        const char* subject;
        const char* firstBox;
        bool otherBoxes;
    } cases[] = {
        {false, true, "Customer Order: PO-5521 - Acknowledge",
         "Include Customer Order as PDF Attachment", true},
        {false, false, "Customer Order: PO-5521 - Dispatch",
         "Include Customer Order as PDF Attachment", true},
        {true, true, "Quotation: Q-00007 - Acknowledge", "Include Quotation as PDF Attachment",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        order_ = MakeDocumentOrder({.Quote = c.quote});
        const auto window = Prepared(c.firstStage);

        EXPECT_EQ(window->txtEmailTo->text(), "ann@oak.example");
        EXPECT_EQ(window->txtEmailSubject->text(), c.subject);
        EXPECT_EQ(window->txtEmailCC->text(), "office@quill.example");
        EXPECT_EQ(window->EmailBCC, "sales@quill.example");
        EXPECT_EQ(window->chkIncludeCustomerOrderAsPDF->text(), c.firstBox);
        EXPECT_EQ(window->chkIncludeCustomerOrderAsPDF->isChecked(), c.firstStage);
        EXPECT_EQ(window->chkIncludePackingListAsPDF->isVisible(), c.otherBoxes);
        EXPECT_EQ(window->chkIncludeInvoiceAsPDF->isVisible(), c.otherBoxes);
        EXPECT_FALSE(window->chkIncludeInvoiceAsPDF->isChecked());
        EXPECT_EQ(window->chkIncludeInvoiceAsPDF->text(),
                  c.otherBoxes ? "Include Invoice as PDF Attachment" : "");
        EXPECT_EQ(window->TemplateFile,
                  c.quote ? "Templates/QDefault.html" : "Templates/CODefault.html");
        // Values put in for placeholders are escaped like the text around them, so the & of "Ann &
        // Bob" becomes &amp;. The two carriage returns become two <br> tags and must not be
        // escaped themselves.
        EXPECT_TRUE(window->EmailHtml.contains(
            "Dear Ann &amp; Bob<br><br>Your order &quot;PO-5521&quot; is &lt;due&gt; on"))
            << window->EmailHtml.toStdString();
        EXPECT_TRUE(window->EmailHtml.contains(DataFolder + "Templates/images/BlankLogo.jpg"));
        EXPECT_FALSE(window->PlainText.isEmpty());
        EXPECT_TRUE(window->elbtnSendEmail->isEnabled());
        EXPECT_FALSE(window->btnUpdatePreview->isEnabled());
        // Both chart files are written during preparation, even though the message does not use
        // the chart until its box is ticked.
        EXPECT_TRUE(QFileInfo(DataFolder + EmailChartBitmapName).isFile());
        EXPECT_TRUE(QFileInfo(DataFolder + EmailChartJpegName).isFile());
    }
}

TEST_F(EmailDisplayTest, AMissingTemplateIsToldAndNothingCanBeSent)
{
    QDir(DataFolder + "Templates").removeRecursively();
    // The error appears while the window is being prepared, so its answer has to be waiting before
    // Prepared is called.
    answerer_.Answer(mrOK);
    const auto window = Prepared();

    EXPECT_EQ(answerer_.Shown(), QStringList({"Error loading HTML Template - " + DataFolder +
                                              "Templates/CODefault.html"}));
    // Preparation stops before the address and subject are filled in. Sending is disabled, but the
    // window can still be left through its cancel button.
    EXPECT_TRUE(window->txtEmailTo->text().isEmpty());
    EXPECT_TRUE(window->txtEmailSubject->text().isEmpty());
    EXPECT_FALSE(window->elbtnSendEmail->isEnabled());
    EXPECT_FALSE(window->TBItem2->isEnabled());
    EXPECT_TRUE(window->elbtnCancelEmail->isEnabled());
}

TEST_F(EmailDisplayTest, AdditionalTextReachesThePreviewAfterTheUpdate)
{
    const auto window = Prepared();
    QTest::keyClicks(window->memAdditionalComments, "Call us: 5 > 4");
    EXPECT_TRUE(window->btnUpdatePreview->isEnabled());

    // Return starts the update without the button: it disables the button and starts a 100 ms
    // timer, and the HTML stays as it was until the timer fires.
    QTest::keyClick(window->memAdditionalComments, Qt::Key_Return);
    EXPECT_FALSE(window->btnUpdatePreview->isEnabled());
    EXPECT_TRUE(window->tmrUpdatePreview->isActive());
    EXPECT_EQ(window->tmrUpdatePreview->interval(), 100);
    EXPECT_FALSE(window->EmailHtml.contains("Call us"));

    // Calls the timer's handler directly instead of waiting. The handler must stop the timer, or
    // the preview would be rebuilt every 100 ms.
    window->tmrUpdatePreviewTimer();
    EXPECT_FALSE(window->tmrUpdatePreview->isActive());
    EXPECT_TRUE(window->EmailHtml.contains("Call us: 5 &gt; 4"));
    // The source holds &gt; while the rendered preview shows the character as typed, which proves
    // the text was escaped exactly once.
    EXPECT_TRUE(window->WebBrowser1->toPlainText().contains("Call us: 5 > 4"));
}

TEST_F(EmailDisplayTest, TheChartBoxShowsOrHidesTheChartInThePreview)
{
    const auto window = Prepared();
    // The message names the chart by the full path of its JPEG, so the presence of that path shows
    // whether the chart is included.
    const QString chart = DataFolder + EmailChartJpegName;
    EXPECT_FALSE(window->EmailHtml.contains(chart));
    window->elcb_IncludeProcessChart->click();
    EXPECT_TRUE(window->EmailHtml.contains(chart));
    window->elcb_IncludeProcessChart->click();
    EXPECT_FALSE(window->EmailHtml.contains(chart));
}

TEST_F(EmailDisplayTest, AttachedFilesAreLimitedToThreeOfDistinctNames)
{
    const auto window = Prepared();
    const auto choose = [this](const QString& Path) {
        // The path is captured by value because the answer runs later, when the dialog opens and
        // this call has long returned. A dialog of another type is rejected so that the test
        // cannot hang on it.
        answerer_.AnswerWith([Path](QDialog& Dialog) {
            auto* files = qobject_cast<QFileDialog*>(&Dialog);
            EXPECT_EQ(Dialog.objectName(), "odlg1");
            if (!files)
                return int(QDialog::Rejected);
            files->selectFile(Path);
            return int(QDialog::Accepted);
        });
    };
    for (const char* name : {"a.txt", "b.txt", "other/A.TXT", "c.txt", "d.txt"})
        WriteFile(TempPath(name), name);

    answerer_.Answer(mrOK);
    window->btnRemoveAttachedFile->click();
    choose(TempPath("a.txt"));
    choose(TempPath("b.txt"));
    window->btnAddAttachedFile->click();
    window->btnAddAttachedFile->click();
    // Names are compared without their folder and without regard to case, so A.TXT from another
    // folder clashes with a.txt. The clash is found only after choosing, so this step needs an
    // answer for the dialog and one for the message.
    choose(TempPath("other/A.TXT"));
    answerer_.Answer(mrOK);
    window->btnAddAttachedFile->click();
    choose(TempPath("c.txt"));
    window->btnAddAttachedFile->click();
    // With three files attached the limit is told before a dialog opens, so no file is queued
    // here. That is why five clicks on the add button show four file dialogs.
    answerer_.Answer(mrOK);
    window->btnAddAttachedFile->click();
    // Both the selection and the current row are cleared, so that neither can tell the window
    // which file to remove.
    window->lstAttachedFiles->clearSelection();
    window->lstAttachedFiles->setCurrentRow(-1);
    answerer_.Answer(mrOK);
    window->btnRemoveAttachedFile->click();

    EXPECT_EQ(answerer_.Shown().filter("Attach a File").size(), 4);
    const QStringList messages = {
        "There are no attached files to remove.",
        "A file with the same name has already been attached.",
        "You have already attached the maximum number of files.  Please remove an attached "
        "file first.",
        "Please select an attached file to remove."};
    QStringList shown = answerer_.Shown();
    shown.removeAll("Attach a File to E-mail");
    EXPECT_EQ(shown, messages);
    EXPECT_EQ(window->AttachedFiles,
              QStringList({TempPath("a.txt"), TempPath("b.txt"), TempPath("c.txt")}));

    window->lstAttachedFiles->setCurrentRow(1);
    window->btnRemoveAttachedFile->click();
    // Removing row 1 must take b.txt out of the list box and AttachedFiles alike, as the two are
    // matched by position.
    EXPECT_EQ(window->AttachedFiles, QStringList({TempPath("a.txt"), TempPath("c.txt")}));
    EXPECT_EQ(window->lstAttachedFiles->count(), 2);
    EXPECT_EQ(window->lstAttachedFiles->item(1)->text(), "c.txt");
}

TEST_F(EmailDisplayTest, ADocumentsTitleShowsOnItsBoxAsTyped)
{
    settings_.CustomerOrderReportTitle3 = "Invoice & Receipt";
    const auto window = Prepared();
    // Doubled, so the box shows the "&" instead of taking it for a shortcut mark.
    EXPECT_EQ(window->chkIncludeInvoiceAsPDF->text(),
              "Include Invoice && Receipt as PDF Attachment");
}

TEST_F(EmailDisplayTest, AccountItemsFollowTheMainWindowsAccount)
{
    const auto window = Prepared();
    TEmailAccountPopup& popup = *window->AccountPopup;
    EXPECT_EQ(popup.lblAccountName->text(), "Work");
    EXPECT_EQ(popup.tbiEmailAccount[0]->text(), "Work");
    EXPECT_TRUE(popup.tbiEmailAccount[0]->isChecked());

    // The middle account asks for confirmation. Triggering a checkable item ticks it at once, so
    // after a No the popup has to put the tick back on the account still in use.
    answerer_.Answer(mrNo);
    popup.tbiEmailAccount[1]->trigger();
    EXPECT_EQ(current_, 1);
    EXPECT_TRUE(popup.tbiEmailAccount[0]->isChecked());
    EXPECT_EQ(popup.lblAccountName->text(), "Work");

    // Items count from 0 and accounts from 1, so item 2 selects account 3. No answer is queued, as
    // a configured account raises no question, and the main window's own item must follow.
    popup.tbiEmailAccount[2]->trigger();
    EXPECT_EQ(current_, 3);
    EXPECT_TRUE(items_[2]->isChecked());
    EXPECT_TRUE(popup.tbiEmailAccount[2]->isChecked());
    EXPECT_EQ(popup.lblAccountName->text(), "Travel");
}

TEST_F(EmailDisplayTest, SendRefusesAnUnconfiguredAccountOrNoAddress)
{
    const auto window = Prepared();
    // Each case breaks one condition and keeps the other valid. A To address of blanks counts as
    // none.
    const struct {
        const char* what;
        int account;
        const char* to;
        const char* message;
    } cases[] = {
        {"unconfigured account", 2, "ann@oak.example",
         "Your Email options have not been configured for this account.  Please choose another "
         "Account."},
        {"no To address", 1, "  ", "You must enter a To: Email address before sending an Email."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new answerer for each case starts with an empty record, so Shown holds this case's
        // message alone.
        ScriptedAnswerer answerer;
        answerer.Answer(mrOK);
        current_ = c.account;
        window->txtEmailTo->setText(c.to);
        window->elbtnSendEmail->click();
        EXPECT_EQ(answerer.Shown(), QStringList({c.message}));
        EXPECT_FALSE(window->IsSending());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->result(), 0);
    }
    // A refused send must not leave a row in the e-mail store either.
    EXPECT_EQ(RowCount("EmailStore"), 0);
}

TEST_F(EmailDisplayTest, ClosingGivesTwoAndDontSendGivesSeven)
{
    // The two ways out give different results, so a caller can tell a deliberate choice not to
    // send, mrNo, from a window that was merely closed, mrCancel.
    const auto window = Prepared();
    window->elbtnCancelEmail->click();
    EXPECT_EQ(window->result(), mrNo);
    const auto again = Prepared();
    again->close();
    EXPECT_EQ(again->result(), mrCancel);
}

// No binding of its own: Escape leaves the mail being written as typed.
TEST_F(EmailDisplayTest, EscapeKeepsTheWindowOpenWithTheTypedText)
{
    const auto window = Prepared();
    window->memAdditionalComments->setText("Delivery on Monday.");
    // QDialog closes on Escape by default, so the window has to hold that back. The key goes to
    // both the window and the text field, because either may have the focus when it is pressed.
    for (QWidget* target : {static_cast<QWidget*>(window.get()),
                            static_cast<QWidget*>(window->memAdditionalComments)})
        QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->result(), 0);
    EXPECT_EQ(window->memAdditionalComments->text(), "Delivery on Monday.");
}

} // namespace
