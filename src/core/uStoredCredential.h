#pragma once

#include <QString>

// The stored form of a login or password in the settings file: the UTF-8 text enciphered
// with RC4 under a key built into the program, then base64. This hides the text from a
// casual look; it is not protection against anyone who has the program. Empty gives empty.
QString EncryptStoredCredential(const QString& Plain);
// The reverse. A stored value that is not valid base64 gives an empty text; deciphered
// bytes that are not valid UTF-8 are taken as Windows-1252.
QString DecryptStoredCredential(const QString& Stored);
