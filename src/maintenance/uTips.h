#pragma once

#include <functional>
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QShowEvent;
struct TSettings;

// The index of the first tip shown for a random number from 0 to the count - 1: one less,
// but not below 0, so the last tip is never the first.
int FirstTipIndex(int Random);

// "Tip of the Day": the fourteen tips, one at a time from a random one, with "New Tip" going
// round them. Its check box is stored in Settings.ShowTips however the window closes.
class TfrmTips : public QDialog {
    Q_OBJECT

public:
    explicit TfrmTips(TSettings& Settings, QWidget* Owner = nullptr);

    QLabel* imgLogo;
    QLabel* lblTipTitle;
    QLabel* lblTips;
    QLabel* lblTipNumber;
    QCheckBox* chkShowTips;
    QPushButton* btnHelp;
    QPushButton* btnNext;
    QPushButton* btnExit;

    // Entry i of one belongs to entry i of the other.
    QStringList TipTitles;
    QStringList TipTexts;
    int CurrentTip = 0;
    // A random number from 0 to Count - 1; tests fix it.
    std::function<int(int Count)> RandomTip;

    // Shows tip Index; one outside the list shows the first.
    void ShowTip(int Index);
    void btnNextClick();
    void btnExitClick();
    void done(int Result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormShow();
    void FormClose();

    TSettings& Settings_;
};
