#pragma once

class QDateTime;

// The one clock of the program; tests fix it to a known moment.
namespace Clock {

QDateTime CurrentDateTime();
void SetFixed(const QDateTime& moment);
void Release();

} // namespace Clock
