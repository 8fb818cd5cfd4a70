/*
 * Shows the fixed guidance texts of two menu items and opens the web site for a third, each
 * message box belonging to the Owner window.
 */
#include "uInformationCommands.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "DesktopFiles.h"
#include "uCustomerListPane.h"

#include <QString>
#include <QUrl>

void tbiCustomerListClick(QWidget* Owner)
{
    ShowMessageBox(TranslateText("To view the Customer List report, select the Manage->Manage "
                                 "Customers menu option, then select the 'Preview List' button "
                                 "on the Toolbar."),
                   Owner);
}

void tbiSupportClick(QWidget* Owner)
{
    ShowMessageDialog(
        TranslateText("For information and guidance on submitting Technical Support enquiries, "
                      "please see the PROGRAM_NAME Help and website.") +
            "\r\n\r\n" + TranslateText("Users may use the ") + "\"Email Info to Support\"" +
            TranslateText(" menu option to send information about their problem to Support."),
        miInformation, mbOK, Owner);
}

void tbiTarnwellWebsiteClick(const QString& Address, QWidget* Owner)
{
    const QUrl url = TCustomerListPane::WebSiteUrl(Address);
    // An address that gave no valid URL never reaches the desktop; both failures end in the same
    // warning.
    if (!url.isValid() || !DesktopFiles::OpenUrl(url))
        ShowMessageDialog(
            TranslateText("Unable to start web browser. Please ensure it is correctly setup."),
            miWarning, mbOK, Owner);
}
