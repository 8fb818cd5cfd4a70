// The options dialog: its life cycle, Save and Cancel, the port checks and the number
// previews. The pages are built in uNewOptionsPages.cpp, the account copies are handled in
// uNewOptionsAccounts.cpp and the dialog's own actions in uNewOptionsActions.cpp.

#include "uNewOptions.h"

#include "core/uFileLock.h"
#include "core/uOrderNumbering.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {
// The question in CheckProxyPort names this port in its text, so the two must be changed together.
constexpr int DefaultProxyPort = 3128;
} // namespace

TfrmNewOptions::TfrmNewOptions(TSettings& Settings, TDatabaseLink& Link, QWidget* Owner)
    : QDialog(Owner)
    , Settings_(Settings)
    , Link_(Link)
{
    setObjectName("frmNewOptions");
    setWindowTitle("Options");
    PaintFormWhite(this);
    BuildFrame();
    BuildPages();
    FindControls();
    TranslateForm(this);
    ConnectControls();
}

TfrmNewOptions::~TfrmNewOptions() = default;

void TfrmNewOptions::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TfrmNewOptions::FormShow()
{
    // A window can receive several show events. Filling the controls again would overwrite what
    // the user has entered but not yet saved.
    if (ControlsFilled)
        return;
    pgcOptions->setCurrentIndex(Settings_.OptionsStartPage);
    FillOptionControls(*this, Settings_);
    // Follows the general fill so that the filled-in value cannot replace this text.
    if (!Settings_.UseSharedPONumbers)
        txtPONumberLocation->setText(TranslateText("Not Shared"));
    UpdateOrderNumberPreview();
    UpdateQuoteNumberPreview();
    FillAccounts();
    ShowLogoAtShowing();
    EnableProxyControls();
    FillBackupLocation();
    // Cleared after the filling, so that changes made to the number boxes by the program do not
    // count as the user's edits.
    NumberingChanged = false;
    ControlsFilled = true;
}

void TfrmNewOptions::btnCloseClick()
{
    // Both questions come before anything is stored: a refusal leaves the settings, the
    // numbering file and the sample orders as they were.
    if (CheckProxyPort() == TPortCheck::Refused)
        return;
    // The list counts from 0 and the accounts from 1: the first entry is account 1.
    if (!ValidateSmtpPort(cboEmailAccounts->currentIndex() + 1))
        return;
    StoreOptionControls(*this, Settings_);
    // Works from Settings_, so the controls must have been stored before it. Untouched numbers are
    // not written.
    if (NumberingChanged)
        SaveOrderNumbering(Settings_, false, this);
    // The call switches the sample orders over, so it is made only when the box differs from the
    // present state: ticked while none are added, or the reverse. The callback may be unset.
    if (chkShowSampleOrders->isChecked() != Settings_.DemoEntryAdded && ToggleSampleOrders)
        ToggleSampleOrders();
    GiveAccountCopies(AccountCopies, Settings_);
    StoreBackupLocation();
    done(mrOK);
}

void TfrmNewOptions::btnCancelClick()
{
    done(mrCancel);
}

void TfrmNewOptions::reject()
{
    // Escape and the window's close button arrive here and end with the same result as Cancel.
    done(mrCancel);
}

TfrmNewOptions::TPortCheck TfrmNewOptions::CheckProxyPort()
{
    const QString text = txtProxyPort->text().trimmed();
    bool integer = false;
    text.toInt(&integer);
    // An empty box is valid.
    if (text.isEmpty() || integer)
        return TPortCheck::Valid;
    if (ShowMessageDialog(TranslateText("You have entered an invalid Server Port.") + "\r\n\r\n" +
                              TranslateText("Do you wish to accept the default Port of 3128?"),
                          miWarning, mbYesNo, this) == mrYes) {
        txtProxyPort->setText(QString::number(DefaultProxyPort));
        return TPortCheck::DefaultTaken;
    }
    txtProxyPort->clear();
    return TPortCheck::Refused;
}

bool TfrmNewOptions::eventFilter(QObject* Watched, QEvent* Event)
{
    // Keys that produce no text, such as the arrows, skip the check. It sees the box before the
    // key takes effect: with "31a" in it, pressing 2 brings up the question, and the 2 is dropped
    // whichever answer is given.
    if (Watched == txtProxyPort && Event->type() == QEvent::KeyPress &&
        !static_cast<QKeyEvent*>(Event)->text().isEmpty()) {
        switch (CheckProxyPort()) {
        case TPortCheck::Valid:
            return false;
        case TPortCheck::DefaultTaken:
            // The box holds the default port; the key would spoil it.
            return true;
        case TPortCheck::Refused:
            // The refusal has emptied the box; it is left holding 0.
            txtProxyPort->setText("0");
            return true;
        }
    }
    if (Event->type() == QEvent::MouseButtonPress) {
        // The read-only folder boxes open their folder dialogs.
        if (Watched == txtPurchaseOrderFileDirectory) {
            sbtnPurchaseOrderFileDirectoryClick();
            return true;
        }
        // A click on a layout picture selects the radio button that belongs to it.
        if (Watched == JvImage3 || Watched == JvImage2) {
            (Watched == JvImage3 ? optReportLayoutModern : optReportLayoutClassic)
                ->setChecked(true);
            return true;
        }
        if (Watched == txtDatabaseBackupLocation) {
            // With the folder button disabled the click opens nothing, but it is still consumed.
            if (btnDatabaseBackupLocationFolder->isEnabled())
                btnDatabaseBackupLocationFolderClick();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TfrmNewOptions::UpdateOrderNumberPreview()
{
    // Built from the boxes and not from the settings, so the preview shows edits before they are
    // saved.
    txtPurchaseOrderNumberPreview->setText(GeneratedNumber(
        txtPurchaseOrderNoPrefix->text(), WholeNumberOf(sePurchaseOrderNo->text())));
}

void TfrmNewOptions::UpdateQuoteNumberPreview()
{
    txtQuoteNumberPreview->setText(
        GeneratedNumber(txtQuoteNoPrefix->text(), WholeNumberOf(seQuoteNo->text())));
}

void TfrmNewOptions::NumberingControlChange(QLineEdit* NumberBox)
{
    NumberingChanged = true;
    const QString text = NumberBox->text();
    // An empty box is left alone so that the user can clear it and type. A 0 becomes a selected 1,
    // which the next digit replaces: typing 5 gives 5, not 15.
    if (!text.isEmpty() && WholeNumberOf(text) == 0) {
        NumberBox->setText("1");
        NumberBox->selectAll();
    }
    if (NumberBox == sePurchaseOrderNo)
        UpdateOrderNumberPreview();
    else
        UpdateQuoteNumberPreview();
}
