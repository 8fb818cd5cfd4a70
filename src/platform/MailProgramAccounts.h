#pragma once

#include <QString>
#include <vector>

// One SMTP account a mail program of the user keeps.
struct MailProgramAccount {
    QString accountName; // the account's description, else its server
    QString displayName; // the sender name of the identity using this server
    QString emailAddress;
    QString smtpServer;
    int smtpPort = 25; // 25 when the program names no port or one that is no number
};

// The SMTP accounts of the user's Thunderbird profiles under homeFolder (profiles.ini in
// ".thunderbird"; each profile's prefs.js), profiles in the order profiles.ini lists them,
// accounts in the order of the profile's "mail.smtpservers". Missing or unreadable files
// give no accounts; nothing is ever written.
std::vector<MailProgramAccount> readThunderbirdAccounts(const QString& homeFolder);
