#pragma once

class QWidget;

// Whether printing, previewing, saving a PDF or e-mailing a document may go on. With the
// check enabled and no default printer set up, a message owned by Owner tells the user so
// and the result is false; every such command stops then.
bool CheckDefaultPrinter(bool DisableDefaultPrinterCheck, QWidget* Owner = nullptr);
