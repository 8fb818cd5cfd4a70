/*
 * Checks that ReadOutlookAccounts adds the accounts found under a given home folder to a list,
 * keeps what the list already holds and succeeds when it finds none.
 */
#include "mainwindow/uMailProgramAccounts.h"
#include "QuillmarkTest.h"

class ReadOutlookAccountsTest : public QuillmarkTest {};

TEST_F(ReadOutlookAccountsTest, AppendsTheMailProgramsAccountsToTheList)
{
    TEmailAccountList list;
    list.push_back(std::make_unique<TEmailAccount>());
    list.back()->AccountName = "Kept";

    ASSERT_TRUE(ReadOutlookAccounts(list, TestDataPath("thunderbird/no-such-home")));
    ASSERT_EQ(list.size(), 1u);

    ASSERT_TRUE(ReadOutlookAccounts(list, TestDataPath("thunderbird/two-profiles")));
    // The kept entry plus four from the profiles; new ones go behind it.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0]->AccountName, "Kept");
    const TEmailAccount& work = *list[2];
    EXPECT_EQ(work.AccountName, "Work\nOffice");
    EXPECT_EQ(work.DisplayName, "Ann \"The Boss\" Smith");
    EXPECT_EQ(work.EmailAddress, "ann@example.com");
    EXPECT_EQ(work.SMTPServer, "mail.example.com");
    EXPECT_EQ(work.SMTPPort, 587);
    EXPECT_EQ(list[3]->SMTPPort, 25);
}
