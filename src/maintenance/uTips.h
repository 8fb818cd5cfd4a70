#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The tip of the day, shown at start-up while ShowTips is set; its check box switches
// that off.
class TfrmTips : public QDialog {
    Q_OBJECT

public:
    explicit TfrmTips(QWidget* Owner = nullptr);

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
