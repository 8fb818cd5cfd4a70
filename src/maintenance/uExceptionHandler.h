#pragma once

#include "SmtpClient.h"

#include <functional>
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TMailSending;
struct TMailAccount;
struct TSettings;

// The address support mails go to; empty when this build names none.
QString SupportAddress();
// Makes SupportAddress() give Address; an empty one gives the build's back.
void SetSupportAddressForTesting(const QString& Address);
// Shown by the support commands while SupportAddress() is empty.
QString NoSupportAddressText();

// The settings file at Path as the report carries it: between its "<Start of" and "<End of"
// lines, with the values of every login and password key (enciphered and older plain ones)
// replaced by "<removed>"; a missing or unreadable file gives its one line instead. Ends
// with an empty line.
QStringList ConfigurationFileLines(const QString& Path);
// The computer's fonts, printers, system facts, regional settings and environment.
QStringList SystemInformationLines();
// The whole report: the error block (error mode with a text only), the version block, the
// settings file at SettingsPath and the system information.
QString ProblemReportText(const QString& ErrorText, bool ErrorMode, const QString& SettingsPath);

// The problem report window: made once and reused, in error mode for an exception that
// reached the event loop, in support mode for "Send Info to Support...".
class TfrmExceptionHandler : public QDialog {
    Q_OBJECT

public:
    // ShowOptions opens the Options dialog (at the page Settings.OptionsStartPage names).
    TfrmExceptionHandler(TSettings& Settings, std::function<void()> ShowOptions,
                         QWidget* Parent = nullptr);

    // Fills the window for the mode (true: error) and shows it modally; the modal result.
    int ShowProblemReport(const QString& ErrorText, bool ErrorMode);
    bool IsShowing() const { return Showing_; }
    // Fills the window without showing it.
    void PrepareReport(const QString& ErrorText, bool ErrorMode);
    void AppendConfigurationFiles(QPlainTextEdit* Report, const QString& Path);
    void CollectSystemInformation(QPlainTextEdit* Report);

    void btnEmailReportClick();
    void btnEmailUsingNormalClientClick();
    void btnCopyClipboardClick();
    void btnExitClick();
    void tmrDisplaySystemSetupTimer();
    // Waits with the event loop running until a started e-mail has ended; false after
    // TimeoutMs.
    bool WaitForEmail(int TimeoutMs);

    QLabel* lblInformation = nullptr;
    QPlainTextEdit* memErrorReport = nullptr;
    QPlainTextEdit* memSupportInfo = nullptr;
    QPushButton* btnEmailReport = nullptr;
    QPushButton* btnEmailUsingNormalClient = nullptr;
    QPushButton* btnCopyClipboard = nullptr;
    QPushButton* btnContinue = nullptr;
    QPushButton* btnExit = nullptr;
    QTimer* tmrDisplaySystemSetup = nullptr;
    // Where the report goes: SupportAddress(); tests replace it.
    QString Recipient;
    // How the account becomes a server; tests shorten the time-outs for a silent server.
    std::function<SmtpServer(const TMailAccount&)> ServerFor;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void BuildControls();
    void CentreOnScreen();
    // The first of accounts 1 to 3 marked as default; 0 when none is.
    int DefaultAccount() const;
    QString MailSubject() const;

    TSettings& Settings_;
    std::function<void()> ShowOptions_;
    TMailSending* Sending_;
    bool ErrorMode_ = false;
    bool Showing_ = false;
};

// The problem report window made at start-up; null before it exists and after it has gone.
extern TfrmExceptionHandler* frmExceptionHandler;

// An error that reached the event loop: the problem report window in error mode, or the
// program's standard message while that window does not exist or is already showing.
void ShowProblemReport(const QString& ErrorText);
