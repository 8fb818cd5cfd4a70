/*
 * Drives the tip, tutorial and splash windows as real widgets and reads back their labels, buttons
 * and public fields. The fixture lends one settings object to the tip and tutorial windows, so a
 * tick that a closing window stores can be read from settings_ afterwards. The tip window takes
 * its start from a replaceable random source, which the fixture swaps before showing it to make
 * the first tip predictable. A small table of closings runs the same storage test through the exit
 * button and through close(). Where a window is opened by the help menu's own function, the base
 * fixture's answerer_ acts inside the dialog and closes it.
 */
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "maintenance/uSplash.h"
#include "maintenance/uTips.h"
#include "maintenance/uTutorial.h"
#include "maintenance/uTutorialPictures.h"
#include "mainwindow/uHelpCommands.h"
#include "QuillmarkTest.h"
#include "StepSizes.h"

#include <functional>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The tip of the day, the tutorial and the splash window.
namespace {

// The windows write into settings_ when they close, so it has to outlive them. It does: the
// fixture owns it, while the tests hold the windows in local pointers that go at the end of the
// test body.
class HelpWindowsTest : public QuillmarkTest {
protected:
    // A tips window shown with its random start fixed at Random.
    std::unique_ptr<TfrmTips> ShownTips(int Random)
    {
        auto tips = std::make_unique<TfrmTips>(settings_);
        // Set between construction and show(), because the first tip is already chosen once show()
        // returns. The function captures the fixture, so the window must not be used after the
        // test.
        tips->RandomTip = [this, Random](int Count) {
            // Keeps the range the window asked for, so a test can check that it is the number of
            // tips.
            askedCount_ = Count;
            return Random;
        };
        tips->show();
        return tips;
    }

    std::unique_ptr<TfrmTutorial> ShownTutorial()
    {
        auto tutorial = std::make_unique<TfrmTutorial>(settings_);
        tutorial->show();
        return tutorial;
    }

    // Number and title are joined so that one comparison catches a title shown under the wrong
    // number. Index 0 gives "Tip 1 of 14|" and then the title.
    static QString Shown(const TfrmTips& Tips)
    {
        return Tips.lblTipNumber->text() + "|" + Tips.lblTipTitle->text();
    }

    TSettings settings_;
    // The Count last passed to RandomTip. It stays 0 if the window never asks.
    int askedCount_ = 0;
};

// Every way a window can be closed: its own button and the title bar (Escape is bound to
// neither window).
struct TClosing {
    const char* Name;
    // Takes the dialog and its exit button separately, so one table serves both window classes,
    // which share no base here that has btnExit. Each entry ignores the argument it does not need.
    std::function<void(QDialog&, QPushButton&)> Close;
};
const TClosing Closings[] = {
    {"button",
     [](QDialog&, QPushButton& Exit) {
         Exit.click();
     }},
    {"title bar",
     [](QDialog& Form, QPushButton&) {
         Form.close();
     }},
};

// The start is the random number less one, except that 0 stays 0. So 0 and 1 both give the first
// tip, 13 gives index 12, and index 13, the fourteenth tip, never comes up first.
TEST_F(HelpWindowsTest, TheFirstTipIsTheOneBeforeTheRandomOneAndNeverTheLast)
{
    const struct {
        int Random;
        int First;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {13, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(FirstTipIndex(c.Random), c.First) << c.Random;

    const auto tips = ShownTips(0);
    // The window must ask for a number below the full count of 14, not 13, although the last tip
    // cannot be the result.
    EXPECT_EQ(askedCount_, 14);
    EXPECT_EQ(Shown(*tips), "Tip 1 of 14|Import Your Customers from Outlook");
    const auto last = ShownTips(13);
    EXPECT_EQ(Shown(*last), "Tip 13 of 14|Memos and Tasks");
    EXPECT_EQ(last->CurrentTip, 12);
}

TEST_F(HelpWindowsTest, TheFourteenTipsInOrderWithTheirJoinedTexts)
{
    const auto tips = ShownTips(0);
    // The order matters because a title and its text are matched by index in two separate lists. A
    // tip inserted in one list alone would shift the pairs after it.
    EXPECT_EQ(
        tips->TipTitles,
        QStringList({"Import Your Customers from Outlook",
                     "Import Your Customers from Outlook Express", "Order Details",
                     "Multi-Item Orders", "Adding an Order", "Creating a Quotation",
                     "Convert a Quotation to a Customer Order.", "Printing Orders",
                     "Importing Product Data", "Creating a Customer Order", "No Retyping of Data",
                     "Different Email Accounts", "Memos and Tasks", "Complete an Order Stage"}));
    // An assertion rather than an expectation, since the indexes used below, up to 12, would be
    // out of range in a shorter list.
    ASSERT_EQ(tips->TipTexts.size(), 14);
    // The placeholder must already be replaced in the stored list, not just when a tip is put on
    // the label.
    for (const QString& text : tips->TipTexts)
        EXPECT_FALSE(text.contains("PROGRAM_NAME")) << text.toStdString();
    // Pieces follow each other with nothing between them.
    EXPECT_TRUE(tips->TipTexts[1].contains("now click Finish. Open Quillmark and select"));
    EXPECT_TRUE(tips->TipTexts[6].contains(
        "and select \"Convert Quotation to Customer Order\", you can then add or remove"));
    EXPECT_TRUE(tips->TipTexts[10].contains("complete list of customers, so you can select"));
    // Compared in full, including the blank at the end, which belongs to the stored text.
    EXPECT_EQ(tips->TipTexts[12],
              "Click on the Memos & Tasks on the right of the order chart and you will be able "
              "to create small task reminders for you relevant to this Customer Order. ");

    tips->ShowTip(12);
    EXPECT_EQ(tips->lblTips->text(), tips->TipTexts[12]);
}

TEST_F(HelpWindowsTest, NewTipGoesRoundAndAnIndexOutsideTheListShowsTheFirst)
{
    // A random 13 starts at index 12, the thirteenth tip. The first click therefore reaches the
    // last tip and the second has to wrap to index 0.
    const auto tips = ShownTips(13);
    tips->btnNext->click();
    EXPECT_EQ(Shown(*tips), "Tip 14 of 14|Complete an Order Stage");
    tips->btnNext->click();
    EXPECT_EQ(Shown(*tips), "Tip 1 of 14|Import Your Customers from Outlook");
    EXPECT_EQ(tips->CurrentTip, 0);

    // The indexes -1 and 14 lie just outside the valid 0 to 13 and fall back to 0. Index 5 shows
    // that a valid one is left as it is.
    const struct {
        int Index;
        int Shown;
    } cases[] = {{-1, 0}, {14, 0}, {5, 5}};
    for (const auto& c : cases) {
        tips->ShowTip(c.Index);
        EXPECT_EQ(tips->CurrentTip, c.Shown) << c.Index;
        EXPECT_EQ(tips->lblTipTitle->text(), tips->TipTitles[c.Shown]) << c.Index;
    }
}

TEST_F(HelpWindowsTest, TheCheckBoxesAreStoredHoweverTheWindowCloses)
{
    for (const TClosing& closing : Closings) {
        for (const bool ticked : {false, true}) {
            SCOPED_TRACE(std::string(closing.Name) + (ticked ? " ticked" : " unticked"));
            // The settings start as the opposite of the tick to be made, so a window that stored
            // nothing would fail for both values.
            settings_.ShowTips = !ticked;
            settings_.ShowTutorial = !ticked;

            const auto tips = ShownTips(0);
            tips->chkShowTips->setChecked(ticked);
            // Changing the box alone must not touch the settings. The value is carried over by the
            // closing.
            EXPECT_EQ(settings_.ShowTips, !ticked) << "changed before closing";
            closing.Close(*tips, *tips->btnExit);
            EXPECT_FALSE(tips->isVisible());
            // Both ways of closing end with the same result, so a caller cannot tell the button
            // from the title bar.
            EXPECT_EQ(tips->result(), mrCancel);
            EXPECT_EQ(settings_.ShowTips, ticked);

            const auto tutorial = ShownTutorial();
            tutorial->chkShowTutorial->setChecked(ticked);
            closing.Close(*tutorial, *tutorial->btnExit);
            EXPECT_FALSE(tutorial->isVisible());
            EXPECT_EQ(tutorial->result(), mrCancel);
            EXPECT_EQ(settings_.ShowTutorial, ticked);
        }
    }
}

TEST_F(HelpWindowsTest, TheHelpMenuShowsTheWindowsWithTheSettingsTicks)
{
    settings_.ShowTips = true;
    settings_.ShowTutorial = false;
    // The function runs in place of a user when the menu function opens its dialog. The cast to a
    // reference throws if some other dialog is opened, so a wrong window cannot pass unnoticed.
    answerer_.AnswerWith([](QDialog& Dialog) {
        auto& tips = dynamic_cast<TfrmTips&>(Dialog);
        tips.show();
        EXPECT_TRUE(tips.chkShowTips->isChecked());
        EXPECT_EQ(tips.windowTitle(), "Tip of the Day");
        EXPECT_EQ(tips.chkShowTips->text(), "Show these tips every time Quillmark starts");
        // Reverses the tick that came from the settings, so the check after ShowTipsForm shows
        // that the change went all the way back.
        tips.chkShowTips->setChecked(false);
        tips.btnExit->click();
        return tips.result();
    });
    ShowTipsForm(settings_);
    EXPECT_FALSE(settings_.ShowTips);

    // The same round trip with the values the other way: unticked at first, then ticked, and
    // closed by close() instead of the button.
    answerer_.AnswerWith([](QDialog& Dialog) {
        auto& tutorial = dynamic_cast<TfrmTutorial&>(Dialog);
        tutorial.show();
        EXPECT_FALSE(tutorial.chkShowTutorial->isChecked());
        EXPECT_EQ(tutorial.windowTitle(), "Tutorial");
        EXPECT_EQ(tutorial.chkShowTutorial->text(),
                  "Show this tutorial every time Quillmark starts");
        tutorial.chkShowTutorial->setChecked(true);
        tutorial.close();
        return tutorial.result();
    });
    ShowTutorialForm(settings_);
    EXPECT_TRUE(settings_.ShowTutorial);
}

TEST_F(HelpWindowsTest, EachTutorialPageHasItsTitleNumberAndOnlyItsOwnPicture)
{
    // Pages count from 1 and this array from 0, so page 7 is compared with titles[6].
    const char* const titles[] = {"Welcome to Quillmark!",
                                  "Adding a Customer Order",
                                  "Create a Quotation",
                                  "To Update an Order's Progress",
                                  "Managing Products",
                                  "Create a Customer Order, notify Customers and Colleagues",
                                  "Management of the Order Progress Stages"};
    const auto tutorial = ShownTutorial();
    for (int page = 1; page <= TutorialPageCount; ++page) {
        SCOPED_TRACE(page);
        tutorial->ShowPage(page);
        EXPECT_EQ(tutorial->CurrentPage, page);
        EXPECT_EQ(tutorial->lblTitle->text(), titles[page - 1]);
        EXPECT_EQ(tutorial->lblPageNo->text(), QString("Page %1 of 7").arg(page));
        const QString text = TutorialPageText(page);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains("PROGRAM_NAME"));
        // The page text uses CR LF while the label holds plain LF. The text is copied first
        // because replace() changes the string it is called on.
        EXPECT_EQ(tutorial->lblTutorial1->text(), QString(text).replace("\r\n", "\n"));
        // Each page is checked against all the pictures, so one left over from the previous page
        // is found too. isVisibleTo() asks about the picture relative to the form, whether or not
        // the form itself is on the screen.
        for (int picture = 1; picture <= TutorialPageCount; ++picture)
            EXPECT_EQ(tutorial->imgTutorial[std::size_t(picture - 1)]->isVisibleTo(tutorial.get()),
                      picture == page)
                << picture;
    }
}

TEST_F(HelpWindowsTest, TutorialTextsAreJoinedWithTwoLineBreaks)
{
    EXPECT_TRUE(TutorialPageText(3).startsWith(
        "Simply click the \"Customer Quote\" button.\r\n\r\nNow select"));
    // The last paragraph of page 3 keeps its two line breaks, whereas page 6 ends directly with
    // its words.
    EXPECT_TRUE(TutorialPageText(3).endsWith("modify prices and create the order!\r\n\r\n"));
    EXPECT_EQ(TutorialPageText(7).count("\r\n\r\n"), 4);
    EXPECT_TRUE(TutorialPageText(7).contains(
        "simple as:-\r\n\r\nAcknowledge, Pack and Dispatch.\r\n\r\nThey can be as complex as:-"
        "\r\n\r\nAcknowledge, Manufacture, Test, Final Assembly, Labelling, Quality Control, "
        "Pack, Dispatch.\r\n\r\nYou can define"));
    EXPECT_TRUE(TutorialPageText(1).startsWith(
        "Quillmark allows staff to manage Customer Orders, Quotation and the 'Order "
        "Lifecycle', something which is not possible with most 'contact management' software "
        "programs. Quillmark takes-over where your Contact Manager leaves off."));
    EXPECT_TRUE(TutorialPageText(1).contains("integrates with ACT!\r\n\r\nQuillmark lets you"));
    EXPECT_TRUE(TutorialPageText(2).contains("just select the Customer.  Now enter their"));
    EXPECT_TRUE(TutorialPageText(6).endsWith("Options in the Tools menu.."));
    // Pages 0 and 8 lie just outside 1 to 7 and give an empty text instead of an error.
    EXPECT_EQ(TutorialPageText(0), QString());
    EXPECT_EQ(TutorialPageText(8), QString());
}

TEST_F(HelpWindowsTest, BackAndNextStopAtTheFirstAndLastPage)
{
    const auto tutorial = ShownTutorial();
    EXPECT_EQ(tutorial->CurrentPage, 1);
    EXPECT_FALSE(tutorial->btnBack->isEnabled());
    EXPECT_TRUE(tutorial->btnNext->isEnabled());

    // The first four rows move one page and check the buttons on arrival. The last two press
    // against the ends: Back on page 1 and Next on page 7 must stay where they are.
    const struct {
        int From;
        bool Next;
        int To;
        bool BackOn;
        bool NextOn;
    } cases[] = {
        {1, true, 2, true, true},  {2, false, 1, false, true}, {6, true, 7, true, false},
        {7, false, 6, true, true}, {1, false, 1, false, true}, {7, true, 7, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.From).arg(c.Next ? "Next" : "Back").toStdString());
        // Sets the starting page afresh, so no row depends on where the one before it ended.
        tutorial->ShowPage(c.From);
        // Straight to the handler: the buttons at the ends are disabled.
        if (c.Next)
            tutorial->btnNextClick();
        else
            tutorial->btnBackClick();
        EXPECT_EQ(tutorial->CurrentPage, c.To);
        EXPECT_EQ(tutorial->btnBack->isEnabled(), c.BackOn);
        EXPECT_EQ(tutorial->btnNext->isEnabled(), c.NextOn);
    }

    tutorial->ShowPage(1);
    // Six clicks lead from page 1 to page 7. click() does nothing on a disabled button, so this
    // also proves that Next stays enabled on the way.
    for (int click = 0; click < 6; ++click)
        tutorial->btnNext->click();
    EXPECT_EQ(tutorial->lblPageNo->text(), "Page 7 of 7");
}

TEST_F(HelpWindowsTest, EveryTutorialPageShowsAtTheTutorialsOneSize)
{
    const auto tutorial = ShownTutorial();
    TStepSizes sizes;
    // Page 1 is recorded here, which is why the loop begins at 2. Each further page is reached by
    // the button, as a user would, and measured after the change.
    sizes.Record(*tutorial);
    for (int page = 2; page <= 7; ++page) {
        tutorial->btnNext->click();
        sizes.Record(*tutorial);
    }
    EXPECT_TRUE(sizes.AllAlike());
}

TEST_F(HelpWindowsTest, TheTutorialPicturesAreSevenDifferentDrawings)
{
    std::vector<QImage> pictures;
    for (int page = 1; page <= TutorialPageCount; ++page) {
        const QImage picture = TutorialPicture(page).toImage();
        ASSERT_FALSE(picture.isNull()) << page;
        // Compares the new drawing with those of the earlier pages, so each pair is checked once.
        // Adding 1 turns the index back into a page number for the message.
        for (std::size_t other = 0; other < pictures.size(); ++other)
            EXPECT_NE(picture, pictures[other]) << page << " is drawn like " << other + 1;
        pictures.push_back(picture);
    }
    EXPECT_TRUE(TutorialPicture(0).isNull());
    EXPECT_TRUE(TutorialPicture(8).isNull());
}

TEST_F(HelpWindowsTest, TheSplashShowsVersionAndBuildInABorderlessWindow)
{
    // The splash is never shown here: its texts, size, flags and logo must be ready once it is
    // constructed.
    TfrmSplash splash;
    EXPECT_EQ(splash.lblVersion->text(), "Version 4.0.0");
    EXPECT_EQ(splash.lblBuild->text(), "Build 0179");
    EXPECT_EQ(splash.size(), QSize(376, 214));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(splash.imgLogo->pixmap().isNull());
}

} // namespace
