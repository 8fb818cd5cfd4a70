#pragma once

#include <QString>

// Per-user and program folders. Every folder path returned ends with "/".
namespace UserFolders {

// The user's configuration folder + "Quillmark/" (usually ~/.config/Quillmark/).
QString SettingsFolder();
// The user's documents folder + "Quillmark/".
QString DataFolder();
// The folder of the program's files (help, starter files): the running executable's own,
// or ../share/quillmark/ beside it when they are not there (an installed program).
QString ProgramFolder();

// The path with one trailing "/" (an empty path stays empty).
QString WithTrailingSlash(const QString& path);
// Makes the folder with every missing parent; true when it exists afterwards.
bool MakeFolder(const QString& path);

} // namespace UserFolders
