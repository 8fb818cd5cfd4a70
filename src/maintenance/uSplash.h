#pragma once

#include <QWidget>

class QLabel;

// The window shown while the program starts: borderless, centred, with the product's name,
// version and build. The program block shows it before the long-lived windows are made
// and frees it once they exist.
class TfrmSplash : public QWidget {
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget* Owner = nullptr);

    QLabel* lblVersion;
    QLabel* lblBuild;
};
