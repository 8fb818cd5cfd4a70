/*
 * Builds and shows a modal window telling the user that a database upgrade has failed and which
 * driver updates may help. ShowDatabaseUpgradeWarning is the way in: it creates the form, whose
 * constructor lays out all the texts and buttons, and then runs it modally. Each time the form is
 * shown it centres itself on the primary screen.
 */
#include "uDatabaseUpgradeWarning.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const char SorryText[] = "Sorry for the inconvenience, PROGRAM_NAME has encountered a problem "
                         "during the Database Upgrade!";
const char DriversText[] =
    "It is possible that this problem may have occurred due to out-of-date Microsoft MDAC "
    "Database Drivers on your PC.  To update these drivers please click on the appropriate "
    "links for your version of Windows below.  \n\n"
    "Please note that these updates may require that you have Administrator access to install "
    "on your computer.  Please contact your IT Manager for more information.  Please also note "
    "that you may have to verify that your installation of Microsoft Windows is genuine before "
    "accessing these downloads.\n\n\n"
    "When you click on the link a web browser will be opened up with the Microsoft website, "
    "where you can download your update for both MDAC and JET:";
const char SearchText[] = "If the above links do not take you to the necessary downloads, please "
                          "search the Microsoft Download Centre for MDAC and JET to find them.";

const char* const MdacLinks[] = {
    "For Windows XP, Windows 2000, Windows NT 4.0, Windows ME, Windows 98:-",
    "For Windows 95 - MDAC v2.6:-",
};
const char* const JetLinks[] = {
    "For Windows XP:-",
    "For Windows 2000:-",
    "For Windows ME:-",
    "For Windows NT 4.0, Windows 98, Windows 95:-",
};

// The label has no parent yet; the caller must add it to a layout of the form, which then owns it.
// Name is the object name by which the label can be found.
QLabel* Text(const char* Caption, const char* Name, bool Bold = false)
{
    auto* label = new QLabel(Caption);
    label->setObjectName(Name);
    label->setWordWrap(true);
    // Plain text keeps the line breaks written as \n in the longer texts and shows any markup
    // characters as they are.
    label->setTextFormat(Qt::PlainText);
    if (Bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Count is deduced from the array, so a caption added to a list gets its label without further
// changes. Numbering starts at 1: the two MDAC captions become lblMdacLink1 and lblMdacLink2.
template <std::size_t Count>
void AddLinkCaptions(QVBoxLayout& Layout, const char* const (&Captions)[Count], const char* Prefix)
{
    for (std::size_t i = 0; i < Count; ++i) {
        auto* label = new QLabel(Captions[i]);
        label->setObjectName(QString("%1%2").arg(Prefix).arg(i + 1));
        Layout.addWidget(label);
    }
}
} // namespace

TfrmDatabaseUpgradeWarning::TfrmDatabaseUpgradeWarning(QWidget* Parent)
    : QDialog(Parent, Qt::Tool)
{
    setObjectName("frmDatabaseUpgradeWarning");
    setWindowTitle("Database Upgrade Warning");
    PaintFormWhite(this);

    auto* logo = new QLabel;
    logo->setObjectName("imgHeader");
    const QPixmap picture(":/pictures/logo_small.png");
    // Without the picture the label stays empty and the window still opens.
    if (!picture.isNull())
        logo->setPixmap(picture);
    auto* title = Text("Database Upgrade Warning", "lblTitle", true);
    QFont titleFont = title->font();
    // Scales the font the label already has, so the title follows the user's own font size: 10
    // points become 14.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    auto* header = new QHBoxLayout;
    header->addWidget(title, 1);
    header->addWidget(logo);

    auto* layout = new QVBoxLayout(this);
    // The header row was filled before it had a parent; adding it to the form's layout is what
    // hands the title and logo to the form.
    layout->addLayout(header);
    layout->addWidget(Text(SorryText, "lblSorry"));
    layout->addWidget(Text(DriversText, "lblDrivers"));
    layout->addWidget(Text("Microsoft MDAC v2.8", "lblMdac", true));
    AddLinkCaptions(*layout, MdacLinks, "lblMdacLink");
    layout->addWidget(Text("Microsoft JET v4.0 Service Pack 8", "lblJet", true));
    AddLinkCaptions(*layout, JetLinks, "lblJetLink");
    layout->addWidget(Text(SearchText, "lblSearch"));

    auto* help = new QPushButton("&Help");
    help->setObjectName("btnHelp");
    auto* ok = new QPushButton("OK");
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // The fixed width gives the wrapped labels a line length, leaving only the height to follow
    // the text.
    setFixedWidth(560);

    connect(help, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    connect(ok, &QPushButton::clicked, this, [this] { done(mrOK); });
    // Comes last, when every label and button is already a child of the form.
    TranslateForm(this);
}

void TfrmDatabaseUpgradeWarning::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Centres within the area left free by taskbars. For a free area of 1920 by 1040 at the origin
    // and a form of 560 by 400, the centres are (959, 519) and (279, 199), so the form moves to
    // (680, 320). Without a screen it stays where it was put.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ShowDatabaseUpgradeWarning(QWidget* Owner)
{
    // The result can be null, in which case there is no window to show and the call simply
    // returns.
    QDialog* form = CreateFormReported([Owner] { return new TfrmDatabaseUpgradeWarning(Owner); });
    if (form)
        ShowModalAndFreeForm(form);
}
