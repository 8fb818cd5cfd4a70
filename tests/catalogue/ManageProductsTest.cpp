/*
 * Drives the product manager window against a freshly seeded database and checks the tree it
 * shows, the dialogs it opens and the rows it leaves behind. SetUp adds the categories and
 * products, Open builds and shows the window, and small helpers find tree nodes by their stored
 * keys, select them and apply the filter. A dialog or message the window opens is answered by
 * answerer_ or by a callback given to ModalHost, so the answer has to be in place before the
 * command that opens it. Changes made straight in the database stand in for another user's work or
 * for what an answered dialog would have saved.
 */
#include "catalogue/uAddAProduct.h"
#include "catalogue/uEditAProduct.h"
#include "catalogue/uManageProducts.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "ModalHost.h"
#include "OrderBuilders.h"
#include "TypedSearches.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

const char SelectProductText[] = "Please select a Product first.";
// The removal test compares this as the start of the message shown, not as its whole text.
const char DeleteQuestion[] = "Do you wish to delete the currently selected Product?";

// A catalogue of three categories besides the starter database's "No Category" (key 1):
// one left empty, products without a category (0) and one of a category that does not exist.
class ManageProductsTest : public DatabaseTest {
protected:
    // Keys returned by the inserts are kept in members, so tests refer to rows without assuming
    // their numbers. Just 0, 1 and 999 are fixed: no category, the starter category and a category
    // that does not exist.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion in the base class returns from the base's SetUp alone; without this
        // check the inserts below would still run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        widgets_ = AddTestCategory("Widgets");
        gadgets_ = AddTestCategory("Gadgets");
        AddTestCategory("Empty");
        bolt_ = AddTestProduct("B-1", {{"Description", "Bolt"}, {"CategoryID", 0}});
        AddTestProduct(QString(), {{"CategoryID", 0}}); // no description, no order code
        // An empty order code, where the row above passes a null QString; the tree is expected to
        // show "No Order Code" for both.
        wheel_ = AddTestProduct("", {{"Description", "Wheel"}, {"CategoryID", widgets_}});
        AddTestProduct("W-9", {{"Description", ""}, {"CategoryID", widgets_}});
        gear_ = AddTestProduct("G-1", {{"Description", "gear"}, {"CategoryID", gadgets_}});
        spare_ = AddTestProduct("S-1", {{"Description", "Spare"}, {"CategoryID", 1}});
        AddTestProduct("X-1", {{"Description", "Ghost"}, {"CategoryID", 999}});
    }
    // The window is destroyed before the base class takes down what the window was working on.
    void TearDown() override
    {
        form_.reset();
        DatabaseTest::TearDown();
    }

    // Replaces any window opened earlier, so nodes taken from the old tree must not be used
    // afterwards. The list is loaded by the time this returns, which is why a test that expects a
    // loading error queues its answer before the call.
    TfrmManageProducts& Open(const TProductNumberFormats& Formats = {})
    {
        form_ = std::make_unique<TfrmManageProducts>();
        form_->SetNumberFormats(Formats);
        form_->show();
        return *form_;
    }

    // The tree as lines: a category's text, its products' indented below it.
    QStringList Lines() const
    {
        QStringList lines;
        const QTreeWidget* tree = form_->treeProducts;
        for (int c = 0; c < tree->topLevelItemCount(); ++c) {
            const QTreeWidgetItem* category = tree->topLevelItem(c);
            lines << category->text(0);
            for (int p = 0; p < category->childCount(); ++p)
                lines << "  " + category->child(p)->text(0);
        }
        return lines;
    }

    // Searches by key and not by text, because two nodes can both read "No Category": the tree's
    // own with key 0 and the starter row with key 1. Returns null for a category that is not
    // shown, for instance when the filter leaves it no product.
    QTreeWidgetItem* CategoryNode(int CategoryID) const
    {
        const QTreeWidget* tree = form_->treeProducts;
        for (int c = 0; c < tree->topLevelItemCount(); ++c)
            if (tree->topLevelItem(c)->data(0, ProductTreeKeyRole).toInt() == CategoryID)
                return tree->topLevelItem(c);
        return nullptr;
    }
    // Looks at second-level nodes alone, so a category whose key happens to equal ProductID is not
    // taken for the product.
    QTreeWidgetItem* ProductNode(int ProductID) const
    {
        const QTreeWidget* tree = form_->treeProducts;
        for (int c = 0; c < tree->topLevelItemCount(); ++c)
            for (int p = 0; p < tree->topLevelItem(c)->childCount(); ++p)
                if (tree->topLevelItem(c)->child(p)->data(0, ProductTreeKeyRole).toInt() ==
                    ProductID)
                    return tree->topLevelItem(c)->child(p);
        return nullptr;
    }
    QTreeWidgetItem* Selected() const
    {
        // Reads the selection and not the current item, since clearSelection in Qt leaves the
        // current item in place.
        const QList<QTreeWidgetItem*> selected = form_->treeProducts->selectedItems();
        return selected.isEmpty() ? nullptr : selected.first();
    }
    // ASSERT_NE needs a function returning void, and on a null Node it leaves this helper but not
    // the calling test.
    void Select(QTreeWidgetItem* Node) const
    {
        ASSERT_NE(Node, nullptr);
        form_->treeProducts->setCurrentItem(Node);
    }

    // Types Text into the filter and lets its timer run out.
    void Filter(const QString& Text) const
    {
        form_->edProdTypeFilter->setText(Text);
        // Calling the handler directly spares the test the 650 ms wait.
        form_->tmrCompleteLookupTimer();
    }

    // Null until Open is called; the helpers above use it unchecked, so a test calls Open first.
    std::unique_ptr<TfrmManageProducts> form_;
    int widgets_ = 0;
    int gadgets_ = 0;
    int bolt_ = 0;
    int wheel_ = 0;
    int gear_ = 0;
    int spare_ = 0;
};

TEST_F(ManageProductsTest, AnEmptyCatalogueShowsAnEmptyTree)
{
    // The categories stay, so this also shows that categories without products add no nodes.
    Exec("delete from Products");
    Open();
    EXPECT_EQ(form_->treeProducts->topLevelItemCount(), 0);
    EXPECT_EQ(form_->lblVisible->text(), "0");
}

TEST_F(ManageProductsTest, TheTreeListsCategoriesByNameWithTheirProducts)
{
    Open();
    // The tree's own "No Category" first; the starter category of that name in its place
    // among the names; "Empty" and the unknown category's product are not shown.
    EXPECT_EQ(Lines(),
              QStringList({"No Category", "  (No Description), No Order Code", "  Bolt, B-1",
                           "Gadgets", "  gear, G-1", "No Category", "  Spare, S-1", "Widgets",
                           "  (No Description), W-9", "  Wheel, No Order Code"}))
        << Lines().join("|").toStdString();
    // SetUp adds seven products, but "Ghost" in category 999 is neither listed nor counted, which
    // leaves 6.
    EXPECT_EQ(form_->lblVisible->text(), "6");

    const QTreeWidget* tree = form_->treeProducts;
    // The keys tell the two nodes of the same name apart: position 0 is the tree's own, position 2
    // the starter row.
    EXPECT_EQ(tree->topLevelItem(0)->data(0, ProductTreeKeyRole).toInt(), 0);
    EXPECT_EQ(tree->topLevelItem(2)->data(0, ProductTreeKeyRole).toInt(), 1);
    for (int c = 0; c < tree->topLevelItemCount(); ++c)
        EXPECT_TRUE(tree->topLevelItem(c)->isExpanded());
    // The tooltip puts the category's name in front of the node's own text.
    EXPECT_EQ(ProductNode(wheel_)->toolTip(0), "Widgets, Wheel, No Order Code");
    EXPECT_EQ(ProductNode(bolt_)->toolTip(0), "No Category, Bolt, B-1");
    EXPECT_TRUE(tree->isHeaderHidden());
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_FALSE(form_->btnEdit->isEnabled());
    EXPECT_FALSE(form_->lblRemoveThisProduct->isEnabled());
    EXPECT_TRUE(form_->btnAddNewProduct->isEnabled());
}

TEST_F(ManageProductsTest, AFailedListingSaysSoAndShowsNothing)
{
    // Makes the listing fail. The answer is queued before Open because the error message appears
    // while the window is opening.
    Exec("alter table Categories rename to CategoriesGone");
    answerer_.Answer(mrOK);
    Open();
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(
        answerer_.Shown()[0].startsWith("An error occurred while loading the Product List."));
    EXPECT_EQ(form_->treeProducts->topLevelItemCount(), 0);
    EXPECT_EQ(form_->lblVisible->text(), "0");
}

TEST_F(ManageProductsTest, TheFilterAppliesOnceTypingPausesAndShowsOnlyMatchingProducts)
{
    Open();
    // Added after the list was loaded, so its absence from the tree proves that nothing has been
    // read since.
    AddTestProduct("WP-1", {{"Description", "white paint"}, {"CategoryID", 0}});
    const QStringList before = Lines();

    QTest::keyClicks(form_->edProdTypeFilter, "wH");
    // Nothing is read while the user types: the new product is not listed yet.
    EXPECT_EQ(Lines(), before);
    EXPECT_TRUE(form_->tmrCompleteLookup->isActive());
    EXPECT_TRUE(form_->tmrCompleteLookup->isSingleShot());
    EXPECT_EQ(form_->tmrCompleteLookup->interval(), 650);

    // Stands for the timer running out: the handler stops the timer, takes the typed text into
    // Filter and builds the tree again.
    form_->tmrCompleteLookupTimer();
    EXPECT_FALSE(form_->tmrCompleteLookup->isActive());
    EXPECT_EQ(form_->Filter, "wH");
    // The start of the description, in any case; only the categories holding one.
    EXPECT_EQ(Lines(), QStringList({"No Category", "  white paint, WP-1", "Widgets",
                                    "  Wheel, No Order Code"}))
        << Lines().join("|").toStdString();
    EXPECT_EQ(form_->lblVisible->text(), "2");

    // "heel" occurs inside "Wheel" but not at its start, so a filter that searched the whole
    // description would fail here.
    Filter("heel");
    EXPECT_EQ(form_->treeProducts->topLevelItemCount(), 0);
    EXPECT_EQ(form_->lblVisible->text(), "0");

    // An empty filter lists everything again: the six products of the start and "white paint" make
    // 7.
    Filter("");
    EXPECT_EQ(form_->Filter, "");
    EXPECT_EQ(form_->lblVisible->text(), "7");
}

TEST_F(ManageProductsTest, TheFilterFindsDescriptionsInEveryScriptWithoutRegardToCase)
{
    Exec("delete from Products");
    // Maps keys back to the bare descriptions, because a node's text also carries the order code
    // part.
    std::map<int, QString> names;
    for (const QString& name : TypedSearchNames())
        names[AddTestProduct({}, {{"Description", name}, {"CategoryID", widgets_}})] = name;
    Open();
    // Passes a function that filters by the typed text and returns the descriptions then shown.
    // When nothing matches, the category node is gone and the list stays empty.
    ExpectTypedSearches([&](const QString& Typed) {
        Filter(Typed);
        QStringList shown;
        if (const QTreeWidgetItem* category = CategoryNode(widgets_))
            for (int p = 0; p < category->childCount(); ++p)
                shown << names[category->child(p)->data(0, ProductTreeKeyRole).toInt()];
        return shown;
    });
}

TEST_F(ManageProductsTest, TheSelectionIsKeptWhenTheTreeIsBuiltAgain)
{
    Open();

    // An edit that renames the product and moves it to another category.
    Select(ProductNode(wheel_));
    EXPECT_TRUE(form_->btnEdit->isEnabled());
    EXPECT_EQ(form_->btnEdit->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // The row is changed behind the window's back and the dialog is merely answered with mrOK, so
    // the new name and category can reach the tree only by reading the database again. The
    // selection has to follow the product's key, since its text and its parent both change.
    Exec("update Products set Description='Wheelbarrow', CategoryID=:c where ProductID=:p",
         {{"c", gadgets_}, {"p", wheel_}});
    answerer_.Answer(mrOK);
    form_->btnEditClick();
    EXPECT_EQ(answerer_.Shown(), QStringList({"Edit Product"}));
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->data(0, ProductTreeKeyRole).toInt(), wheel_);
    EXPECT_EQ(Selected()->text(0), "Wheelbarrow, No Order Code");
    EXPECT_EQ(Selected()->parent(), CategoryNode(gadgets_));
    EXPECT_TRUE(Selected()->parent()->isExpanded());

    // An add while a category is selected.
    Select(CategoryNode(widgets_));
    // With a category selected there is no product to edit or remove, so both commands are off and
    // the label turns grey instead of blue.
    EXPECT_FALSE(form_->btnEdit->isEnabled());
    EXPECT_EQ(form_->lblRemoveThisProduct->palette().color(QPalette::WindowText),
              QColor(192, 192, 192));
    AddTestProduct("T-1", {{"Description", "Tyre"}, {"CategoryID", widgets_}});
    answerer_.Answer(mrOK);
    form_->btnAddNewProductClick();
    EXPECT_EQ(answerer_.Shown().last(), "Add a new Product");
    EXPECT_EQ(Selected(), CategoryNode(widgets_));
    // The six listed products and "Tyre".
    EXPECT_EQ(form_->lblVisible->text(), "7");

    // A filter that keeps the product, then one that drops it.
    Select(ProductNode(gear_));
    // "G" keeps "gear" whatever its case. "T" then matches "Tyre" alone, so the selection goes
    // with the node and the remove command is switched off.
    Filter("G");
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->data(0, ProductTreeKeyRole).toInt(), gear_);
    Filter("T");
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_FALSE(form_->lblRemoveThisProduct->isEnabled());

    // A dialog cancelled builds nothing again.
    Filter("");
    Select(ProductNode(spare_));
    // The row is gone but its node is still in the tree. If a cancelled dialog caused a new
    // listing, the node would disappear.
    Exec("delete from Products where ProductID=:p", {{"p", spare_}});
    answerer_.Answer(mrCancel);
    form_->btnEditClick();
    EXPECT_NE(ProductNode(spare_), nullptr);
}

TEST_F(ManageProductsTest, AddingOffersTheCategoryOfTheSelectedNode)
{
    Open();
    // The add dialog lists categories by name, so "Empty" comes first and is what it offers when
    // there is no category to go by. That covers no selection and key 0; key 1 is a real row and
    // is offered as "No Category". The nodes taken here stay usable through the loop because a
    // cancelled dialog does not rebuild the tree.
    const struct {
        const char* name;
        QTreeWidgetItem* selected;
        QString offered;
    } cases[] = {
        {"nothing selected", nullptr, "Empty"},
        {"a category", CategoryNode(widgets_), "Widgets"},
        {"a product", ProductNode(gear_), "Gadgets"},
        {"the tree's No Category", CategoryNode(0), "Empty"},
        {"a product of no category", ProductNode(bolt_), "Empty"},
        {"the category row No Category", CategoryNode(1), "No Category"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.selected)
            Select(c.selected);
        else
            form_->treeProducts->clearSelection();
        // Remains if no add dialog appears, so a failure does not look like a wrong category.
        QString offered = "(not shown)";
        // A callback takes the place of queued answers because the category box has to be read
        // while the dialog is open.
        ModalHost::SetAnswerer([&offered](QDialog& Dialog) -> std::optional<int> {
            if (const auto* add = qobject_cast<TfrmAddAProduct*>(&Dialog))
                offered = add->cboCategoryName->currentText();
            return mrCancel;
        });
        form_->btnAddNewProductClick();
        EXPECT_EQ(offered, c.offered);
    }
}

TEST_F(ManageProductsTest, PricesAreReadAndShownWithTheFirmsSeparators)
{
    const TProductNumberFormats german{"#,##0.000", ",", "."};
    const TProductNumberFormats french{"#,##0.000", ",", QString(QChar(0x202F))};
    // A new product takes this default for its three prices; without it the add cases would be
    // refused for want of a currency.
    InsertRow("Currencies", {{"CurrencySymbol", "EUR"}, {"CurrencyDefault", 1}});
    const struct {
        const char* name;
        const TProductNumberFormats& formats;
        bool edit;                    // gear, priced 1234.56, 1100 and 2000000; else a new one
        QString shown;                // price 1 as the edit window shows it
        std::array<QString, 3> typed; // over prices 1 to 3; null leaves a price as shown
        std::array<double, 3> stored;
    } cases[] = {
        {"add", german, false, {}, {"12,5", "1.234,56", "1.100,00"}, {12.5, 1234.56, 1100}},
        {"edit", german, true, "1.234,560", {"12,5", {}, "1.234,56"}, {12.5, 1100, 1234.56}},
        {"unchanged edit", german, true, "1.234,560", {}, {1234.56, 1100, 2000000}},
        {"French add",
         french,
         false,
         {},
         {"1 234,56", "1\u202F234,56", "0,5"},
         {1234.56, 1234.56, 0.5}},
        {"French unchanged edit", french, true, "1\u202F234,560", {}, {1234.56, 1100, 2000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back before each case, since the edit cases overwrite the prices of the same
        // product.
        Exec("update Products set Price=1234.56, Price2=1100, Price3=2000000, "
             "PriceCurrency1='EUR', PriceCurrency2='EUR', PriceCurrency3='EUR' "
             "where ProductID=:p",
             {{"p", gear_}});
        Open(c.formats);
        QString shown;
        // Runs while the dialog is open: it notes price 1 as shown, types the case's values,
        // clicks Finish and hands the dialog's own result back, so the window sees the outcome a
        // user would have caused.
        answerer_.AnswerWith([&](QDialog& Dialog) {
            // The cast is unchecked, so this answer has to be taken by an add or edit dialog and
            // not by a message box.
            auto& dialog = static_cast<TProductDialog&>(Dialog);
            dialog.show();
            shown = dialog.edUnitPrice->text();
            if (!c.edit) {
                dialog.txtDescription->setText("Nut");
                dialog.txtOrderCode->setText("N-1");
            }
            const std::array<QLineEdit*, 3> prices = {dialog.edUnitPrice, dialog.edUnitPrice2,
                                                      dialog.edUnitPrice3};
            // A null entry differs from an empty one: null leaves the text as the dialog wrote it,
            // while an empty string would clear the price.
            for (std::size_t n = 0; n < prices.size(); ++n)
                if (!c.typed[n].isNull())
                    prices[n]->setText(c.typed[n]);
            dialog.btnFinish->click();
            return dialog.result();
        });
        if (c.edit) {
            Select(ProductNode(gear_));
            form_->btnEditClick();
            EXPECT_EQ(shown, c.shown);
        } else {
            form_->btnAddNewProductClick();
        }
        EXPECT_EQ(answerer_.Unanswered(), 0);
        EXPECT_EQ(answerer_.Shown().last(), c.edit ? "Edit Product" : "Add a new Product");
        // The new row is found as the one with the highest key.
        const int product = c.edit ? gear_ : Scalar("select max(ProductID) from Products").toInt();
        // A column name cannot be bound as a parameter, so it is put into the statement as text;
        // the values passed are the literals below.
        const auto stored = [product](const char* Column) {
            return Scalar(QString("select %1 from Products where ProductID=:p").arg(Column),
                          {{"p", product}})
                .toDouble();
        };
        // The outer parentheses keep the commas between the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array{stored("Price"), stored("Price2"), stored("Price3")}), c.stored);
    }

    // The refusal's example is written as the firm writes numbers.
    Open(german);
    // Two answers are used in nested order: this one fills the dialog, and its click on Finish
    // opens the message that takes the mrOK queued below.
    answerer_.AnswerWith([](QDialog& Dialog) {
        auto& dialog = static_cast<TProductDialog&>(Dialog);
        dialog.txtDescription->setText("Nut");
        dialog.txtOrderCode->setText("N-2");
        dialog.edUnitPrice->setText("abc");
        dialog.btnFinish->click();
        return dialog.result();
    });
    answerer_.Answer(mrOK);
    form_->btnAddNewProductClick();
    EXPECT_EQ(answerer_.Shown().last(),
              "Please enter a valid Price 1 (format 4.500,99) for your Product.");
}

TEST_F(ManageProductsTest, RemovingDeletesOnlyAProductNothingUses)
{
    const QString inUse = "This Product is being used in one or more Order(s)";
    const QString failed = "An error occurred while deleting the Product";
    // What happens to the product before the command runs: nothing, an order uses it, a trigger
    // makes its deletion fail, or its row has already been deleted.
    enum class TState { Unused, InUse, Failing, Gone };
    const struct {
        const char* name;
        TState state;
        int answer;
        QStringList shownStarts;
        bool rowKept;
        bool nodeKept;
    } cases[] = {
        {"unused", TState::Unused, mrYes, {DeleteQuestion}, false, false},
        {"not confirmed", TState::Unused, mrNo, {DeleteQuestion}, true, true},
        {"in use", TState::InUse, mrYes, {DeleteQuestion, inUse}, true, true},
        {"database error", TState::Failing, mrYes, {DeleteQuestion, failed}, true, true},
        {"removed by another user", TState::Gone, mrYes, {DeleteQuestion}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int product = AddTestProduct("R-1", {{"Description", "Rivet"}, {"CategoryID", 0}});
        if (c.state == TState::InUse)
            AddTestItem(AddTestOrder(), product);
        Open();
        Select(ProductNode(product));
        // Created after the product is listed and selected, so the deletion itself is the step
        // that fails.
        if (c.state == TState::Failing)
            Exec("create trigger refuse_delete before delete on Products "
                 "begin select raise(abort, 'refused'); end");
        // The node is now out of date. Removing it counts as done: no message follows the
        // question, and the node goes.
        if (c.state == TState::Gone)
            Exec("delete from Products where ProductID=:p", {{"p", product}});
        // answerer_ gathers texts over all passes, so the ones from this pass are cut out by
        // position.
        const int shownBefore = int(answerer_.Shown().size());
        answerer_.Answer(c.answer);
        // A second answer is queued just when a message follows the question; a spare one would be
        // left for the next pass.
        if (c.shownStarts.size() > 1)
            answerer_.Answer(mrOK);

        // Clicks the label itself, so its connection to the command is tested too.
        QTest::mouseClick(form_->lblRemoveThisProduct, Qt::LeftButton);

        const QStringList shown = answerer_.Shown().mid(shownBefore);
        ASSERT_EQ(shown.size(), c.shownStarts.size()) << shown.join(" / ").toStdString();
        for (int n = 0; n < shown.size(); ++n)
            EXPECT_TRUE(shown[n].startsWith(c.shownStarts[n])) << shown[n].toStdString();
        EXPECT_EQ(
            Scalar("select count(*) from Products where ProductID=:p", {{"p", product}}).toInt(),
            c.rowKept ? 1 : 0);
        EXPECT_EQ(ProductNode(product) != nullptr, c.nodeKept);
        // The trigger has to go first, or it would abort the last delete for a product whose row
        // was kept.
        Exec("drop trigger if exists refuse_delete");
        Exec("delete from OrderItems");
        Exec("delete from Products where ProductID=:p", {{"p", product}});
    }
}

TEST_F(ManageProductsTest, CommandsOnACategoryOrNothingAskForAProduct)
{
    Open();
    const auto runs = [this](QTreeWidgetItem* Node, const std::function<void()>& Command) {
        if (Node)
            Select(Node);
        else
            form_->treeProducts->clearSelection();
        answerer_.Answer(mrOK);
        Command();
        EXPECT_EQ(answerer_.Shown().last(), SelectProductText);
    };
    // The cast gives both list elements the same type; a bare nullptr would stop the element type
    // from being deduced.
    for (QTreeWidgetItem* node : {CategoryNode(widgets_), static_cast<QTreeWidgetItem*>(nullptr)}) {
        runs(node, [this] { form_->btnEditClick(); });
        runs(node, [this] { form_->lblRemoveThisProductClick(); });
    }
    runs(CategoryNode(gadgets_),
         [this] { emit form_->treeProducts->itemDoubleClicked(CategoryNode(gadgets_), 0); });
    // Two commands for each of two selections and one double click make 5 messages, and the seven
    // products of SetUp are all still there.
    EXPECT_EQ(answerer_.Shown().size(), 5);
    EXPECT_EQ(RowCount("Products"), 7);
}

} // namespace
