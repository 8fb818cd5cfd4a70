#include "uDBUpgrade211to300.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QString>

void UpgradeDatabase211to300(const QString& DatabasePath, bool ArchiveDatabase, QWidget* Owner)
{
    Q_UNUSED(DatabasePath);
    Q_UNUSED(ArchiveDatabase);
    ShowMessageDialog(TranslateText("This version of PROGRAM_NAME cannot upgrade a Database of "
                                    "version 2.1.1.  The Database has not been changed."),
                      miWarning, mbOK, Owner);
}
