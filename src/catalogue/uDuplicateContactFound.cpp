/*
 * Asks the user what to do with an imported customer that matches an existing one, showing the two
 * contacts one above the other with four buttons below. Each button stores its own value in Choice
 * and closes the dialog with mrOK, so the answer is in Choice and the result code does not tell
 * the four apart. Escape does nothing, because reject is overridden with an empty body. The value
 * labels are created empty, and the logo is loaded when the dialog is shown.
 */
#include "uDuplicateContactFound.h"

#include "catalogue/uCustomerDialog.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Plain text is set because a QLabel otherwise guesses the format, and a name containing something
// like <b> would be drawn as markup instead of as written.
QLabel* ValueLabel(QWidget* Parent, const char* Name)
{
    auto* label = new QLabel(Parent);
    label->setObjectName(Name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// CustomizeWindowHint with only the title hint asks for a title bar without a close button.
// ChoiceButton already runs in this initialiser list, so it may rely on the QDialog part but not
// on members set later.
TfrmDuplicateContactFound::TfrmDuplicateContactFound(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , imgLogo(ValueLabel(this, "imgLogo"))
    , lblExistingCompany(ValueLabel(this, "lblExistingCompany"))
    , lblExistingFullName(ValueLabel(this, "lblExistingFullName"))
    , lblExistingEmailAddress(ValueLabel(this, "lblExistingEmailAddress"))
    , lblNewCompany(ValueLabel(this, "lblNewCompany"))
    , lblNewFullName(ValueLabel(this, "lblNewFullName"))
    , lblNewEmailAddress(ValueLabel(this, "lblNewEmailAddress"))
    , btnReplaceExistingSupplier(
          ChoiceButton("btnReplaceExistingSupplier", "Replace Existing Customer", Replace))
    , btnCreateNewSupplier(ChoiceButton("btnCreateNewSupplier", "Create New Customer", CreateNew))
    , btnAlwaysReplaceExistingSupplier(ChoiceButton(
          "btnAlwaysReplaceExistingSupplier", "Always Replace Existing Customer", AlwaysReplace))
    , btnAlwaysCreateNewSupplier(
          ChoiceButton("btnAlwaysCreateNewSupplier", "Always Create New Customer", AlwaysCreateNew))
{
    setObjectName("frmDuplicateContactFound");
    setWindowTitle("Duplicate Customer Found");
    PaintFormWhite(this);

    auto* header = new QHBoxLayout;
    auto* found = new QLabel("While importing your information, a Duplicate Customer was found.");
    found->setWordWrap(true);
    header->addWidget(found, 1);
    header->addWidget(imgLogo);

    auto* contacts = new QGridLayout;
    contacts->addWidget(new QLabel("Existing Contact:"), 0, 0);
    contacts->addWidget(lblExistingCompany, 0, 1);
    contacts->addWidget(lblExistingFullName, 1, 1);
    contacts->addWidget(lblExistingEmailAddress, 2, 1);
    contacts->addWidget(new QLabel("New Contact:"), 3, 0);
    contacts->addWidget(lblNewCompany, 3, 1);
    contacts->addWidget(lblNewFullName, 4, 1);
    contacts->addWidget(lblNewEmailAddress, 5, 1);
    contacts->setColumnStretch(1, 1);

    auto* question = new QLabel("Would you like to replace the existing Customer with this new "
                                "information, or create a new Customer?");
    question->setWordWrap(true);
    auto* buttons = new QGridLayout;
    buttons->addWidget(btnReplaceExistingSupplier, 0, 0);
    buttons->addWidget(btnCreateNewSupplier, 0, 1);
    buttons->addWidget(btnAlwaysReplaceExistingSupplier, 1, 0);
    buttons->addWidget(btnAlwaysCreateNewSupplier, 1, 1);

    // Labels created above without a parent become children of the dialog when their layouts are
    // added to this one, and are deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(contacts);
    layout->addWidget(question);
    layout->addLayout(buttons);
    TranslateForm(this);
}

QPushButton* TfrmDuplicateContactFound::ChoiceButton(const char* Name, const char* Caption,
                                                     TChoice Value)
{
    auto* button = new QPushButton(Caption, this);
    button->setObjectName(Name);
    // In a dialog an auto-default button can be pressed with Enter from elsewhere; switching this
    // off keeps a stray Enter from choosing for the user.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, Value] {
        // Stored before done, since closing the dialog lets the caller go on and read it.
        Choice = Value;
        done(mrOK);
    });
    return button;
}

// Escape and the title bar's close reach here: the user must choose.
void TfrmDuplicateContactFound::reject() {}

void TfrmDuplicateContactFound::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; the logo is loaded only when the program itself shows the dialog.
    if (!Event->spontaneous())
        LoadSmallLogo(imgLogo);
}
