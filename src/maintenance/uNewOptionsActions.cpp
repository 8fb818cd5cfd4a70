// The options dialog's own actions and the handlers that tie its controls together: the
// number previews, the proxy boxes, the logo, the folders, the database lock, the template
// manager and the label resets.

#include "core/uFileDialogs.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "maintenance/uBackupDB.h"
#include "orderentry/uManageOrderTemplates.h"
#include "uNewOptions.h"
#include "UserFolders.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Limits in pixels, both inclusive. The message in WarnOfLargeLogo spells out the same numbers, so
// the text has to change along with them.
constexpr int LogoMaxWidth = 200;
constexpr int LogoMaxHeight = 100;
// The leading ":/" makes this a path into the resources built into the program, not a file on
// disk.
const char DefaultLogo[] = ":/pictures/logo_small.png";

// Name is the object name of a line edit in this dialog and must match it exactly, as
// ResetTextLabels uses the box it finds directly. Text is UTF-8.
struct TLabelReset {
    const char* Name;
    const char* Text;
};

// The texts "Reset Labels to Default" puts back; some differ from the settings' defaults.
const TLabelReset TextLabelResets[] = {
    {"txtDeliverToLabel", "Deliver To:"},
    {"txtInvoiceToLabel", "Invoice To:"},
    {"txtFAOLabel", "For the attention of:"},
    {"txtOrderDateLabel", "Order Date:"},
    {"txtRequiredDeliveryDateLabel", "Estimated Completion:"},
    {"txtOrderDescriptionLabel", "Order Description:"},
    {"txtInternalOrderNoLabel", "Internal Order No:"},
    {"txtAccountNumberLabel", "Account Number:"},
    {"txtPurchaserLabel", "Contact:"},
    {"txtOrderDetailLabel", "Order Detail"},
    {"txtDescriptionLabel", "Description:"},
    {"txtQuantityLabel", "Qty:"},
    {"txtValueLabel", "Price:"},
    {"txtTotalValueLabel", "Net Item Subtotal:"},
    {"txtOverallTotalLabel", "Order Total:"},
    {"txtCustomerOrderNoLabel", "Customer Order No:"},
    {"txtOrderNotesLabel", "Order Notes:"},
    {"txtFaxLabel", "Fax:"},
    {"txtAuthorisedByLabel", "Authorised By:"},
    {"txtItemLabel", "Item:"},
    {"txtItemTotalLabel", "Item Total:"},
    {"txtPaymentMethod", "Payment Method:"},
    {"txtDepartmentCodeLabel", "Department Code:"},
    {"txtVATTaxNoLabel", "VAT/Tax Number:"},
    {"txtCustomerReferenceLabel", "Customer Ref:"},
    {"txtInvoiceDateLabel", "Invoice Date:"},
};

// The texts for the second label page, used when ResetTextLabels is called with SecondPage true.
const TLabelReset TextLabel2Resets[] = {
    {"txtQuotationDateLabel", "Quotation Date:"},
    {"txtQuoteDescriptionLabel", "Description:"},
    {"txtQuoteDetailLabel", "Detail:"},
    {"txtQuoteNotesLabel", "Notes:"},
    {"txtQuoteRequestNumberLabel", "Quotation No:"},
    {"txtNumberLabel", "Number:"},
    {"txtTotalTaxLabel", "Total"},
    {"txtTelephoneLabel", "Telephone:"},
    {"txtUnitsLabel", "unit(s)"},
    {"txtValidUntilLabel", "Valid Until:"},
};

// The proxy boxes and their captions, enabled together.
const char* const ProxyControls[] = {
    "txtProxyServer",      "txtProxyPort",     "txtProxyAccountName",
    "txtProxyPassword",    "lblProxyServer",   "lblProxyPort",
    "lblProxyAccountName", "lblProxyPassword", "lblProxyInfo",
};

// The boxes of the extra information lines and their print boxes.
const char* const ExtraInfoLines[][2] = {
    {"txtExtraOrderInfo1", "chkExtraOrderInfo1"}, {"txtExtraOrderInfo2", "chkExtraOrderInfo2"},
    {"txtExtraOrderInfo3", "chkExtraOrderInfo3"}, {"txtExtraOrderInfo4", "chkExtraOrderInfo4"},
    {"txtExtraOrderInfo5", "chkExtraOrderInfo5"}, {"txtExtraQuoteInfo1", "chkExtraQuoteInfo1"},
    {"txtExtraQuoteInfo2", "chkExtraQuoteInfo2"}, {"txtExtraQuoteInfo3", "chkExtraQuoteInfo3"},
    {"txtExtraQuoteInfo4", "chkExtraQuoteInfo4"}, {"txtExtraQuoteInfo5", "chkExtraQuoteInfo5"},
};

// The footer memos and their print boxes. They are kept apart from the lines above because they
// are QPlainTextEdit controls, which have no signal for user edits alone.
const char* const Footers[][2] = {
    {"memPrintReportFooter", "chkPrintReportFooter"},
    {"memPrintQuoteFooter", "chkPrintQuoteFooter"},
};
} // namespace

// Needs the pages built and the control pointers set, since it connects through both the members
// and lookups by object name.
void TfrmNewOptions::ConnectActions()
{
    // For each kind, the number, its prefix and its generate box all report the same number box,
    // which tells NumberingControlChange which kind changed.
    for (QLineEdit* number : {sePurchaseOrderNo, seQuoteNo}) {
        const auto changed = [this, number] {
            NumberingControlChange(number);
        };
        connect(number, &QLineEdit::textChanged, this, changed);
        connect(number == sePurchaseOrderNo ? txtPurchaseOrderNoPrefix : txtQuoteNoPrefix,
                &QLineEdit::textChanged, this, changed);
        connect(number == sePurchaseOrderNo ? chkGeneratePurchaseOrderNo : chkGenerateQuoteNumber,
                &QCheckBox::toggled, this, changed);
    }
    connect(chkUseProxyServer, &QCheckBox::toggled, this, &TfrmNewOptions::EnableProxyControls);
    // Ticking this box clears the weekly check; unticking it does not bring the weekly check back.
    // As clicked is used, filling the controls from the settings leaves both as they were stored.
    connect(chkDisableWebUpdate, &QCheckBox::clicked, this, [this](bool Checked) {
        if (Checked)
            chkWeeklyWebUpdateCheck->setChecked(false);
    });
    // The events of these widgets pass through eventFilter before the widgets see them. The list
    // type is written out because the widgets are of different classes and no common type would be
    // deduced.
    for (QObject* watched :
         std::initializer_list<QObject*>{txtProxyPort, txtPurchaseOrderFileDirectory,
                                         txtDatabaseBackupLocation, JvImage3, JvImage2})
        watched->installEventFilter(this);
    for (const auto& [text, check] : ExtraInfoLines) {
        auto* box = findChild<QCheckBox*>(QLatin1String(check));
        // Typing in a line ticks its print box, and erasing the text does not untick it.
        // textEdited is not sent by setText, so the first filling keeps the stored ticks. The box
        // is the context object, so the connection ends with it.
        connect(findChild<QLineEdit*>(QLatin1String(text)), &QLineEdit::textEdited, box,
                [box] { box->setChecked(true); });
    }
    for (const auto& [memo, check] : Footers) {
        auto* box = findChild<QCheckBox*>(QLatin1String(check));
        connect(findChild<QPlainTextEdit*>(QLatin1String(memo)), &QPlainTextEdit::textChanged, box,
                [this, box] {
                    // textChanged is also sent when the program fills the memo. Without this test,
                    // the first filling would tick the print box whatever the setting says.
                    if (ControlsFilled)
                        box->setChecked(true);
                });
    }
    connect(chkUseCustomImage, &QCheckBox::clicked, this, &TfrmNewOptions::chkUseCustomImageClick);
    connect(chkStretchCompanyLogo, &QCheckBox::clicked, this,
            &TfrmNewOptions::chkStretchCompanyLogoClick);
    connect(btnCustomImagePath, &QPushButton::clicked, this,
            &TfrmNewOptions::btnCustomImagePathClick);
    connect(sbtnPurchaseOrderFileDirectory, &QPushButton::clicked, this,
            &TfrmNewOptions::sbtnPurchaseOrderFileDirectoryClick);
    connect(btnDatabaseBackupLocationFolder, &QPushButton::clicked, this,
            &TfrmNewOptions::btnDatabaseBackupLocationFolderClick);
    connect(btnRemoveDatabaseLock, &QPushButton::clicked, this,
            &TfrmNewOptions::btnRemoveDatabaseLockClick);
    connect(elbtnModify, &QPushButton::clicked, this, &TfrmNewOptions::elbtnModifyClick);
    connect(btnResetTextLabels, &QPushButton::clicked, this, [this] { ResetTextLabels(false); });
    connect(btnResetTextLabels2, &QPushButton::clicked, this, [this] { ResetTextLabels(true); });
}

// Runs on each toggle of the proxy box. A tick set to the value it already has sends no signal, so
// the state after filling needs a direct call.
void TfrmNewOptions::EnableProxyControls()
{
    const bool enabled = chkUseProxyServer->isChecked();
    for (const char* name : ProxyControls)
        findChild<QWidget*>(QLatin1String(name))->setEnabled(enabled);
}

// The picture is read completely before Image is touched, so a failed read leaves the label's
// former picture in place. The callers use the result to decide whether there is a new picture to
// measure.
bool TfrmNewOptions::LoadLogoPicture(const QString& FileName, QLabel* Image)
{
    QImageReader reader(FileName);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    Image->setPixmap(QPixmap::fromImage(picture));
    return true;
}

// The default picture is put into the label although the label is hidden. It replaces an earlier
// custom logo, so if the custom logo is ticked later and its file cannot be read, the default
// appears and not the old picture.
void TfrmNewOptions::ShowDefaultLogo()
{
    imgCompanyLogo->setPixmap(QPixmap(DefaultLogo));
    imgCompanyLogo->hide();
    lblNoCompanyLogoSelected->show();
}

// Only switches what is visible; the label shows whatever picture was last put into it.
void TfrmNewOptions::ShowCustomLogo()
{
    imgCompanyLogo->show();
    lblNoCompanyLogoSelected->hide();
}

// Measures the picture now in the label, so it must run after a successful load. It only warns;
// the chosen logo stays.
void TfrmNewOptions::WarnOfLargeLogo()
{
    // This is the picture's own size, which stretching it in the label does not change. 200 by 100
    // passes, while 201 by 50 and 200 by 101 both bring the message.
    const QSize size = imgCompanyLogo->pixmap().size();
    if (size.width() <= LogoMaxWidth && size.height() <= LogoMaxHeight)
        return;
    ShowMessageBox(TranslateText("The Company Logo you have selected is larger than 200 pixels "
                                 "wide or 100 pixels high.  This may cause problems when viewing "
                                 "PROGRAM_NAME Reports and Orders and with saving Order PDFs.") +
                       "\r\n\r\n" +
                       TranslateText("Please resize your Company Logo with a graphics editing "
                                     "program."),
                   this);
}

// Reads the path and the tick boxes, so they must have been filled from the settings before. The
// size warning is left to the handlers that run when the user picks or ticks a logo.
void TfrmNewOptions::ShowLogoAtShowing()
{
    const QString path = txtCustomImagePath->text();
    // An empty path or the path of a folder counts as missing too.
    if (chkUseCustomImage->isChecked() && !QFileInfo(path).isFile()) {
        ShowMessageBox(TranslateText("Cannot find image file - ") + path + "\r\n\r\n" +
                           TranslateText("Resetting to default."),
                       this);
        // setChecked sends no clicked signal, so chkUseCustomImageClick does not run; the test
        // further down sees the cleared box and shows the default. Only the controls change here,
        // the settings not before Save.
        chkUseCustomImage->setChecked(false);
        txtCustomImagePath->clear();
    }
    // Filling the stretch box sends no clicked signal either, so its state is applied to the label
    // here.
    imgCompanyLogo->setScaledContents(chkStretchCompanyLogo->isChecked());
    if (!chkUseCustomImage->isChecked()) {
        ShowDefaultLogo();
        return;
    }
    LoadLogoPicture(txtCustomImagePath->text(), imgCompanyLogo);
    ShowCustomLogo();
}

// Also called by chkStretchCompanyLogoClick, so it works from the state of the boxes and not from
// the click. The path is kept when the box is unticked, so ticking it again brings the same logo
// back.
void TfrmNewOptions::chkUseCustomImageClick()
{
    if (!chkUseCustomImage->isChecked()) {
        ShowDefaultLogo();
        return;
    }
    ShowCustomLogo();
    const QString path = txtCustomImagePath->text();
    // Only a picture that was read is measured.
    if (QFileInfo(path).isFile() && LoadLogoPicture(path, imgCompanyLogo))
        WarnOfLargeLogo();
}

// Goes on through chkUseCustomImageClick, which reloads the custom logo and repeats the size
// warning if it is too large, or shows the default when no custom logo is ticked.
void TfrmNewOptions::chkStretchCompanyLogoClick()
{
    imgCompanyLogo->setScaledContents(chkStretchCompanyLogo->isChecked());
    chkUseCustomImageClick();
}

void TfrmNewOptions::btnCustomImagePathClick()
{
    QFileDialog dialog(this, TranslateText("Select Company Logo"));
    dialog.setObjectName("dlgCustomImagePath");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter("Bitmap (*.bmp)");
    const std::optional<QString> chosen = AskFileName(
        dialog, {.Kind = TFileKind::CompanyLogo, .Current = txtCustomImagePath->text()});
    // Without a chosen file, the path, the tick and the preview all stay as they are.
    if (!chosen)
        return;
    txtCustomImagePath->setText(*chosen);
    txtCustomImagePathDialogExecute();
}

// Expects the new path in txtCustomImagePath already. Ticking the box by program does not run
// chkUseCustomImageClick, so loading, measuring and showing are done here.
void TfrmNewOptions::txtCustomImagePathDialogExecute()
{
    chkUseCustomImage->setChecked(true);
    if (LoadLogoPicture(txtCustomImagePath->text(), imgCompanyLogo))
        WarnOfLargeLogo();
    ShowCustomLogo();
}

// Shared by the PDF folder and the backup folder buttons. The box changes only when a folder was
// chosen, and the choice takes effect at Save like any other edit.
void TfrmNewOptions::ChooseFolder(QLineEdit* Box, TFileKind Kind, const char* Name,
                                  const char* Title)
{
    QFileDialog dialog(this, TranslateText(Title));
    dialog.setObjectName(QLatin1String(Name));
    dialog.setFileMode(QFileDialog::Directory);
    // This option works only together with the Directory file mode set above.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (const std::optional<QString> chosen =
            AskFileName(dialog, {.Kind = Kind, .Current = Box->text()}))
        Box->setText(UserFolders::WithTrailingSlash(*chosen));
}

void TfrmNewOptions::sbtnPurchaseOrderFileDirectoryClick()
{
    ChooseFolder(txtPurchaseOrderFileDirectory, TFileKind::PdfFolder, "dlgBrowse",
                 "Select Purchase Order PDF Folder");
}

// With a shared database the box shows the backup folder, which the user may change. Otherwise it
// shows the path of the manual backup in the data folder, for information, and the folder button
// is disabled.
void TfrmNewOptions::FillBackupLocation()
{
    const bool shared = Settings_.SharedDatabaseBackup;
    txtDatabaseBackupLocation->setText(shared
                                           ? UserFolders::WithTrailingSlash(DatabaseBackupLocation)
                                           : DataFolder + ManualBackupName);
    btnDatabaseBackupLocationFolder->setEnabled(shared);
}

void TfrmNewOptions::btnDatabaseBackupLocationFolderClick()
{
    ChooseFolder(txtDatabaseBackupLocation, TFileKind::BackupFolder, "dlgDBBackupBrowse",
                 "Select Database Backup Folder");
}

// Counterpart of FillBackupLocation. Without a shared database the box holds the path of the
// manual backup, which must not end up in DatabaseBackupLocation.
void TfrmNewOptions::StoreBackupLocation()
{
    if (!Settings_.SharedDatabaseBackup)
        return;
    // Kept as the daily backup reads it: without the trailing "/", the root excepted.
    QString folder = txtDatabaseBackupLocation->text();
    // "/srv/backup//" becomes "/srv/backup", while "/" stays because the last character is never
    // removed. An empty text stays empty.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    DatabaseBackupLocation = folder;
}

// Takes effect at once, not at Save, so cancelling the dialog afterwards does not bring the lock
// back.
void TfrmNewOptions::btnRemoveDatabaseLockClick()
{
    // Any answer but Yes, closing the message included, leaves the lock alone.
    if (ShowMessageDialog(TranslateText("Do you wish to remove the Database Lock?") +
                              "\r\n\r\n\r\n" +
                              TranslateText("Please note that you may encounter errors if you "
                                            "remove the Database Lock while another user is "
                                            "using PROGRAM_NAME."),
                          miInformation, mbYesNo, this) != mrYes)
        return;
    switch (Link_.RemoveDatabaseLock()) {
    case rrReleased:
        ShowMessageDialog(TranslateText("Database Lock released successfully."), miInformation,
                          mbOK, this);
        return;
    case rrMissing:
        ShowMessageDialog(TranslateText("The Database Lock could not be found."), miInformation,
                          mbOK, this);
        return;
    // Every result other than released or missing is reported as a failure.
    default:
        ShowMessageDialog(TranslateText("Database Lock could not be released.  Please restart "
                                        "PROGRAM_NAME and try again.  If the problem continues "
                                        "please contact Support."),
                          miError, mbOK, this);
        return;
    }
}

void TfrmNewOptions::elbtnModifyClick()
{
    // Held for the whole of it, however it ends, so no update check reloads meanwhile.
    const TModalFormScope modal;
    // Starts as null so that the test after CreateFormSafe can tell whether a form was made.
    TfrmManageOrderTemplates* form = nullptr;
    CreateFormSafe(form, this);
    if (!form)
        return;
    // Must come before the form is shown, as ShowModalAndFree returns only after it has closed and
    // been freed; form must not be used after that.
    form->SetArchiveSettings(Settings_);
    ShowModalAndFree(form);
}

// Changes only the boxes on the page. The settings take the texts at Save, so Cancel still
// discards a reset.
void TfrmNewOptions::ResetTextLabels(bool SecondPage)
{
    if (ShowMessageDialog(
            TranslateText("Are you sure you want to reset the labels to the Default text?"),
            miWarning, mbYesNo, this) != mrYes)
        return;
    // A generic lambda, because the two tables have different lengths and are therefore arrays of
    // different types.
    const auto reset = [this](const auto& Resets) {
        for (const TLabelReset& reset : Resets)
            findChild<QLineEdit*>(QLatin1String(reset.Name))
                ->setText(QString::fromUtf8(reset.Text));
    };
    if (SecondPage)
        reset(TextLabel2Resets);
    else
        reset(TextLabelResets);
}
