#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QShowEvent;

// "ACT! Database Login": the user name and password of a multi-user ACT! database. Made at
// start and kept for the run. OK gives 1 (refused while the user name is empty), Cancel,
// Escape and the title-bar close give 2.
class TfrmActDatabaseLogin : public QDialog {
    Q_OBJECT

public:
    explicit TfrmActDatabaseLogin(QWidget* Owner = nullptr);

    QLineEdit* txtUsername;
    QLineEdit* txtPassword;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void reject() override;

protected:
    // Each showing starts with both boxes empty and the user name box focused.
    void showEvent(QShowEvent* Event) override;

private:
    void btnOKClick();
};
