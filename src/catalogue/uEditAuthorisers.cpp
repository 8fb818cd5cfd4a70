/*
 * Sets up the shared reference dialog for authorisers, keyed by AuthoriserID.
 */
#include "uEditAuthorisers.h"

TfrmEditAuthorisers::TfrmEditAuthorisers(QWidget* Owner)
    : TReferenceDialog(Owner, TReferenceKind::Authoriser, AuthoriserID)
{
}
