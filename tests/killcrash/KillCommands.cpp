#include "KillCommands.h"

const std::map<QString, TKillCommand>& KillCommands()
{
    static const std::map<QString, TKillCommand> commands = {
        {"backup", {{"DATABASE", "FOLDER"}, RunManualBackup}},
    };
    return commands;
}
