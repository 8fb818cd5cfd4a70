#pragma once

#include "core/uSettings.h"
#include "DatabaseTest.h"
#include "orderentry/uWizardStep.h"

#include <functional>
#include <memory>
#include <QString>

class QCheckBox;
class QPushButton;
class TfrmAddASubItem;
class TOrder;
class TOrderWizardRun;

// The items step of a wizard run over a small catalogue: two categories with visible
// products (one to three prices in "£" and "$", tracked and untracked stock) and one whose
// only product is hidden; delivery charges, delivery methods and payment methods with and
// without defaults. The working order is a new order in "£" for Ann Oak of Oak Ltd, as the
// basics step leaves it.
class ItemsStepTest : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The step, made once with Modes and shown.
    TfrmAddASubItem& Step(const TWizardModes& Modes = {});
    TOrder& Order() const;

    // Picks the product's first price row of that price in the products tree and types the
    // quantity.
    void Pick(int ProductID, double Price, const QString& Quantity = "1");
    // Picks and adds an item; the answerer must expect no message.
    void AddItem(int ProductID, double Price, const QString& Quantity = "1");
    // Selects the list row at that index (root 0, items from 1), -1 for none.
    void SelectRow(int Row);
    QString RowText(int Row, int Column) const;
    QCheckBox* TaxBox(int Row, int Tax) const;
    QPushButton* RateButton(int Row, int Tax) const;
    // Runs Action, which must show exactly one message (answered OK); its text.
    QString MessageOf(const std::function<void()>& Action);
    // The next input dialog gets Text and OK (or Cancel when Accept is false); its title,
    // prompt and first value are kept in asked_.
    void AnswerInput(const QString& Text, bool Accept = true);

    struct TAsked {
        QString Title, Prompt, Value;
    };
    TAsked asked_;

    TSettings settings_;
    std::unique_ptr<TOrderWizardRun> run_;

    // The catalogue's keys.
    int paper_ = 0, ink_ = 0, archive_ = 0;
    int ream_ = 0;     // A4 Paper: 12.50 £ "Ream", 60 £ "Box", 20 $ "US Ream"; 40 in stock
    int envelope_ = 0; // 0.35 £, untracked
    int toner_ = 0;    // 1234567.891 $
    int hidden_ = 0;   // hidden, in Archive
};
