/*
 * Writes a settings file, creates the main window and checks the menu state that results. The
 * sort, hide and sample order items follow from creating the window, while the account and
 * document captions are applied by separate calls. The file has to be written first, because the
 * window reads it as it is created. Some tests also save or load again, to see what happens to a
 * stored value that cannot be used.
 */
#include "core/uPaths.h"
#include "DatabaseTest.h"
#include "IniFile.h"
#include "mainwindow/uEmailAccounts.h"
#include "mainwindow/uMain.h"

#include <memory>
#include <QAction>

namespace {

// The menu state that loading the settings sets, seen in a window that is created but not
// shown.
class SettingsMenusTest : public DatabaseTest {
protected:
    static QString SettingsPath() { return SettingsFolder + "TarnwellQuillmark.ini"; }

    // The given text continues the [Preferences] section, so plain keys land there, and it may
    // open further sections such as [DemoEntry]. Lines must end in CRLF, as the callers' do.
    static void WriteSettings(const QByteArray& Preferences)
    {
        WriteFile(SettingsPath(), "[Language]\r\nLanguageCode=1\r\n"
                                  "[Preferences]\r\nUsingNewPOIniFile=1\r\n" +
                                      Preferences);
    }

    // Returns the index of the checked sort item, which is also the value stored as SortOrder, or
    // -1 when none is checked. A second checked item fails the test without stopping it.
    static int CheckedSortItem(const TfrmMainQML& Window)
    {
        int checked = -1;
        for (int value = 0; value < int(Window.SortItems.size()); ++value) {
            if (Window.SortItems[value]->isChecked()) {
                EXPECT_EQ(checked, -1) << "a second sort item is checked: " << value;
                checked = value;
            }
        }
        return checked;
    }
};
} // namespace

TEST_F(SettingsMenusTest, SortOrderChecksItsItemAndAValueOutOfRangeChangesNothing)
{
    // The accepted range ends at 7. Values above or below it, and text that is no number, leave a
    // new window on item 0.
    const struct {
        const char* stored;
        int checked;
    } cases[] = {{"5", 5}, {"7", 7}, {"9", 0}, {"-1", 0}, {"x", 0}};
    for (const auto& c : cases) {
        WriteSettings(QByteArray("SortOrder=") + c.stored + "\r\n");
        // A new window for each case, so that no choice carries over from the one before.
        TfrmMainQML window;
        EXPECT_EQ(CheckedSortItem(window), c.checked) << c.stored;
        ASSERT_TRUE(window.SaveSettings());
        // Saving replaces the unusable value in the file with the item in use. The default of -1
        // keeps a missing key from passing as 0.
        EXPECT_EQ(IniFile(SettingsPath()).readInteger("Preferences", "SortOrder", -1), c.checked)
            << c.stored;
    }

    // A later load with a value out of range keeps the item the user chose.
    WriteSettings("SortOrder=3\r\n");
    TfrmMainQML window;
    // Changes the file behind the open window, which still has item 3 checked. The following load
    // meets 8 and must keep 3 rather than fall back to 0.
    IniFile ini(SettingsPath());
    ini.writeInteger("Preferences", "SortOrder", 8);
    ASSERT_TRUE(ini.save());
    window.LoadSettings();
    EXPECT_EQ(CheckedSortItem(window), 3);
    ASSERT_TRUE(window.SaveSettings());
    EXPECT_EQ(IniFile(SettingsPath()).readInteger("Preferences", "SortOrder", -1), 3);
}

// Despite their names, the two Show items are ticked when orders are hidden, so a tick is the
// opposite of the flag: ShowCompletedOrders=0 gives a ticked item and a false flag. The sample
// item appears only in the case where both SampleOrdersCheckbox and DemoEntryAdded are 1, and
// there the stored zeros for completed and cancelled orders are overruled.
TEST_F(SettingsMenusTest, HideItemsAndSampleOrdersItemFollowTheShowFlags)
{
    const struct {
        const char* preferences;
        bool hideCompleted;
        bool hideCancelled;
        bool sampleItemVisible;
    } cases[] = {
        // While the sample orders are offered every order is listed.
        {"SampleOrdersCheckbox=1\r\nShowCompletedOrders=0\r\nShowCancelledOrders=0\r\n"
         "[DemoEntry]\r\nDemoEntryAdded=1\r\n",
         false, false, true},
        {"SampleOrdersCheckbox=0\r\nShowCompletedOrders=0\r\nShowCancelledOrders=1\r\n"
         "[DemoEntry]\r\nDemoEntryAdded=1\r\n",
         true, false, false},
        {"SampleOrdersCheckbox=0\r\nShowCompletedOrders=1\r\nShowCancelledOrders=0\r\n", false,
         true, false},
        {"SampleOrdersCheckbox=1\r\n[DemoEntry]\r\nDemoEntryAdded=0\r\n", false, false, false},
    };
    for (const auto& c : cases) {
        WriteSettings(c.preferences);
        TfrmMainQML window;
        EXPECT_EQ(window.tbiShowCompletedOrders->isChecked(), c.hideCompleted) << c.preferences;
        EXPECT_EQ(window.tbiShowCancelledOrders->isChecked(), c.hideCancelled) << c.preferences;
        EXPECT_EQ(window.ShowCompletedOrders, !c.hideCompleted) << c.preferences;
        EXPECT_EQ(window.ShowCancelledOrders, !c.hideCancelled) << c.preferences;
        // An action reports its own visibility, so this works although the window is never shown.
        EXPECT_EQ(window.tbiShowSampleOrders->isVisible(), c.sampleItemVisible) << c.preferences;
    }
}

// Settings and CurrentEmailAccount count from 1 while the menu arrays count from 0, so account 3
// is the item at index 2.
TEST_F(SettingsMenusTest, AccountCaptionsAndTheDefaultAccountComeFromTheSettings)
{
    WriteFile(SettingsPath(), "[Language]\r\nLanguageCode=1\r\n"
                              "[E-mail]\r\nAccountName1=I'm At Work\r\nAccountName2=I'm at Home\r\n"
                              "AccountName3=I'm in Transit\r\nAccountAsDefault1=0\r\n"
                              "AccountAsDefault2=0\r\nAccountAsDefault3=1\r\n"
                              "[Preferences]\r\nUsingNewPOIniFile=1\r\n"
                              "CustomerOrderReportTitle2=Delivery Note\r\n");
    TfrmMainQML window;
    window.ApplyEmailAccounts(true);
    EXPECT_EQ(window.tbiEmailAccount[0]->text(), "I'm At Work");
    EXPECT_EQ(window.tbiEmailAccount[1]->text(), "I'm at Home");
    EXPECT_EQ(window.tbiEmailAccount[2]->text(), "I'm in Transit");
    // The default account is selected even before it can send.
    EXPECT_EQ(window.CurrentEmailAccount, 3);
    EXPECT_TRUE(window.tbiEmailAccount[2]->isChecked());
    EXPECT_FALSE(window.tbiEmailAccount[0]->isChecked());

    window.UpdateViewPrintMenuCaptions();
    // Title 2 comes from the file, whereas titles 1 and 3 are absent there and show the defaults
    // Customer Order and Invoice.
    EXPECT_EQ(window.tbiMenuViewOrder[1]->text(), "View (Delivery Note)...");
    EXPECT_EQ(window.tbiMenuPrintOrder[0]->text(), "Print (Customer Order)...");
    EXPECT_EQ(window.tbiPopupViewOrder[2]->text(), "View (Invoice)...");
    EXPECT_TRUE(window.tbiPopupViewOrder[2]->isVisible());
}

// A menu takes a single "&" for a shortcut mark: "Office & Co" would show as "Office _Co".
TEST_F(SettingsMenusTest, AnAccountsNameAndADocumentsTitleShowTheirAmpersandInTheMenus)
{
    WriteFile(SettingsPath(), "[Language]\r\nLanguageCode=1\r\n"
                              "[E-mail]\r\nAccountName1=Office & Co\r\n"
                              "[Preferences]\r\nUsingNewPOIniFile=1\r\n"
                              "CustomerOrderReportTitle3=Invoice & Receipt\r\n");
    TfrmMainQML window;
    window.ApplyEmailAccounts(true);
    // The doubled mark belongs to the menu text alone. Qt derives iconText from it by removing
    // shortcut marks, which gives back the name as stored, and the caption helper must return that
    // name as well.
    EXPECT_EQ(window.tbiEmailAccount[0]->text(), "Office && Co");
    EXPECT_EQ(window.tbiEmailAccount[0]->iconText(), "Office & Co");
    EXPECT_EQ(CheckedEmailAccountCaption(window.EmailAccountMenu()), "Office & Co");

    window.UpdateViewPrintMenuCaptions();
    // Document titles get the same doubling in the main menu and in the popup.
    EXPECT_EQ(window.tbiMenuViewOrder[2]->text(), "View (Invoice && Receipt)...");
    EXPECT_EQ(window.tbiPopupPrintOrder[2]->text(), "Print (Invoice && Receipt)...");
}
