#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
struct TSettings;

// The first-run wizard: the user's name and company and the sender of e-mail account 1.
// It edits Settings: Finish (result 6) stores what was entered, any other way of closing
// leaves them as they were.
class TfrmStartupWizard : public QDialog {
    Q_OBJECT

public:
    explicit TfrmStartupWizard(TSettings& Settings, QWidget* Owner = nullptr);

    QLineEdit* edYourName;
    QLineEdit* edYourCompany;
    QLineEdit* edYourEmail;
    QPushButton* btnFinish;
    QPushButton* btnCancel;

private:
    void btnFinishClick();

    TSettings& Settings_;
};
