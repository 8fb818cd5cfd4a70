// The order tree: a view of the order list model (through the quick find's filter), its
// HTML cells, status pictures, expanding and collapsing, and the selection of an order.

#include "core/uClasses.h"
#include "core/uNumberText.h"
#include "core/uOrderListFilter.h"
#include "core/uOrderListModel.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "DateTimeUtils.h"
#include "ListSelection.h"
#include "NumberMask.h"
#include "RichTextDelegate.h"
#include "uMain.h"
#include "uOrderListCommands.h"
#include "uOrderNumberColumn.h"
#include "uOrderTreeRowHeight.h"
#include "uScopeGuards.h"

#include <algorithm>
#include <array>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTextDocument>
#include <QTreeView>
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

// Rows are never lower than this, two lines of the tree's Latin text and room around them.
constexpr int LeastRowHeight = 30;
// The room a row keeps above and below its two lines.
constexpr int RowPadding = 2;

// The width of every column but Name, which takes what they leave; Order is as wide as its
// widest number, never narrower than OrderWidth.
constexpr int OrderWidth = 80;
constexpr int SpacerWidth = 10;
constexpr int ImageWidth = 18;
// Name leaves this much of the tree's width for its frame and vertical scroll bar.
constexpr int NameSlack = 30;
constexpr int LeastNameWidth = 100;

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

bool IsImageColumn(int Column)
{
    return Column == OrderTreeColumn::UnpaidImage || Column == OrderTreeColumn::MemoImage;
}

// Every row as high as two lines of the tallest script the rows draw; an order row shows its
// status picture.
class TOrderTreeDelegate : public RichTextDelegate {
public:
    TOrderTreeDelegate(const TOrderTreePictures& Pictures, const TOrderTreeRowHeight& Lines,
                       QObject* Parent)
        : RichTextDelegate(Parent)
        , Pictures_(Pictures)
        , Lines_(Lines)
    {
        connect(&Lines, &TOrderTreeRowHeight::LineHeightChanged, this,
                [this] { emit sizeHintChanged({}); });
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        return {RichTextDelegate::sizeHint(Option, Index).width(),
                std::max(LeastRowHeight, 2 * Lines_.LineHeight() + RowPadding)};
    }

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override
    {
        if (!IsImageColumn(Index.column())) {
            RichTextDelegate::paint(Painter, Option, Index);
            return;
        }
        // The margins kept around a text would cut an image off in its narrow column: it is
        // laid out in a cell widened on both sides, centred, and only its own cell is drawn.
        QStyleOptionViewItem widened = Option;
        widened.rect.adjust(-Option.rect.width(), 0, Option.rect.width(), 0);
        Painter->save();
        Painter->setClipRect(Option.rect, Qt::IntersectClip);
        RichTextDelegate::paint(Painter, widened, Index);
        Painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        RichTextDelegate::initStyleOption(Option, Index);
        if (IsImageColumn(Index.column()))
            Option->displayAlignment = Qt::AlignCenter;
        const QVariant picture = Index.data(StatusPictureRole);
        if (!picture.isValid())
            return;
        Option->features |= QStyleOptionViewItem::HasDecoration;
        Option->icon = Pictures_.Icons[std::size_t(picture.toInt())];
        Option->decorationSize = QSize(16, 16);
    }

private:
    const TOrderTreePictures& Pictures_;
    const TOrderTreeRowHeight& Lines_;
};

} // namespace

void TfrmMainQML::CreateOrderTree()
{
    InstallStatusImages();
    TreePictures_ = new TOrderTreePictures(this);

    QTreeView* tree = treePurchaseOrders;
    tree->setModel(OrderListFilter);
    tree->setHeaderHidden(true);
    tree->header()->setSectionsMovable(false);
    tree->header()->setStretchLastSection(false);
    // The style's least section is wider than the narrow columns, which would then take more
    // than Name leaves them and make the tree scroll sideways.
    tree->header()->setMinimumSectionSize(SpacerWidth);
    tree->setColumnWidth(OrderTreeColumn::Order, OrderWidth);
    tree->setColumnWidth(OrderTreeColumn::Spacer, SpacerWidth);
    tree->setColumnWidth(OrderTreeColumn::UnpaidImage, ImageWidth);
    tree->setColumnWidth(OrderTreeColumn::MemoImage, ImageWidth);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    ShowCurrentOnlyWhenSelected(*tree);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows share one height, so the view never measures the rows it does not show; it is
    // the height of the scripts the orders hold.
    tree->setUniformRowHeights(true);
    tree->setIconSize(QSize(16, 16));
    const auto* lines = new TOrderTreeRowHeight(*tree, OrderListFilter->Model());
    tree->setItemDelegate(new TOrderTreeDelegate(*TreePictures_, *lines, tree));
    OrderNumberColumn_ = new TOrderNumberColumn(*tree, *OrderListFilter);
    connect(OrderNumberColumn_, &TOrderNumberColumn::NeededWidthChanged, this,
            &TfrmMainQML::LayoutOrderTreeColumns);

    connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList selected = treePurchaseOrders->selectionModel()->selectedRows();
        if (selected.isEmpty()) {
            treePurchaseOrdersAfterSelectionChange();
            return;
        }
        treePurchaseOrdersItemSelectedChange(selected.first());
        // The selected order opens to show its items.
        const QModelIndex node = selected.first();
        if (AutoExpandSelected_ && !TreeRebuilding && !node.parent().isValid() &&
            OrderListFilter->hasChildren(node))
            treePurchaseOrders->expand(node);
    });
    connect(tree, &QTreeView::expanded, this, &TfrmMainQML::treePurchaseOrdersItemExpand);
    connect(tree, &QTreeView::collapsed, this, &TfrmMainQML::treePurchaseOrdersItemCollapse);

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
    return ::OrderStatusPicture(Order, Now);
}

TOrder* TfrmMainQML::OrderOfNode(const QModelIndex& Node) const
{
    if (Node.model() == OrderListFilter)
        return OrderList->OrderAt(OrderListFilter->mapToSource(Node));
    return OrderList->OrderAt(Node);
}

TOrder* TfrmMainQML::OrderOfCurrentNode() const
{
    return OrderOfNode(treePurchaseOrders->currentIndex());
}

TOrder* TfrmMainQML::OrderByID(int OrderID) const
{
    return OrderList->OrderByID(OrderID);
}

bool TfrmMainQML::SelectOrderNode(int OrderID)
{
    const QModelIndex node = OrderNode(OrderID);
    if (!node.isValid())
        return false;
    treePurchaseOrders->setCurrentIndex(node);
    treePurchaseOrders->scrollTo(node);
    treePurchaseOrdersItemSelectedChange(node);
    return CurrentOrder && CurrentOrder->OrderID == OrderID;
}

void TfrmMainQML::UpdateOrderNodeImages(const TOrder& Order)
{
    // The image cells are written from the order's flags whenever they are shown.
    OrderList->OrderChanged(Order);
}

bool TfrmMainQML::BuildOrderTree()
{
    const TBusyCursor busy;
    QTreeView* tree = treePurchaseOrders;
    int notShown = 0;
    {
        const TScopedFlag rebuilding(TreeRebuilding);
        DisableSearchControls();
        txtOrderTreeFindFast->clear();
        OrderListFilter->SetFindText(QString());
        tree->collapseAll();
        OrderList->SetFormats({.UseInternalOrderNumber = UseInternalOrderNumber,
                               .TotalsFormat = TotalsFormat,
                               .PriceFormat = PriceFormat,
                               .Separators = SeparatorsOf(DecimalSeparator, ThousandSeparator)});
        for (const auto& order : Orders)
            notShown += order ? 0 : 1;

        tree->setHeaderHidden(true);
        LayoutOrderTreeColumns();
        // The pane says why when it fails; the tree is built all the same.
        LoadCustomerList();
        FillAllEmailLog();
        panDatabaseLoading->hide();
        tree->setEnabled(true);
        tree->show();
    }
    ShownOrder = nullptr;

    if (OrderListFilter->rowCount() == 0) {
        CurrentOrder = nullptr;
        ClearOrderChart();
    }
    QModelIndex selected = SelectedOrderID >= 0 ? OrderNode(SelectedOrderID) : QModelIndex();
    if (!selected.isValid()) {
        SelectedOrderID = -1;
        selected = OrderListFilter->index(0, 0);
    }
    if (selected.isValid()) {
        {
            // Selected quietly; the selection then runs once, below.
            const TScopedFlag quiet(TreeRebuilding);
            tree->setCurrentIndex(selected);
        }
        tree->scrollTo(selected);
        treePurchaseOrdersItemSelectedChange(selected);
        tree->expand(selected);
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
    if (OrderList->OrderByID(Order.OrderID) != &Order) {
        BuildOrderTree();
        return;
    }
    {
        const TScopedFlag rebuilding(TreeRebuilding);
        // The items may have come or gone; the cells are written from the order anew.
        OrderList->OrderChanged(Order);
        if (const QModelIndex current = treePurchaseOrders->currentIndex(); current.isValid())
            treePurchaseOrders->scrollTo(current);
    }
    // The edit may have changed the stages: the selection reads the chart again. Only the
    // selected order's chart is shown; another order's waits until it is selected.
    Order.ChartLoaded = false;
    treePurchaseOrdersItemSelectedChange(treePurchaseOrders->currentIndex());
}

void TfrmMainQML::LayoutOrderTreeColumns()
{
    QTreeView* tree = treePurchaseOrders;
    // The numbers are shown whole as far as Name keeps its least width.
    const int room = tree->width() - SpacerWidth - 2 * ImageWidth - NameSlack - LeastNameWidth;
    const int needed = OrderNumberColumn_ ? OrderNumberColumn_->NeededWidth() : 0;
    tree->setColumnWidth(OrderTreeColumn::Order, std::max(OrderWidth, std::min(needed, room)));
    int others = 0;
    for (int column = 0; column < tree->header()->count(); ++column) {
        if (column != OrderTreeColumn::Name && !tree->isColumnHidden(column))
            others += tree->columnWidth(column);
    }
    const int width = tree->width() - others - NameSlack;
    tree->setColumnWidth(OrderTreeColumn::Name, width <= 99 ? LeastNameWidth : width);
}

void TfrmMainQML::treePurchaseOrdersItemExpand(const QModelIndex& Node)
{
    // Opening an order selects it; the selection runs from the change of selection.
    if (Node.isValid() && Node != treePurchaseOrders->currentIndex().siblingAtColumn(0) &&
        !TreeRebuilding) {
        treePurchaseOrders->setCurrentIndex(Node);
        treePurchaseOrders->scrollTo(Node);
    }
}

void TfrmMainQML::treePurchaseOrdersItemCollapse(const QModelIndex& Node)
{
    // An item selected inside a closed order would be out of sight: its order is selected
    // instead, and stays closed.
    const QModelIndex current = treePurchaseOrders->currentIndex();
    if (!CurrentOrder || CurrentOrder->Items.empty() || !current.isValid() || !Node.isValid() ||
        Node.parent().isValid() || TreeRebuilding)
        return;
    AutoExpandSelected_ = false;
    treePurchaseOrders->setCurrentIndex(Node);
    AutoExpandSelected_ = true;
}
