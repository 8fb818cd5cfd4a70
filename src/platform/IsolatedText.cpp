/*
 * Wraps text in a pair of invisible direction marks and strips them again.
 */
#include "IsolatedText.h"

namespace {
constexpr QChar FirstStrongIsolate(0x2068);
constexpr QChar PopDirectionalIsolate(0x2069);
} // namespace

QString Isolated(const QString& Text)
{
    if (Text.isEmpty())
        return Text;
    return FirstStrongIsolate + Text + PopDirectionalIsolate;
}

bool IsIsolateMark(QChar Character)
{
    return Character == FirstStrongIsolate || Character == PopDirectionalIsolate;
}

QString WithoutIsolateMarks(QString Text)
{
    // Also removes marks the text itself held before Isolated wrapped it.
    Text.removeIf(IsIsolateMark);
    return Text;
}
