#pragma once

#include "mainwindow/uEmailAccounts.h"

#include <array>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

// The account chooser of a mail window: the current account's name and a button whose menu
// holds the three accounts as the main window's account items caption and check them. A
// choice there makes that account current for the whole program (SelectEmailAccount), so
// the next send goes from it.
class TEmailAccountPopup : public QWidget {
    Q_OBJECT

public:
    // Accounts: the main window's account items and current account.
    explicit TEmailAccountPopup(const TEmailAccountMenu& Accounts, QWidget* Parent = nullptr);

    // The popup items take the captions and check marks of the main window's items.
    void CopyEmailAccountCaptions();
    // lblAccountName shows the account whose main item is checked.
    void ShowAccountName();
    // The popup item of Account (1 to 3) was chosen.
    void tbiEmailAccountClick(int Account);
    // Drops the menu down at the button's lower left corner.
    void elsb_EmailAccountClick();

    QLabel* lblAccountName;
    QToolButton* elsb_EmailAccount;
    QMenu* popupmenuEmailAccount;
    std::array<QAction*, 3> tbiEmailAccount{};

private:
    TEmailAccountMenu Accounts_;
};
