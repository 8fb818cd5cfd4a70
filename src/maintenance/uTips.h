#pragma once

#include <QDialog>

class QCheckBox;
struct TSettings;
class QLabel;
class QPushButton;

// The tip of the day, shown at start-up while Settings.ShowTips is set; its check box
// switches that off at once (the settings are saved with the others).
class TfrmTips : public QDialog {
    Q_OBJECT

public:
    explicit TfrmTips(TSettings& Settings, QWidget* Owner = nullptr);

    QLabel* lblTip;
    QCheckBox* chkShowTips;
    QPushButton* btnNextTip;
    QPushButton* btnClose;

    // The tip shown, counting from 0; it wraps round after the last.
    int TipIndex() const { return TipIndex_; }
    void ShowTip(int Index);
    static int TipCount();

private:
    int TipIndex_ = 0;
};
