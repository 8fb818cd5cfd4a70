#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// The notice window: a short text with OK, closing itself when its timer runs out.
class TfrmTarnwellShow : public QDialog {
    Q_OBJECT

public:
    explicit TfrmTarnwellShow(QWidget* Owner = nullptr);

    QLabel* imgLogo;
    QLabel* lblText;
    QPushButton* btnHelp;
    QPushButton* btnYes;
    QPushButton* btnOK;
    QTimer* tmrAutoClose;

    // Sets the shown text (as given, untranslated).
    void SetText(const QString& Text);
    // Starts the self-closing timer; an interval of 0 or less leaves it off.
    void StartAutoClose(int Interval);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOKClick();
    void btnYesClick();
    void tmrAutoCloseTimer();
    void btnHelpClick();
    void FormShow();
};

extern TfrmTarnwellShow* frmTarnwellShow;
