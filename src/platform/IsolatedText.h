#pragma once

#include <QString>

// A user's text (a name, a code, an address) set off as a direction run of its own: its
// direction comes from its first strong letter and stops at its end, so an Arabic or Hebrew
// name leaves the numbers and amounts drawn beside it in their own order. Only for what is
// drawn: searches, exports and files take the text as it is.
QString Isolated(const QString& Text);

// The marks Isolated adds (first-strong isolate, pop isolate).
bool IsIsolateMark(QChar Character);

// Text without those marks, as a reader copies or searches it.
QString WithoutIsolateMarks(QString Text);
