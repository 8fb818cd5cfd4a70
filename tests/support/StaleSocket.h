#pragma once

#include <QString>

// What an instance that crashed leaves behind: a socket file at Path that nobody accepts on.
// Fails the calling test when the file cannot be made.
void LeaveStaleSocket(const QString& Path);
