/*
 * Moves the settings of three e-mail accounts into an array that can be edited apart from
 * TSettings, and back again. A table of member pointers names the TSettings members of each
 * account, so one loop serves all three. TakeAccountCopies fills the array and settles which
 * account is the default, MakeOnlyDefault moves that mark, and GiveAccountCopies writes the array
 * back.
 */
#include "uEmailAccountCopies.h"

#include "core/uSettings.h"
#include "core/uTranslate.h"

namespace {
struct TAccountMembers {
    QString TSettings::*Name;
    bool TSettings::*AsDefault;
    QString TSettings::*SMTPServer;
    int TSettings::*SMTPPort;
    QString TSettings::*YourEmail;
    QString TSettings::*UserName;
    bool TSettings::*Authenticate;
    QString TSettings::*Login;
    QString TSettings::*Password;
};

using S = TSettings;
// Row n holds account n + 1. Several columns share the type QString, so two swapped entries would
// still compile and mix up, say, login and password. The loops run to the size of
// TEmailAccountCopies, so the row count must match it.
constexpr TAccountMembers Accounts[3] = {
    {&S::AccountName1, &S::AccountAsDefault1, &S::SMTPServer1, &S::SMTPPort1, &S::YourEmail1,
     &S::UserName1, &S::SMTPAuthenticate1, &S::SMTPAuthenticateUsername1,
     &S::SMTPAuthenticatePassword1},
    {&S::AccountName2, &S::AccountAsDefault2, &S::SMTPServer2, &S::SMTPPort2, &S::YourEmail2,
     &S::UserName2, &S::SMTPAuthenticate2, &S::SMTPAuthenticateUsername2,
     &S::SMTPAuthenticatePassword2},
    {&S::AccountName3, &S::AccountAsDefault3, &S::SMTPServer3, &S::SMTPPort3, &S::YourEmail3,
     &S::UserName3, &S::SMTPAuthenticate3, &S::SMTPAuthenticateUsername3,
     &S::SMTPAuthenticatePassword3},
};
} // namespace

TEmailAccountCopies TakeAccountCopies(const TSettings& Settings)
{
    TEmailAccountCopies copies;
    // Counts from 1, so 0 can mean that no default was found. With accounts 2 and 3 marked it ends
    // as 2, and MakeOnlyDefault then clears account 3.
    int firstDefault = 0;
    for (std::size_t n = 0; n < copies.size(); ++n) {
        const TAccountMembers& account = Accounts[n];
        // Aggregate initialisation: the values must follow the field order of TEmailAccountCopy.
        copies[n] = {Settings.*account.Name,         Settings.*account.AsDefault,
                     Settings.*account.SMTPServer,   Settings.*account.SMTPPort,
                     Settings.*account.YourEmail,    Settings.*account.UserName,
                     Settings.*account.Authenticate, Settings.*account.Login,
                     Settings.*account.Password};
        if (copies[n].AsDefault && firstDefault == 0)
            firstDefault = int(n) + 1;
    }
    if (firstDefault != 0)
        MakeOnlyDefault(copies, firstDefault);
    return copies;
}

void GiveAccountCopies(const TEmailAccountCopies& Copies, TSettings& Settings)
{
    for (std::size_t n = 0; n < Copies.size(); ++n) {
        const TAccountMembers& account = Accounts[n];
        const TEmailAccountCopy& copy = Copies[n];
        Settings.*account.Name = copy.Name;
        Settings.*account.AsDefault = copy.AsDefault;
        Settings.*account.SMTPServer = copy.SMTPServer;
        Settings.*account.SMTPPort = copy.SMTPPort;
        Settings.*account.YourEmail = copy.YourEmail;
        Settings.*account.UserName = copy.UserName;
        Settings.*account.Authenticate = copy.Authenticate;
        Settings.*account.Login = copy.Login;
        Settings.*account.Password = copy.Password;
    }
}

// Account 2 gives false, true, false; a number outside 1 to 3 leaves no default at all.
void MakeOnlyDefault(TEmailAccountCopies& Copies, int Account)
{
    for (std::size_t n = 0; n < Copies.size(); ++n)
        Copies[n].AsDefault = int(n) + 1 == Account;
}

QString AccountCaption(int Account, const TEmailAccountCopy& Copy)
{
    return TranslateText("Account") + " " + QString::number(Account) + " - " + Copy.Name +
           (Copy.AsDefault ? TranslateText(" (Default)") : QString());
}
