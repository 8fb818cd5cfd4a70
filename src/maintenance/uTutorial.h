#pragma once

#include <QDialog>

class QCheckBox;
struct TSettings;
class QLabel;
class QPushButton;

// The getting-started tutorial, shown at start-up while Settings.ShowTutorial is set; its
// check box switches that off at once (the settings are saved with the others).
class TfrmTutorial : public QDialog {
    Q_OBJECT

public:
    explicit TfrmTutorial(TSettings& Settings, QWidget* Owner = nullptr);

    QLabel* lblTutorial;
    QCheckBox* chkShowTutorial;
    QPushButton* btnClose;
};
