#pragma once

#include <array>
#include <functional>
#include <QString>

class QAction;
class QWidget;
struct TSettings;

// The Email Account items of the Tools menu and the account whose settings send the mail.
struct TEmailAccountMenu {
    const TSettings& Settings;
    // tbiEmailAccount1 to 3, checkable in one group.
    std::array<QAction*, 3> Items;
    // The account in use, 1 to 3.
    int& Current;
    // Offers the e-mail options; empty while there is no options window to offer.
    std::function<void()> ShowOptions;
    QWidget* MessageOwner = nullptr;
    // Shows the current account's name where the window shows it; run after every choice.
    std::function<void()> ShowAccountName = {};
};

// The caption of account 1 to 3: its name, or "Account n" for one never named.
QString EmailAccountCaption(const TSettings& Settings, int Account);
// The caption of the account whose item is checked (1, else 2, else 3).
QString CheckedEmailAccountCaption(const TEmailAccountMenu& Menu);

// Captions the items with the accounts' names ("Account n" for one never named), then makes
// an account current: with UseDefault the first account marked default (1 when none) without
// asking, else the current one as SelectEmailAccount does.
void ApplyEmailAccounts(const TEmailAccountMenu& Menu, bool UseDefault);
// Makes Account current and checks its item when Force or when the account is configured.
// Otherwise asks whether to configure the e-mail options now (only Yes runs ShowOptions), then
// makes Account current if it is configured by then, else checks the current account's item.
// Either way ends with ShowAccountName.
void SelectEmailAccount(const TEmailAccountMenu& Menu, int Account, bool Force);

// The check every e-mail command begins with: true when the current account is configured.
// Otherwise asks whether to configure the e-mail options now; No (or closing) ends with
// false, Yes runs ShowOptions and, when the account is still not configured, says that no
// e-mail can be sent until it is and ends with false.
bool CheckEmailAccount(const TEmailAccountMenu& Menu);

// Text as the e-mail commands put it in a mail window: its lines, then two empty lines, the
// user's name and company (also when empty), then the company's address lines and its
// "Tel: ", "Fax: ", "Email: " and "Web: " lines, each only when set; lines joined by CR LF.
// An empty Text gives no line of its own, so the mail starts with the two empty lines.
QString AppendEmailSignature(const QString& Text, const TSettings& Settings);
