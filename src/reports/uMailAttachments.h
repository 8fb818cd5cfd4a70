#pragma once

#include <QStringList>

class QListWidget;
class QWidget;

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
