/*
 * Sets up the general CSV import wizard for customers and adds one question to its introduction
 * page: which application wrote the file. CustomerKind gives the base class its texts, its table
 * and its finishing result. The ticked button serves twice, first letting IntroductionComplete
 * report that the question is answered and then selecting the value Preparation returns. Once
 * columns are mapped, MissingTargetsMessage insists on both the company and the full name.
 * ResetIntroduction takes the page back to having no application ticked.
 */
#include "uCustomerImport.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Designated initializers must keep the order in which TCsvWizardKind declares its members.
// DuplicateOpening ends in a space because CheckFieldMappings puts the quoted target straight
// after it, as in: The Tarnwell Field "FullName" has already been mapped to the.
const TCsvWizardKind CustomerKind{
    .Name = "frmCustomerImport",
    .Caption = "Import Customer Records",
    .FileFilters = {"CSV Files (*.csv)"},
    .ReadFailure = "An error occurred while importing the Customer Information.\r\n\r\nPlease "
                   "ensure that the file you are importing is not already opened by another "
                   "program, e.g. Microsoft Excel.",
    .FindInformation = "Before PROGRAM_NAME can import your information, it needs to know where "
                       "in the file it can find your customer information.",
    .SelectFirstRow = "Please select below the first row where your Customer information can be "
                      "found.  If the first row also has Titles for your information, please "
                      "check the box below.",
    .VariationsNote = "Please note that variations in the .CSV format may result in an "
                      "incomplete Import of your Information.  Please check your Customers "
                      "list after importing to verify that all information is correct.",
    .ImportHeading = "Importing your Customer Information",
    .TargetsFailure = "An Error occured while retrieving the Tarnwell Database Information.",
    .DuplicateOpening = "The Tarnwell Field ",
    .Table = TCsvImportTable::Customers,
    .FinishResult = mrOK,
};

QRadioButton* NewChoice(const char* Name, const char* Caption, QWidget* Parent)
{
    auto* choice = new QRadioButton(Caption, Parent);
    choice->setObjectName(Name);
    return choice;
}

} // namespace

// The base class is constructed first, which is why tabIntroduction can already serve as a parent
// here. Members are initialised in the order the header declares them, so the panel must stay
// declared ahead of the buttons placed on it.
TfrmCustomerImport::TfrmCustomerImport(QWidget* Owner)
    : TCsvImportWizard(Owner, CustomerKind)
    , panImportTypeSelection(new QWidget(tabIntroduction))
    , optImportAct(NewChoice("optImportAct",
                             "ACT! (Note: use 'Import Customers from ACT!' menu option to import "
                             "your ACT! .dbf files)",
                             panImportTypeSelection))
    , optImportMaximizer(NewChoice("optImportMaximizer", "Maximizer", panImportTypeSelection))
    , optImportGoldmine(NewChoice("optImportGoldmine", "Goldmine", panImportTypeSelection))
    , optImportOutlook(NewChoice("optImportOutlook", "Microsoft Outlook", panImportTypeSelection))
    , optImportOutlookExpress(
          NewChoice("optImportOutlookExpress", "Microsoft Outlook Express", panImportTypeSelection))
    , optImportOther(
          NewChoice("optImportOther", "Microsoft Excel (or Custom)", panImportTypeSelection))
    , ImportTypes_(new QButtonGroup(this))
{
    panImportTypeSelection->setObjectName("panImportTypeSelection");
    auto* heading = new QLabel("Import Type", panImportTypeSelection);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* explanation =
        new QLabel("Please select the Application that was used to produce the CSV file.",
                   panImportTypeSelection);
    explanation->setWordWrap(true);
    auto* layout = new QVBoxLayout(panImportTypeSelection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading);
    layout->addWidget(explanation);
    // The order here is the order on the page. Joining one group makes the six buttons exclude
    // each other and report through a single signal.
    for (QRadioButton* choice : {optImportAct, optImportMaximizer, optImportGoldmine,
                                 optImportOutlook, optImportOutlookExpress, optImportOther}) {
        ImportTypes_->addButton(choice);
        layout->addWidget(choice);
    }
    IntroductionExtras->addWidget(panImportTypeSelection);
    // One slot serves all six buttons, whatever its name suggests. The signal comes from clicks
    // and not from setChecked, so unticking in ResetIntroduction does not call it.
    connect(ImportTypes_, &QButtonGroup::buttonClicked, this,
            &TfrmCustomerImport::optImportActClick);
    // Runs after the panel is filled, so that the texts added above are already part of the form.
    TranslateForm(this);
}

void TfrmCustomerImport::ResetIntroduction()
{
    TCsvImportWizard::ResetIntroduction();
    panImportTypeSelection->show();
    // An exclusive group keeps one button ticked; it lets go only while not exclusive.
    ImportTypes_->setExclusive(false);
    for (QAbstractButton* choice : ImportTypes_->buttons())
        choice->setChecked(false);
    // Must be switched back on, or several applications could be ticked at once and Preparation
    // would take the first it finds.
    ImportTypes_->setExclusive(true);
}

// The click has just answered the application question, so only the file remains to be tested.
// With no file chosen, Next stays disabled.
void TfrmCustomerImport::optImportActClick()
{
    btnIntroductionNext->setEnabled(!ImportFileName.isEmpty());
}

// The group has no checked button from ResetIntroduction until the user picks one, so this is
// false for that time.
bool TfrmCustomerImport::IntroductionComplete() const
{
    return ImportTypes_->checkedButton() != nullptr;
}

// Tries the buttons in turn and returns the value paired with the ticked one. With Goldmine
// ticked, two pairs are passed over and the third returns. The group allows one tick at most, so
// the order of the pairs does not affect the result.
TCsvPreparation TfrmCustomerImport::Preparation() const
{
    const std::pair<const QRadioButton*, TCsvPreparation> choices[] = {
        {optImportAct, TCsvPreparation::Act},
        {optImportMaximizer, TCsvPreparation::Maximizer},
        {optImportGoldmine, TCsvPreparation::Goldmine},
        {optImportOutlook, TCsvPreparation::Outlook},
        {optImportOutlookExpress, TCsvPreparation::OutlookExpress},
    };
    for (const auto& [choice, preparation] : choices)
        if (choice->isChecked())
            return preparation;
    return TCsvPreparation::Excel; // optImportOther, "Microsoft Excel (or Custom)"
}

// Called by the strict CheckFieldMappings once MappedTargets is filled; an empty result lets the
// user go on. The names are compared with exact case, so they must be spelled as the target list
// spells them.
QString TfrmCustomerImport::MissingTargetsMessage() const
{
    const bool company = MappedTargets.contains("CompanyName");
    const bool fullName = MappedTargets.contains("FullName");
    // Tested first so that one message covers both fields. With only CompanyName mapped, this test
    // fails and the next one asks for FullName alone.
    if (!company && !fullName)
        return TranslateText("Please select a Field Mapping for the CompanyName and FullName "
                             "fields to continue.");
    if (!fullName)
        return TranslateText("Please select a Field Mapping for the FullName field to continue.");
    if (!company)
        return TranslateText(
            "Please select a Field Mapping for the CompanyName field to continue.");
    return QString();
}
