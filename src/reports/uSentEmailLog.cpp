/*
 * Shows logged mails in a tree that is read anew each time the window opens. The base constructor
 * builds what the windows share and leaves the Heading layout open, so that a derived constructor
 * can add its own line under the caption. Showing the window runs FormShow, which asks the derived
 * ReadRows for plain texts and turns each into a cell. The derived class thus supplies data only
 * and escapes nothing itself.
 */
#include "uSentEmailLog.h"

#include "catalogue/uCustomerDialog.h"
#include "ColumnFit.h"
#include "core/uClasses.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uEmailStore.h"
#include "ListSelection.h"
#include "RichText.h"
#include "RichTextDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

TSentEmailsWindow::TSentEmailsWindow(const TSettings& Settings, const QSqlDatabase& Database,
                                     QWidget* Owner, const char* Name, const char* Caption,
                                     const std::vector<const char*>& Columns)
    : QDialog(Owner)
    , imgLogo(new QLabel(this))
    , treeSentEmails(new QTreeWidget(this))
    , btnHelp(new QPushButton(TranslateText("&Help"), this))
    , btnClose(new QPushButton(TranslateText("Close"), this))
    , Heading(new QVBoxLayout)
    , Settings_(Settings)
    , Database_(Database)
{
    setObjectName(Name);
    setWindowTitle(TranslateText(Caption));
    resize(880, 420);
    PaintFormWhite(this);
    imgLogo->setObjectName("imgLogo");
    treeSentEmails->setObjectName("treeSentEmails");
    btnHelp->setObjectName("btnHelp");
    btnClose->setObjectName("btnClose");
    // Push buttons in a dialog are auto-default, so with the focus on Help the Enter key would
    // open the help; without it Enter still goes to Close.
    btnHelp->setAutoDefault(false);
    btnClose->setDefault(true);

    treeSentEmails->setRootIsDecorated(false);
    ShowCurrentOnlyWhenSelected(*treeSentEmails);
    treeSentEmails->setItemDelegate(new RichTextDelegate(treeSentEmails));
    // The captions also give the tree its columns, so the texts of each row from ReadRows must
    // stand in this same order.
    QStringList headers;
    for (const char* caption : Columns)
        headers << TranslateText(caption);
    treeSentEmails->setHeaderLabels(headers);
    treeSentEmails->header()->setStretchLastSection(true);

    Heading->addWidget(NewFormHeading(this));
    auto* top = new QHBoxLayout;
    top->addLayout(Heading, 1);
    top->addWidget(imgLogo, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(treeSentEmails, 1);
    layout->addLayout(buttons);

    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrOK); });
}

void TSentEmailsWindow::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; they must not read the log again and lose the user's selection.
    if (!Event->spontaneous())
        FormShow();
}

void TSentEmailsWindow::FormShow()
{
    LoadSmallLogo(imgLogo);
    // Painting is off until the end of the refill, so an early return added in between would have
    // to turn it on again.
    treeSentEmails->setUpdatesEnabled(false);
    treeSentEmails->clear();
    QList<QTreeWidgetItem*> items;
    for (const QStringList& row : ReadRows()) {
        auto* item = new QTreeWidgetItem;
        // The cells are drawn as rich text, so a subject such as "A < B" has to be escaped to
        // appear as it was typed.
        for (int column = 0; column < row.size(); ++column)
            item->setText(column, QStringLiteral("<html>") + HtmlEscape(row[column]));
        items.append(item);
    }
    treeSentEmails->addTopLevelItems(items);
    // The widths depend on the texts, so this has to follow the adding of the items.
    FitColumnsToContents(*treeSentEmails, *treeSentEmails->header());
    treeSentEmails->setUpdatesEnabled(true);
}

QString TSentEmailsWindow::SentText(const TEmailLogRow& Email) const
{
    // Settings_ is a reference, so a changed date format applies from the next showing.
    return FormatDateTime(Settings_.DisplayDateFormat + " hh:nn", Email.DateSent);
}

TfrmSentEmailLog::TfrmSentEmailLog(const TSettings& Settings, const QSqlDatabase& Database,
                                   const TOrder& Order, QWidget* Owner)
    : TSentEmailsWindow(Settings, Database, Owner, "frmSentEmailLog", "Sent Email Log",
                        {"To", "Subject", "Sent", "File Attachments"})
    , lblSupplierName(new QLabel(Order.Quote ? Order.QuoteNumber : Order.InternalOrderNo, this))
    , CustomerID_(Order.CustomerID)
    , OrderID_(Order.OrderID)
{
    lblSupplierName->setObjectName("lblSupplierName");
    // Left to itself, a label guesses whether its text is markup; the number is to appear as
    // stored.
    lblSupplierName->setTextFormat(Qt::PlainText);
    auto* order = new QHBoxLayout;
    order->addWidget(new QLabel(TranslateText("Sent Email Log for:"), this));
    order->addWidget(lblSupplierName, 1);
    Heading->addLayout(order);
    TranslateForm(this);
}

std::vector<QStringList> TfrmSentEmailLog::ReadRows() const
{
    std::vector<QStringList> rows;
    for (const TEmailLogRow& email : OrderEmailLog(Database_, CustomerID_, OrderID_).Rows)
        rows.push_back({email.To, email.Title, SentText(email), email.FileAttachments});
    return rows;
}
