/*
 * Answers with the one stored moment while it is valid, otherwise with the system's time.
 */
#include "Clock.h"

#include <QDateTime>

namespace Clock {
namespace {
QDateTime& FixedMoment()
{
    static QDateTime moment;
    return moment;
}
} // namespace

QDateTime CurrentDateTime()
{
    const QDateTime& fixed = FixedMoment();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

void SetFixed(const QDateTime& moment)
{
    FixedMoment() = moment;
}

void Release()
{
    // A default QDateTime is invalid, which ends the fixing.
    FixedMoment() = QDateTime();
}

} // namespace Clock
