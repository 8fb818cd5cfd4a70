/*
 * Shows a paged tutorial dialog whose titles and texts are built on request from translated
 * pieces, while the pictures are loaded once, in the constructor. Page numbers start at 1
 * throughout and are turned into array indexes only where an array is read. ShowPage is the one
 * place that changes the page: it sets title, text, picture, page number, button states and
 * CurrentPage together, and both paging buttons and each new showing go through it. Exit, Escape
 * and the close box all end in done(), which stores the check box in the shared TSettings.
 */
#include "uTutorial.h"

#include "catalogue/uCustomerDialog.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uTutorialPictures.h"

#include <algorithm>
#include <initializer_list>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Stands for two line breaks among a page's pieces.
constexpr const char* Br = nullptr;

// Each piece passes the dictionary on its own; the line breaks do not.
QString Joined(std::initializer_list<const char*> Pieces)
{
    // A null piece is the Br marker, not a missing text, so it must not be passed to
    // TranslateText. For example "A", Br, "B" gives A, CR LF CR LF, B. Other pieces are joined
    // with nothing between them and have to bring their own blanks.
    QString text;
    for (const char* piece : Pieces)
        text += piece ? TranslateText(piece) : QStringLiteral("\r\n\r\n");
    return text;
}

// The entry for page n is at n - 1. The array bound accepts too few titles and fills up with null
// pointers, so raising TutorialPageCount calls for a title here, a case in TutorialPageText and a
// picture as well.
const char* const PageTitles[TutorialPageCount] = {
    "Welcome to PROGRAM_NAME!",
    "Adding a Customer Order",
    "Create a Quotation",
    "To Update an Order's Progress",
    "Managing Products",
    "Create a Customer Order, notify Customers and Colleagues",
    "Management of the Order Progress Stages",
};
} // namespace

QString TutorialPageTitle(int Page)
{
    // Page 1 reads entry 0 and page 7 entry 6; 0 or 8 gives an empty string instead of reading
    // outside the array.
    return Page >= 1 && Page <= TutorialPageCount ? TranslateText(PageTitles[Page - 1]) : QString();
}

// Builds the text anew at each call, so nothing is kept between pages. The wording of a piece is
// also what is looked up in the dictionary: rewording, splitting or merging pieces changes the
// lookups, even if the joined English text stays the same.
QString TutorialPageText(int Page)
{
    switch (Page) {
    case 1:
        // The second piece carries its line breaks inside the literal, so unlike a Br they go to
        // the dictionary as part of the string.
        return Joined(
            {"PROGRAM_NAME allows staff to manage Customer Orders, Quotation and the 'Order "
             "Lifecycle', something which is not possible with most 'contact management' "
             "software programs. ",
             "PROGRAM_NAME takes-over where your Contact Manager leaves off. PROGRAM_NAME will "
             "import Customers from most contact managers and integrates with ACT!\r\n\r\n",
             "PROGRAM_NAME lets you define a process for your 'Order Lifecycle', then lets you "
             "track each CO individually, from Acknowledgement to Dispatch, Invoice and Payment.",
             Br,
             "When the status of a CO changes, PROGRAM_NAME will automatically email the status "
             "change to your Customer and 'cc' to any other concerned party."});
    case 2:
        // The closing Br makes the text end in line breaks, as on pages 3 and 4; the other pages
        // end with their last sentence.
        return Joined(
            {"Simply click the 'Add Order' button shown. If you have imported data from another "
             "source then PROGRAM_NAME will show you a list of companies from the database; just "
             "select the Customer.  ",
             "Now enter their email address (if not already completed) and the order number and "
             "click Next.",
             Br,
             "Now select the product(s) you wish to order or simply type the name of a new "
             "product to add it to the list, now select or add the description, order code. "
             "Click 'Add Item' then click 'Next'.  ",
             "The next screen shows the 'Order Lifecycle' for this product, you can add process "
             "stages and change descriptions (Stage Text) and Email texts here.",
             Br,
             "The final Screen summarises the order prior to adding it.  You can edit the order "
             "later if some details are incorrect.  Our order is also saved in a PDF document, "
             "which will be attached to your email to the Customer.",
             Br});
    case 3:
        // The quoted button name is a piece of its own, looked up apart from the sentence around
        // it. The blanks on either side belong to the neighbouring pieces.
        return Joined(
            {"Simply click the ", "\"Customer Quote\"", " button.", Br,
             "Now select the product(s) you wish to create a quotation for or simply type the "
             "name of a new product to add it to the list and select or add the description, "
             "order code. Click 'Add Item' then click 'Next'.  The next screen shows the "
             "'Lifecycle' for this Quotation, you can add process stages and change descriptions "
             "(Stage Text) and Email texts here.",
             Br,
             "Quotations can easily be converted to actual Customer Orders, simply 'right mouse "
             "click' on the Quotation icon on the left of your screen and select the 'Convert "
             "Quotation to Customer Order' option, you can then edit the details, modify prices "
             "and create the order!",
             Br});
    case 4:
        return Joined(
            {"The main screen lists all your orders on the left and the specific details of the "
             "selected order on the right. When an order is first added the first stage "
             "(normally Acknowledge) is highlighted in blue, signifying this stage is 'in "
             "progress'. To complete this current stage or any stage, just double-click on that "
             "stage. This will complete the stage and open the email window, prior to sending "
             "to the Customer.",
             Br,
             "You can add other email recipients (using the comma to separate email addresses). "
             "You can also add text to the default email text by typing in the Additional Text "
             "field.  The bottom portion of the screen shows a preview of the email to be sent. "
             "Click Send Email to send to the Customer or if you wish to complete the order "
             "stage but not notify the Customer, click Don't Send Email.",
             Br});
    case 5:
        return Joined(
            {"PROGRAM_NAME allows you to import products and prices from a simple text (.CSV) "
             "file in the correct format, see Help for details. You may also add products as "
             "and when you need to, wait until a new product is ordered, then add it.",
             Br,
             "Simply select the menu option 'Products' and then 'Manage Products'.  You may also "
             "Add New Products and you can Edit Products either by double-clicking on the "
             "relevant product or selecting the edit option.",
             Br,
             "The product data has been kept to a minimum, when you add a new product, you will "
             "be asked to enter the Category, for example Carpet Cleaners, Order Code, for "
             "example CRX-100, Description and Price."});
    case 6:
        return Joined(
            {"PROGRAM_NAME is designed to create the paperwork necessary to fulfil your Customer "
             "Order.  This version of PROGRAM_NAME creates a 'PDF' document, a Customer Order "
             "for each order..",
             Br,
             "You can use PROGRAM_NAME to notify customers and colleagues of new orders and "
             "status changes of an order; simply add their email address to the 'cc Email "
             "Addresses' field in the Email tab of the Options in the Tools menu.."});
    case 7:
        // The two example lists stand between Br markers, which sets each off as a paragraph and
        // keeps it a separate lookup.
        return Joined(
            {"PROGRAM_NAME lets you define a default set of stages on the 'Order Lifecycle'.  "
             "These are the standard steps your Customer Orders go through within our "
             "organisation.  These stages could be as simple as:-",
             Br, "Acknowledge, Pack and Dispatch.", Br, "They can be as complex as:-", Br,
             "Acknowledge, Manufacture, Test, Final Assembly, Labelling, Quality Control, Pack, "
             "Dispatch.",
             Br,
             "You can define these to suit your situation. Select Options in the Tools menu, "
             "then Order Stages."});
    // A page outside 1 to 7 gives an empty text, matching TutorialPageTitle.
    default:
        return QString();
    }
}

// Creates all widgets, with the title, text and page number still blank until showEvent calls
// ShowPage. Settings is kept by reference and written in done(), so it must outlive the dialog.
TfrmTutorial::TfrmTutorial(TSettings& Settings, QWidget* Owner)
    : QDialog(Owner)
    , imgLogo(new QLabel(this))
    , lblTitle(NewFormHeading(this))
    , lblTutorial1(new QLabel(this))
    , lblPageNo(new QLabel(this))
    , chkShowTutorial(new QCheckBox("Show this tutorial every time PROGRAM_NAME starts", this))
    , btnHelp(new QPushButton("Help", this))
    , btnBack(new QPushButton("Back", this))
    , btnNext(new QPushButton("Next", this))
    , btnExit(new QPushButton("Exit Tutorial", this))
    , Settings_(Settings)
{
    setObjectName("frmTutorial");
    setWindowTitle("Tutorial");
    PaintFormWhite(this);
    imgLogo->setObjectName("imgLogo");
    LoadSmallLogo(imgLogo);
    lblTutorial1->setObjectName("lblTutorial1");
    lblTutorial1->setWordWrap(true);
    lblTutorial1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTutorial1->setMinimumWidth(360);
    lblPageNo->setObjectName("lblPageNo");
    chkShowTutorial->setObjectName("chkShowTutorial");
    // Read from the settings only here; later showings keep the state the box already has.
    chkShowTutorial->setChecked(Settings.ShowTutorial);
    btnHelp->setObjectName("btnHelp");
    btnBack->setObjectName("btnBack");
    btnNext->setObjectName("btnNext");
    btnExit->setObjectName("btnExit");
    // Without this a focused button would take Enter for itself. "Next" is the default instead, so
    // Enter pages forward.
    for (QPushButton* button : {btnHelp, btnBack, btnExit})
        button->setAutoDefault(false);
    btnNext->setDefault(true);

    auto* pictures = new QVBoxLayout;
    for (int page = 1; page <= TutorialPageCount; ++page) {
        // A reference to the array slot, so the assignment below fills imgTutorial itself. Page 1
        // goes to slot 0 but is named imgTutorial1.
        QLabel*& picture = imgTutorial[std::size_t(page - 1)];
        picture = new QLabel(this);
        picture->setObjectName("imgTutorial" + QString::number(page));
        picture->setPixmap(TutorialPicture(page));
        // A hidden widget takes no room in a box layout. Hiding all the pictures lets them share
        // one column, where the one ShowPage makes visible moves up to the top.
        picture->setVisible(false);
        pictures->addWidget(picture, 0, Qt::AlignTop);
    }
    // Takes up the spare height below the picture, so it stays level with the start of the text.
    pictures->addStretch(1);

    auto* header = new QHBoxLayout;
    header->addWidget(lblTitle, 1);
    header->addWidget(imgLogo, 0, Qt::AlignTop);
    auto* page = new QHBoxLayout;
    page->addLayout(pictures);
    page->addWidget(lblTutorial1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(page, 1);
    layout->addWidget(lblPageNo, 0, Qt::AlignRight);
    layout->addWidget(chkShowTutorial);
    layout->addLayout(buttons);
    // Only the starting size; the user can still resize the window.
    resize(680, 460);

    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    connect(btnBack, &QPushButton::clicked, this, &TfrmTutorial::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmTutorial::btnNextClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmTutorial::btnExitClick);
    // Runs once the captions and the window title are in place. Page titles and texts are not
    // there yet and are translated when ShowPage fetches them.
    TranslateForm(this);
}

void TfrmTutorial::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Only a showing made by the program starts again at page 1. Restoring a minimised window
    // sends a spontaneous event, and the reader keeps their place.
    if (!Event->spontaneous())
        ShowPage(1);
}

void TfrmTutorial::ShowPage(int Page)
{
    // Puts any number in range before it is used as an index below: 0 becomes 1 and 9 becomes 7.
    Page = std::clamp(Page, 1, TutorialPageCount);
    lblTitle->setText(TutorialPageTitle(Page));
    // A label breaks lines at LF; a CR would show as a blank.
    lblTutorial1->setText(TutorialPageText(Page).replace("\r\n", "\n"));
    // Goes through all the pictures instead of hiding just the previous one, so the result does
    // not depend on CurrentPage or on which picture was visible before.
    for (int picture = 1; picture <= TutorialPageCount; ++picture)
        imgTutorial[std::size_t(picture - 1)]->setVisible(picture == Page);
    lblPageNo->setText(TranslateText("Page") + " " + QString::number(Page) + " " +
                       TranslateText("of") + " " + QString::number(TutorialPageCount));
    // On page 1 only "Next" works, on page 7 only "Back"; in between both do.
    btnBack->setEnabled(Page > 1);
    btnNext->setEnabled(Page < TutorialPageCount);
    // Holds the clamped number, which the paging methods step from.
    CurrentPage = Page;
}

void TfrmTutorial::btnNextClick()
{
    // The button is disabled on the last page, but this method is public and can be called
    // directly. Paging stops at page 7 and does not go round to the first.
    if (CurrentPage < TutorialPageCount)
        ShowPage(CurrentPage + 1);
}

void TfrmTutorial::btnBackClick()
{
    // The same guard at the other end: on page 1 nothing happens.
    if (CurrentPage > 1)
        ShowPage(CurrentPage - 1);
}

void TfrmTutorial::btnExitClick()
{
    done(mrCancel);
}

// Escape and the close box arrive here through Qt, and leave with the same result code as "Exit
// Tutorial".
void TfrmTutorial::reject()
{
    done(mrCancel);
}

void TfrmTutorial::done(int Result)
{
    // Stored before QDialog::done, which hides the window, ends exec() and emits the finished
    // signals, so code that runs after those reads the new value. This sets the field in memory
    // only and writes no file.
    Settings_.ShowTutorial = chkShowTutorial->isChecked();
    QDialog::done(Result);
}
