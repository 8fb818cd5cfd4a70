/*
 * Fits the general CSV import wizard to products. ProductKind supplies the texts, the file
 * filters, the target table and the closing result, while the two overrides choose how rows are
 * prepared and which fields must be mapped before the import may go on.
 */
#include "uProductsImport.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

namespace {

// Designated initialisers have to follow the order in which TCsvWizardKind declares its members,
// so a new entry belongs at its declared place. With FinishResult set to mrCancel, a caller cannot
// tell a finished import from a cancelled one by the result.
const TCsvWizardKind ProductKind{
    .Name = "frmProductsImport",
    .Caption = "Import Products",
    .FileFilters = {"CSV Files (*.csv)", "Farnell InOne Export (*.txt)",
                    "RS Components Export (*.txt)"},
    .ReadFailure = "An error occurred while importing the Product Information.\r\n\r\nPlease "
                   "ensure that the file you are importing is not already opened by another "
                   "program, e.g. Microsoft Excel.",
    .FindInformation = "Before PROGRAM_NAME can import your information, it needs to know where "
                       "in the file it can find your product information.",
    .SelectFirstRow = "Please select below the first row where your product information can be "
                      "found.  If the first row also has Titles for your information, please "
                      "check the box below.",
    .VariationsNote = "Please note that variations in the .CSV format may result in an "
                      "incomplete Import of your Information.  Please check your Products list "
                      "after importing to verify that all information is correct.",
    .ImportHeading = "Importing your Product Information",
    .TargetsFailure = "An Error occured while retrieving the Quillmark Database Information.",
    .DuplicateOpening = "The Quillmark Field ",
    .Table = TCsvImportTable::Products,
    .FinishResult = mrCancel,
};

} // namespace

TfrmProductsImport::TfrmProductsImport(QWidget* Owner)
    : TCsvImportWizard(Owner, ProductKind)
{
    // Runs once the base constructor is done, so the controls that it created are translated too.
    TranslateForm(this);
}

TCsvPreparation TfrmProductsImport::Preparation() const
{
    return TCsvPreparation::Product;
}

// Gathers every unmapped field into one message instead of stopping at the first; an empty result
// means that nothing is missing. With only Description mapped, the message lists Order Code and
// Category.
QString TfrmProductsImport::MissingTargetsMessage() const
{
    // Target is the name looked up in MappedTargets, Shown the wording the user reads; only the
    // latter is translated.
    struct TRequired {
        const char* Target;
        const char* Shown;
    };
    QString missing;
    for (const TRequired required :
         {TRequired{"Description", "Description"}, TRequired{"OrderCode", "Order Code"},
          TRequired{"Category", "Category"}})
        if (!MappedTargets.contains(required.Target))
            missing += TranslateText(required.Shown) + "\r\n";
    if (missing.isEmpty())
        return missing;
    return TranslateText("Please select a Field Mapping for the following fields to "
                         "continue:\r\n\r\n") +
           missing;
}
