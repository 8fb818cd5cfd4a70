/*
 * Walks the seven-page startup wizard by its buttons and keys and checks which settings, imports
 * and messages result. The fixture owns the settings, mail accounts and import helpers that the
 * wizard is linked to, so a test can prepare them before opening it and read them afterwards.
 * Open() or OpenWithHome() builds the wizard, PassDetails() gets past the first page and ToPage()
 * goes further with Next. Pages store their values when they are left, which is why many tests
 * compare the settings before and after a click. Windows and questions raised along the way take
 * their answers from answerer_, queued beforehand.
 */
#include "catalogue/uActDatabaseLogin.h"
#include "catalogue/uCustomerImport.h"
#include "catalogue/uDuplicateContactFound.h"
#include "catalogue/uImportFromACT.h"
#include "catalogue/uProductsImport.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "maintenance/uStartupWizard.h"
#include "StepSizes.h"

#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Asked on leaving the first page once both boxes are filled; No keeps the user there with nothing
// stored.
const QString FinalQuestion =
    "Please note that the Name and Company settings are final and that you will not be able to "
    "change your settings after this point.\r\n\r\nDo you wish to continue?";
// Asked when the wizard is closed before its last page is finished, and not by Finish itself.
const QString CloseQuestion =
    "Closing the Startup Wizard before it is complete will cause problems with Quillmark and may "
    "stop it from running.  Do you wish to close the Startup Wizard?";
// Asked on leaving the e-mail page when the port is not a number from 1 to 65535.
const QString PortQuestion = "You have entered an invalid SMTP Port.\r\n\r\nDo you wish to accept "
                             "the default Port of 25?";

class StartupWizardTest : public DatabaseTest {
protected:
    void TearDown() override
    {
        // The wizard goes first, as it is linked to members of this fixture and may still use what
        // the base class takes down.
        wizard_.reset();
        DatabaseTest::TearDown();
    }

    // Replaces an earlier wizard; the new one is built before the old one is destroyed. The
    // settings are not reset, so a test that loops sets them itself.
    TfrmStartupWizard& Open()
    {
        wizard_ = std::make_unique<TfrmStartupWizard>(
            settings_, TStartupWizardLinks{.MailAccounts = accounts_,
                                           .OpenDatabase =
                                               [this] {
                                                   // Counts the wizard's requests for the database and
                                                   // answers with a switch, so a test can make the
                                                   // opening fail.
                                                   ++opens_;
                                                   return databaseOpens_;
                                               },
                                           .ActAutomation = act_,
                                           .ActLogin = login_,
                                           .ActDuplicate = duplicate_});
        wizard_->show();
        // The focus checks need the window active, as the user's is.
        QApplication::setActiveWindow(wizard_.get());
        return *wizard_;
    }

    // Opens the wizard with HOME set to the fixture Home (empty: a HOME with no mail program).
    TfrmStartupWizard& OpenWithHome(const QString& Home)
    {
        // HOME points to the fixture only while the wizard is being built and shown, so the mail
        // program's accounts have to be looked up by then.
        qputenv("HOME", (Home.isEmpty() ? TempPath("home") : TestDataPath(Home)).toUtf8());
        TfrmStartupWizard& wizard = Open();
        // Put back at once, so nothing that runs later in the test sees the fixture's mail
        // profile.
        qputenv("HOME", TempPath("home").toUtf8());
        return wizard;
    }

    QWidget* Page() const { return wizard_->pgcMain->currentWidget(); }
    template <typename T = QWidget> T* Control(const char* Name) const
    {
        // Looks the control up by object name and type; a mismatch is reported with the name,
        // which a bare null pointer would not tell.
        auto* control = wizard_->findChild<T*>(QLatin1String(Name));
        EXPECT_NE(control, nullptr) << Name;
        return control;
    }
    QLineEdit* Box(const char* Name) const { return Control<QLineEdit>(Name); }

    // Leaves page 1 with Yes to the question.
    void PassDetails(const QString& Name = "Tess Tester", const QString& Company = "Test Ltd")
    {
        wizard_->edUserName->setText(Name);
        wizard_->edUserCompany->setText(Company);
        answerer_.Answer(mrYes);
        wizard_->btnNext->click();
        // A failed ASSERT ends this helper but not the test that called it.
        ASSERT_EQ(Page(), wizard_->tabExtraCompanyDetails);
    }

    // Walks with Next to the page of that index (from 0), leaving the imports until later.
    void ToPage(int Index)
    {
        // The first page needs text and a Yes, so it cannot be left by Next alone. ToPage(5), for
        // example, reaches index 1 here and clicks Next four times more.
        if (Index > 0)
            PassDetails();
        // Ends because the pages in between let Next through as they come up, the import pages
        // being set to leave the import until later.
        while (wizard_->pgcMain->currentIndex() < Index)
            wizard_->btnNext->click();
    }

    // The customers' or products' import window driven through a whole import of Csv.
    std::function<int(QDialog&)> ImportCsv(const QByteArray& Csv)
    {
        // The file is written when this is called, not when the import runs. A second call
        // overwrites it, so the first import has to be over by then.
        const QString path = TempPath("import.csv");
        WriteFile(path, Csv);
        // The path is captured by value because the function runs after this helper has returned.
        return [this, path](QDialog& Dialog) {
            auto* form = qobject_cast<TCsvImportWizard*>(&Dialog);
            EXPECT_NE(form, nullptr);
            // Gives the wizard an ordinary cancelled result when the wrong window comes up,
            // instead of using a null pointer.
            if (!form)
                return int(mrCancel);
            form->show();
            // The customers' window alone is given a choice of source here; for the products'
            // window the cast gives null and the step is skipped.
            if (auto* customers = qobject_cast<TfrmCustomerImport*>(form))
                customers->optImportOther->click();
            // Queued before the browse click, since the file dialog opens inside it. Selecting the
            // file and returning Accepted stands for the user picking it.
            answerer_.AnswerWith([path](QDialog& Files) {
                qobject_cast<QFileDialog*>(&Files)->selectFile(path);
                return int(QDialog::Accepted);
            });
            form->btnBrowseImportFilename->click();
            form->btnIntroductionNext->click();
            // Row 0 holds the column titles; marking it as such in the next step keeps it from
            // being imported as a record.
            form->sgrdImportStart->selectRow(0);
            form->chkFirstRowContainsTitles->setChecked(true);
            form->btnImportStartNext->click();
            form->btnSelectFieldMappingsNext->click();
            // Answers the message that the import shows, so it must be queued before the click.
            answerer_.Answer(mrOK);
            form->btnImport->click();
            form->btnImportFieldsFinish->click();
            // The result left by Finish is passed on, so the startup wizard sees what a real run
            // of the window would give.
            return form->result();
        };
    }

    static void PressEnter(QWidget* Control) { QTest::keyClick(Control, Qt::Key_Return); }

    TSettings settings_;
    TEmailAccountList accounts_;
    TActAutomation act_ = NotInstalledActAutomation();
    TfrmActDatabaseLogin login_;
    TfrmDuplicateContactFound duplicate_;
    // Adds up over all the wizards a test opens, as Open() does not reset it.
    int opens_ = 0;
    bool databaseOpens_ = true;
    // Declared last so that it is destroyed first, before the members it is linked to.
    std::unique_ptr<TfrmStartupWizard> wizard_;
};

TEST_F(StartupWizardTest, TheFirstPageNeedsANameAndCompanyAndAYesBeforeStoringThem)
{
    settings_.YourName = "Old Name";
    TfrmStartupWizard& wizard = OpenWithHome("");
    EXPECT_EQ(wizard.edUserName->text(), "Old Name");
    EXPECT_EQ(wizard.lblFormCaption->text(), "Startup Wizard:  Your Details");
    EXPECT_EQ(wizard.lblStep->text(), "Step 1 of 7");
    EXPECT_EQ(wizard.edUserName->maxLength(), 255);

    struct TCase {
        const char* Name;
        const char* Company;
    };
    // Each case lacks one of the two values. A company of two spaces counts as missing, so the
    // text has to be trimmed before it is judged.
    for (const TCase& c : {TCase{"", "Test Ltd"}, TCase{"Tess", "  "}}) {
        wizard.edUserName->setText(c.Name);
        wizard.edUserCompany->setText(c.Company);
        answerer_.Answer(mrOK);
        wizard.btnNext->click();
        EXPECT_EQ(answerer_.Shown().last(), "You must enter a Name and Company to continue.");
        EXPECT_EQ(Page(), wizard.tabYourDetails);
    }
    wizard.edUserName->setText("Tess Tester");
    wizard.edUserCompany->setText("Test Ltd");
    answerer_.Answer(mrNo);
    // Skip gets no way round the question: it asks the same as Next, and No stores nothing.
    wizard.btnSkip->click();
    EXPECT_EQ(answerer_.Shown().last(), FinalQuestion);
    EXPECT_EQ(Page(), wizard.tabYourDetails);
    EXPECT_EQ(settings_.YourName, "Old Name");

    // Set while the wizard is already open and still shown on page 2, so that page has to read the
    // settings when it is entered.
    settings_.CompanyCity = "Leeds";
    answerer_.Answer(mrYes);
    wizard.btnSkip->click();
    EXPECT_EQ(Page(), wizard.tabExtraCompanyDetails);
    EXPECT_EQ(settings_.YourName, "Tess Tester");
    EXPECT_EQ(settings_.YourCompany, "Test Ltd");
    EXPECT_EQ(wizard.EnteredName, "Tess Tester");
    EXPECT_EQ(Box("txtCompanyCity")->text(), "Leeds");
    EXPECT_EQ(wizard.lblStep->text(), "Step 2 of 7");
    // An answer left over would mean that an expected question never came up.
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(StartupWizardTest, NextAndSkipStoreEveryPageAlike)
{
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "Skip" : "Next");
        // Fresh settings keep the Skip round from passing on values that the Next round stored.
        settings_ = TSettings();
        OpenWithHome("");
        const auto leave = [&] {
            (skip ? wizard_->btnSkip : wizard_->btnNext)->click();
        };
        PassDetails();
        Box("txtCompanyAddress1")->setText("1 High St");
        Box("txtCompanyWeb")->setText("www.test.example");
        EXPECT_EQ(Box("txtCompanyAddress1")->maxLength(), 28);
        EXPECT_EQ(Box("txtCompanyFax")->maxLength(), 35);
        EXPECT_EQ(Box("txtCompanyWeb")->maxLength(), 55);
        leave();
        EXPECT_EQ(settings_.CompanyAddress1, "1 High St");
        EXPECT_EQ(settings_.CompanyWeb, "www.test.example");

        ASSERT_EQ(Page(), wizard_->tabTaxes);
        EXPECT_EQ(wizard_->lblFormCaption->text(), "Startup Wizard:  Your Tax Details");
        auto* rate = Control<QDoubleSpinBox>("txtTaxRate2");
        EXPECT_EQ(rate->decimals(), 3);
        EXPECT_EQ(rate->minimum(), 0);
        Control<QCheckBox>("chkUseTaxRate2")->setChecked(true);
        Box("txtTaxRate2Name")->setText("PST");
        // Uses all three decimals of the box, so rounding on the way to the settings would show.
        rate->setValue(7.125);
        // The list starts at 2 decimal places, so entry 2 stands for the 4 expected below.
        wizard_->cboTaxDP->setCurrentIndex(2);
        leave();
        EXPECT_TRUE(settings_.UseTaxRate2);
        EXPECT_EQ(settings_.TaxRate2Name, "PST");
        EXPECT_DOUBLE_EQ(settings_.TaxRate2, 7.125);
        EXPECT_EQ(settings_.TaxDP, 4);

        // These two pass the customer and product pages with the import left until later, which is
        // why the database is never opened.
        leave();
        leave();
        ASSERT_EQ(Page(), wizard_->tabEmail);
        Box("txtEmailAddress")->setText("tess@test.example");
        Box("txtSMTPServer")->setText("smtp.test.example");
        Box("txtSMTPPort")->setText("2525");
        leave();
        EXPECT_EQ(settings_.YourEmail1, "tess@test.example");
        EXPECT_EQ(settings_.SMTPServer1, "smtp.test.example");
        EXPECT_EQ(settings_.SMTPPort1, 2525);
        // Never typed on this page: the account's user name comes from the name given on the first
        // page.
        EXPECT_EQ(settings_.UserName1, "Tess Tester");
        EXPECT_EQ(opens_, 0);
    }
}

TEST_F(StartupWizardTest, TheTaxPageShowsAndStoresTheDecimalPlaces)
{
    struct TCase {
        int Stored;
        int Shown;    // the list's entry, -1 none
        int Picked;   // the entry picked, -1 none
        int Expected; // TaxDP afterwards
    };
    // The list offers 2, 3 and 4 places. A stored 0 shows the first entry and is saved as 2. A
    // stored 7 matches no entry, so nothing is selected and 7 stays unless an entry is picked;
    // picking entry 1 stores 3.
    for (const TCase& c : {TCase{0, 0, -1, 2}, TCase{3, 1, -1, 3}, TCase{4, 2, 0, 2},
                           TCase{7, -1, -1, 7}, TCase{7, -1, 1, 3}}) {
        SCOPED_TRACE(c.Stored);
        settings_.TaxDP = c.Stored;
        OpenWithHome("");
        ToPage(2);
        EXPECT_EQ(wizard_->cboTaxDP->currentIndex(), c.Shown);
        if (c.Picked >= 0)
            wizard_->cboTaxDP->setCurrentIndex(c.Picked);
        wizard_->btnNext->click();
        EXPECT_EQ(settings_.TaxDP, c.Expected);
    }
}

TEST_F(StartupWizardTest, TheCustomerPageMovesOnOnlyWhenItsImportGivesOne)
{
    OpenWithHome("");
    ToPage(3);
    EXPECT_TRUE(wizard_->radiobtnLeaveUntilLater->isChecked());
    struct TCase {
        QRadioButton* Choice;
        int Result;
        bool MovesOn;
    };
    // The rows hold pointers to this wizard's own buttons, so they are good only until the next
    // one is opened.
    for (const TCase& c : {TCase{wizard_->radiobtnACTImport, mrCancel, false},
                           TCase{wizard_->radiobtnTextImport, 0, false},
                           TCase{wizard_->radiobtnACTImport, mrOK, true}}) {
        c.Choice->setChecked(true);
        // Stands for the import window's result without running it: mrCancel and 0 keep the page,
        // mrOK moves on.
        answerer_.Answer(c.Result);
        wizard_->btnNext->click();
        EXPECT_EQ(Page() == wizard_->tabImportProducts, c.MovesOn) << c.Result;
    }
    // The database is asked for before each import window, including those that were cancelled.
    EXPECT_EQ(opens_, 3);
    EXPECT_EQ(answerer_.Unanswered(), 0);

    // A database that cannot be opened shows no import window; its message is the opener's.
    OpenWithHome("");
    ToPage(3);
    // No answer is queued from here on, because an import window must not appear at all.
    databaseOpens_ = false;
    wizard_->radiobtnTextImport->setChecked(true);
    wizard_->btnNext->click();
    EXPECT_EQ(Page(), wizard_->tabImportSuppliers);
    // After the failure the user can still go on by putting the import off.
    wizard_->radiobtnLeaveUntilLater->setChecked(true);
    wizard_->btnNext->click();
    EXPECT_EQ(Page(), wizard_->tabImportProducts);
    EXPECT_TRUE(wizard_->radiobtnProductsLeaveUntilLater->hasFocus());
}

TEST_F(StartupWizardTest, ImportsWriteTheirRowsAndTheProductPageMovesOnWhateverItsImportGave)
{
    OpenWithHome("");
    ToPage(3);
    wizard_->radiobtnTextImport->setChecked(true);
    answerer_.AnswerWith(
        ImportCsv("FullName,CompanyName\r\nAnn Lee,Lee Ltd\r\nBob Ray,Ray Co\r\n"));
    wizard_->btnNext->click();
    ASSERT_EQ(Page(), wizard_->tabImportProducts);
    // Two names and no more: both records arrived and the title row was not taken for a customer.
    EXPECT_EQ(Scalar("select group_concat(CompanyName, '|') from Customers").toString(),
              "Lee Ltd|Ray Co");

    wizard_->radiobtnProductsTextImport->setChecked(true);
    // Its Finish gives 2, and the wizard goes on all the same.
    answerer_.AnswerWith(
        ImportCsv("Description,OrderCode,Price,Category\r\nBolt,B-1,1.5,Nuts\r\n"));
    wizard_->btnNext->click();
    // The customer page stays put on some results, but this page has no such rule, so a finished
    // import leads on to the e-mail page.
    EXPECT_EQ(Page(), wizard_->tabEmail);
    EXPECT_EQ(Scalar("select OrderCode from Products").toString(), "B-1");
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(StartupWizardTest, TheEmailPageProposesOneAccountWhole)
{
    struct TCase {
        const char* Home;
        const char* Server1;
        int Port1;
        const char* Email;
        const char* Server;
        const char* Port;
    };
    // Ports outside the valid range, here 0 and 70000, are shown as 25. In the last row the
    // address still comes from the mail program, while the server and port remain the user's own.
    const TCase cases[] = {
        {"", "", 25, "", "", "25"},
        {"", "own.example", 587, "", "own.example", "587"},
        {"", "own.example", 0, "", "own.example", "25"},
        {"", "own.example", 70000, "", "own.example", "25"},
        // Account 1 has no server: the mail program's account, port and all.
        {"thunderbird/one-account", "", 25, "ann@example.com", "mail.example.com", "587"},
        // Account 1 is configured: the mail program changes nothing.
        {"thunderbird/one-account", "own.example", 465, "ann@example.com", "own.example", "465"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Home) + " " + c.Server1);
        settings_ = TSettings();
        settings_.SMTPServer1 = c.Server1;
        settings_.SMTPPort1 = c.Port1;
        // Accounts found for an earlier case would otherwise still be in the list for this one.
        accounts_.clear();
        OpenWithHome(c.Home);
        ToPage(5);
        EXPECT_EQ(Box("txtEmailAddress")->text(), c.Email);
        EXPECT_EQ(Box("txtSMTPServer")->text(), c.Server);
        EXPECT_EQ(Box("txtSMTPPort")->text(), c.Port);
        EXPECT_TRUE(wizard_->txtEmailAddress->hasFocus());
    }
    // Holds the one account found in the last case, so the list is filled even when account 1
    // already has a server.
    EXPECT_EQ(accounts_.size(), 1u);
}

TEST_F(StartupWizardTest, AnInvalidPortIsAskedAboutBeforeThePageIsStored)
{
    struct TCase {
        const char* Port;
        int Answer; // 0: no question
        int Stored; // 0: the page is not stored
    };
    // Tries both edges of the valid range: 0 and 65536 bring up the question, 65535 is stored as
    // it is, and " 1 " is accepted once its spaces are dropped.
    for (const TCase& c : {TCase{"abc", mrNo, 0}, TCase{"0", mrYes, 25}, TCase{"65536", mrYes, 25},
                           TCase{"65535", 0, 65535}, TCase{" 1 ", 0, 1}}) {
        SCOPED_TRACE(c.Port);
        settings_ = TSettings();
        // No case types or expects 99 as a new port, so finding it afterwards proves the page was
        // not stored.
        settings_.SMTPPort1 = 99;
        OpenWithHome("");
        ToPage(5);
        Box("txtSMTPServer")->setText("smtp.test.example");
        Box("txtSMTPPort")->setText(c.Port);
        if (c.Answer)
            answerer_.Answer(c.Answer);
        // Getting to this page already showed the first page's question, so what counts is whether
        // the list grows.
        const int shown = int(answerer_.Shown().size());
        wizard_->btnNext->click();
        EXPECT_EQ(answerer_.Shown().size() > shown, c.Answer != 0);
        if (c.Answer) {
            EXPECT_EQ(answerer_.Shown().last(), PortQuestion);
        }
        EXPECT_EQ(settings_.SMTPPort1, c.Stored ? c.Stored : 99);
        // Checked beside the port because a refused port must hold back the whole page, not just
        // its own value.
        EXPECT_EQ(settings_.SMTPServer1, c.Stored ? "smtp.test.example" : "");
        EXPECT_EQ(Page() == wizard_->tabFinished, c.Stored != 0);
    }
}

TEST_F(StartupWizardTest, TheLastPageFinishesWithoutAQuestion)
{
    OpenWithHome("");
    ToPage(6);
    EXPECT_EQ(wizard_->lblFormCaption->text(), "Startup Wizard:  Completion");
    EXPECT_EQ(wizard_->lblStep->text(), "Step 7 of 7");
    EXPECT_EQ(wizard_->btnNext->text(), "Finish");
    EXPECT_TRUE(wizard_->btnNext->isEnabled());
    EXPECT_FALSE(wizard_->btnSkip->isEnabled());
    // Earlier questions are already in the list, so the check below compares counts instead of
    // expecting none.
    const int shown = int(answerer_.Shown().size());
    wizard_->btnNext->click();
    EXPECT_TRUE(wizard_->Completed);
    EXPECT_FALSE(wizard_->isVisible());
    // The caller can tell a finished wizard by this result as well as by Completed.
    EXPECT_EQ(wizard_->result(), mrYes);
    EXPECT_EQ(answerer_.Shown().size(), shown);
}

TEST_F(StartupWizardTest, TheEnterKeyMovesThroughTheFieldsAndActsAsNext)
{
    OpenWithHome("");
    EXPECT_TRUE(wizard_->edUserName->hasFocus());
    wizard_->edUserName->setText("Tess Tester");
    wizard_->edUserCompany->setText("Test Ltd");
    // Enter in the first box only moves the focus, so no answer is queued yet.
    PressEnter(wizard_->edUserName);
    EXPECT_TRUE(wizard_->edUserCompany->hasFocus());
    EXPECT_EQ(Page(), wizard_->tabYourDetails);
    EXPECT_EQ(answerer_.Shown().size(), 0);
    // The second box is the last on its page, where Enter acts as Next and brings up the question.
    answerer_.Answer(mrYes);
    PressEnter(wizard_->edUserCompany);
    ASSERT_EQ(Page(), wizard_->tabExtraCompanyDetails);

    // Each field hands the focus on; the last leaves the page.
    const auto walk = [&](std::initializer_list<const char*> Order) {
        // Focus is checked before each key press, so a wrong hop is reported under the name of the
        // field that should have had it.
        for (const char* name : Order) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(Control(name)->hasFocus());
            PressEnter(Control(name));
        }
    };
    walk({"txtCompanyAddress1", "txtCompanyAddress2", "txtCompanyAddress3", "txtCompanyCity",
          "txtCompanyRegion", "txtCompanyPostcode", "txtCompanyCountry", "txtCompanyTel",
          "txtCompanyFax", "txtCompanyEmail", "txtCompanyWeb"});
    ASSERT_EQ(Page(), wizard_->tabTaxes);
    // Tick boxes and the list take part in the same chain as the text boxes, though Enter would
    // not normally move the focus on from them.
    walk({"chkUseTaxRate1", "txtTaxRate1Name", "txtTaxRate1", "chkUseTaxRate2", "txtTaxRate2Name",
          "txtTaxRate2", "chkCompoundTax", "cboTaxDP"});
    EXPECT_EQ(Page(), wizard_->tabImportSuppliers);
    // On an import page one press is enough, since the selected choice already has the focus.
    PressEnter(wizard_->radiobtnLeaveUntilLater);
    EXPECT_EQ(Page(), wizard_->tabImportProducts);
    PressEnter(wizard_->radiobtnProductsLeaveUntilLater);
    ASSERT_EQ(Page(), wizard_->tabEmail);
    walk({"txtEmailAddress", "txtSMTPServer", "txtSMTPPort"});
    ASSERT_EQ(Page(), wizard_->tabFinished);
    EXPECT_TRUE(wizard_->btnNext->hasFocus());
    PressEnter(wizard_->btnNext);
    EXPECT_TRUE(wizard_->Completed);
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(StartupWizardTest, EveryPageShowsAtTheWizardsOneSize)
{
    OpenWithHome("");
    TStepSizes sizes;
    // The first page is measured here because PassDetails() leaves it.
    sizes.Record(*wizard_);
    PassDetails();
    while (Page() != wizard_->tabFinished) {
        // Measured before the click, so the loop takes pages 2 to 6; the last page ends the loop
        // and is measured after it.
        sizes.Record(*wizard_);
        wizard_->btnNext->click();
    }
    sizes.Record(*wizard_);
    EXPECT_TRUE(sizes.AllAlike());
}

TEST_F(StartupWizardTest, ClosingEarlyAsksAndKeepsWhatEarlierPagesStored)
{
    // Covers the first page, the tax page and the e-mail page, each with the question refused and
    // accepted.
    for (const int page : {0, 2, 5}) {
        for (const int answer : {mrNo, mrYes}) {
            SCOPED_TRACE(QString("page %1, answer %2").arg(page).arg(answer).toStdString());
            settings_ = TSettings();
            OpenWithHome("");
            ToPage(page);
            // For index 2 this changes the first page's box after that page was stored, so the
            // typed name must not reach the settings.
            Box(page == 5 ? "txtSMTPServer" : "edUserName")->setText("typed");
            // Entry 0 would store 2 decimal places, so the 3 expected below shows that the choice
            // was dropped.
            if (page == 2)
                wizard_->cboTaxDP->setCurrentIndex(0);
            answerer_.Answer(answer);
            wizard_->close();
            EXPECT_EQ(answerer_.Shown().last(), CloseQuestion);
            // No cancels the closing and leaves the wizard on screen; the next round's
            // OpenWithHome then replaces it.
            EXPECT_EQ(wizard_->isVisible(), answer == mrNo);
            // The name was stored on leaving the first page and stays stored even when the user
            // closes with Yes.
            EXPECT_EQ(settings_.YourName, page > 0 ? "Tess Tester" : "");
            // The tax page's own choice is not stored by closing on it.
            EXPECT_EQ(settings_.TaxDP, 3);
            EXPECT_EQ(settings_.SMTPServer1, "");
        }
    }
}

} // namespace
