#pragma once

#include <array>
#include <QString>

struct TSettings;

// The working copy of one e-mail account that the options dialog edits; the settings are
// given back only at Save.
struct TEmailAccountCopy {
    QString Name;
    bool AsDefault = false;
    QString SMTPServer;
    int SMTPPort = 25;
    QString YourEmail;
    QString UserName;
    bool Authenticate = false;
    QString Login;
    QString Password;
};

// Accounts 1, 2 and 3 at the indexes 0, 1 and 2.
using TEmailAccountCopies = std::array<TEmailAccountCopy, 3>;

// The three accounts' settings, with at most one default: the first account marked default
// stays so, the others are cleared.
TEmailAccountCopies TakeAccountCopies(const TSettings& Settings);
// The copies into the settings of the three accounts.
void GiveAccountCopies(const TEmailAccountCopies& Copies, TSettings& Settings);
// Account (1 to 3) becomes the only default one.
void MakeOnlyDefault(TEmailAccountCopies& Copies, int Account);
// "Account n - " and the copy's name, with " (Default)" behind the default account.
QString AccountCaption(int Account, const TEmailAccountCopy& Copy);
