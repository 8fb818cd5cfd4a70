#pragma once

#include <QStringList>

class QListWidget;
class QWidget;
struct MailMessage;

// The files a mail window attaches beside its text: at most three, no two of one name. The
// list box shows their names; Files keeps their full paths in the same order.

inline constexpr int MostAttachedFiles = 3;

// "Attach a File": refuses a fourth file before asking, else asks for a file (the open
// dialog "odlg1") and adds it unless a file of that name (letter case ignored) is attached.
// The refusals are told.
void AddAttachedFile(QListWidget& List, QStringList& Files, QWidget* Owner);
// "Remove an Attached File": removes the selected file; tells why when there is none to
// remove or none selected.
void RemoveAttachedFile(QListWidget& List, QStringList& Files, QWidget* Owner);

// How the attached files' parts are named beside their file names.
enum class TAttachedFileIds {
    None,     // no content id
    Numbered, // "file_attach_1" to "file_attach_3" by position
};
// Appends to Message a part per file of the first three of Files that still exists (a file
// that has gone since it was attached is left out without a word), and its name without
// folder to Names.
void AppendAttachedFiles(const QStringList& Files, TAttachedFileIds Ids, MailMessage& Message,
                         QStringList& Names);
