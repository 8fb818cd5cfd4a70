#pragma once

#include "data/uStoreSupport.h"

#include <QString>

// How the wrappers of the stores tell the user of a failure: the system's message text,
// translated, shown once the store has ended its transaction, so the database is not held
// while the user reads it.

// Text, with Reason on a paragraph of its own when there is one.
void ReportStoreFailure(const char* Text, const QString& Reason = QString());

// The delete's result, after CheckMessage when the check for references failed and
// DeleteMessage when the delete did.
TDeleteResult ReportedDelete(const TDeleteOutcome& Outcome, const char* CheckMessage,
                             const char* DeleteMessage);
TDeleteResult ReportedDelete(const TDeleteOutcome& Outcome, const char* DeleteMessage);

// The new key (above 0), or -1 after Failure.
int ReportedKey(const TKeyResult& Result, const char* Failure);
