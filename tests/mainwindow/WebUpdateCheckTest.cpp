#include "Clock.h"
#include "core/uTarnwellShow.h"
#include "DateTimeUtils.h"
#include "IniFile.h"
#include "maintenance/uWebUpdateServers.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uWebUpdateCheck.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <vector>

// The weekly web update check of the window's first showing and the items that open the web
// update window; the window is replaced by the test unless a test says otherwise.
namespace {

class WebUpdateCheckTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        SetUpdateHostsForTesting(TUpdateHosts{"one.test", ""});
    }
    void TearDown() override
    {
        SetUpdateHostsForTesting(std::nullopt);
        MainWindowFixture::TearDown();
    }

    // The day of the last check as the settings file keeps it, 0 when it keeps none.
    int StoredLastCheck() const
    {
        return IniFile(SettingsPath()).readInteger("WebUpdate", "LastWeeklyCheck", 0);
    }

    // Replaces the window's web update window; it records the stored day when it shows.
    void WatchWindow()
    {
        window_->ShowWebUpdate = [this] {
            shownWithStored_.push_back(StoredLastCheck());
        };
    }

    std::vector<int> shownWithStored_;
};

TEST_F(WebUpdateCheckTest, RunsOnceAWeekAndOnlyWhileBothSwitchesAreOn)
{
    const int today = int(Date());
    const struct {
        bool disabled; // DisableWebUpdate
        bool weekly;   // WeeklyCheck
        int daysAgo;   // the day of the last check, before today
        bool shows;
    } cases[] = {
        {false, true, 7, true}, // seven days and ten and a half hours
        {false, true, 30, true}, {false, true, 6, false},   {false, true, 0, false},
        {true, true, 30, false}, {false, false, 30, false}, {true, false, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.disabled << c.weekly << " " << c.daysAgo);
        shownWithStored_.clear();
        WatchWindow();
        window_->DisableWebUpdate = c.disabled;
        window_->WeeklyCheck = c.weekly;
        window_->LastWeeklyCheck = today - c.daysAgo;
        ASSERT_TRUE(window_->SaveSettings());

        EXPECT_EQ(WeeklyWebUpdateCheck(*window_), c.shows);

        // The new day is stored before the window shows; nothing changes when it does not.
        EXPECT_EQ(shownWithStored_, c.shows ? std::vector<int>{today} : std::vector<int>{});
        EXPECT_EQ(window_->LastWeeklyCheck, c.shows ? Now() : today - c.daysAgo);
        EXPECT_EQ(StoredLastCheck(), c.shows ? today : today - c.daysAgo);
    }
}

TEST_F(WebUpdateCheckTest, TheFirstShowingRunsTheCheck)
{
    const int today = int(Date());
    WriteFile(SettingsPath(), SettingsFileText() + "[WebUpdate]\r\nLastWeeklyCheck=" +
                                  QByteArray::number(today - 7) + "\r\n");
    window_ = std::make_unique<TfrmMainQML>();
    WatchWindow();
    window_->FormShow();
    EXPECT_EQ(shownWithStored_, std::vector<int>{today});

    // A later start the same week shows nothing.
    shownWithStored_.clear();
    Clock::SetFixed(FixedNow().addDays(6));
    window_ = std::make_unique<TfrmMainQML>();
    WatchWindow();
    window_->FormShow();
    EXPECT_TRUE(shownWithStored_.empty());
}

TEST_F(WebUpdateCheckTest, WithoutAnUpdateServerNothingOpens)
{
    // The items open the real window (answered at once), or say there is no server.
    const QString noServer = "No web update server has been set for this copy of Quillmark.";
    for (const bool configured : {true, false}) {
        SCOPED_TRACE(configured);
        SetUpdateHostsForTesting(TUpdateHosts{configured ? "one.test" : "", ""});
        const qsizetype shownBefore = answerer_.Shown().size();
        for (const char* item : {"tbiWebUpdate", "tbiMenuWebUpdate"}) {
            answerer_.Answer(mrCancel);
            window_->MenuItem(item)->trigger();
        }
        EXPECT_EQ(answerer_.Shown().mid(shownBefore),
                  QStringList(2, configured ? "Web Update" : noServer));
    }

    // The weekly check, due for a month, records and opens nothing.
    WatchWindow();
    const int monthAgo = int(Date()) - 30;
    window_->LastWeeklyCheck = monthAgo;
    ASSERT_TRUE(window_->SaveSettings());
    EXPECT_FALSE(WeeklyWebUpdateCheck(*window_));
    EXPECT_TRUE(shownWithStored_.empty());
    EXPECT_EQ(window_->LastWeeklyCheck, monthAgo);
    EXPECT_EQ(StoredLastCheck(), monthAgo);
}

} // namespace
