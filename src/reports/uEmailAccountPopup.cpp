/*
 * Shows the current mail account beside a button that drops down a menu of three, and passes a
 * choice on to the program's own account selection. The items start with built-in captions and the
 * label starts empty, so the owner calls CopyEmailAccountCaptions and ShowAccountName to bring
 * them in line with the main window. After a choice the label and check mark are taken from the
 * shared account state, not from the click.
 */
#include "uEmailAccountPopup.h"

#include "core/uTranslate.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

TEmailAccountPopup::TEmailAccountPopup(const TEmailAccountMenu& Accounts, QWidget* Parent)
    : QWidget(Parent)
    , lblAccountName(new QLabel(this))
    , elsb_EmailAccount(new QToolButton(this))
    , popupmenuEmailAccount(new QMenu(this))
    , Accounts_(Accounts)
{
    lblAccountName->setObjectName("lblAccountName");
    // A caption containing something like "<b>" is shown as typed instead of being read as markup.
    lblAccountName->setTextFormat(Qt::PlainText);
    elsb_EmailAccount->setObjectName("elsb_EmailAccount");
    elsb_EmailAccount->setToolTip(TranslateText("E-mail Account"));
    elsb_EmailAccount->setArrowType(Qt::DownArrow);
    popupmenuEmailAccount->setObjectName("popupmenuEmailAccount");
    const char* const captions[] = {"I'm At Work", "I'm at Home", "I'm in Transit"};
    // The group is exclusive by default, so checking one item clears the others.
    auto* group = new QActionGroup(this);
    for (int n = 0; n < 3; ++n) {
        QAction* item = popupmenuEmailAccount->addAction(TranslateText(captions[n]));
        item->setObjectName("tbiEmailAccount" + QString::number(n + 1));
        item->setCheckable(true);
        group->addAction(item);
        // n is captured by value because the loop variable is gone when the item is clicked. Items
        // count from 0, accounts from 1.
        connect(item, &QAction::triggered, this, [this, n] { tbiEmailAccountClick(n + 1); });
        tbiEmailAccount[std::size_t(n)] = item;
    }
    connect(elsb_EmailAccount, &QToolButton::clicked, this,
            &TEmailAccountPopup::elsb_EmailAccountClick);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblAccountName, 1);
    layout->addWidget(elsb_EmailAccount);
}

void TEmailAccountPopup::CopyEmailAccountCaptions()
{
    for (std::size_t n = 0; n < tbiEmailAccount.size(); ++n) {
        tbiEmailAccount[n]->setText(Accounts_.Items[n]->text());
        // setChecked does not emit triggered, so copying the marks selects no account.
        tbiEmailAccount[n]->setChecked(Accounts_.Items[n]->isChecked());
    }
}

void TEmailAccountPopup::ShowAccountName()
{
    lblAccountName->setText(CheckedEmailAccountCaption(Accounts_));
}

void TEmailAccountPopup::tbiEmailAccountClick(int Account)
{
    // Choosing the account that is already current selects nothing again.
    if (Accounts_.Current != Account)
        SelectEmailAccount(Accounts_, Account, false);
    // A refused account leaves the current one checked here too.
    if (Accounts_.Current >= 1 && Accounts_.Current <= 3)
        tbiEmailAccount[std::size_t(Accounts_.Current - 1)]->setChecked(true);
    ShowAccountName();
}

void TEmailAccountPopup::elsb_EmailAccountClick()
{
    popupmenuEmailAccount->popup(
        elsb_EmailAccount->mapToGlobal(QPoint(0, elsb_EmailAccount->height())));
}
