#include "core/uOrderListModel.h"
#include "IsolatedText.h"
#include "mainwindow/uMain.h"
#include "MainWindowFixture.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "RichTextDelegate.h"

#include <QFontDatabase>
#include <QImage>
#include <QTreeView>

namespace {

// The height a cell's lines need as the rich-text cells lay them out, in the fonts that draw
// them (a fallback font for letters the tree's font lacks).
int NeededHeight(const QTreeView& Tree, const QModelIndex& Cell)
{
    QStyleOptionViewItem option;
    option.initFrom(&Tree);
    option.font = Tree.font();
    return RichTextDelegate().sizeHint(option, Cell).height();
}

// A cell as the tree shows it, unselected.
QImage Shown(const QTreeView& Tree, const QModelIndex& Cell)
{
    return Tree.viewport()->grab().toImage().copy(Tree.visualRect(Cell));
}

class OrderListScriptsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        category_ = AddTestCategory("Parts");
    }

    QByteArray SettingsFileText() const override
    {
        return MainWindowFixture::SettingsFileText() + "SampleOrdersCheckbox=0\r\n";
    }

    // An order in pounds whose net total is 50.00, numbered Number.
    int AddPoundOrder(const QString& FullName, const QString& Company, const QString& Number,
                      double Created) const
    {
        const int order = AddTestOrder(AddTestCustomer(FullName, Company),
                                       {{"OrderCurrency", QString::fromUtf8("£")},
                                        {"CustomerOrderNo", Number},
                                        {"InternalOrderNo", Number},
                                        {"OrderCreationDate", Created}});
        const int product = AddTestProduct(Number, {{"CategoryID", category_}});
        AddTestItem(order, product, {{"Quantity", 1}, {"Price", 50.0}});
        return order;
    }

    int category_ = 0;
};

TEST_F(OrderListScriptsTest, RowsAreTallEnoughForTwoLinesOfAChineseName)
{
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        GTEST_SKIP() << "no font that draws Chinese is installed (fonts-wqy-microhei)";
    const QString company = QString::fromUtf8("上海华东贸易有限公司");
    const int order = AddPoundOrder(QString::fromUtf8("王小明"), company, "A-1", 1.0);
    const int latin = AddPoundOrder("Jo Smith", "Smith Ltd", "A-2", 2.0);
    window_->ReloadOrders();

    const QTreeView& tree = *window_->treePurchaseOrders;
    const QModelIndex chinese = OrderTreeRows::Of(*window_, order);
    const int needed = NeededHeight(tree, chinese);
    EXPECT_GT(needed, NeededHeight(tree, OrderTreeRows::Of(*window_, latin)));
    // Every row shares the height, the Latin one listed first as much as the Chinese one.
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        EXPECT_GE(tree.visualRect(OrderTreeRows::At(*window_, row)).height(), needed);
    }
}

TEST_F(OrderListScriptsTest, AnArabicOrderNumberLeavesTheTotalInTheFirmsForm)
{
    const QString arabic = QString::fromUtf8("طلب-004");
    AddPoundOrder(QString::fromUtf8("محمد علي"), QString::fromUtf8("شركة النيل"), arabic, 2.0);
    AddPoundOrder("Jo Smith", "Smith Ltd", "A-2", 1.0);
    window_->ReloadOrders();
    const QModelIndex arabicCell =
        OrderTreeRows::At(*window_, 0).siblingAtColumn(OrderTreeColumn::Order);
    const QModelIndex latinCell =
        OrderTreeRows::At(*window_, 1).siblingAtColumn(OrderTreeColumn::Order);

    // The user's texts are set off as runs of their own; the amount is not.
    EXPECT_TRUE(arabicCell.data().toString().contains(Isolated(arabic)));
    EXPECT_TRUE(OrderTreeRows::At(*window_, 0)
                    .data()
                    .toString()
                    .contains(Isolated(QString::fromUtf8("شركة النيل"))));
    EXPECT_TRUE(latinCell.data().toString().contains(QString::fromUtf8("£50.00")));

    // The amount's line is drawn as the one under a Latin number: "£50.00" from the left.
    OrderTreeRows::Unselect(*window_);
    const QTreeView& tree = *window_->treePurchaseOrders;
    const QImage arabicShown = Shown(tree, arabicCell);
    const QImage latinShown = Shown(tree, latinCell);
    ASSERT_EQ(arabicShown.size(), latinShown.size());
    const QRect amountLine(0, arabicShown.height() / 2 + 1, arabicShown.width(),
                           arabicShown.height() / 2 - 1);
    EXPECT_EQ(arabicShown.copy(amountLine), latinShown.copy(amountLine));
}

} // namespace
