#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QShowEvent;
class QVBoxLayout;

// What the small dialogs on an order's details share: white, a banner with the caption and
// the small logo (read again at each showing), a body for their own controls, then Help,
// Cancel and the finish button "Finish". Cancel, Escape and the title-bar close give 2.
class TBannerDialog : public QDialog {
    Q_OBJECT

public:
    QLabel* lblFormCaption;
    QLabel* imgLogo;
    QPushButton* btnHelp;
    QPushButton* btnCancel;

    void reject() override;

protected:
    // FinishName is the finish button's object name. The derived dialog adds its controls to
    // Body, then translates the whole form.
    TBannerDialog(QWidget* Owner, const char* Name, const char* Caption, const char* FinishName);

    void showEvent(QShowEvent* Event) override;

    QVBoxLayout* Body;
    QPushButton* FinishButton;
};
