/*
 * Copies the names, address, server and port of each Thunderbird account found under HomeFolder
 * into a new TEmailAccount, which List then owns; accounts already in List are not compared.
 */
#include "uMailProgramAccounts.h"

#include "MailProgramAccounts.h"

bool ReadOutlookAccounts(TEmailAccountList& List, const QString& HomeFolder)
{
    for (const MailProgramAccount& found : readThunderbirdAccounts(HomeFolder)) {
        auto account = std::make_unique<TEmailAccount>();
        account->AccountName = found.accountName;
        account->DisplayName = found.displayName;
        account->EmailAddress = found.emailAddress;
        account->SMTPServer = found.smtpServer;
        account->SMTPPort = found.smtpPort;
        List.push_back(std::move(account));
    }
    return true;
}
