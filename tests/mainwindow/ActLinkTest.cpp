/*
 * Checks how two commands, Quillmark and New Customer Order, are registered with and removed from
 * ACT!, with FakeActLink standing in for ACT! itself. The fake holds the registered commands,
 * records the calls made on it and can refuse or fail chosen ones, while answerer_ supplies the
 * button pressed on each message and keeps the text shown. A test therefore sets up the fake,
 * queues its answers, runs the code and then compares messages, calls and remaining commands.
 * ActLinkTest calls the link functions directly with a program folder made under the temp path;
 * ActLinkItemsTest goes through the main window's menu items.
 */
#include "core/uTarnwellShow.h"
#include "FakeActLink.h"
#include "mainwindow/uActLink.h"
#include "mainwindow/uMain.h"
#include "MainWindowFixture.h"
#include "QuillmarkTest.h"

#include <QAction>
#include <QFile>

// Our commands in ACT!'s registry: registering, removing, and the Tools items that do it.
namespace {

using TCommand = FakeActLink::TCommand;

// The message texts are compared whole, so line breaks and double spaces count as much as the
// words.
const QString Registered = "The ACT! link has been registered successfully!\r\n\r\nPlease "
                           "restart ACT! for your changes to take effect.";
const QString Unregistered = "The ACT! link has been de-registered successfully!\r\n\r\nPlease "
                             "restart ACT! for your changes to take effect.";
const QString NotInstalled =
    "Quillmark links with ACT!, which does not appear to be installed on this computer.  To "
    "enable this functionality, if ACT! is installed at a later date, choose the Menu Option "
    "\"Re-Register ACT! Link\".\r\n\r\nPlease note that Quillmark is not currently compatible "
    "with ACT! 7/2005/Premium.";
const QString NewOrderNotRegistered =
    "An error occurred while registering the \"New Customer Order\" link in ACT!.";
// Unregistering has a separate message for each command, which is how the tests tell at which of
// the two it stopped.
const QString ProductNotUnregistered =
    "An error occurred while de-registering the \"Quillmark\" link in ACT!.";
const QString NewOrderNotUnregistered =
    "An error occurred while de-registering the \"New Quillmark Order\" link in ACT!.";

// These names serve twice: to create the files in the program folder and to build the full icon
// paths expected in the registered commands.
const char* const Icon16 = "TarnwellQuillmark_16_256.ico";
const char* const Icon32 = "TarnwellQuillmark_32_256.ico";
const char* const NewOrderIcon = "TarnwellQuillmark_neworder_16_256.ico";

class ActLinkTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        // Folder ends in a slash because file names are appended to it directly; FilePath must be
        // the same place as Folder plus "quillmark", or the file written below would not be the
        // program being registered.
        program_ = {.FilePath = TempPath("bin/quillmark"), .Folder = TempPath("bin/")};
        WriteProgramFiles();
    }

    void WriteProgramFiles() const
    {
        // One byte of content is enough, since registration succeeds with these files and
        // complains only when one does not exist.
        for (const QString& file :
             {QString("quillmark"), QString(Icon16), QString(Icon32), QString(NewOrderIcon)})
            WriteFile(program_.Folder + file, "x");
    }

    // The link registered, its message answered.
    void Register()
    {
        // The answer is queued first because the message comes up while the call is still running.
        // This covers one message only, so a test that expects more must queue the others before
        // calling Register.
        answerer_.Answer(mrOK);
        RegisterActLink(fake_.Automation(), program_, nullptr);
    }

    void Unregister()
    {
        // One answer is enough here, since success and failure alike end in a single message.
        answerer_.Answer(mrOK);
        UnregisterActLink(fake_.Automation(), nullptr);
    }

    // The two commands exactly as the link registers them.
    void ExpectTheLink() const
    {
        // A wrong count has to stop this helper before the two elements are indexed. ASSERT leaves
        // only the helper, so the calling test still runs on after it.
        ASSERT_EQ(fake_.Commands.size(), 2u);
        const TCommand& product = fake_.Commands[0];
        EXPECT_EQ(product.Name, "Quillmark");
        // The switch follows the program path after one space, and it is what tells the two
        // commands apart when ACT! starts the program.
        EXPECT_EQ(product.CommandLine, program_.FilePath + " showtarnwell");
        EXPECT_EQ(product.WorkingFolder, program_.Folder);
        EXPECT_EQ(product.FirstText, "Quillmark: Manage your Customer Orders");
        EXPECT_EQ(product.SecondText,
                  "Launch Quillmark for tracking and processing of your customer's orders");
        EXPECT_EQ(product.SmallIcon, program_.Folder + Icon16);
        EXPECT_EQ(product.LargeIcon, program_.Folder + Icon32);
        EXPECT_EQ(product.Flags, 1);
        // Quillmark goes into views 1 to 5, while the new-order command below goes into view 1
        // alone; neither uses view 0 or 6.
        EXPECT_EQ(product.ToolbarViews, std::set<int>({1, 2, 3, 4, 5}));
        EXPECT_EQ(product.MenuViews, std::set<int>({1, 2, 3, 4, 5}));
        const TCommand& newOrder = fake_.Commands[1];
        EXPECT_EQ(newOrder.Name, "New Customer Order");
        EXPECT_EQ(newOrder.CommandLine, program_.FilePath + " actorder");
        EXPECT_EQ(newOrder.WorkingFolder, program_.Folder);
        EXPECT_EQ(newOrder.FirstText, "New Customer Order");
        EXPECT_EQ(newOrder.SecondText, "Create a new Customer Order in Quillmark");
        // The new-order command has a single icon file, used for both sizes.
        EXPECT_EQ(newOrder.SmallIcon, program_.Folder + NewOrderIcon);
        EXPECT_EQ(newOrder.LargeIcon, program_.Folder + NewOrderIcon);
        EXPECT_EQ(newOrder.Flags, 1);
        EXPECT_EQ(newOrder.ToolbarViews, std::set<int>({1}));
        EXPECT_EQ(newOrder.MenuViews, std::set<int>({1}));
    }

    TActProgram program_;
    FakeActLink fake_;
};

TEST_F(ActLinkTest, RegisteringPutsBothCommandsIntoTheirViewsAndAgainReplacesThem)
{
    // The older edition's command, and ours as an earlier registration left it.
    fake_.Have("Tarnwell Quillmark Lite", {1, 2}, {1});
    // Only view 1 is set here, so finding views 1 to 5 afterwards shows that the old entry was
    // replaced and not kept.
    fake_.Have("Quillmark", {1});
    Register();
    ExpectTheLink();
    // The older edition's command went first.
    ASSERT_FALSE(fake_.CallsOf("DeleteAuxCommand").isEmpty());
    EXPECT_EQ(fake_.CallsOf("DeleteAuxCommand").front(),
              "DeleteAuxCommand(Tarnwell Quillmark Lite)");
    EXPECT_TRUE(fake_.CallsOf("DeleteAuxCommand").contains("DeleteAuxCommand(Quillmark)"));

    // Twice: both removed and registered again.
    fake_.Calls.clear();
    Register();
    ExpectTheLink();
    // The older edition's command is already gone by the second run, and no removal is attempted
    // for it: a command is deleted only when it exists.
    EXPECT_EQ(fake_.CallsOf("DeleteAuxCommand"),
              QStringList({"DeleteAuxCommand(Quillmark)", "DeleteAuxCommand(New Customer Order)"}));
    EXPECT_EQ(fake_.CallsOf("AddAuxCommand").size(), 2);
    EXPECT_EQ(answerer_.Shown(), QStringList({Registered, Registered}));
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(ActLinkTest, RefusedAdditionsAreToldOneByOneAndRegistrationGoesOn)
{
    // Additions to all seven views are refused, with one code for the toolbar and another for the
    // menu, so that neither the view nor the code decides whether the refusal is noticed.
    for (int view = 0; view <= 6; ++view) {
        fake_.ToolbarAnswers[view] = 3;
        fake_.MenuAnswers[view] = 4;
    }
    const QStringList names = {"Startup View", "Contact View",   "Contact List View",
                               "Groups View",  "Task List View", "All Calendar Views"};
    QStringList expected;
    // Messages come view by view, toolbar before menu. View 0 has no menu addition, so views 0 to
    // 5 give 6 toolbar and 5 menu messages, 11 in all.
    for (int view = 0; view <= 5; ++view) {
        expected << "ACT! Registration Failed:  Toolbar addition - " + names[view];
        if (view > 0)
            expected << "ACT! Registration Failed:  Tools Menu addition - " + names[view];
    }
    for (int n = 0; n < expected.size(); ++n)
        answerer_.Answer(mrOK);
    // Views holds one flag for each view from 0 to 6, so this entry asks for every one of them,
    // which neither command of the link does.
    const TActCommandEntry every{.Name = "Every View",
                                 .Switch = " x",
                                 .FirstText = "Every",
                                 .SecondText = "View",
                                 .SmallIcon = Icon16,
                                 .LargeIcon = Icon32,
                                 .Views = TActViews("1111111")};

    // Refused additions do not change the outcome: the command itself was added, so the result is
    // still Done.
    EXPECT_EQ(AddActCommand(fake_.Automation(), program_, every, nullptr), TActOutcome::Done);

    EXPECT_EQ(answerer_.Shown(), expected); // view 6 silent
    EXPECT_EQ(fake_.CallsOf("AddAuxCommandToToolbar").size(), 7);
    EXPECT_EQ(fake_.CallsOf("AddAuxCommandToToolsMenu").size(), 6); // view 0: toolbar only
    ASSERT_NE(fake_.Find("Every View"), nullptr);

    // The link itself: the refusals in its views are told, the link still registered.
    fake_.Commands.clear();
    // Three answers for the refusals; Register queues the fourth, for the closing success message.
    for (int n = 0; n < 3; ++n)
        answerer_.Answer(mrOK);
    // Assigning whole maps drops the refusals set above, leaving toolbar view 2 and menu view 1.
    // Quillmark meets both, in the order menu 1, toolbar 2, and the new-order command meets menu 1
    // again, which gives the three messages expected below.
    fake_.ToolbarAnswers = {{2, 1}};
    fake_.MenuAnswers = {{1, 1}};
    Register();
    EXPECT_EQ(
        answerer_.Shown().mid(expected.size()),
        QStringList({"ACT! Registration Failed:  Tools Menu addition - Contact View",
                     "ACT! Registration Failed:  Toolbar addition - Contact List View",
                     "ACT! Registration Failed:  Tools Menu addition - Contact View", Registered}));
}

TEST_F(ActLinkTest, AMissingFileIsNamedAloneAndStopsRegistration)
{
    const struct {
        QString file;
        QString command; // named in the message
        // Quillmark is registered first and needs the program and its two icons, so losing any of
        // these leaves nothing. The new-order icon is missed only after Quillmark is in, which
        // leaves 1.
        int registered;  // commands left registered
    } cases[] = {
        {"quillmark", "Quillmark", 0},
        {Icon16, "Quillmark", 0},
        {Icon32, "Quillmark", 0},
        {NewOrderIcon, "New Customer Order", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Puts back the file that the previous case removed, so that just one is missing each
        // time.
        WriteProgramFiles();
        fake_.Commands.clear();
        const QString path = program_.Folder + c.file;
        ASSERT_TRUE(QFile::remove(path));
        // Shown() keeps growing through the test, so the count taken here separates this case's
        // messages from earlier ones.
        const qsizetype before = answerer_.Shown().size();

        Register();

        EXPECT_EQ(answerer_.Shown().mid(before),
                  QStringList("An error occurred while trying to Register the " + c.command +
                              " command in ACT!.  \"" + path + "\" does not exist."));
        EXPECT_EQ(int(fake_.Commands.size()), c.registered);
    }
}

TEST_F(ActLinkTest, UnregisteringRemovesBothAndTheThirdRemovalCounts)
{
    const struct {
        const char* name;
        // Codes the fake gives to successive deletions of that command; once the list is used up,
        // deletion succeeds. With {7, 7} the third attempt gets through, with {7, 7, 7} it does
        // not, whereas one refusal is enough to fail the new-order command.
        std::deque<int> productDeletes;
        std::deque<int> newOrderDeletes;
        QString message;
        int left;
    } cases[] = {
        {"both removed", {}, {}, Unregistered, 0},
        {"refused twice, the third removal counts", {7, 7}, {}, Unregistered, 0},
        {"refused three times", {7, 7, 7}, {}, ProductNotUnregistered, 2},
        {"the new-order command refused", {}, {5}, NewOrderNotUnregistered, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.Commands.clear();
        Register();
        // Three commands are now present, so a remainder of 0 shows that the older edition's went
        // as well.
        fake_.Have("Tarnwell Quillmark Lite", {1});
        // Replaces both lists, so refusals left unused by one case cannot reach the next.
        fake_.DeleteAnswers = {{"Quillmark", c.productDeletes},
                               {"New Customer Order", c.newOrderDeletes}};

        Unregister();

        EXPECT_EQ(answerer_.Shown().back(), c.message);
        EXPECT_EQ(int(fake_.Commands.size()), c.left);
        if (c.left > 0) {
            EXPECT_TRUE(fake_.Commands.front().ToolbarViews.empty()); // taken out of its views
        }
    }
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(ActLinkTest, ACallThatFailsIsToldAsAnErrorNotAsAMissingAct)
{
    const QString productNotRegistered =
        "An error occurred while registering the \"Quillmark\" link in ACT!.";
    const struct {
        bool unregistering;
        const char* member;
        // Which call of that member fails, counting from 1. For example, the third
        // AddAuxCommandToToolsMenu falls within Quillmark's five menu views, so the Quillmark
        // message is expected.
        int occurrence;
        QString message;
    } cases[] = {
        {false, "AuxCommandExists", 1, Registered}, // removing the older edition's: ignored
        {false, "CreateCommands", 2, productNotRegistered},
        {false, "DeleteAuxCommand", 1, productNotRegistered},
        {false, "AddAuxCommand", 1, productNotRegistered},
        {false, "AddAuxCommandToToolsMenu", 3, productNotRegistered},
        {false, "DeleteAuxCommand", 2, NewOrderNotRegistered},
        {false, "AddAuxCommand", 2, NewOrderNotRegistered},
        {true, "CreateCommands", 2, Unregistered}, // the first two removals: ignored
        {true, "DeleteAuxCommand", 1, Unregistered},
        {true, "CreateCommands", 4, ProductNotUnregistered},
        {true, "CreateCommands", 5, NewOrderNotUnregistered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.occurrence));
        fake_.Commands.clear();
        // Both commands must exist beforehand, since otherwise no deletion would be called and the
        // DeleteAuxCommand cases could not fail. The older edition's is absent, so when
        // registering, deletion 1 is Quillmark's and 2 the new-order command's.
        fake_.Have("Quillmark");
        fake_.Have("New Customer Order");
        fake_.Fail(c.member, c.occurrence);

        c.unregistering ? Unregister() : Register();

        EXPECT_EQ(answerer_.Shown().back(), c.message);
        // Proves that the arranged failure was actually reached; without this, the cases expecting
        // a success message would pass even if the call were never made.
        EXPECT_EQ(fake_.PendingFailures(), 0);
    }
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(ActLinkTest, WithoutActRegisteringSaysItIsNotInstalledAndUnregisteringFails)
{
    fake_.Installed = false;
    Register();
    Unregister();
    EXPECT_EQ(answerer_.Shown(), QStringList({NotInstalled, ProductNotUnregistered}));
    // With a file missing as well, only ACT! is missed.
    ASSERT_TRUE(QFile::remove(program_.Folder + Icon32));
    // NotInstalled again, although an icon is gone: the check for ACT! comes before the one for
    // files.
    Register();
    EXPECT_EQ(answerer_.Shown().back(), NotInstalled);
}

class ActLinkItemsTest : public MainWindowFixture {};

TEST_F(ActLinkItemsTest, TheToolsItemsAskFirstAndUseTheWindowsAutomation)
{
    FakeActLink fake;
    // The menu items take their automation from this member of the window, so replacing it is
    // enough to redirect them to the fake.
    window_->ActAutomation = fake.Automation();
    const struct {
        const char* item;
        QString question;
        int answer;
        QString outcome; // empty: nothing done
    } cases[] = {
        {"tbiRegAct", "Would you like to re-register the ACT! Link?", mrNo, ""},
        {"tbiRegAct", "Would you like to re-register the ACT! Link?", mrYes, Registered},
        {"tbiDeRegAct", "Would you like to de-register the ACT! Link?", mrNo, ""},
        {"tbiDeRegAct", "Would you like to de-register the ACT! Link?", mrYes, Unregistered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Commands stay in the fake from case to case, but the calls are cleared so that the check
        // below sees only what this click caused.
        fake.Calls.clear();
        QAction* item = window_->MenuItem(c.item);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        answerer_.Answer(c.answer);
        // Answering No ends the matter, so a second message, and an answer for it, exists only
        // where an outcome is expected.
        if (!c.outcome.isEmpty())
            answerer_.Answer(mrOK);
        const qsizetype before = answerer_.Shown().size();

        item->trigger();

        QStringList expected(c.question);
        if (!c.outcome.isEmpty())
            expected << c.outcome;
        EXPECT_EQ(answerer_.Shown().mid(before), expected);
        // Both sides must agree: after No the automation is not touched at all, after Yes it is.
        EXPECT_EQ(fake.Calls.isEmpty(), c.outcome.isEmpty());
    }
    // The running program and the icons installed beside it.
    fake.Calls.clear();
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK);
    window_->MenuItem("tbiRegAct")->trigger();
    ASSERT_NE(fake.Find("New Customer Order"), nullptr);
    // The menu item registers the running executable, here the test program itself, and not the
    // temporary folder used by the other tests.
    EXPECT_EQ(fake.Find("New Customer Order")->CommandLine,
              RunningActProgram().FilePath + " actorder");

    // The shipped implementation.
    window_->ActAutomation = NotInstalledActAutomation();
    // Four answers in the order they are used: Yes and OK for registering, then Yes and OK for
    // de-registering. The questions are asked even though ACT! is not there.
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK);
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK);
    const qsizetype before = answerer_.Shown().size();
    window_->MenuItem("tbiRegAct")->trigger();
    window_->MenuItem("tbiDeRegAct")->trigger();
    EXPECT_EQ(
        answerer_.Shown().mid(before),
        QStringList({"Would you like to re-register the ACT! Link?", NotInstalled,
                     "Would you like to de-register the ACT! Link?", ProductNotUnregistered}));
}

} // namespace
