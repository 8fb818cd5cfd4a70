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
// totals, the progress chart, and the changes to the customer and catalogue), and Finish,
// which stores a new order, quotation, copy or conversion. Editing a stored order shows the
// items and chart; its Finish stays disabled.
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
    void ShowChartPreview();
    // Stores the order; on success its PDF copies, the offer of a preview and mrStepNext.
    // A refused store keeps the step open with the order as it was (its message told).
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
    // Asks whether to preview the stored order's document and shows it on Yes.
    void OfferPreview(const TOrder& Order);

    TOrderWizardRun& Run_;
    std::optional<TNewOrderFacts> Facts_;
    QImage PreviewImage_;
};
