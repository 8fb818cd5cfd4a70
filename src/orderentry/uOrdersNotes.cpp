/*
 * Edits the single note line of one stored order or quotation in a small dialog. LoadOrderNotes
 * must run before the dialog is shown, because showing it builds the caption from the number that
 * was read. Finish stores the text under the remembered order key and closes the dialog only when
 * the store accepts it.
 */
#include "uOrdersNotes.h"

#include "core/uSettings.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uOrderStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const char SaveFailure[] = "Unable to save the Notes for this Order.";

// Without the internal numbering, orders and quotations alike go by the customer's number.
QString NumberInCaption(const TOrderRecord& Order, bool UseInternalOrderNumber)
{
    if (!UseInternalOrderNumber)
        return Order.CustomerOrderNo;
    // Reached only with the internal numbering on: a quotation gives QuoteNumber, an order
    // InternalOrderNo.
    return Order.Quote ? Order.QuoteNumber : Order.InternalOrderNo;
}

} // namespace

TfrmOrdersNotes::TfrmOrdersNotes(const TSettings& Settings, QWidget* Owner)
    : TBannerDialog(Owner, "frmOrdersNotes", "Notes", "btnFinish")
    , txtOrderNoteEntry(new QLineEdit(this))
    , btnFinish(FinishButton)
    , Settings_(Settings)
{
    resize(655, 158);
    txtOrderNoteEntry->setObjectName("txtOrderNoteEntry");
    // The line edit holds typed and loaded text alike to this length.
    txtOrderNoteEntry->setMaxLength(Store::MaxTextLength);
    Body->addWidget(txtOrderNoteEntry);
    Body->addStretch(1);
    connect(btnFinish, &QPushButton::clicked, this, &TfrmOrdersNotes::btnFinishClick);
    TranslateForm(this);
}

void TfrmOrdersNotes::showEvent(QShowEvent* Event)
{
    TBannerDialog::showEvent(Event);
    // Spontaneous shows, such as a restore from minimised, come from the window system and leave
    // the caption alone.
    if (!Event->spontaneous())
        lblFormCaption->setText(TranslateText("Notes for ") + NoteOrderNumber);
}

void TfrmOrdersNotes::LoadOrderNotes(int OrderID)
{
    NoteOrderID = OrderID;
    TOrderRecord order;
    if (!OrderStore::ReadNote(SharedConnection(), OrderID, order).Found()) {
        txtOrderNoteEntry->clear();
        return;
    }
    NoteOrderNumber = NumberInCaption(order, Settings_.UseInternalOrderNumber);
    txtOrderNoteEntry->setText(order.OrderNoteEntry);
}

bool TfrmOrdersNotes::SaveOrderNotes()
{
    const TStoreResult saved =
        OrderStore::UpdateNote(SharedConnection(), NoteOrderID, txtOrderNoteEntry->text());
    if (saved.Ok())
        return true;
    ReportStoreFailure(SaveFailure, saved.Error);
    return false;
}

void TfrmOrdersNotes::btnFinishClick()
{
    if (SaveOrderNotes())
        done(mrOK);
}
