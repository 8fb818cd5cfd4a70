/*
 * Turns the outcome of a store call into a plain result for the caller, showing a translated
 * message first when it failed; the messages all pass through ReportStoreFailure.
 */
#include "uStoreMessages.h"

#include "uTarnwellShow.h"
#include "uTranslate.h"

void ReportStoreFailure(const char* Text, const QString& Reason)
{
    QString message = TranslateText(QString::fromUtf8(Text));
    if (!Reason.isEmpty())
        message += "\r\n\r\n" + Reason;
    ShowMessageBox(message);
}

TDeleteResult ReportedDelete(const TDeleteOutcome& Outcome, const char* CheckMessage,
                             const char* DeleteMessage)
{
    if (Outcome.Result == TDeleteResult::Failed)
        ReportStoreFailure(Outcome.CheckFailed ? CheckMessage : DeleteMessage);
    return Outcome.Result;
}

TDeleteResult ReportedDelete(const TDeleteOutcome& Outcome, const char* DeleteMessage)
{
    return ReportedDelete(Outcome, DeleteMessage, DeleteMessage);
}

int ReportedKey(const TKeyResult& Result, const char* Failure)
{
    // A key of 0 or below counts as a failure even when Result reports none.
    if (Result.Key > 0 && !Result.Failed())
        return Result.Key;
    ReportStoreFailure(Failure);
    return -1;
}
