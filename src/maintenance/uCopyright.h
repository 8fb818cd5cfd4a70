#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The program's own copyright line, translated.
QString ProgramCopyrightLine();
// The program's copyright line and, each after a dashed line, the notices that the licences
// of the libraries linked into the program ask to be shown.
QString CopyrightNoticesText();

// "PROGRAM_NAME: Copyright Notices": the notices in a read-only box.
class TfrmCopyright : public QDialog {
    Q_OBJECT

public:
    explicit TfrmCopyright(QWidget* Owner = nullptr);

    QLabel* imgLogo;
    QLabel* lblTitle;
    QPlainTextEdit* memCopyrightNotices;
    QPushButton* btnHelp;
    // "OK".
    QPushButton* ElGraphicButton1;
};
