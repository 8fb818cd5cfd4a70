/*
 * Shows a dialog with one usage tip at a time. The texts sit in a constant table; each showing
 * translates the whole table into two parallel lists, picks a starting entry through the
 * replaceable RandomTip and lets ShowTip fill the labels. "New Tip" steps on from CurrentTip and
 * wraps to the first. Exit, Escape and the window's close box all end in done(), which copies the
 * check box into the shared TSettings and empties the lists.
 */
#include "uTips.h"

#include "catalogue/uCustomerDialog.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <algorithm>
#include <array>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// A tip's text comes in up to three pieces, each passed to the dictionary on its own and
// joined with nothing between them.
struct TTip {
    const char* Title;
    // Places a row does not fill are null through aggregate initialisation, and TipText skips
    // them.
    std::array<const char*, 3> Pieces;
};

// The order of the rows is the order "New Tip" follows and gives the number shown under the text.
// FormShow walks the whole table and the count comes from the lists, so a new row needs no other
// change in this code. As pieces are joined without a separator, a blank between two has to stand
// at the end of one or the start of the next. Neighbouring literals without a comma between them
// are one piece and one lookup.
const TTip Tips[] = {
    {"Import Your Customers from Outlook",
     {"Open Outlook, select File, Import and Export, then Export to a File, Comma Separated "
      "Values (Windows), next select the contacts folder, then input a filename. Now open "
      "PROGRAM_NAME and select Customers, Import Customers, then select the file you have just "
      "created in Outlook, now select 'Outlook' as the Import Type and click next!"}},
    {"Import Your Customers from Outlook Express",
     {"Open Outlook Express, select File, Export, then Address Book. Select 'Text File (Comma "
      "Separated Values)', click 'Export' and then input a filename, now select all the fields "
      "you want to export, now click Finish.",
      " Open PROGRAM_NAME and select Customers, Import Customers, then select the file you have "
      "just created in Outlook Express, now select 'Outlook Express' as the Import Type and "
      "click next!"}},
    {"Order Details",
     {"To see the details of an order, just choose the order from the order list on the left "
      "side of the screen, click on it. You will see diagram showing the status of the order. "
      "The current state is shown in blue, while completed states are greyed-out."}},
    {"Multi-Item Orders",
     {"For multi-items orders, you can view information about each individual item by "
      "expanding the order clicking on the '+' symbol on the left side of the order icon, the "
      "list of individual items that make-up the order will now appear below it."}},
    {"Adding an Order",
     {"By selecting the 'New Customer Order' option from the menu, PROGRAM_NAME will allow you "
      "to enter new customer orders into the system, simply select or add the customer, then "
      "start to select or add the items you wish to order."}},
    {"Creating a Quotation",
     {"Click the 'Customer Quote' button and PROGRAM_NAME will allow you to create a quotation "
      "for goods and services for your selected customer."}},
    {"Convert a Quotation to a Customer Order.",
     {"You can easily convert a Quotation to a Customer Order, simply right mouse click on the "
      "Quotation Icon on the left of the screen and select ",
      "\"Convert Quotation to Customer Order\"",
      ", you can then add or remove products, change prices etc and send the order."}},
    {"Printing Orders",
     {"PROGRAM_NAME has the feature to print out the orders. You can do so by selecting 'View' "
      "in the 'Quotations/Orders' menu and selecting the appropriate document type."}},
    {"Importing Product Data",
     {"If you have your product data in an Excel file, then save the data as a .CSV. All that "
      "PROGRAM_NAME needs is the Product Description, Order Code and Price. See Help for "
      "details."}},
    {"Creating a Customer Order",
     {"Each time you create a Customer Order or Quotation PROGRAM_NAME creates a PDF 'Customer "
      "Order' or 'Quotation' document for this order. ",
      "When you email the customer to actually place the order PROGRAM_NAME will automatically "
      "attach this PDF document to the email."}},
    {"No Retyping of Data",
     {"PROGRAM_NAME retains your customer and their products in a database. When you start to "
      "input new orders PROGRAM_NAME will present you with a complete list of customers,",
      " so you can select 'old' customers. New customers can be added easily as and when you "
      "place orders for them."}},
    {"Different Email Accounts",
     {"Click on the small email envelopes just under the menu bar of PROGRAM_NAME, you will be "
      "able to change the email account you which to use.",
      " You can also insert up to three different accounts, for say, Working in the Office, "
      "Working from Home or On the Road!"}},
    // A label shows the ampersand as it is, so it is not doubled here.
    {"Memos and Tasks",
     {"Click on the Memos & Tasks on the right of the order chart and you will be able to "
      "create small task reminders for you relevant to this Customer Order. "}},
    {"Complete an Order Stage",
     {"Whenever you want to complete the stage of the order, double-click on the order stage to "
      "be completed in the progress chart for the order. The box will change its colour to "
      "show the change. If that stage has been set to notify the customer, then you will be "
      "able to notify them via email, for example when goods are dispatched."}},
};

// The tip on converting a quotation takes three lookups for its one text; a tip with a single
// piece takes one.
QString TipText(const TTip& Tip)
{
    QString text;
    for (const char* piece : Tip.Pieces)
        if (piece)
            text += TranslateText(piece);
    return text;
}
} // namespace

// With fourteen tips Random runs from 0 to 13: 0 and 1 both give index 0, 2 gives 1 and 13 gives
// 12. max() keeps 0 from becoming -1.
int FirstTipIndex(int Random)
{
    return std::max(Random - 1, 0);
}

// The tip labels stay empty here; FormShow fills them. RandomTip gets its default now, so a test
// can replace it before the first showing. Settings is kept by reference and written at closing,
// so it must outlive the dialog.
TfrmTips::TfrmTips(TSettings& Settings, QWidget* Owner)
    : QDialog(Owner)
    , imgLogo(new QLabel(this))
    , lblTipTitle(NewFormHeading(this))
    , lblTips(new QLabel(this))
    , lblTipNumber(new QLabel(this))
    , chkShowTips(new QCheckBox("Show these tips every time PROGRAM_NAME starts", this))
    , btnHelp(new QPushButton("Help", this))
    , btnNext(new QPushButton("New Tip", this))
    , btnExit(new QPushButton("Exit", this))
    , RandomTip([](int Count) { return int(QRandomGenerator::global()->bounded(Count)); })
    , Settings_(Settings)
{
    setObjectName("frmTips");
    setWindowTitle("Tip of the Day");
    PaintFormWhite(this);
    imgLogo->setObjectName("imgLogo");
    LoadSmallLogo(imgLogo);
    lblTipTitle->setObjectName("lblTipTitle");
    lblTipTitle->setWordWrap(true);
    lblTips->setObjectName("lblTips");
    lblTips->setWordWrap(true);
    lblTips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTips->setMinimumSize(460, 110);
    lblTipNumber->setObjectName("lblTipNumber");
    chkShowTips->setObjectName("chkShowTips");
    // The box is set from the settings once, here; from then on its own state counts, and
    // FormClose copies it back.
    chkShowTips->setChecked(Settings.ShowTips);
    btnHelp->setObjectName("btnHelp");
    btnNext->setObjectName("btnNext");
    btnExit->setObjectName("btnExit");
    // Push buttons in a dialog are auto-default unless told otherwise, and would take Enter when
    // focused. With that off, Enter on Help or Exit still asks for a new tip.
    btnHelp->setAutoDefault(false);
    btnNext->setDefault(true);
    btnExit->setAutoDefault(false);

    auto* header = new QHBoxLayout;
    header->addWidget(lblTipTitle, 1);
    header->addWidget(imgLogo, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(lblTips, 1);
    layout->addWidget(lblTipNumber, 0, Qt::AlignRight);
    layout->addWidget(chkShowTips);
    layout->addLayout(buttons);

    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    connect(btnNext, &QPushButton::clicked, this, &TfrmTips::btnNextClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmTips::btnExitClick);
    // Called last, when the captions and the window title have been set. The tips themselves go
    // through TranslateText in FormShow.
    TranslateForm(this);
}

void TfrmTips::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Acting on it would replace the tip being read with another random one.
    if (!Event->spontaneous())
        FormShow();
}

void TfrmTips::FormShow()
{
    // Hiding the dialog without done() leaves the lists full, and appending would then turn 14
    // entries into 28.
    TipTitles.clear();
    TipTexts.clear();
    for (const TTip& tip : Tips) {
        TipTitles << TranslateText(tip.Title);
        TipTexts << TipText(tip);
    }
    ShowTip(FirstTipIndex(RandomTip(int(TipTitles.size()))));
}

void TfrmTips::ShowTip(int Index)
{
    // The lists are empty before the first showing and after closing. Without this return, the
    // reset to 0 below would index an empty list.
    if (TipTexts.isEmpty())
        return;
    // This makes "New Tip" go round: after the last tip, index 13, it asks for 14 and gets 0.
    if (Index < 0 || Index >= TipTexts.size())
        Index = 0;
    lblTips->setText(TipTexts[Index]);
    lblTipTitle->setText(TipTitles[Index]);
    lblTipNumber->setText(TranslateText("Tip") + " " + QString::number(Index + 1) + " " +
                          TranslateText("of") + " " + QString::number(TipTexts.size()));
    // Stored after the correction, so the step after a wrap goes from 0 to 1.
    CurrentTip = Index;
}

void TfrmTips::btnNextClick()
{
    ShowTip(CurrentTip + 1);
}

void TfrmTips::btnExitClick()
{
    done(mrCancel);
}

// Qt calls this for Escape and the close box; both give the same result code as the Exit button.
void TfrmTips::reject()
{
    done(mrCancel);
}

void TfrmTips::done(int Result)
{
    // Comes first because QDialog::done hides the window, ends exec() and emits the finished
    // signals; whoever reacts to those then finds ShowTips already up to date.
    FormClose();
    QDialog::done(Result);
}

void TfrmTips::FormClose()
{
    // Changes only the settings in memory; nothing is written to disk here.
    Settings_.ShowTips = chkShowTips->isChecked();
    TipTitles.clear();
    TipTexts.clear();
}
