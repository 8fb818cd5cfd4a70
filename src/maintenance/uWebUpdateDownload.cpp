// The download of TfrmWebUpdate2: the transfer with its resumption, the status labels, the
// saved file's check and the installer.
#include "BackgroundWork.h"
#include "core/Crc32.h"
#include "core/uNumberText.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "DesktopFiles.h"
#include "NumberMask.h"
#include "TextFile.h"
#include "UserFolders.h"
#include "uWebUpdate.h"

#include <cmath>
#include <limits>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>

namespace {

constexpr double SecondsPerDay = 86400.0;
// A resumed download fetches this much of what came before the break again.
constexpr qint64 ResumeOverlap = 1024;
// tmrTransferRateTimer divides by this without measuring the time itself, so it has to match the
// interval tmrTransferRate is set to.
constexpr double RateIntervalSeconds = 5.0;

// Seconds as h:nn:ss, the hours without a leading zero.
QString DurationText(double Seconds)
{
    // To the millisecond first: a day count carries a little rounding noise.
    const qint64 whole = Seconds > 0 ? std::llround(Seconds * 1000) / 1000 : 0;
    // Minutes and seconds are padded to two digits: 3725.4 seconds become 3725 whole ones and read
    // 1:02:05.
    return QString("%1:%2:%3")
        .arg(whole / 3600)
        .arg(whole / 60 % 60, 2, 10, QChar('0'))
        .arg(whole % 60, 2, 10, QChar('0'));
}

QString KiloBytes(qint64 Bytes)
{
    return QString::number(Bytes / 1024) + " KB ";
}

} // namespace

// A fresh start: the reset has to come before DownloadUpdate, which continues from whatever
// ResumeOffset and DownloadBuffer hold.
void TfrmWebUpdate2::btnDownloadInformationUpdateNowClick()
{
    pgcMain->setCurrentWidget(tabDownloadUpdate);
    ResetDownloadState();
    DownloadUpdate();
}

// Skips the reset on purpose, so the offset, the buffer and the earlier time stay as
// HandleDownloadBreak left them.
void TfrmWebUpdate2::btnResumeDownloadClick()
{
    btnResumeDownload->setEnabled(false);
    DownloadUpdate();
}

// DownloadFinished writes through DownloadBuffer, which FreeDownloadBuffer leaves without a value,
// so an empty array has to be put in before another download. AttemptStart is not touched because
// DownloadUpdate sets it.
void TfrmWebUpdate2::ResetDownloadState()
{
    prgStatus->setValue(0);
    BytesThisAttempt = 0;
    BytesAtLastRateTick = 0;
    ResumeOffset = 0;
    EarlierAttemptsTime = 0;
    DownloadBuffer = QByteArray();
}

void TfrmWebUpdate2::DownloadUpdate()
{
    const QUrl url(ServerInfo->UpdateURL, QUrl::StrictMode);
    UpdateFileName = UpdateFileNameOf(url);
    if (!url.isValid() || url.scheme() != "http" || url.host().isEmpty() ||
        UpdateFileName.isEmpty()) {
        HandleDownloadBreak(
            TranslateText("The Web Update Server did not name a valid Update file."), false);
        return;
    }
    // Set before httpUpdateWorkBegin, whose first status update already measures from it.
    AttemptStart = Now();
    HttpRequest request = NewRequest(url.toString());
    request.rangeFirst = ResumeOffset;
    request.rangeLast = ServerInfo->UpdateFileSize;
    httpUpdateWorkBegin();
    StartTransfer(TTransfer::Download, request);
}

// Joins the received bytes to those of earlier attempts, then chooses between saving, offering a
// resume and the error page. The body is kept even when the transfer failed, since a resume builds
// on it.
void TfrmWebUpdate2::DownloadFinished(const HttpResult& Result)
{
    tmrStatusUpdateTimer();
    tmrStatusUpdate->stop();
    tmrTransferRate->stop();
    if (Cancelled_ || Result.failure == HttpFailure::Cancelled) {
        FreeDownloadBuffer();
        return;
    }
    const bool fileAnswer = Result.status == 200 || Result.status == 206;
    BytesThisAttempt = 0;
    if (fileAnswer) {
        // A server that ignores the range sends the whole file from its first byte.
        if (Result.status == 200)
            ResumeOffset = 0;
        // Cuts off the overlap, or everything after a 200, so the new body lands at its own
        // offset. With 5000 bytes held and ResumeOffset at 3976, the last 1024 are dropped before
        // the body is appended.
        DownloadBuffer->truncate(ResumeOffset);
        DownloadBuffer->append(Result.body);
        BytesThisAttempt = Result.body.size();
    }
    tmrStatusUpdateTimer();

    switch (Result.failure) {
    case HttpFailure::None:
        if (!fileAnswer)
            HandleDownloadBreak(TranslateText("Transfer ended with code") + " " +
                                    QString::number(Result.status) + " - " + Result.statusText,
                                false);
        else if (ResumeOffset + BytesThisAttempt != ServerInfo->UpdateFileSize)
            HandleDownloadBreak(TranslateText("Complete update file was not downloaded"), true);
        else {
            lblBytesRemaining->setText(TranslateText("Download Complete!"));
            SaveAndCheckUpdate();
        }
        return;
    // These failures can pass, so a resume is asked for; HandleDownloadBreak still turns it down
    // when this attempt brought no bytes.
    case HttpFailure::Connect:
    case HttpFailure::ConnectionLost:
    case HttpFailure::Timeout:
        HandleDownloadBreak(TransferFailureText(Result), true);
        return;
    default:
        HandleDownloadBreak(TransferFailureText(Result), false);
        return;
    }
}

// Returns true when the download can be resumed and false when it ended on the error page. Text is
// shown in the second case alone; the resume message has fixed words.
bool TfrmWebUpdate2::HandleDownloadBreak(const QString& Text, bool Resumable)
{
    if (Resumable && BytesThisAttempt != 0) {
        // Adds this attempt's length in days, which leaves out the wait until the user resumes: 30
        // seconds, a ten-minute pause and 5 seconds more show as 35.
        EarlierAttemptsTime += Now() - AttemptStart;
        // 5000 bytes received from offset 0 give 3976; 600 give 0, as the offset cannot go below
        // the start. A further 2000 bytes from 3976 give 4952.
        ResumeOffset = std::max<qint64>(0, ResumeOffset + BytesThisAttempt - ResumeOverlap);
        BytesThisAttempt = 0;
        ShowMessageBox(TranslateText("A problem occurred while downloading the Web Update.") +
                           "\r\n\r\n" +
                           TranslateText("If you would like to Resume the Web Update Download, "
                                         "select the 'Resume Update' button.  If you would like "
                                         "to update another time select the 'Cancel Update' "
                                         "button."),
                       this);
        btnResumeDownload->setEnabled(true);
        return true;
    }
    ShowErrorPage(Text);
    FreeDownloadBuffer();
    return false;
}

void TfrmWebUpdate2::httpUpdateWorkBegin()
{
    const qint64 size = std::max<qint64>(ServerInfo->UpdateFileSize, 0);
    // QProgressBar takes int values, so a large file is scaled down: 5,000,000,000 bytes give a
    // divisor of 3 and a range of 1,666,666,666. The added 1 keeps the divisor from being 0 for
    // smaller files.
    ProgressDivisor_ = size / std::numeric_limits<int>::max() + 1;
    prgStatus->setRange(0, int(size / ProgressDivisor_));
    // Bytes kept from earlier attempts must not count towards this attempt's rate.
    BytesAtLastRateTick = ResumeOffset;
    tmrStatusUpdateTimer();
    tmrStatusUpdate->stop();
    tmrTransferRate->stop();
}

void TfrmWebUpdate2::httpUpdateWork(qint64 Received)
{
    BytesThisAttempt = Received;
    // Started only when stopped: a restart with every report would hold the rate off for ever.
    for (QTimer* timer : {tmrStatusUpdate, tmrTransferRate})
        if (!timer->isActive())
            timer->start();
}

void TfrmWebUpdate2::tmrStatusUpdateTimer()
{
    const qint64 size = ServerInfo ? ServerInfo->UpdateFileSize : 0;
    const qint64 total = ResumeOffset + BytesThisAttempt;
    const double seconds = (Now() + EarlierAttemptsTime - AttemptStart) * SecondsPerDay;
    lblBytesDownloaded->setText(KiloBytes(total) + TranslateText("of") + " " + KiloBytes(size) +
                                TranslateText("in") + " " + DurationText(seconds));
    // The average over the whole download: 2,048,000 of 10,240,000 bytes in 20 seconds are 102,400
    // a second, so the rest reads 8000 KB in 0:01:20. While the rate is 0 the label keeps its
    // text, which avoids a division by zero.
    const double rate = seconds > 0 ? double(total) / seconds : 0;
    if (rate > 0)
        lblBytesRemaining->setText(KiloBytes(size - total) + TranslateText("in") + " " +
                                   DurationText(double(size - total) / rate));
    // Clamped because a server can send more than it announced.
    prgStatus->setValue(int(std::clamp<qint64>(total / ProgressDivisor_, 0, prgStatus->maximum())));
}

void TfrmWebUpdate2::tmrTransferRateTimer()
{
    const qint64 total = ResumeOffset + BytesThisAttempt;
    lblTransferRate->setText(
        FormatFloat("0.0", double(total - BytesAtLastRateTick) / 1024 / RateIntervalSeconds,
                    SeparatorsOf(Settings_.DecimalSeparator, Settings_.ThousandSeparator)) +
        " KB/s");
    BytesAtLastRateTick = total;
}

void TfrmWebUpdate2::SaveAndCheckUpdate()
{
    const QByteArray bytes = *DownloadBuffer;
    FreeDownloadBuffer();
    UpdateFilePath.clear();
    // The settings folder is tried first and the program folder is the fallback. The file name is
    // appended directly, so a folder has to end in a separator.
    for (const QString& folder : {SettingsFolder, UserFolders::WithTrailingSlash(ProgramFolder)}) {
        if (WriteWholeFile(folder + UpdateFileName, bytes)) {
            UpdateFilePath = folder + UpdateFileName;
            break;
        }
    }
    if (UpdateFilePath.isEmpty()) {
        ShowErrorPage(
            TranslateText("An Error occurred while saving the Update File to your computer."));
        return;
    }
    quint32 crc = 0;
    // Taken from the saved file rather than from memory, so damage while writing is caught too.
    if (CalcFileCRC32(UpdateFilePath, &crc) && crc == ServerInfo->UpdateFileCRC32) {
        btnInstallUpdate->setEnabled(true);
        ShowMessageBox(TranslateText("Your PROGRAM_NAME Update is downloaded!  Please click on "
                                     "\"Install Update Now\" to install this new update."),
                       this);
        return;
    }
    // A file that is not what the server described is never offered to run.
    QFile::remove(UpdateFilePath);
    UpdateFilePath.clear();
    ShowErrorPage(TranslateText(
        "An error occurred while checking the contents of the Update.  Please try again."));
}

void TfrmWebUpdate2::btnInstallUpdateClick()
{
    btnInstallUpdate->setEnabled(false);
    btnInstallUpdateLater->setEnabled(false);
    btnResumeDownload->setEnabled(false);
    ShowMessageBox(TranslateText("The Update will now be installed.  Please ensure that all "
                                 "copies of PROGRAM_NAME are closed before running the Update.  "
                                 "Once the Update has finished, please start PROGRAM_NAME "
                                 "again as normal."),
                   this);
    if (DesktopFiles::Open(UpdateFilePath)) {
        EndApplication();
        return;
    }
    ShowMessageDialog(TranslateText("The Update could not be started.  It has been saved as:") +
                          "\r\n\r\n" + QDir::toNativeSeparators(UpdateFilePath),
                      miError, mbOK, this);
    // The file is still there, so the user can try again. Resume stays off, since
    // SaveAndCheckUpdate has released the buffer it needs.
    btnInstallUpdate->setEnabled(true);
    btnInstallUpdateLater->setEnabled(true);
}

void TfrmWebUpdate2::FreeDownloadBuffer()
{
    DownloadBuffer.reset();
}
