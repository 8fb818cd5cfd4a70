/*
 * Checks two free functions, one that decides whether the current e-mail account may be used and
 * one that builds the signature of a mail. The fixture holds settings, three checkable actions and
 * a current account number, and Menu hands them to the check with a callback for the options
 * window. Scripted answers take the place of the user, so each case fixes which questions appear
 * and what follows from the reply.
 */
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "mainwindow/uEmailAccounts.h"
#include "QuillmarkTest.h"

#include <memory>
#include <QAction>

namespace {

class EmailAccountCheckTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        for (auto& item : items_) {
            item = std::make_unique<QAction>();
            item->setCheckable(true);
        }
    }

    TEmailAccountMenu Menu(std::function<void()> ShowOptions)
    {
        return {.Settings = settings_,
                .Items = {items_[0].get(), items_[1].get(), items_[2].get()},
                .Current = current_,
                .ShowOptions = std::move(ShowOptions)};
    }

    void ConfigureAccount2()
    {
        settings_.SMTPServer2 = "mail.example.com";
        settings_.YourEmail2 = "ann@example.com";
        settings_.UserName2 = "Ann";
    }

    TSettings settings_;
    std::array<std::unique_ptr<QAction>, 3> items_;
    // Account 2 is the one checked, so ConfigureAccount2 fills the settings that decide the
    // result.
    int current_ = 2;
};

constexpr char OfferText[] = "Your Email Options have not been configured for the default "
                             "account.\r\n\r\nWould you like to configure your Email Options now?";
constexpr char RefusedText[] = "You cannot send Email until your Email Options are correctly "
                               "configured.  Please review your options and try again.";

} // namespace

TEST_F(EmailAccountCheckTest, AConfiguredAccountPassesWithoutAQuestion)
{
    ConfigureAccount2();
    EXPECT_TRUE(CheckEmailAccount(Menu({})));
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(EmailAccountCheckTest, TheOfferEndsTheCheckUnlessTheOptionsConfigureTheAccount)
{
    const struct {
        const char* Case;
        int Answer;
        bool OptionsConfigure;
        bool Passes;
        QStringList Shown;
    } cases[] = {
        {"No", mrNo, false, false, {OfferText}},
        {"Yes, options left unconfigured", mrYes, false, false, {OfferText, RefusedText}},
        {"Yes, options configure it", mrYes, true, true, {OfferText}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Case);
        settings_ = TSettings();
        // A new answerer for each case keeps Shown free of the texts of earlier cases.
        ScriptedAnswerer answerer;
        answerer.Answer(each.Answer);
        // Only a Yes that leaves the account unconfigured brings the second message, which needs
        // an answer of its own.
        if (!each.Passes && each.Answer == mrYes)
            answerer.Answer(mrOK);
        int optionsShown = 0;
        const bool passed = CheckEmailAccount(Menu([&] {
            ++optionsShown;
            if (each.OptionsConfigure)
                ConfigureAccount2();
        }));
        EXPECT_EQ(passed, each.Passes);
        EXPECT_EQ(optionsShown, each.Answer == mrYes ? 1 : 0);
        EXPECT_EQ(answerer.Shown(), each.Shown);
        // Neither refusal nor success moves the user to another account.
        EXPECT_EQ(current_, 2);
    }
}

TEST_F(EmailAccountCheckTest, TheSignatureListsOnlyTheCompanyDetailsThatAreSet)
{
    settings_.YourName = "Ann Smith";
    settings_.YourCompany = "Tarn Bakery";
    const QString bare = "\r\n\r\nAnn Smith\r\nTarn Bakery";
    EXPECT_EQ(AppendEmailSignature("", settings_), bare);
    // Body text gets one line break more than an empty body, so two blank lines separate
    // "Delayed." from the name.
    EXPECT_EQ(AppendEmailSignature("Delayed.", settings_), "Delayed.\r\n" + bare);

    settings_.CompanyCity = "Leeds";
    settings_.CompanyTel = "0113 496 0000";
    settings_.CompanyWeb = "tarn.example.com";
    // Details left unset add no line and no label.
    EXPECT_EQ(AppendEmailSignature("", settings_),
              bare + "\r\nLeeds\r\nTel: 0113 496 0000\r\nWeb: tarn.example.com");

    // Name and company stay as lines of their own when empty.
    EXPECT_EQ(AppendEmailSignature("", TSettings()), "\r\n\r\n\r\n");
}
