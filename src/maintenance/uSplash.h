#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// "Version 4.0.0" and "Build 0179": what the splash window and the about box show.
QString VersionText();
QString BuildText();

// The window shown while the program starts: borderless, centred, with the logo, the
// product's name, version and build. The program block shows it before the long-lived
// windows are made and frees it once they exist.
class TfrmSplash : public QWidget {
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget* Owner = nullptr);

    QLabel* imgLogo;
    QLabel* lblVersion;
    QLabel* lblBuild;
};
