#include "catalogue/uAddACustomer.h"
#include "catalogue/uAddAProduct.h"
#include "catalogue/uEditCarriers.h"
#include "catalogue/uExtraCustomerDetails.h"
#include "catalogue/uManageCarriers.h"
#include "catalogue/uManageCustomers.h"
#include "catalogue/uManageProducts.h"
#include "core/uDatabaseInUse.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTarnwellShowForm.h"
#include "DatabaseTest.h"
#include "HelpViewer.h"
#include "maintenance/uAboutBox.h"
#include "maintenance/uArchiveDatabase.h"
#include "maintenance/uAuditLog.h"
#include "maintenance/uCopyright.h"
#include "maintenance/uDatabaseUpgradeWarning.h"
#include "maintenance/uEmailDatabase.h"
#include "maintenance/uExportDatabase.h"
#include "maintenance/uFeatureRequest.h"
#include "maintenance/uTips.h"
#include "maintenance/uTutorial.h"
#include "orderentry/uEditProcessChart.h"

#include <functional>
#include <memory>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Enter presses a dialog's action, never its Help button, however the dialog is laid out.
namespace {

class DefaultButtonTest : public DatabaseTest {
protected:
    static bool IsHelp(const QPushButton* Button)
    {
        return Button->objectName() == "btnHelp" || Button->text() == "&Help" ||
               Button->text() == "Help";
    }

    // Shows Form as every command shows it, through the form helper, and runs Inspect while it
    // is on screen.
    void ShowAndInspect(QDialog& Form, const std::function<void(QDialog&)>& Inspect)
    {
        answerer_.AnswerWith([&Inspect](QDialog& Dialog) {
            Dialog.show();
            QCoreApplication::processEvents();
            Inspect(Dialog);
            Dialog.hide();
            return int(mrCancel);
        });
        ShowModalForm(&Form);
    }

    TSettings settings_;
};

TEST_F(DefaultButtonTest, NoDialogMakesHelpItsDefaultButton)
{
    const TArchiveServices archive{settings_, {}};
    const struct {
        const char* name;
        std::function<QDialog*()> make;
        // The objectName of the button Enter presses; empty for none.
        const char* action;
    } dialogs[] = {
        {"database in use", [] { return new TfrmDatabaseInUse; }, "btnOK"},
        {"notice", [] { return new TfrmTarnwellShow; }, "btnOK"},
        {"add a customer", [] { return new TfrmAddACustomer; }, "btnFinish"},
        {"add a product", [] { return new TfrmAddAProduct; }, "btnFinish"},
        {"extra customer details", [] { return new TfrmExtraCustomerDetails; }, "btnClose"},
        {"manage products", [] { return new TfrmManageProducts; }, "btnClose"},
        {"manage customers", [] { return new TfrmManageCustomers; }, "btnClose"},
        {"manage carriers", [] { return new TfrmManageCarriers; }, "btnClose"},
        {"edit a carrier", [] { return new TfrmEditCarriers; }, "btnClose"},
        {"edit a progress chart", [] { return new TfrmEditProcessChart; }, "btnFinish"},
        {"export", [this] { return new TfrmBackupDB(settings_, Db()); },
         "elbtnExportOrderInformation"},
        {"upgrade warning", [] { return new TfrmDatabaseUpgradeWarning; }, "btnOK"},
        {"audit log", [] { return new TfrmAuditLog(Db()); }, "btnClose"},
        {"archive", [&archive] { return new TfrmArchiveDatabase(archive); }, "btnArchive"},
        {"ideas", [this] { return new TfrmFeatureRequest(settings_, 1, Db()); }, ""},
        {"database to support", [this] { return new TfrmEmailDatabase(settings_, 1, Db()); }, ""},
        {"about", [this] { return new TAboutBox(settings_); }, "btnOK"},
        {"tips", [this] { return new TfrmTips(settings_); }, "btnNext"},
        {"tutorial", [this] { return new TfrmTutorial(settings_); }, "btnNext"},
        {"copyright", [] { return new TfrmCopyright; }, "ElGraphicButton1"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<QDialog> form(d.make());
        QString defaultButton;
        QStringList helpOnEnter;
        ShowAndInspect(*form, [&](QDialog& Dialog) {
            for (const QPushButton* button : Dialog.findChildren<QPushButton*>()) {
                if (button->isDefault())
                    defaultButton = button->objectName();
                if (IsHelp(button) && (button->isDefault() || button->autoDefault()))
                    helpOnEnter << button->text();
            }
        });
        EXPECT_EQ(helpOnEnter.join(", ").toStdString(), "");
        EXPECT_EQ(defaultButton.toStdString(), d.action);
    }
}

TEST_F(DefaultButtonTest, EnterInExportDatabaseExports)
{
    TfrmBackupDB form(settings_, Db());
    ShowAndInspect(form, [this, &form](QDialog& Dialog) {
        answerer_.Answer(mrOK); // "Export Complete!"
        QWidget* focus = Dialog.focusWidget();
        QTest::keyClick(focus ? focus : &Dialog, Qt::Key_Return);
        EXPECT_EQ(form.lblStatus->text().toStdString(), "Export Complete!");
    });
    EXPECT_TRUE(QFileInfo::exists(TfrmBackupDB::ExportFolder() + "/quillmark_export.txt"));
    EXPECT_FALSE(answerer_.Shown().filter("Export Complete!").isEmpty());
    // A help viewer, had Enter opened one, goes with the test.
    HelpViewer::CloseAll();
}

} // namespace
