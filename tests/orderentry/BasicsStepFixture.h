#pragma once

#include "core/uClasses.h"
#include "core/uOrderNumbering.h"
#include "core/uSettings.h"
#include "DatabaseTest.h"
#include "orderentry/uMainAddAnOrder.h"

#include <memory>
#include <QTreeWidget>

// The basics step on the test's database, with a default currency, a seller's name and
// fresh settings.
class BasicsStepTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InsertRow("Currencies", {{"CurrencySymbol", "£"}, {"CurrencyDefault", 1}});
        settings_.YourName = "Pat Seller";
    }

    // Writes the number series of settings_, which the step reads at every showing.
    void SaveNumbering() { ASSERT_TRUE(SaveOrderNumbering(settings_, false)); }

    std::unique_ptr<TfrmMainAddAnOrder> MakeForm(const TWizardModes& Modes = {})
    {
        auto form = std::make_unique<TfrmMainAddAnOrder>(settings_);
        form->SetModes(Modes);
        return form;
    }

    // A form shown once, as the driver's first showing does.
    std::unique_ptr<TfrmMainAddAnOrder> ShownForm(const TWizardModes& Modes = {})
    {
        auto form = MakeForm(Modes);
        form->FormShow();
        return form;
    }

    static QTreeWidgetItem* NodeOf(const TfrmMainAddAnOrder& Form, int CustomerID)
    {
        for (int row = 0; row < Form.treeContactList->topLevelItemCount(); ++row) {
            QTreeWidgetItem* node = Form.treeContactList->topLevelItem(row);
            if (node->text(1) == QString::number(CustomerID))
                return node;
        }
        return nullptr;
    }

    // Chooses the customer's row as a user's click does.
    static void Choose(const TfrmMainAddAnOrder& Form, int CustomerID)
    {
        Form.treeContactList->setCurrentItem(NodeOf(Form, CustomerID));
    }

    TSettings settings_;
};
