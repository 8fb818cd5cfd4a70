// The order tree: one node per loaded order with a child per item, its HTML cells, status
// pictures and images, in-place updates, expanding and collapsing.
//
// A node finds its order by the OrderID it carries, through an index of Orders by key that
// is made again whenever it is found out of date.

#include "uOrderTree.h"

#include "core/uClasses.h"
#include "core/uNumberText.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "DateTimeUtils.h"
#include "NumberMask.h"
#include "RichText.h"
#include "RichTextDelegate.h"
#include "uMain.h"
#include "uOrderListCommands.h"
#include "uScopeGuards.h"

#include <array>
#include <exception>
#include <optional>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStringBuilder>
#include <QTabBar>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>

// The nine status pictures, in the order of OrderStatusPicture. They live as long as the
// window, whose tree is the only user.
class TOrderTreePictures : public QObject {
public:
    explicit TOrderTreePictures(QObject* Parent)
        : QObject(Parent)
    {
        const char* const files[] = {"order_open",      "order_completed", "order_overdue",
                                     "order_cancelled", "order_on_hold",   "quote_open",
                                     "quote_completed", "quote_overdue",   "quote_cancelled"};
        for (std::size_t i = 0; i < Icons.size(); ++i)
            Icons[i] = QIcon(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(files[i])));
    }

    std::array<QIcon, 9> Icons;
};

namespace {

constexpr int LineHeight = 30;
constexpr int OrderNodeType = QTreeWidgetItem::UserType + 1;
constexpr int ItemNodeType = QTreeWidgetItem::UserType + 2;

// The width of every column but Name, which takes what they leave.
constexpr int OrderWidth = 80;
constexpr int SpacerWidth = 10;
constexpr int ImageWidth = 18;

// Each image cell is written once and shared by every node that shows it.
const QString& ImageCell(const QString& Name)
{
    static QHash<QString, QString> cells;
    QString& cell = cells[Name];
    if (cell.isEmpty())
        cell = QStringLiteral("<html><img src=\"%1\" width=\"16\" height=\"16\"></html>").arg(Name);
    return cell;
}

// The status images that cells name in their <img> tags, for every rich-text cell of the
// program: documents ask the default provider for what they cannot load themselves.
void InstallStatusImages()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const QTextDocument::ResourceProvider previous = QTextDocument::defaultResourceProvider();
    QTextDocument::setDefaultResourceProvider([previous](const QUrl& Name) -> QVariant {
        static const QHash<QString, QString> files = {
            {StatusImageOutstanding, ":/pictures/status_outstanding.png"},
            {StatusImageOutstandingDisabled, ":/pictures/status_outstanding_disabled.png"},
            {StatusImageUnpaid, ":/pictures/status_unpaid.png"},
            {StatusImageUnpaidDisabled, ":/pictures/status_unpaid_disabled.png"},
        };
        static QHash<QString, QImage> images;
        const QString name = Name.toString();
        const auto file = files.constFind(name);
        if (file == files.cend())
            return previous ? previous(Name) : QVariant();
        QImage& image = images[name];
        if (image.isNull())
            image.load(*file);
        return QPixmap::fromImage(image);
    });
}

NumberSeparators Separators(const TSettings& Settings)
{
    return SeparatorsOf(Settings.DecimalSeparator, Settings.ThousandSeparator);
}

// Every row as high as two lines of the tree's text.
class TOrderTreeDelegate : public RichTextDelegate {
public:
    using RichTextDelegate::RichTextDelegate;

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        return {RichTextDelegate::sizeHint(Option, Index).width(), LineHeight};
    }
};

// A data value as it shows in an HTML cell; most have nothing to escape and are shared.
QString Escaped(const QString& Text)
{
    for (const QChar c : Text) {
        if (c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'')
            return HtmlEscape(Text);
    }
    return Text;
}

// The cells of an order node.
QString OrderCell(const TfrmMainQML& Window, const TOrder& Order, int Column)
{
    switch (Column) {
    case OrderTreeColumn::Name:
        return QLatin1String("<html>") % Escaped(Order.FullName) %
               QLatin1String("<br><font color=clGray>") % Escaped(Order.CompanyName) %
               QLatin1String("</font>");
    case OrderTreeColumn::Order: {
        const QString& number = !Window.UseInternalOrderNumber ? Order.CustomerOrderNo
                                : Order.Quote                  ? Order.QuoteNumber
                                                               : Order.InternalOrderNo;
        return QLatin1String("<html><font color=\"clNavy\">") % Escaped(number) %
               QLatin1String("</font><br><font color=clGray>") % Escaped(Order.OrderCurrency) %
               Escaped(FormatFloat(Window.TotalsFormat, Order.NetTotal, Separators(Window))) %
               QLatin1String("</font>");
    }
    case OrderTreeColumn::UnpaidImage:
        return ImageCell(Order.OrderPaid || Order.Quote ? StatusImageUnpaidDisabled
                                                        : StatusImageUnpaid);
    case OrderTreeColumn::MemoImage:
        return ImageCell(Order.HasOpenMemos ? StatusImageOutstanding
                                            : StatusImageOutstandingDisabled);
    default:
        return QString();
    }
}

// The cells of an item node.
QString ItemCell(const TfrmMainQML& Window, const TOrder& Order, const TOrderItem& Item, int Column)
{
    switch (Column) {
    case OrderTreeColumn::Name:
        return QLatin1String("<html><font color=\"clGray\">") % QString::number(Item.Quantity) %
               QLatin1String(" x ") % Escaped(Item.OrderCode) % QLatin1String(", ") %
               Escaped(Item.Description) % QLatin1String("</font>");
    case OrderTreeColumn::Order:
        return QLatin1String("<html><font color=clGray>") % Escaped(Order.OrderCurrency) %
               Escaped(FormatFloat(Window.PriceFormat, Item.NetTotal, Separators(Window))) %
               QLatin1String("</font>");
    default:
        return QString();
    }
}

// A node of the tree holds only its record's key: its order's OrderID (OrderIDRole), or its
// item's OrderItemsID (OrderItemIDRole). Its cells are written from the record when the
// view asks for them, which it does for the rows in sight. A tree of years of orders is
// thereby built at the cost of its nodes alone, and a node whose record has left the list
// shows nothing rather than another record.
class TTreeNode : public QTreeWidgetItem {
public:
    TTreeNode(const TfrmMainQML& Window, int Key, int Type)
        : QTreeWidgetItem(Type)
        , Window_(Window)
        , Key_(Key)
    {
    }

    // The order or item changed: the view asks for the cells again.
    void Changed() { emitDataChanged(); }

    QVariant data(int Column, int Role) const override
    {
        if (Column == OrderTreeColumn::Name &&
            Role == (type() == OrderNodeType ? OrderIDRole : OrderItemIDRole))
            return Key_;
        if (Role == Qt::DisplayRole || Role == Qt::EditRole) {
            if (std::optional<QString> cell = Cell(Column))
                return *cell;
        }
        if (Role == SearchTextRole && Column == OrderTreeColumn::Name)
            return SearchText();
        return QTreeWidgetItem::data(Column, Role);
    }

protected:
    // The cell of Column; nothing when the node's order or item is not in the list.
    virtual std::optional<QString> Cell(int Column) const = 0;
    virtual QString SearchText() const = 0;

    const TfrmMainQML& Window_;
    const int Key_;
};

class TOrderNode : public TTreeNode {
public:
    TOrderNode(const TfrmMainQML& Window, const TOrderTreePictures& Pictures, int OrderID)
        : TTreeNode(Window, OrderID, OrderNodeType)
        , Pictures_(Pictures)
    {
    }

    QVariant data(int Column, int Role) const override
    {
        // The status picture is decided each time it is drawn: "overdue" depends on the
        // moment.
        if (Column == OrderTreeColumn::Name &&
            (Role == Qt::DecorationRole || Role == StatusPictureRole) && !Window_.TreeRebuilding) {
            if (const TOrder* order = Window_.OrderOfNode(this)) {
                const int picture = TfrmMainQML::OrderStatusPicture(*order, Now());
                if (Role == StatusPictureRole)
                    return picture;
                return Pictures_.Icons[std::size_t(picture)];
            }
        }
        return TTreeNode::data(Column, Role);
    }

protected:
    std::optional<QString> Cell(int Column) const override
    {
        if (const TOrder* order = Window_.OrderOfNode(this))
            return OrderCell(Window_, *order, Column);
        return std::nullopt;
    }

    QString SearchText() const override
    {
        const TOrder* order = Window_.OrderOfNode(this);
        return order ? order->FullName % u'\n' % order->CompanyName : QString();
    }

private:
    const TOrderTreePictures& Pictures_;
};

class TItemNode : public TTreeNode {
public:
    TItemNode(const TfrmMainQML& Window, int OrderItemsID)
        : TTreeNode(Window, OrderItemsID, ItemNodeType)
    {
    }

protected:
    std::optional<QString> Cell(int Column) const override
    {
        const TOrder* order = Window_.OrderOfNode(this);
        const TOrderItem* item = Item(order);
        if (!item)
            return std::nullopt;
        return ItemCell(Window_, *order, *item, Column);
    }

    QString SearchText() const override
    {
        const TOrderItem* item = Item(Window_.OrderOfNode(this));
        return item ? ItemSearchText(*item) : QString();
    }

private:
    // An order holds few items: they are searched.
    const TOrderItem* Item(const TOrder* Order) const
    {
        if (!Order)
            return nullptr;
        for (const auto& item : Order->Items)
            if (item && item->OrderItemsID == Key_)
                return item.get();
        return nullptr;
    }
};

// An order node whose items are or will be listed under it.
bool HasItemNodes(const QTreeWidgetItem* Node)
{
    return Node->childCount() > 0 || Node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

void Changed(QTreeWidgetItem* Node)
{
    if (Node && (Node->type() == OrderNodeType || Node->type() == ItemNodeType))
        static_cast<TTreeNode*>(Node)->Changed();
}

} // namespace

QString ItemSearchText(const TOrderItem& Item)
{
    return QString::number(Item.Quantity) % QLatin1String(" x ") % Item.OrderCode %
           QLatin1String(", ") % Item.Description;
}

const QString StatusImageOutstanding = QStringLiteral("Outstanding");
const QString StatusImageOutstandingDisabled = QStringLiteral("OutstandingDisabled");
const QString StatusImageUnpaid = QStringLiteral("Unpaid");
const QString StatusImageUnpaidDisabled = QStringLiteral("UnpaidDisabled");

void TfrmMainQML::CreateOrderTree()
{
    InstallStatusImages();
    TreePictures_ = new TOrderTreePictures(this);

    QTreeWidget* tree = treePurchaseOrders;
    tree->setColumnCount(OrderTreeColumn::Count);
    tree->setHeaderHidden(true);
    tree->header()->setSectionsMovable(false);
    tree->header()->setStretchLastSection(false);
    tree->setColumnWidth(OrderTreeColumn::Order, OrderWidth);
    tree->setColumnWidth(OrderTreeColumn::Spacer, SpacerWidth);
    tree->setColumnWidth(OrderTreeColumn::UnpaidImage, ImageWidth);
    tree->setColumnWidth(OrderTreeColumn::MemoImage, ImageWidth);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows share one height, so the view never measures the rows it does not show.
    tree->setUniformRowHeights(true);
    tree->setIconSize(QSize(16, 16));
    tree->setItemDelegate(new TOrderTreeDelegate(tree));

    connect(tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = treePurchaseOrders->selectedItems();
        if (selected.isEmpty()) {
            treePurchaseOrdersAfterSelectionChange();
            return;
        }
        treePurchaseOrdersItemSelectedChange(selected.first());
        // The selected order opens to show its items.
        if (AutoExpandSelected_ && !TreeRebuilding && HasItemNodes(selected.first()))
            selected.first()->setExpanded(true);
    });
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Node) {
        EnsureItemNodes(Node);
        treePurchaseOrdersItemExpand(Node);
    });
    connect(tree, &QTreeWidget::itemCollapsed, this, &TfrmMainQML::treePurchaseOrdersItemCollapse);

    for (const char* caption : {"All", "Orders", "Quotations"})
        OrderTreeTabs->addTab(TranslateText(caption));
    OrderTreeTabs->setCurrentIndex(0);
    connect(OrderTreeTabs, &QTabBar::currentChanged, this,
            [this](int Index) { OrderTreeTabsChange(*this, Index); });

    connect(txtOrderTreeFindFast, &QLineEdit::textEdited, this, [this] {
        if (!TreeRebuilding)
            OrderTreeFindFast(*this);
    });
    connect(btnOrderTreeSearch, &QPushButton::clicked, this, [this] { OrderTreeFindFast(*this); });
}

int TfrmMainQML::OrderStatusPicture(const TOrder& Order, TDateTime Now)
{
    const bool overdue = Now > Order.OrderDueDate;
    if (Order.Quote) {
        // Only orders have an on-hold picture.
        if (Order.OrderCancelled)
            return 8;
        if (Order.OrderCompleted)
            return 6;
        return overdue ? 7 : 5;
    }
    if (Order.OrderCancelled)
        return 3;
    if (Order.OrderOnHold)
        return 4;
    if (Order.OrderCompleted)
        return 1;
    return overdue ? 2 : 0;
}

TOrder* TfrmMainQML::OrderOfNode(const QTreeWidgetItem* Node) const
{
    if (!Node)
        return nullptr;
    const QTreeWidgetItem* orderNode = Node->parent() ? Node->parent() : Node;
    const QVariant key = orderNode->data(OrderTreeColumn::Name, OrderIDRole);
    return key.isValid() ? OrderByID(key.toInt()) : nullptr;
}

TOrder* TfrmMainQML::OrderByID(int OrderID) const
{
    const auto indexed = [this, OrderID]() -> std::optional<TOrder*> {
        const auto found = OrderIndex_.find(OrderID);
        if (found == OrderIndex_.end())
            return nullptr;
        const std::size_t at = found->second;
        if (at < Orders.size() && Orders[at] && Orders[at]->OrderID == OrderID)
            return Orders[at].get();
        return std::nullopt;
    };
    // The list may have been reordered or cut since it was indexed: an entry is trusted only
    // where it still finds an order of its key, and a stale index is made again.
    if (OrderIndexStale_ || IndexedLength_ != Orders.size())
        IndexOrders();
    if (const std::optional<TOrder*> order = indexed())
        return *order;
    IndexOrders();
    return indexed().value_or(nullptr);
}

bool TfrmMainQML::SelectOrderNode(int OrderID)
{
    QTreeWidget* tree = treePurchaseOrders;
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem* node = tree->topLevelItem(row);
        const TOrder* order = OrderOfNode(node);
        if (node->isHidden() || !order || order->OrderID != OrderID)
            continue;
        tree->setCurrentItem(node);
        tree->scrollToItem(node);
        treePurchaseOrdersItemSelectedChange(node);
        return CurrentOrder && CurrentOrder->OrderID == OrderID;
    }
    return false;
}

void TfrmMainQML::IndexOrders() const
{
    OrderIndex_.clear();
    OrderIndex_.reserve(Orders.size());
    for (std::size_t at = 0; at < Orders.size(); ++at) {
        // The first order of a key is the one found, as a search from the front would.
        if (Orders[at])
            OrderIndex_.emplace(Orders[at]->OrderID, at);
    }
    IndexedLength_ = Orders.size();
    OrderIndexStale_ = false;
}

void TfrmMainQML::EnsureItemNodes(QTreeWidgetItem* Node)
{
    if (!Node || Node->type() != OrderNodeType || Node->childCount() > 0)
        return;
    if (const TOrder* order = OrderOfNode(Node); order && !order->Items.empty())
        AddItemNodes(Node, *order);
}

void TfrmMainQML::RemakeItemNodes(QTreeWidgetItem* Node, const TOrder& Order)
{
    qDeleteAll(Node->takeChildren());
    Node->setChildIndicatorPolicy(Order.Items.empty() ? QTreeWidgetItem::DontShowIndicator
                                                      : QTreeWidgetItem::ShowIndicator);
    if (Node->isExpanded())
        AddItemNodes(Node, Order);
}

void TfrmMainQML::AddItemNodes(QTreeWidgetItem* Node, const TOrder& Order)
{
    QList<QTreeWidgetItem*> children;
    children.reserve(qsizetype(Order.Items.size()));
    for (const auto& item : Order.Items)
        children.append(new TItemNode(*this, item ? item->OrderItemsID : -1));
    Node->addChildren(children);
}

QTreeWidgetItem* TfrmMainQML::MakeOrderNode(TOrder& Order, int Index)
{
    if (!TreePictures_)
        TreePictures_ = new TOrderTreePictures(this);
    auto* node = new TOrderNode(*this, *TreePictures_, Order.OrderID);
    // Kept for the order routines that count on it; the tree itself goes by the key.
    Order.ListIndex = Index;
    // Most orders of a long list are never opened: their item nodes wait until they are.
    node->setChildIndicatorPolicy(Order.Items.empty() ? QTreeWidgetItem::DontShowIndicator
                                                      : QTreeWidgetItem::ShowIndicator);
    return node;
}

void TfrmMainQML::UpdateOrderNodeImages(QTreeWidgetItem* Node, const TOrder* Order)
{
    // The image cells are written from the order's flags whenever they are shown.
    if (Node && Order)
        Changed(Node->parent() ? Node->parent() : Node);
}

void TfrmMainQML::ShowTreeProgress(int Value)
{
    pbLoading->setValue(Value);
    pbLoading->repaint();
}

bool TfrmMainQML::BuildOrderTree()
{
    const TBusyCursor busy;
    QTreeWidget* tree = treePurchaseOrders;
    QTreeWidgetItem* remembered = nullptr;
    int notShown = 0;
    {
        const TScopedFlag rebuilding(TreeRebuilding);
        // The nodes are made from the list as it is now; so is the index they look in.
        OrderIndexStale_ = true;
        DisableSearchControls();
        tree->hide();
        tree->setEnabled(false);
        tree->setUpdatesEnabled(false);
        tree->clear();
        txtOrderTreeFindFast->clear();

        const int count = int(Orders.size());
        lblLoadingStatus->setText(TranslateText("Processing your Orders..."));
        pbLoading->setRange(0, std::max(count - 1, 0));
        pbLoading->setValue(0);
        panDatabaseLoading->show();
        ProgressShownAt = 0;
        panDatabaseLoading->repaint();

        // The nodes are made apart from the tree and handed to it at once: the view then lays
        // out and paints once, not once per node.
        QList<QTreeWidgetItem*> nodes;
        nodes.reserve(count);
        const int step = std::max(count / 20, 1);
        int i = 0;
        try {
            for (; i < count; ++i) {
                if (i - ProgressShownAt > step) {
                    ProgressShownAt = i;
                    ShowTreeProgress(i);
                }
                TOrder* order = Orders[std::size_t(i)].get();
                if (!order) {
                    ++notShown;
                    continue;
                }
                nodes.append(MakeOrderNode(*order, i));
                if (!remembered && order->OrderID == SelectedOrderID)
                    remembered = nodes.last();
            }
        } catch (const std::exception&) {
            notShown += count - i;
        }
        tree->addTopLevelItems(nodes);
        pbLoading->setValue(pbLoading->maximum());

        tree->setHeaderHidden(true);
        LayoutOrderTreeColumns();
        // The pane says why when it fails; the tree is built all the same.
        LoadCustomerList();
        FillAllEmailLog();

        panDatabaseLoading->hide();
        tree->setUpdatesEnabled(true);
        tree->setEnabled(true);
        tree->show();
    }
    SelectedNodeIndex = -1;

    if (tree->topLevelItemCount() == 0) {
        CurrentOrder = nullptr;
        ClearOrderChart();
    }
    if (!remembered)
        SelectedOrderID = -1;
    QTreeWidgetItem* selected = remembered ? remembered : tree->topLevelItem(0);
    if (selected) {
        {
            // Selected quietly; the selection then runs once, below.
            const TScopedFlag quiet(TreeRebuilding);
            tree->setCurrentItem(selected);
        }
        tree->scrollToItem(selected);
        treePurchaseOrdersItemSelectedChange(selected);
        selected->setExpanded(true);
    } else {
        treePurchaseOrdersAfterSelectionChange();
    }
    EnableSearchControls();

    if (notShown > 0) {
        ShowMessageBox(TranslateText("An Error occurred while PROGRAM_NAME was listing your "
                                     "Orders.  %1 of them could not be shown in the Orders "
                                     "List.")
                           .arg(notShown),
                       this);
        return false;
    }
    return true;
}

void TfrmMainQML::UpdateOrderNode(TOrder& Order)
{
    QTreeWidget* tree = treePurchaseOrders;
    QTreeWidgetItem* node = OrderNode(Order.OrderID);
    if (!node) {
        BuildOrderTree();
        return;
    }

    {
        const TScopedFlag rebuilding(TreeRebuilding);
        tree->setUpdatesEnabled(false);
        try {
            // The items may have come or gone; the cells are written from the order anew.
            RemakeItemNodes(node, Order);
            Changed(node);
            if (QTreeWidgetItem* current = tree->currentItem())
                tree->scrollToItem(current);
        } catch (const std::exception&) {
            ShowMessageBox(TranslateText("An Error occurred while updating the Tree Object"), this);
        }
        tree->setUpdatesEnabled(true);
    }

    // The edit may have changed the stages: the selection reads the chart again. Only the
    // selected order's chart is shown; another order's waits until it is selected.
    Order.ChartLoaded = false;
    treePurchaseOrdersItemSelectedChange(tree->currentItem());
}

void TfrmMainQML::LayoutOrderTreeColumns()
{
    const int width = treePurchaseOrders->width() - OrderWidth - SpacerWidth - 2 * ImageWidth - 30;
    treePurchaseOrders->setColumnWidth(OrderTreeColumn::Name, width <= 99 ? 100 : width);
}

void TfrmMainQML::treePurchaseOrdersItemExpand(QTreeWidgetItem* Node)
{
    // Opening an order selects it; the selection runs from the change of selection.
    if (Node && Node != treePurchaseOrders->currentItem() && !TreeRebuilding) {
        treePurchaseOrders->setCurrentItem(Node);
        treePurchaseOrders->scrollToItem(Node);
    }
}

void TfrmMainQML::treePurchaseOrdersItemCollapse(QTreeWidgetItem* Node)
{
    // An item selected inside a closed order would be out of sight: its order is selected
    // instead, and stays closed.
    QTreeWidgetItem* current = treePurchaseOrders->currentItem();
    if (!CurrentOrder || CurrentOrder->Items.empty() || !current || !Node || Node->parent() ||
        TreeRebuilding)
        return;
    AutoExpandSelected_ = false;
    treePurchaseOrders->setCurrentItem(Node);
    AutoExpandSelected_ = true;
}
