#pragma once

#include "DateTimeUtils.h"
#include "HttpClient.h"
#include "reports/uActivitiesFile.h"
#include "uWebUpdateReply.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDialog>
#include <QStringList>

class BackgroundWork;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QTimer;
struct TSettings;

// "Web Update": asks the update servers whether a newer version exists, shows what it
// offers, downloads the update file (resumed after a break), checks its CRC-32 and opens it
// as the installer. The transfers run through BackgroundWork, so the window repaints and its
// Cancel acts during them; Cancel and the close box ask the transfer to stop and the window
// closes once it has.
class TfrmWebUpdate2 : public QDialog {
    Q_OBJECT

public:
    // Activities is the activity list in use, or nullptr when there is none.
    TfrmWebUpdate2(TSettings& Settings, const TActivityList* Activities, QWidget* Owner = nullptr);
    ~TfrmWebUpdate2() override;

    QLabel* imgHeader;
    QLabel* lblYourVersion;
    QLabel* lblLatestVersion;
    QLabel* lblWebUpdateServer;
    QProgressBar* prgStatus;
    QStackedWidget* pgcMain;
    QWidget* tabCheckForUpdate;
    QLabel* lblHTMLUpdate;
    QPushButton* btnUpdateLater;
    QPushButton* btnUpdate;
    QWidget* tabDownloadInformation;
    QTextBrowser* txtDownloadInformationHTML;
    QPushButton* btnDownloadInformationUpdateNow;
    QWidget* tabDownloadError;
    QTextBrowser* memErrorHTML;
    QPushButton* btnWebsite; // hidden when the build names no web site
    QPushButton* btnExit;
    QWidget* tabDownloadUpdate;
    QLabel* lblBytesDownloaded;
    QLabel* lblBytesRemaining;
    QLabel* lblTransferRate;
    QPushButton* btnInstallUpdateLater;
    QPushButton* btnResumeDownload;
    QPushButton* btnInstallUpdate;
    QTimer* tmrWebUpdate;
    QTimer* tmrAutoClose;
    QTimer* tmrStatusUpdate;
    QTimer* tmrTransferRate;

    // What tests change: the transfers' time-outs, which entry of the list is asked first
    // (random by default), the program folder the file is saved to when the settings folder
    // refuses it, and how the program ends once the installer is opened.
    int ConnectTimeoutMs = 20000;
    int StallTimeoutMs = 20000;
    std::function<qsizetype(qsizetype Count)> PickFirstServer;
    QString ProgramFolder;
    std::function<void()> EndApplication;

    QStringList ServerList;
    std::unique_ptr<TWebUpdateServerInformation> ServerInfo;
    // The file as received so far, kept across resumed attempts; none outside a download.
    std::optional<QByteArray> DownloadBuffer;
    QString UpdateFileName;
    QString UpdateFilePath;
    qint64 ResumeOffset = 0;
    qint64 BytesThisAttempt = 0;
    qint64 BytesAtLastRateTick = 0;
    TDateTime AttemptStart = 0;
    TDateTime EarlierAttemptsTime = 0;

    void FormShow();
    void tmrWebUpdateTimer();
    void tmrAutoCloseTimer();
    void tmrStatusUpdateTimer();
    void tmrTransferRateTimer();
    void btnUpdateLaterClick();
    void btnUpdateClick();
    void btnDownloadInformationUpdateNowClick();
    void btnResumeDownloadClick();
    void btnInstallUpdateClick();
    void lblHTMLUpdateAnchorClick(const QString& Link);
    // A download attempt begins; Received bytes of it have come.
    void httpUpdateWorkBegin();
    void httpUpdateWork(qint64 Received);

    void LoadServerList();
    void SetDefaultServerList();
    void SaveServerList();
    void CheckForUpdate();
    void ShowErrorPage(const QString& Text);
    void ResetDownloadState();
    void DownloadUpdate();
    bool HandleDownloadBreak(const QString& Text, bool Resumable);
    void SaveAndCheckUpdate();

    bool IsTransferring() const;
    // Waits with the event loop running until no transfer runs (the end of one may start the
    // next); false after TimeoutMs.
    bool WaitForTransfer(int TimeoutMs);

    // Every way of closing comes here; during a transfer it only asks the transfer to stop,
    // and the window closes with Result once it has.
    void done(int Result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    enum class TTransfer { None, Check, Download };

    void BuildCheckPage();
    void BuildInformationPage();
    void BuildErrorPage();
    void BuildDownloadPage();
    HttpRequest NewRequest(const QString& Url) const;
    bool StartTransfer(TTransfer Kind, const HttpRequest& Request);
    void TransferFinished();
    void AskNextServer();
    void CheckAnswered(const HttpResult& Result);
    void ApplyServerInformation();
    void DownloadFinished(const HttpResult& Result);
    void FreeDownloadBuffer();
    // The text of a transfer that ended without an answer, or "" when it tells nothing.
    static QString TransferFailureText(const HttpResult& Result);

    TSettings& Settings_;
    const TActivityList* Activities_;
    std::unique_ptr<BackgroundWork> Work_;
    std::shared_ptr<HttpResult> Result_;
    TTransfer Transfer_ = TTransfer::None;
    bool Cancelled_ = false;
    int PendingResult_ = 0;
    bool Shown_ = false;
    HttpProxy Proxy_;
    QString UserAgent_;
    std::vector<std::pair<QString, QString>> RequestForm_;
    QStringList ServersToAsk_;
    qsizetype NextServer_ = 0;
    QString LastServerError_;
    // What the error page shows, as HTML.
    QString ErrorHtml_;
    // Bytes per unit of the progress bar, which counts in int.
    qint64 ProgressDivisor_ = 1;
};
