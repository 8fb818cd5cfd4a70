#include "MailProgramAccounts.h"

#include "IniFile.h"
#include "TextFile.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {
// A fax driver that registers itself as a mail account; it sends no mail.
const QString kFaxAccountName = QStringLiteral("Symantec Fax Starter Edition");

// The preferences of one profile by name; a later line of a name wins, as it does for
// the program.
using Prefs = QHash<QString, QString>;

// Reads a JavaScript string literal starting at text[pos] (its quote) and moves pos past
// its closing quote; false when there is no complete literal.
bool ReadStringLiteral(const QString& text, qsizetype& pos, QString& value)
{
    if (pos >= text.size() || (text[pos] != u'"' && text[pos] != u'\''))
        return false;
    const QChar quote = text[pos++];
    value.clear();
    while (pos < text.size()) {
        const QChar c = text[pos++];
        if (c == quote)
            return true;
        if (c != u'\\') {
            value += c;
            continue;
        }
        if (pos >= text.size())
            return false;
        const QChar escaped = text[pos++];
        const int digits = escaped == u'u' ? 4 : escaped == u'x' ? 2 : 0;
        if (digits > 0) {
            bool ok = false;
            const ushort code = text.mid(pos, digits).toUShort(&ok, 16);
            if (!ok || text.size() - pos < digits)
                return false;
            value += QChar(code);
            pos += digits;
        } else if (escaped == u'n') {
            value += u'\n';
        } else if (escaped == u'r') {
            value += u'\r';
        } else if (escaped == u't') {
            value += u'\t';
        } else {
            value += escaped;
        }
    }
    return false;
}

void SkipBlanks(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
}

// One line of prefs.js: user_pref("name", value); where the value is a string literal or a
// bare number or boolean (kept as written). Other lines are no preference.
void ReadPrefLine(const QString& line, Prefs& prefs)
{
    static const QRegularExpression start(QStringLiteral("^\\s*user_pref\\s*\\(\\s*"));
    const QRegularExpressionMatch match = start.match(line);
    if (!match.hasMatch())
        return;
    qsizetype pos = match.capturedEnd();
    QString name;
    if (!ReadStringLiteral(line, pos, name))
        return;
    SkipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != u',')
        return;
    ++pos;
    SkipBlanks(line, pos);
    QString value;
    if (pos < line.size() && (line[pos] == u'"' || line[pos] == u'\'')) {
        if (!ReadStringLiteral(line, pos, value))
            return;
    } else {
        const qsizetype end = line.indexOf(u')', pos);
        if (end < 0)
            return;
        value = line.mid(pos, end - pos).trimmed();
    }
    prefs.insert(name, value);
}

Prefs ReadPrefs(const QString& profileFolder)
{
    Prefs prefs;
    QString text;
    if (!ReadTextFile(profileFolder + QStringLiteral("/prefs.js"), &text))
        return prefs;
    for (const QString& line : text.split(u'\n'))
        ReadPrefLine(line, prefs);
    return prefs;
}

QStringList ListPref(const Prefs& prefs, const QString& name)
{
    QStringList items = prefs.value(name).split(u',', Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.trimmed();
    items.removeAll(QString());
    return items;
}

// The identities of the profile's accounts in the accounts' order, then any other identity
// that names its server, as the program lists them.
QStringList IdentityIds(const Prefs& prefs)
{
    QStringList ids;
    for (const QString& account : ListPref(prefs, QStringLiteral("mail.accountmanager.accounts")))
        ids += ListPref(prefs, QStringLiteral("mail.account.%1.identities").arg(account));
    static const QRegularExpression serverPref(
        QStringLiteral("^mail\\.identity\\.([^.]+)\\.smtpServer$"));
    QStringList others;
    for (auto it = prefs.cbegin(); it != prefs.cend(); ++it) {
        const QRegularExpressionMatch match = serverPref.match(it.key());
        if (match.hasMatch() && !ids.contains(match.captured(1)))
            others += match.captured(1);
    }
    others.sort(); // the hash has no order of its own
    ids += others;
    ids.removeDuplicates();
    return ids;
}

// The identity sending through server, else the first identity of the default account.
QString IdentityFor(const Prefs& prefs, const QString& server)
{
    for (const QString& id : IdentityIds(prefs)) {
        if (prefs.value(QStringLiteral("mail.identity.%1.smtpServer").arg(id)) == server)
            return id;
    }
    const QString account = prefs.value(QStringLiteral("mail.accountmanager.defaultaccount"));
    if (account.isEmpty())
        return {};
    return ListPref(prefs, QStringLiteral("mail.account.%1.identities").arg(account)).value(0);
}

// The program leaves the port out (or writes 0) for the protocol's default.
int PortOf(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : 25;
}

void ReadProfileAccounts(const QString& profileFolder, std::vector<MailProgramAccount>& accounts)
{
    const Prefs prefs = ReadPrefs(profileFolder);
    for (const QString& server : ListPref(prefs, QStringLiteral("mail.smtpservers"))) {
        const QString prefix = QStringLiteral("mail.smtpserver.%1.").arg(server);
        MailProgramAccount account;
        account.smtpServer = prefs.value(prefix + QStringLiteral("hostname")).trimmed();
        account.smtpPort = PortOf(prefs.value(prefix + QStringLiteral("port")));
        account.accountName = prefs.value(prefix + QStringLiteral("description"));
        if (account.accountName.isEmpty())
            account.accountName = account.smtpServer;
        const QString identity = IdentityFor(prefs, server);
        if (!identity.isEmpty()) {
            const QString identityPrefix = QStringLiteral("mail.identity.%1.").arg(identity);
            account.displayName = prefs.value(identityPrefix + QStringLiteral("fullName"));
            account.emailAddress =
                prefs.value(identityPrefix + QStringLiteral("useremail")).trimmed();
        }
        if (account.smtpServer.isEmpty() || account.emailAddress.isEmpty() ||
            account.accountName == kFaxAccountName)
            continue;
        accounts.push_back(account);
    }
}

// The profile folders profiles.ini names, in its order.
QStringList ProfileFolders(const QString& programFolder)
{
    static const QRegularExpression profileSection(QStringLiteral("^Profile\\d+$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    const IniFile ini(programFolder + QStringLiteral("profiles.ini"));
    QStringList folders;
    for (const QString& section : ini.sections()) {
        const QString path = ini.readString(section, QStringLiteral("Path"));
        if (!profileSection.match(section.trimmed()).hasMatch() || path.isEmpty())
            continue;
        const bool relative = ini.readString(section, QStringLiteral("IsRelative")) == u"1";
        folders += relative ? programFolder + path : path;
    }
    return folders;
}
} // namespace

std::vector<MailProgramAccount> readThunderbirdAccounts(const QString& homeFolder)
{
    std::vector<MailProgramAccount> accounts;
    const QString programFolder = QDir(homeFolder).filePath(QStringLiteral(".thunderbird")) + u'/';
    for (const QString& folder : ProfileFolders(programFolder))
        ReadProfileAccounts(folder, accounts);
    return accounts;
}
