#pragma once

#include "DateField.h"
#include "uActivitiesFile.h"

#include <QDialog>
#include <QSqlDatabase>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTimeEdit;
class QToolButton;
struct TSettings;

// The dialog in which one activity is entered ("Add Activity") or changed ("Edit
// Activity"). It works on its own copy, Activity: the caller takes it over on modal result
// 1; "Exit without Saving" gives 2 and leaves the caller's activity as it was.
class TfrmAddActivity : public QDialog {
    Q_OBJECT

public:
    TfrmAddActivity(const TSettings& Settings, const QSqlDatabase& Database,
                    QWidget* Owner = nullptr);
    ~TfrmAddActivity() override;

    // Fills the dialog for a new activity.
    void PrepareNewActivity();
    // Fills the dialog for editing a copy of Source.
    void LoadActivity(const TActivity& Source);
    // The subject and reminder checks with their messages; false keeps the dialog open.
    bool ValidateActivity();
    // Copies the fields into Activity.
    void StoreActivity();
    // The customers' company names, sorted without regard to letter case; a failure shows
    // its message and leaves the box empty.
    void FillCustomerList();
    // Selects the entry whose text is Text, else the entry DefaultIndex.
    static void SelectComboText(QComboBox* Box, const QString& Text, int DefaultIndex);

    TActivity Activity;
    bool UpdatingStatus = false;
    bool UpdatingProgress = false;

    QLineEdit* txtSubject = nullptr;
    DateField* dtpDueDate = nullptr;
    QTimeEdit* dtpDueTime = nullptr;
    QCheckBox* chkReminder = nullptr;
    DateField* dtpReminderDate = nullptr;
    QTimeEdit* dtpReminderTime = nullptr;
    QComboBox* cboPriority = nullptr;
    QComboBox* cboSupplier = nullptr;
    DateField* dtpStartDate = nullptr;
    QTimeEdit* dtpStartTime = nullptr;
    QComboBox* cboStatus = nullptr;
    QSpinBox* txtProgress = nullptr;
    QComboBox* cboType = nullptr;
    QToolButton* tbiSaveNewActivity = nullptr;
    QToolButton* tbiSaveActivityChanges = nullptr;
    QToolButton* tbiExit = nullptr;

    void tbiSaveNewActivityClick();
    void tbiSaveActivityChangesClick();
    void tbiExitClick();
    void txtSubjectKeyPress();
    void dtpDueDateChange();
    void dtpDueTimeChange();
    void cboStatusChange();
    void txtProgressChange();

    // Esc and the title bar's close leave without saving.
    void reject() override;

private:
    void FormCreate();
    void LayOutControls();
    // The visible save button of the mode.
    void ShowSaveButton(bool Adding);
    // Marks the copy completed now, unless it is completed already.
    void CompleteActivity();

    const TSettings& Settings_;
    QSqlDatabase Database_;
};
