/*
 * Ties each command name to the names of its arguments and the function that does one run of it.
 */
#include "KillCommands.h"

const std::map<QString, TKillCommand>& KillCommands()
{
    // Argument names stand in the order the functions index Args: csvimport copies Args[0] to
    // Args[1], then imports Args[2] and Args[3].
    static const std::map<QString, TKillCommand> commands = {
        {"backup", {{"DATABASE", "FOLDER"}, RunManualBackup}},
        {"archive", {{"DATABASE"}, RunArchive}},
        {"restore", {{"DATABASE", "FIRSTBACKUP", "SECONDBACKUP"}, RunRestore}},
        {"csvimport", {{"FRESHDATABASE", "DATABASE", "PRODUCTS", "CUSTOMERS"}, RunCsvImport}},
        {"neworder", {{"DATABASE", "DATAFOLDER"}, RunNewOrder}},
        {"editorder", {{"DATABASE", "ORDERID"}, RunEditOrder}},
        {"edititems", {{"DATABASE", "ORDERID"}, RunEditItems}},
        {"autobackup", {{"DATABASE"}, RunAutoBackup}},
        {"upgrade", {{"OLDDATABASE", "DATABASE"}, RunUpgrade}},
    };
    return commands;
}
