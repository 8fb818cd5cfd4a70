// Runs one command that writes files, again and again, until it is killed: the kill crash
// tests kill it at random moments and then check what it left. The first argument names
// the command, the others are the command's own:
//   backup DATABASE FOLDER   the manual backup of DATABASE into FOLDER
// Writes "ready" once the command runs. Ends by itself, with exit code 1, when the command
// fails (nothing may fail here), and with 0 after a minute nobody killed it.

#include "maintenance/uBackupDB.h"

#include <cstdio>
#include <functional>
#include <map>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QStringList>

namespace {

struct TCommand {
    QStringList Arguments;
    // One run of the command; false with the reason when it failed.
    std::function<bool(const QStringList& Args, QString& Error)> Run;
};

// As "Backup your Database..." makes it.
bool ManualBackup(const QStringList& Args, QString& Error)
{
    const QString folder = Args[1].endsWith('/') ? Args[1] : Args[1] + "/";
    return QDir().mkpath(folder) &&
           BackupDatabaseFileKeepingPrevious(Args[0], folder + ManualBackupName,
                                             folder + PreviousManualBackupName, &Error);
}

const std::map<QString, TCommand> Commands = {
    {"backup", {{"DATABASE", "FOLDER"}, ManualBackup}},
};

int Usage()
{
    for (const auto& [name, command] : Commands)
        std::fprintf(stderr, "usage: quillmark_killcrash %s %s\n", qPrintable(name),
                     qPrintable(command.Arguments.join(' ')));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    const auto found = args.isEmpty() ? Commands.end() : Commands.find(args.front());
    if (found == Commands.end() || args.size() - 1 != found->second.Arguments.size())
        return Usage();
    const QStringList commandArgs = args.mid(1);

    std::fprintf(stdout, "ready\n");
    std::fflush(stdout);
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        QString error;
        if (!found->second.Run(commandArgs, error)) {
            std::fprintf(stderr, "killcrash: %s failed: %s\n", qPrintable(args.front()),
                         qPrintable(error));
            return 1;
        }
    }
    return 0;
}
