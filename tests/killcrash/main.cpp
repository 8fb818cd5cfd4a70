// Runs one command that writes files, again and again, until it is killed: the kill crash
// tests kill it at random moments and then check what it left. The first argument names
// the command (KillCommands), the others are the command's own. Writes "ready" once the command
// runs. Ends by itself, with exit code 1, when the command fails (nothing may fail here), and with
// 0 after a minute nobody killed it.

#include "KillCommands.h"

#include <cstdio>
#include <QApplication>
#include <QDeadlineTimer>
#include <QStringList>

namespace {

int Usage()
{
    for (const auto& [name, command] : KillCommands())
        std::fprintf(stderr, "usage: quillmark_killcrash %s %s\n", qPrintable(name),
                     qPrintable(command.Arguments.join(' ')));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Some commands run the windows a user's click reaches, offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    const auto& commands = KillCommands();
    const auto found = args.isEmpty() ? commands.end() : commands.find(args.front());
    if (found == commands.end() || args.size() - 1 != found->second.Arguments.size())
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
