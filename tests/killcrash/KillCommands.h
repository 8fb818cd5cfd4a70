#pragma once

#include <functional>
#include <map>
#include <QString>
#include <QStringList>

// A command the kill crash program runs again and again: the names of its arguments, and
// one run of it (false with the reason when it failed).
struct TKillCommand {
    QStringList Arguments;
    std::function<bool(const QStringList& Args, QString& Error)> Run;
};

// Every command by its name; each lives in a file of its own beside the program.
const std::map<QString, TKillCommand>& KillCommands();

bool RunManualBackup(const QStringList& Args, QString& Error);
bool RunArchive(const QStringList& Args, QString& Error);
bool RunRestore(const QStringList& Args, QString& Error);
bool RunCsvImport(const QStringList& Args, QString& Error);
bool RunNewOrder(const QStringList& Args, QString& Error);
bool RunEditOrder(const QStringList& Args, QString& Error);
bool RunEditItems(const QStringList& Args, QString& Error);
bool RunAutoBackup(const QStringList& Args, QString& Error);
bool RunUpgrade(const QStringList& Args, QString& Error);
