#pragma once

#include <array>
#include <functional>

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
};

// Captions the items with the accounts' names ("Account n" for one never named), then makes
// an account current: with UseDefault the first account marked default (1 when none) without
// asking, else the current one as SelectEmailAccount does.
void ApplyEmailAccounts(const TEmailAccountMenu& Menu, bool UseDefault);
// Makes Account current and checks its item when Force or when the account is configured.
// Otherwise asks whether to configure the e-mail options now (only Yes runs ShowOptions), then
// makes Account current if it is configured by then, else checks the current account's item.
void SelectEmailAccount(const TEmailAccountMenu& Menu, int Account, bool Force);
