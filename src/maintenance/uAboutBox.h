#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QShowEvent;
struct TSettings;

// "About PROGRAM_NAME": version and build, the user's name and company, the program's
// copyright line, the web site and support address this build names, and the way to the
// copyright notices. A web site or address the build does not name is not shown.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(const TSettings& Settings, QWidget* Owner = nullptr);

    QLabel* imgLogo;
    QLabel* lblProductName;
    QLabel* lblVersion;
    QLabel* lblBuild;
    QLabel* lblName;
    QLabel* lblCompany;
    // A link to the web site when there is one.
    QLabel* lblCopyright;
    QLabel* lblWebsite;
    QLabel* URL;
    QLabel* lblSupport;
    QLabel* EmailAddy;
    // "Copyright Notices".
    QLabel* Label12;
    QPushButton* btnHelp;
    QPushButton* btnOK;

    // The build's web site and support address; tests replace them before showing.
    QString WebSite;
    QString SupportEmail;

    // Opens the web site; a browser that cannot be started is told.
    void URLClick();
    // Opens a new mail to the support address; a mail program that cannot be started is told.
    void EmailAddyClick();
    // Shows the copyright notices.
    void Label12Click();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormShow();

    const TSettings& Settings_;
};
