#pragma once

#include "uBannerDialog.h"

#include <QString>

class QLineEdit;
struct TSettings;

// The note editor: the one line of free text of a stored order or quotation. Finish writes
// it, as typed, to the order's row and closes with 1 only once it is stored; a note that
// cannot be stored is told and the editor stays open. Cancel writes nothing.
class TfrmOrdersNotes : public TBannerDialog {
    Q_OBJECT

public:
    TfrmOrdersNotes(const TSettings& Settings, QWidget* Owner = nullptr);

    // The order edited and the number the caption names it by.
    int NoteOrderID = -1;
    QString NoteOrderNumber;

    QLineEdit* txtOrderNoteEntry;
    QPushButton* btnFinish;

    // Reads the order's note into the box and its number for the caption: with the internal
    // numbering a quotation's or an order's own number, else the customer's number of either.
    // When it cannot be read the box stays empty; the editor still opens.
    void LoadOrderNotes(int OrderID);
    // Writes the box's text into the order's row; false after the message when it failed.
    bool SaveOrderNotes();
    void btnFinishClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    const TSettings& Settings_;
};
