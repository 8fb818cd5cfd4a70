/*
 * Checks a tree of categories, products and price rows that is filled from the database, searched,
 * and used to pick a product with one of its prices. Rows are found by the key and price slot
 * stored on them, because every fill builds new rows and positions shift when prices or products
 * are added. Changes in the tables or in the settings show up only after another fill, so tests
 * change the data first, then refill, then look the row up again. Dialogs run inside the call that
 * opens them, so their answers are queued beforehand.
 */
#include "catalogue/uAddAProduct.h"
#include "catalogue/uEditAProduct.h"
#include "catalogue/uManageProducts.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"
#include "orderentry/uProductsTree.h"
#include "ProductManagerAnswers.h"

#include <functional>
#include <memory>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

// Shown for three selections that give no price: nothing at all, a category row and a product row.
const char SelectPriceText[] = "Please select a Category, Product and Price before continuing.";

// Four categories besides the starter database's "No Category": one empty, one whose only
// product is hidden. Products sort without regard to case ("axle" before "Wheel") and a
// product without a description comes first.
class ProductsTreeTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion in the base class only returns from the base class's own method.
        // Without this check the inserts below would run on a setup that failed.
        if (HasFatalFailure())
            return;
        widgets_ = AddTestCategory("Widgets");
        gadgets_ = AddTestCategory("Gadgets");
        AddTestCategory("Empty");
        // Needed only to place the hidden product below, so its key is not kept in the fixture.
        const int hiddenOnly = AddTestCategory("Hidden only");
        // Price 2 is 0 without a label: slot 3 is its second price row.
        wheel_ = AddTestProduct("W-1", {{"Description", "Wheel"},
                                        {"CategoryID", widgets_},
                                        {"Price", 12.5},
                                        {"PriceCurrency1", "$"},
                                        {"PriceLabel1", "Each"},
                                        {"Price3", 7.5},
                                        {"PriceCurrency3", "€"},
                                        {"PriceLabel3", "Trade"},
                                        {"TrackStock", -1},
                                        {"StockLevel", 4}});
        // Price 2 is 0 with a label: shown.
        axle_ = AddTestProduct("A-1", {{"Description", "axle"},
                                       {"CategoryID", widgets_},
                                       {"Price", 1234567.891},
                                       {"PriceCurrency1", "£"},
                                       {"PriceCurrency2", "$"},
                                       {"PriceLabel2", "Box"}});
        // No description, a null order code and no currency: the row shows a placeholder for each
        // missing text and a price of 2.000 without a symbol.
        blank_ = AddTestProduct(QString(), {{"CategoryID", gadgets_}, {"Price", 2}});
        // Tracks stock with 1 where Wheel uses -1, and both have to count as Yes. The negative
        // level is shown as it stands, "-2 in stock".
        gear_ = AddTestProduct("G-7", {{"Description", "Gear"},
                                       {"CategoryID", gadgets_},
                                       {"Price", 3},
                                       {"Price2", 4},
                                       {"TrackStock", 1},
                                       {"StockLevel", -2}});
        // Hidden as older rows (-1) and newer ones (1) say Yes.
        AddTestProduct("H-1", {{"Description", "Hidden"},
                               {"CategoryID", hiddenOnly},
                               {"Price", 1},
                               {"HideProduct", -1}});
        // Sits in a category that also has visible products, so it has to be left out on its own
        // and not along with its category.
        AddTestProduct("H-2", {{"Description", "Also hidden"},
                               {"CategoryID", widgets_},
                               {"Price", 1},
                               {"HideProduct", 1}});
        // The tree goes on reading the fixture's settings: a test may change settings_ at any time
        // and see the effect at the next fill.
        tree_ = std::make_unique<TProductsTree>(settings_, nullptr);
        tree_->show();
        tree_->FillProductsTree();
    }
    void TearDown() override
    {
        // The tree is destroyed before the base class takes down what it set up.
        tree_.reset();
        DatabaseTest::TearDown();
    }

    QTreeWidget* Tree() const { return tree_->treeProductsList; }

    // The whole tree: products with their stock column, price rows with their slot.
    QStringList Lines() const
    {
        QStringList lines;
        for (int c = 0; c < Tree()->topLevelItemCount(); ++c) {
            const QTreeWidgetItem* category = Tree()->topLevelItem(c);
            lines << category->text(0);
            for (int p = 0; p < category->childCount(); ++p) {
                const QTreeWidgetItem* product = category->child(p);
                lines << "  " + product->text(0) + " | " + product->text(1);
                for (int r = 0; r < product->childCount(); ++r) {
                    const QTreeWidgetItem* price = product->child(r);
                    // The slot is read from the row's data, not from its position. Wheel's second
                    // price row gives "    €7.500, Trade #3", because slot 2 is not offered.
                    lines << "    " + price->text(0) + " #" +
                                 price->data(0, ProductsTreeSlotRole).toString();
                }
            }
        }
        return lines;
    }

    // The category and product rows a search left shown; "+" marks an expanded category.
    QStringList Shown() const
    {
        QStringList lines;
        for (int c = 0; c < Tree()->topLevelItemCount(); ++c) {
            const QTreeWidgetItem* category = Tree()->topLevelItem(c);
            // A hidden parent hides its children on screen whatever their own flag says, so its
            // products are not looked at.
            if (category->isHidden())
                continue;
            lines << category->text(0) + (category->isExpanded() ? " +" : "");
            for (int p = 0; p < category->childCount(); ++p)
                if (!category->child(p)->isHidden())
                    lines << "  " + category->child(p)->text(0);
        }
        return lines;
    }

    QTreeWidgetItem* CategoryRow(int CategoryID) const
    {
        // Only category rows are compared. Category and product keys come from different tables
        // and may be equal, and both are stored under the same role.
        for (int c = 0; c < Tree()->topLevelItemCount(); ++c)
            if (Tree()->topLevelItem(c)->data(0, ProductsTreeKeyRole).toInt() == CategoryID)
                return Tree()->topLevelItem(c);
        return nullptr;
    }
    QTreeWidgetItem* ProductRow(int ProductID) const
    {
        // Stays on the product level because price rows carry their product's key too. The pointer
        // returned is good only until the next fill.
        for (int c = 0; c < Tree()->topLevelItemCount(); ++c) {
            QTreeWidgetItem* category = Tree()->topLevelItem(c);
            for (int p = 0; p < category->childCount(); ++p)
                if (category->child(p)->data(0, ProductsTreeKeyRole).toInt() == ProductID)
                    return category->child(p);
        }
        return nullptr;
    }
    QTreeWidgetItem* PriceRow(int ProductID, int Slot) const
    {
        QTreeWidgetItem* product = ProductRow(ProductID);
        // The loop condition also tests the product, so an unknown product gives null just as an
        // unknown slot does.
        for (int r = 0; product && r < product->childCount(); ++r)
            if (product->child(r)->data(0, ProductsTreeSlotRole).toInt() == Slot)
                return product->child(r);
        return nullptr;
    }
    QTreeWidgetItem* Selected() const
    {
        QTreeWidgetItem* row = Tree()->currentItem();
        // Qt can keep a current row that is no longer selected, so a row counts only when it is
        // both.
        return row && row->isSelected() ? row : nullptr;
    }
    void Select(QTreeWidgetItem* Row) const
    {
        // Catches a lookup that found nothing. The assertion leaves only this helper, and the
        // calling test goes on with a recorded failure.
        ASSERT_NE(Row, nullptr);
        Tree()->setCurrentItem(Row);
    }
    void Search(const QString& Text) const
    {
        tree_->txtSelectedSupplierProductSearch->setText(Text);
        // Setting the text a line already holds sends no change signal. Calling the button's
        // handler makes the search run even when a test repeats the same text.
        tree_->btnSelectedSupplierProductSearchClick();
    }

    // Declared before the tree that uses it, so it is also destroyed after it.
    TSettings settings_;
    std::unique_ptr<TProductsTree> tree_;
    int widgets_ = 0;
    int gadgets_ = 0;
    int wheel_ = 0;
    int axle_ = 0;
    int blank_ = 0;
    int gear_ = 0;
};

TEST_F(ProductsTreeTest, ListsCategoriesTheirVisibleProductsAndEachOfferedPrice)
{
    // Stock reads N/A where it is not tracked. A category whose products are all hidden looks the
    // same as an empty one. Only offered prices get a row: a 0 needs a label, as Box on axle has.
    EXPECT_EQ(Lines(), QStringList({
                           "Empty - No Products",
                           "Gadgets",
                           "  (No Description), No Order Code | N/A",
                           "    2.000, (No Price Description) #1",
                           "  Gear, G-7 | -2 in stock",
                           "    3.000, (No Price Description) #1",
                           "    4.000, (No Price Description) #2",
                           "Hidden only - No Products",
                           "No Category - No Products",
                           "Widgets",
                           "  axle, A-1 | N/A",
                           "    £1,234,567.891, (No Price Description) #1",
                           "    $0.000, Box #2",
                           "  Wheel, W-1 | 4 in stock",
                           "    $12.500, Each #1",
                           "    €7.500, Trade #3",
                       }))
        << Lines().join("\n").toStdString();

    EXPECT_EQ(CategoryRow(widgets_)->toolTip(0), "");
    EXPECT_EQ(ProductRow(wheel_)->toolTip(0), "Widgets, Wheel, W-1");
    EXPECT_EQ(ProductRow(blank_)->toolTip(0), "Gadgets, (No Description), No Order Code");
    EXPECT_EQ(PriceRow(wheel_, 3)->toolTip(0), "€7.500, Trade");
    // A price row stores its product's key in the same role as the product row does, so the
    // product can be read from either.
    EXPECT_EQ(PriceRow(wheel_, 3)->data(0, ProductsTreeKeyRole).toInt(), wheel_);
    EXPECT_TRUE(Tree()->isHeaderHidden());
    for (int c = 0; c < Tree()->topLevelItemCount(); ++c)
        EXPECT_FALSE(Tree()->topLevelItem(c)->isExpanded());
    // A first fill has no selection to restore, so it leaves nothing selected and every category
    // closed.
    EXPECT_EQ(Selected(), nullptr);
}

TEST_F(ProductsTreeTest, PricesShowInThePriceMaskWithTheSettingsSeparators)
{
    // The comma and point in the mask only mark places. With a decimal comma and a thousands point
    // in the settings, "#,##0.000" turns 1234567.891 into "1.234.567,891", and a mask with two
    // decimals rounds it to .89.
    const struct {
        const char* decimal;
        const char* thousands;
        const char* mask;
        const char* shown;
    } cases[] = {
        {".", ",", "#,##0.000", "£1,234,567.891, (No Price Description)"},
        {",", ".", "#,##0.000", "£1.234.567,891, (No Price Description)"},
        {".", ",", "#,##0.00", "£1,234,567.89, (No Price Description)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        settings_.DecimalSeparator = c.decimal;
        settings_.ThousandSeparator = c.thousands;
        settings_.PriceFormat = c.mask;
        tree_->FillProductsTree();
        EXPECT_EQ(PriceRow(axle_, 1)->text(0), c.shown);
    }
}

TEST_F(ProductsTreeTest, TheProductManagerReadsPricesWithTheFirmsSeparators)
{
    // With these separators "12,5" has to be read as twelve and a half. The test ends by checking
    // the number stored, not a text.
    settings_.DecimalSeparator = ",";
    settings_.ThousandSeparator = ".";
    InsertRow("Currencies", {{"CurrencySymbol", "EUR"}, {"CurrencyDefault", 1}});
    // Queued before the click, because both dialogs open and close before the click returns.
    AnswerAddingANutPricedAt(answerer_, "12,5");
    tree_->btnManageProducts->click();

    EXPECT_EQ(answerer_.Shown(), QStringList({"Manage Products", "Add a new Product"}));
    EXPECT_EQ(Scalar("select Price from Products where OrderCode='N-1'").toDouble(), 12.5);
}

TEST_F(ProductsTreeTest, AFailedReadSaysSo)
{
    // Takes the table away from under its name, so the next read of the categories fails.
    Exec("alter table Categories rename to CategoriesGone");
    answerer_.Answer(mrOK);
    tree_->FillProductsTree();
    ASSERT_EQ(answerer_.Shown().size(), 1);
    // Only the start of the message is compared, which leaves room for further text after it.
    EXPECT_TRUE(
        answerer_.Shown()[0].startsWith("An error occurred while loading the Product List."))
        << answerer_.Shown()[0].toStdString();
    // The setup had already filled the tree. A failed read therefore has to leave it empty and not
    // showing rows from before.
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
}

TEST_F(ProductsTreeTest, OnlyAPriceRowGivesAPriceAtFullPrecisionWithItsSlotsCurrency)
{
    // The null entry stands for nothing selected. The loop does not refill the tree, so rows
    // looked up here can still be used in later rounds.
    for (QTreeWidgetItem* row :
         {static_cast<QTreeWidgetItem*>(nullptr), CategoryRow(widgets_), ProductRow(wheel_)}) {
        if (row)
            Select(row);
        else
            tree_->ClearSelection();
        answerer_.Answer(mrOK);
        EXPECT_FALSE(tree_->GetSelectedProductPrice());
        ASSERT_FALSE(answerer_.Shown().isEmpty());
        EXPECT_EQ(answerer_.Shown().back(), SelectPriceText);
    }

    const struct {
        int product;
        int slot;
        TSelectedProductPrice expected;
    } cases[] = {
        {wheel_, 3, {wheel_, "W-1", "Wheel", "Widgets", 7.5, "€"}},
        {wheel_, 1, {wheel_, "W-1", "Wheel", "Widgets", 12.5, "$"}},
        {axle_, 1, {axle_, "A-1", "axle", "Widgets", 1234567.891, "£"}},
        {axle_, 2, {axle_, "A-1", "axle", "Widgets", 0, "$"}},
        // The placeholders are the tree's, not the product's.
        {blank_, 1, {blank_, "", "", "Gadgets", 2, ""}},
    };
    // Three refusals have been logged by now. The number must not grow in the loop below, which
    // shows that a successful lookup is silent.
    const qsizetype messages = answerer_.Shown().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("product %1 slot %2").arg(c.product).arg(c.slot).toStdString());
        Select(PriceRow(c.product, c.slot));
        const std::optional<TSelectedProductPrice> chosen = tree_->GetSelectedProductPrice();
        // Ends the test here if there is no price, because the lines below read from the optional
        // directly.
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->ProductID, c.expected.ProductID);
        EXPECT_EQ(chosen->OrderCode, c.expected.OrderCode);
        EXPECT_EQ(chosen->Description, c.expected.Description);
        EXPECT_EQ(chosen->CategoryName, c.expected.CategoryName);
        EXPECT_EQ(chosen->Price, c.expected.Price); // exactly
        EXPECT_EQ(chosen->Currency, c.expected.Currency);
    }
    EXPECT_EQ(answerer_.Shown().size(), messages);

    // Another user removed the product after the tree was filled.
    Select(PriceRow(gear_, 2));
    Exec("delete from Products where ProductID=:id", {{"id", gear_}});
    answerer_.Answer(mrOK);
    // The row is still in the tree, but the details come from the database at the time of asking,
    // so the missing product gives a message and no price.
    EXPECT_FALSE(tree_->GetSelectedProductPrice());
    ASSERT_EQ(answerer_.Shown().size(), messages + 1);
    EXPECT_EQ(answerer_.Shown().back(),
              "An error occurred while looking up the selected Product details.");
}

TEST_F(ProductsTreeTest, AnItemsPriceSelectsTheFirstShownPriceRowEqualToIt)
{
    // Prices are compared exactly: 1234567.89 misses 1234567.891 and falls back to the product
    // row. A price of 0 matches only a slot that has a row, as axle's labelled slot 2 does and
    // Gear's unused slots do not.
    const struct {
        const char* name;
        int product;
        double price;
        int slot; // 0: the product row
    } cases[] = {
        {"slot 3 behind a hidden slot 2", wheel_, 7.5, 3},
        {"slot 1", wheel_, 12.5, 1},
        {"no equal price", wheel_, 99, 0},
        {"the last digit differs", axle_, 1234567.89, 0},
        {"exactly", axle_, 1234567.891, 1},
        {"a price of 0 with a label", axle_, 0, 2},
        {"a price of 0 of a slot not shown", gear_, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the refill, since a fill restores the selection and opens the rows above
        // it. That would hide a call that fails to open them itself.
        tree_->ClearSelection();
        tree_->FillProductsTree(); // everything closed again
        // Returns true even when no price matches, as finding the product is enough.
        EXPECT_TRUE(tree_->SelectProductPrice(c.product, c.price));
        QTreeWidgetItem* expected = c.slot ? PriceRow(c.product, c.slot) : ProductRow(c.product);
        EXPECT_EQ(Selected(), expected);
        // Starts at the parent: only the rows above the selected one must be open for it to be
        // seen.
        for (QTreeWidgetItem* row = expected->parent(); row; row = row->parent())
            EXPECT_TRUE(row->isExpanded());
    }

    Select(ProductRow(gear_));
    // An unknown product returns false and leaves the earlier selection alone.
    EXPECT_FALSE(tree_->SelectProductPrice(9999, 1));
    EXPECT_EQ(Selected(), ProductRow(gear_));
}

TEST_F(ProductsTreeTest, ARefillKeepsTheSelectedRowDownToItsPriceSlot)
{
    // Created before the first selection, so the counts below start from zero.
    QSignalSpy changed(tree_.get(), &TProductsTree::SelectionChanged);
    Select(PriceRow(wheel_, 3));
    EXPECT_EQ(changed.count(), 1);

    // A price now comes before the selected one, and a product before its product.
    Exec("update Products set Price2=5 where ProductID=:id", {{"id", wheel_}});
    AddTestProduct("B-1", {{"Description", "Bolt"}, {"CategoryID", widgets_}});
    tree_->FillProductsTree();
    QTreeWidgetItem* selected = Selected();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected, PriceRow(wheel_, 3));
    // Slot 3 was the second price row, index 1. Now that slot 2 has a price it is the third, index
    // 2, and a selection restored by position would have landed on the wrong price.
    EXPECT_EQ(ProductRow(wheel_)->indexOfChild(selected), 2);
    EXPECT_TRUE(ProductRow(wheel_)->isExpanded());
    EXPECT_TRUE(CategoryRow(widgets_)->isExpanded());
    EXPECT_FALSE(CategoryRow(gadgets_)->isExpanded());
    EXPECT_EQ(changed.count(), 1); // the same row again

    // The slot is gone: its product stays selected.
    Exec("update Products set Price3=0, PriceLabel3='' where ProductID=:id", {{"id", wheel_}});
    tree_->FillProductsTree();
    EXPECT_EQ(Selected(), ProductRow(wheel_));
    // Falling back from the price row to its product counts as a change, unlike the refill that
    // found the same slot again.
    EXPECT_EQ(changed.count(), 2);

    // A category and a product row are kept too, and shown open.
    for (const auto& row : {std::function([this] { return CategoryRow(gadgets_); }),
                            std::function([this] { return ProductRow(gear_); })}) {
        // The text is copied before the refill, because the row it comes from does not survive the
        // refill. The row itself is looked up through a function for the same reason.
        const QString text = row()->text(0);
        Select(row());
        tree_->FillProductsTree();
        ASSERT_NE(Selected(), nullptr);
        EXPECT_EQ(Selected()->text(0), text);
        EXPECT_TRUE(Selected()->isExpanded());
    }

    // A product given is selected in place of the selection.
    tree_->FillProductsTree(axle_);
    EXPECT_EQ(Selected(), ProductRow(axle_));

    // A product hidden since leaves nothing selected.
    Exec("update Products set HideProduct=1 where ProductID=:id", {{"id", axle_}});
    // The steps above changed the selection several times, so the last check counts from here
    // instead of from a fixed number.
    const int before = int(changed.count());
    tree_->FillProductsTree();
    // Nothing stands in for a product that has gone: its category is not selected instead, and
    // listeners are told once that the selection is empty.
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(changed.count(), before + 1);
}

TEST_F(ProductsTreeTest, SearchShowsMatchingProductsUnderTheirCategoriesOrACategoryByName)
{
    // The first case shows that spaces around the text and upper or lower case do not matter.
    const struct {
        const char* search;
        QStringList shown;
    } cases[] = {
        {"  GEAR ", {"Gadgets +", "  Gear, G-7"}},
        // The placeholders are part of a row's text.
        {"no order code", {"Gadgets +", "  (No Description), No Order Code"}},
        // Gadgets by name and by Gear: only Gear. Widgets by name alone: all its products,
        // closed. "No Category - No Products" by its own text.
        {"g",
         {"Gadgets +", "  Gear, G-7", "No Category - No Products", "Widgets", "  axle, A-1",
          "  Wheel, W-1"}},
        // Price rows are not searched.
        {"trade", {}},
        {"",
         {"Empty - No Products", "Gadgets", "  (No Description), No Order Code", "  Gear, G-7",
          "Hidden only - No Products", "No Category - No Products", "Widgets", "  axle, A-1",
          "  Wheel, W-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        // Every row is opened before each search, so a category listed without "+" was closed by
        // the search and was not simply never open.
        Tree()->expandAll();
        Search(c.search);
        EXPECT_EQ(Shown(), c.shown) << Shown().join("|").toStdString();
    }
    // The empty search closed every row, products too.
    EXPECT_FALSE(ProductRow(wheel_)->isExpanded());

    // Every key typed searches; a refill empties the line and shows everything again.
    QTest::keyClicks(tree_->txtSelectedSupplierProductSearch, "whe");
    // Typing alone is enough here; the search button is not used.
    EXPECT_EQ(Shown(), QStringList({"Widgets +", "  Wheel, W-1"}));
    tree_->FillProductsTree();
    EXPECT_EQ(tree_->txtSelectedSupplierProductSearch->text(), "");
    // All five categories and their four visible products.
    EXPECT_EQ(Shown().size(), 9);
}

TEST_F(ProductsTreeTest, ASearchThatHidesTheSelectedRowClearsTheSelection)
{
    Select(PriceRow(gear_, 2));
    // Created after the first selection, so that one is not counted.
    QSignalSpy changed(tree_.get(), &TProductsTree::SelectionChanged);
    Search("g");
    // Gear itself contains the letter, so its price row stays within view and the selection is
    // left as it is without a signal.
    EXPECT_EQ(Selected(), PriceRow(gear_, 2));
    EXPECT_EQ(changed.count(), 0);

    Select(PriceRow(wheel_, 3)); // under a category shown by its name
    Search("g");
    EXPECT_EQ(Selected(), PriceRow(wheel_, 3));
    // Neither Widgets nor its products match, so the selected price row disappears along with its
    // category.
    Search("gear");
    EXPECT_EQ(Selected(), nullptr);
    // One signal for choosing Wheel's price row and one for clearing it. The two searches that
    // kept the selection sent none.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ProductsTreeTest, AProductAddedIsSelectedWithTheSelectedCategoryOffered)
{
    // Rows are looked up when needed: every add refills the tree.
    const struct {
        // Each starting row is given as a function, since a pointer taken here would be stale
        // after the first add.
        const char* name;
        std::function<QTreeWidgetItem*()> selected;
        QString offered;
    } cases[] = {
        {"a price row", [this] { return PriceRow(wheel_, 3); }, "Widgets"},
        {"a product row", [this] { return ProductRow(gear_); }, "Gadgets"},
        // The row's text carries " - No Products"; the dialog knows the name.
        {"an empty category", [this] { return Tree()->topLevelItem(0); }, "Empty"},
    };
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selected());
        // Stays in place if some other dialog opens, so the comparison below fails with a readable
        // value.
        QString offered = "(not shown)";
        // Matches no product, so the row lookup gives null and the assertion ends the test when
        // nothing was added.
        int added = -1;
        answerer_.AnswerWith([&](QDialog& Dialog) {
            auto* add = qobject_cast<TfrmAddAProduct*>(&Dialog);
            if (!add)
                return int(mrCancel);
            offered = add->cboCategoryName->currentText();
            // The test inserts the product itself in place of the dialog's saving, under the codes
            // N-1, N-2 and N-3. It goes into Widgets whichever category was offered, so the tree
            // has to follow the product and not the old selection.
            added = AddTestProduct(QString("N-%1").arg(++count),
                                   {{"Description", "Nut"}, {"CategoryID", widgets_}});
            // This is how the tree learns which product to select once the dialog is accepted.
            add->NewProductID = added;
            return int(mrOK);
        });
        tree_->btnAddProduct->click();
        EXPECT_EQ(offered, c.offered);
        ASSERT_NE(ProductRow(added), nullptr);
        EXPECT_EQ(Selected(), ProductRow(added));
        EXPECT_TRUE(CategoryRow(widgets_)->isExpanded());
    }

    // Cancelled: the tree is left as it was.
    Select(PriceRow(gear_, 1));
    answerer_.Answer(mrCancel);
    tree_->btnAddProduct->click();
    EXPECT_EQ(Selected(), PriceRow(gear_, 1));
}

TEST_F(ProductsTreeTest, EditingAndManagingRefillKeepingTheSelection)
{
    // A category row is refused just as an empty selection is, because neither leads to a single
    // product.
    for (QTreeWidgetItem* row : {static_cast<QTreeWidgetItem*>(nullptr), CategoryRow(gadgets_)}) {
        if (row)
            Select(row);
        else
            tree_->ClearSelection();
        answerer_.Answer(mrOK);
        tree_->btnEditProduct->click();
        EXPECT_EQ(answerer_.Shown().back(), "Please select a Product first.");
    }

    // A price row edits its product.
    Select(PriceRow(wheel_, 3));
    // Stays empty if the wrong dialog opens, which makes the comparison with "Wheel" fail.
    QString loaded;
    answerer_.AnswerWith([&](QDialog& Dialog) {
        if (auto* edit = qobject_cast<TfrmEditAProduct*>(&Dialog))
            loaded = edit->txtDescription->text();
        // The change is made while the dialog is open, so it can show in the tree only if
        // accepting the dialog refills it.
        Exec("update Products set Price2=5 where ProductID=:id", {{"id", wheel_}});
        return int(mrOK);
    });
    tree_->btnEditProduct->click();
    EXPECT_EQ(loaded, "Wheel");
    // The new price row proves the refill. The selection then has to find slot 3 again, which has
    // moved one place down.
    ASSERT_NE(PriceRow(wheel_, 2), nullptr);
    EXPECT_EQ(Selected(), PriceRow(wheel_, 3));

    int added = -1;
    answerer_.AnswerWith([&](QDialog& Dialog) {
        EXPECT_NE(qobject_cast<TfrmManageProducts*>(&Dialog), nullptr);
        // Added while the manager is open and under another category than the selected one, so its
        // row shows that the tree was filled again afterwards.
        added = AddTestProduct("N-1", {{"Description", "Nut"}, {"CategoryID", gadgets_}});
        return int(mrOK);
    });
    tree_->btnManageProducts->click();
    EXPECT_NE(ProductRow(added), nullptr);
    // Unlike adding from the tree itself, a product made in the manager does not take over the
    // selection.
    EXPECT_EQ(Selected(), PriceRow(wheel_, 3));
    // Every queued answer was used, so each of the clicks opened the dialog it was meant to.
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

} // namespace
