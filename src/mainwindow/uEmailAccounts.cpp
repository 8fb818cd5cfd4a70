/*
 * Keeps the checked menu item, the current account number and the account name the window shows in
 * step, and holds mail commands back while the account is not configured. ApplyEmailAccounts
 * captions the items and passes its choice to SelectEmailAccount, which makes the account current
 * or offers the options; CheckEmailAccount makes a similar offer but leaves the choice of account
 * alone. The settings are held by reference and tested again after ShowOptions, so what was
 * entered there counts at once.
 */
#include "uEmailAccounts.h"

#include "CaptionText.h"
#include "core/uSettings.h"
#include "core/uSettingsFile.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QAction>
#include <QStringList>

namespace {
bool ValidAccount(int Account)
{
    return Account >= 1 && Account <= 3;
}

// Account must be 1 to 3, since it picks the item at Account - 1. Current is a reference, so the
// caller's number changes even though Menu is const.
void MakeCurrent(const TEmailAccountMenu& Menu, int Account)
{
    Menu.Current = Account;
    Menu.Items[std::size_t(Account - 1)]->setChecked(true);
}
} // namespace

QString EmailAccountCaption(const TSettings& Settings, int Account)
{
    const QString& name = Account == 2   ? Settings.AccountName2
                          : Account == 3 ? Settings.AccountName3
                                         : Settings.AccountName1;
    // An account never named keeps a caption the user can tell apart.
    return name.isEmpty() ? TranslateText("Account") + " " + QString::number(Account) : name;
}

QString CheckedEmailAccountCaption(const TEmailAccountMenu& Menu)
{
    // The third account is what remains, so it is also the answer when no item is checked.
    const int account = Menu.Items[0]->isChecked() ? 1 : Menu.Items[1]->isChecked() ? 2 : 3;
    return EmailAccountCaption(Menu.Settings, account);
}

void ApplyEmailAccounts(const TEmailAccountMenu& Menu, bool UseDefault)
{
    const TSettings& settings = Menu.Settings;
    for (std::size_t n = 0; n < Menu.Items.size(); ++n)
        Menu.Items[n]->setText(CaptionAsTyped(EmailAccountCaption(settings, int(n + 1))));
    int account = Menu.Current;
    // The order decides between several marks: with accounts 2 and 3 both marked, 2 is taken.
    if (UseDefault)
        account = settings.AccountAsDefault1   ? 1
                  : settings.AccountAsDefault2 ? 2
                  : settings.AccountAsDefault3 ? 3
                                               : 1;
    // UseDefault doubles as Force, so a default account becomes current even when it is not
    // configured.
    SelectEmailAccount(Menu, account, UseDefault);
}

void SelectEmailAccount(const TEmailAccountMenu& Menu, int Account, bool Force)
{
    // Force does not get past the range check: 0 or 4 still leads to the question and never
    // reaches the item array.
    const bool valid = ValidAccount(Account);
    if (valid && (Force || IsEmailAccountConfigured(Menu.Settings, Account))) {
        MakeCurrent(Menu, Account);
        if (Menu.ShowAccountName)
            Menu.ShowAccountName();
        return;
    }
    // Only Yes opens the options: closing the question is a No.
    if (ShowMessageDialog(TranslateText("Your Email Options have not been configured for this "
                                        "account.\r\n\r\nWould you like to configure your Email "
                                        "Options now?"),
                          miQuestion, mbYesNo, Menu.MessageOwner) == mrYes &&
        Menu.ShowOptions)
        Menu.ShowOptions();
    // Tested again because the options may have been completed meanwhile. If not, the click may
    // already have moved the check mark, so it is put back: with 1 current and an unconfigured 3
    // chosen, item 1 is checked again and Current stays 1.
    if (valid && IsEmailAccountConfigured(Menu.Settings, Account))
        MakeCurrent(Menu, Account);
    else if (ValidAccount(Menu.Current))
        Menu.Items[std::size_t(Menu.Current - 1)]->setChecked(true);
    if (Menu.ShowAccountName)
        Menu.ShowAccountName();
}

bool CheckEmailAccount(const TEmailAccountMenu& Menu)
{
    if (IsEmailAccountConfigured(Menu.Settings, Menu.Current))
        return true;
    if (ShowMessageDialog(TranslateText("Your Email Options have not been configured for the "
                                        "default account.\r\n\r\nWould you like to configure "
                                        "your Email Options now?"),
                          miInformation, mbYesNo, Menu.MessageOwner) != mrYes)
        return false;
    if (Menu.ShowOptions)
        Menu.ShowOptions();
    // A Yes alone proves nothing: ShowOptions may be empty or may have left the account
    // incomplete.
    if (IsEmailAccountConfigured(Menu.Settings, Menu.Current))
        return true;
    ShowMessageBox(TranslateText("You cannot send Email until your Email Options are correctly "
                                 "configured.  Please review your options and try again."),
                   Menu.MessageOwner);
    return false;
}

QString AppendEmailSignature(const QString& Text, const TSettings& Settings)
{
    QStringList lines;
    if (!Text.isEmpty())
        lines << Text;
    // The two empty entries become the blank lines once joined: "Hi" is followed by three line
    // breaks and then the name.
    lines << QString() << QString() << Settings.YourName << Settings.YourCompany;
    // Tests the value without its prefix, so an unset fax number leaves no bare "Fax: " line.
    const auto addWhenSet = [&lines](const QString& Prefix, const QString& Value) {
        if (!Value.isEmpty())
            lines << Prefix + Value;
    };
    for (const QString* line :
         {&Settings.CompanyAddress1, &Settings.CompanyAddress2, &Settings.CompanyAddress3,
          &Settings.CompanyCity, &Settings.CompanyRegion, &Settings.CompanyPostcode,
          &Settings.CompanyCountry})
        addWhenSet(QString(), *line);
    addWhenSet(QStringLiteral("Tel: "), Settings.CompanyTel);
    addWhenSet(QStringLiteral("Fax: "), Settings.CompanyFax);
    addWhenSet(QStringLiteral("Email: "), Settings.CompanyEmail);
    addWhenSet(QStringLiteral("Web: "), Settings.CompanyWeb);
    return lines.join(QStringLiteral("\r\n"));
}
