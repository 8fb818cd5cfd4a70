/*
 * Presses Escape in each listed window and expects the same as a click on one named button: one
 * click signal, a hidden window and the listed result. A table holds a maker, a button name and a
 * result for each window, and one test walks through it. The wizard steps are built on a shared
 * run, which SetUp has given its basics form; the other windows need at most the settings.
 */
#include "BasicsStepFixture.h"
#include "catalogue/uAddACustomer.h"
#include "catalogue/uEditACustomer.h"
#include "catalogue/uEditAuthorisers.h"
#include "catalogue/uEditCarriers.h"
#include "catalogue/uEditCategory.h"
#include "catalogue/uEditCurrencies.h"
#include "catalogue/uEditDeliveryPrices.h"
#include "catalogue/uEditDepartmentCode.h"
#include "catalogue/uEditPaymentMethod.h"
#include "catalogue/uExtraCustomerDetails.h"
#include "core/uTarnwellShow.h"
#include "orderentry/uCompleteOrder.h"
#include "orderentry/uEditProcessChart.h"
#include "orderentry/uInvoicesAndPayments.h"
#include "orderentry/uOrdersNotes.h"
#include "orderentry/uOrderWizardRun.h"
#include "orderentry/uSelectOrderTemplate.h"
#include "orderentry/uSetupProcessChartStages.h"

#include <functional>
#include <QAbstractButton>
#include <QTest>

// The windows that bind Escape to one of their buttons: the key does what that button does,
// whether it reaches the window itself or a field that takes no Escape of its own.
namespace {

class EscapeBindingsTest : public BasicsStepTest {
protected:
    void SetUp() override
    {
        BasicsStepTest::SetUp();
        run_ = std::make_unique<TOrderWizardRun>(settings_, nullptr);
        run_->frmMainAddAnOrder = MakeForm();
        run_->frmMainAddAnOrder->FormShow();
    }

    void TearDown() override
    {
        // The run was built on the base fixture's settings, so it is released before the base
        // tears down.
        run_.reset();
        BasicsStepTest::TearDown();
    }

    std::unique_ptr<TOrderWizardRun> run_;
};

// Window is the text that marks a failure, Button is the object name by which the button is found,
// and Result is what the dialog has to end with.
struct TBinding {
    const char* Window;
    std::function<std::unique_ptr<QDialog>(TOrderWizardRun&, TSettings&)> Make;
    const char* Button;
    int Result;
};

// Takes the run and the settings without using them, so that forms built without arguments fit the
// same Make signature as the others.
template <typename Form> std::unique_ptr<QDialog> Plain(TOrderWizardRun&, TSettings&)
{
    return std::make_unique<Form>();
}

// For steps built on the run. The run outlives them, as the test destroys each window before
// TearDown releases it.
template <typename Step> std::unique_ptr<QDialog> WizardStep(TOrderWizardRun& Run, TSettings&)
{
    return std::make_unique<Step>(Run);
}

// The result follows the bound button: steps return mrStepBack, the btnCancel of a plain window
// gives mrCancel, and the customer's details end with mrOK through btnClose.
const TBinding Bindings[] = {
    {"the basics step",
     [](TOrderWizardRun&, TSettings& Settings) -> std::unique_ptr<QDialog> {
         return std::make_unique<TfrmMainAddAnOrder>(Settings);
     },
     "btnCancel", mrStepBack},
    {"the template step", WizardStep<TfrmSelectOrderTemplate>, "btnBack", mrStepBack},
    {"the chart set-up step", WizardStep<TfrmSetupProcessChartStages>, "btnBack", mrStepBack},
    {"the summary step", WizardStep<TfrmCompleteOrder>, "btnCancel", mrStepBack},
    {"the chart editor", Plain<TfrmEditProcessChart>, "btnCancel", mrCancel},
    {"the note editor",
     [](TOrderWizardRun&, TSettings& Settings) -> std::unique_ptr<QDialog> {
         return std::make_unique<TfrmOrdersNotes>(Settings);
     },
     "btnCancel", mrCancel},
    {"invoices and payments", Plain<TfrmInvoicesAndPayments>, "btnCancel", mrCancel},
    {"a new customer", Plain<TfrmAddACustomer>, "btnCancel", mrCancel},
    {"a customer's edit", Plain<TfrmEditACustomer>, "btnCancel", mrCancel},
    {"a customer's details", Plain<TfrmExtraCustomerDetails>, "btnClose", mrOK},
    {"a category", Plain<TfrmEditCategory>, "btnCancel", mrCancel},
    {"a currency", Plain<TfrmEditCurrencies>, "btnCancel", mrCancel},
    {"an authoriser", Plain<TfrmEditAuthorisers>, "btnCancel", mrCancel},
    {"a department code", Plain<TfrmEditDepartmentCode>, "btnCancel", mrCancel},
    {"a payment method", Plain<TfrmEditPaymentMethod>, "btnCancel", mrCancel},
    {"a delivery charge", Plain<TfrmEditDeliveryPrices>, "btnCancel", mrCancel},
    {"a delivery method", Plain<TfrmEditCarriers>, "btnCancel", mrCancel},
};

TEST_F(EscapeBindingsTest, EscapePressesTheButtonEachWindowBindsItTo)
{
    for (const TBinding& binding : Bindings) {
        SCOPED_TRACE(binding.Window);
        const std::unique_ptr<QDialog> window = binding.Make(*run_, settings_);
        // A name that finds no button ends the whole test here, so the rows after it are not
        // tried.
        const auto* button = window->findChild<QAbstractButton*>(binding.Button);
        ASSERT_NE(button, nullptr);
        // QDialog closes on Escape by itself as well. Counting the signal tells that apart from a
        // real press of the button, which has to happen exactly once.
        int clicks = 0;
        QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        window->show();
        // Cleared after the window is shown, so that a result set earlier is not taken for the
        // effect of the key.
        window->setResult(0);
        // The key goes to the field with the focus, if there is one, and has to travel up from
        // there to the window; otherwise the window gets it directly.
        QWidget* focused = window->focusWidget();
        QTest::keyClick(focused ? focused : window.get(), Qt::Key_Escape);
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), binding.Result);
    }
}

} // namespace
