#pragma once

#include <array>
#include <QString>
#include <QWidget>
#include <vector>

class QCheckBox;
class QFormLayout;
class QLabel;
class TfrmMainQML;
class QToolButton;
class TOrder;

// The Summary tab of the selected order's detail pane: its numbers, due and creation dates
// with their day counts, the newest PDF copy of each document with its View PDF button, its
// amounts, cancellation, note, invoiced and paid state, and a quotation's Reminder box. It
// names the new copies as soon as the session says the order's copies were saved.
//
// The rows scroll when the pane is too small for them; a long value wraps between its words,
// and a row too narrow for its value puts it under the caption. Every value label carries its
// text as its hint. The note label and the invoiced and paid
// labels are links: a click on them is passed on as NotesClicked or InvoicesClicked.
class TOrderSummaryTab : public QWidget {
    Q_OBJECT

public:
    // The tab shows Window's CurrentOrder and is a page of Window's pgcOrderSummary.
    TOrderSummaryTab(TfrmMainQML& Window, QWidget* Parent = nullptr);
    ~TOrderSummaryTab() override;

    // Fills the tab from the current order; with none selected, or an order without items,
    // the tab is cleared (ClearOrderSummary). The PDF folder is listed once for every
    // document's lookup.
    void ShowOrderSummary();
    // The tab as with nothing selected: "None Selected", every other value empty, the
    // buttons and the Reminder box hidden.
    void ClearOrderSummary();
    // The value labels' first colours: numbers, dates and copies blue, amounts black.
    void ResetSummaryLabelColours();
    // The captions of the document rows and the hints of their buttons from the document
    // titles of the settings.
    void UpdatePdfLabels();
    // The heading the Memos tab shows: "Memos for: " and the order's main number, or
    // "None Selected".
    QString MemosHeading() const { return MemosHeading_; }

    QLabel* lblOrderSummaryType = nullptr;
    QLabel* lblPurchaseOrderNumber = nullptr;
    QLabel* lblOrderNoLabel = nullptr;
    QLabel* lblCustomerOrderNo = nullptr;
    QLabel* lblOrderDueDateLabel = nullptr;
    QLabel* lblOrderDueDate = nullptr;
    QLabel* lblOrderCreatedLabel = nullptr;
    QLabel* lblOrderCreated = nullptr;
    QLabel* lblQuoteRequestNoLabel = nullptr;
    QLabel* lblQuoteRequestNo = nullptr;
    QLabel* lblGrossOrderValueLabel = nullptr;
    QLabel* lblGrossOrderValue = nullptr;
    QLabel* lblAdvancePaymentLabel = nullptr;
    QLabel* lblAdvancePayment = nullptr;
    QLabel* lblGrossOutstandingLabel = nullptr;
    QLabel* lblGrossOutstanding = nullptr;
    QLabel* lblNotesNone = nullptr;
    QLabel* lblInvoiced = nullptr;
    QLabel* lblPaid = nullptr;
    QCheckBox* chkQuoteReminder = nullptr;

signals:
    void NotesClicked();
    void InvoicesClicked();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // A document's row: its caption, the newest copy's name and the View PDF button.
    struct TDocumentRow {
        QLabel* Caption = nullptr;
        QLabel* Copy = nullptr;
        QToolButton* View = nullptr;
    };
    // Customer order, packing list, invoice, quotation.
    static constexpr int DocumentCount = 4;
    static constexpr int QuotationDocument = 3;

    void CreateControls();
    // The order's copies were saved anew: shown again when it is the order on the tab.
    void ShowNewestCopies(int OrderID);
    QLabel* ValueLabel(const char* Name);
    QLabel* AddRow(QFormLayout* Form, QLabel* Caption, const char* ValueName);
    void AddDocumentRow(QFormLayout* Form, int Document);
    std::array<QString, DocumentCount> DocumentTitles() const;
    std::vector<QLabel*> ValueLabels() const;

    void SetCaption(const QString& Caption);
    void ShowNumbers(const TOrder& Order);
    void ShowDates(const TOrder& Order);
    void ShowDocuments(const TOrder& Order);
    void ShowAmounts(const TOrder& Order);
    void ShowNoteAndPayment(const TOrder& Order);
    // The amounts and payment of an order, or the Reminder box of a quotation.
    void ShowRowsOfKind(bool Quote);
    void CopyTextsToHints();

    TfrmMainQML& Window_;
    std::array<TDocumentRow, DocumentCount> Documents_;
    QString MemosHeading_;
};
