#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The getting-started tutorial, shown at start-up while ShowTutorial is set; its check box
// switches that off.
class TfrmTutorial : public QDialog {
    Q_OBJECT

public:
    explicit TfrmTutorial(QWidget* Owner = nullptr);

    QLabel* lblTutorial;
    QCheckBox* chkShowTutorial;
    QPushButton* btnClose;
};
