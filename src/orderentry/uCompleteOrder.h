#pragma once

#include "uOrderSummaryFacts.h"
#include "uWizardStep.h"

#include <optional>
#include <QImage>
#include <QRgb>

class QLabel;
class QPushButton;
class QShowEvent;
class QTreeWidget;
class TOrder;
class TOrderWizardRun;

// Step 4 of the order wizard: the summary of what is about to be stored (the items and
// totals, the progress chart, and the changes to the customer and catalogue, or an edit's
// changes to the order's basics and items), and Finish, which stores a new order, quotation,
// copy or conversion, or writes an edited one back.
class TfrmCompleteOrder : public TWizardStepForm {
    Q_OBJECT

public:
    TfrmCompleteOrder(TOrderWizardRun& Run, QWidget* Owner = nullptr);
    ~TfrmCompleteOrder() override;

    // The chart preview's background.
    static constexpr QRgb PreviewColour = 0xFFF8E2E4;

    QTreeWidget* treePurchaseOrder; // the items, then the three total rows
    QLabel* imgChart;
    QTreeWidget* treeCustomer;
    QTreeWidget* treeProducts;
    QPushButton* btnCancel;
    QPushButton* btnFinish;

    // The wizard run this step belongs to.
    TOrderWizardRun& Run() const { return Run_; }

    // Every showing builds the summary again from what the order holds now: the user may
    // have gone Back and changed the items.
    void FormShow();
    // Reads the customer and catalogue facts of the order and fills the two change trees.
    void ShowNewOrderSummary();
    // Fills the two change trees of an edit: the basics against the values as loaded, the
    // numbers of items removed and added.
    void ShowEditedOrderSummary();
    void ShowChartPreview();
    // Stores the order (UpdateExistingOrder in EditMode); on success its PDF copies, the
    // offer of a preview and mrStepNext. A refused store keeps the step open with the order
    // as it was (its message told) and Finish enabled.
    void btnFinishClick();

    // The facts the change trees show and Finish stores from; none before a showing.
    const std::optional<TNewOrderFacts>& Facts() const { return Facts_; }
    // The chart preview as last drawn.
    const QImage& PreviewImage() const { return PreviewImage_; }

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FillItemsAndTotals(TOrder& Order);
    void SetModeCaptions();
    // The items step's change log; empty when the run has no items step.
    QStringList ItemChangeLog() const;
    // The stored order's PDF copies, the offer of a preview, and the end of the step.
    void FinishStored(TOrder& Order);
    // Asks whether to preview the stored order's document and shows it on Yes.
    void OfferPreview(const TOrder& Order);

    TOrderWizardRun& Run_;
    std::optional<TNewOrderFacts> Facts_;
    QImage PreviewImage_;
};
