#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Tells the user who holds the shared-database lock and with which action.
class TfrmDatabaseInUse : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDatabaseInUse(QWidget* Owner = nullptr);

    // The holder, copied into the labels when the window is shown.
    QString UserName;
    QString Action;
    // Sets the holder and the labels at once.
    void SetHolder(const QString& HolderName, const QString& HolderAction);

    QLabel* imgLogo;
    QLabel* lblUsername;
    QLabel* lblAction;
    QPushButton* btnHelp;
    QPushButton* btnOK;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void btnOKClick();
    void btnHelpClick();
};

// Created by the program block and kept for the whole run; may be nullptr.
extern TfrmDatabaseInUse* frmDatabaseInUse;
