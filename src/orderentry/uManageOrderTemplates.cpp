/*
 * Supplies the list window for progress-chart templates: the constant ListMember hands the shared
 * base class its texts, row builder and delete function, and the class adds a preview pane and the
 * add and edit actions. Selecting a row passes its key to PreviewTemplate, which loads
 * PreviewChart and draws it into PreviewImage_, the image the label then shows. Adding and editing
 * each prepare a chart of their own, run it through RunEditor and save the editor's chart when the
 * user accepts it. Both then read the list again with the current filter, so that the rows match
 * the database.
 */
#include "uManageOrderTemplates.h"

#include "catalogue/uLookups.h"
#include "ColumnFit.h"
#include "core/uStateCharts.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "RichText.h"
#include "uEditProcessChart.h"
#include "uStageTabs.h"

#include <functional>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* LoadFailedText =
    "An error occurred while loading the Progress Chart Template from the Orders Database.";
constexpr const char* UpdateFailedText = "An error occurred while updating the Template.";

// The kind in its colour, "(Default)" under the default of its kind; then the name.
TReferenceListEntry TemplateRow(const ReferenceStore::TReferenceListRow& Row, const TAmountFormat&)
{
    // The font tag opened here is closed by mark, so "(Default)" takes the colour of the kind.
    // Both branches of mark must therefore end with the closing tag.
    const QString kind =
        Row.Quotation ? "<html><font color=clRed><br>" + TranslateText("Quotation Template")
                      : "<html><font color=clBlue><br>" + TranslateText("Customer Order Template");
    const QString mark = Row.IsDefault
                             ? "<br><strong>" + TranslateText("(Default)") + "</strong></font>"
                             : QStringLiteral("</font>");
    // The record keeps the plain values beside the HTML cells. EditRow fills the editor from it,
    // which is why the name is stored here without escaping.
    TReferenceRecord record;
    record.Text = Row.Text;
    record.Default = Row.IsDefault;
    record.Quotation = Row.Quotation;
    return {Row.Key, kind + mark, "<html>" + HtmlEscape(Row.Text), record};
}

TDeleteResult Remove(const TReferenceListEntry& Entry)
{
    return DeleteOrderTemplate(Entry.Key);
}

// Designated initialisers must follow the order in which the fields are declared, so a new entry
// cannot go just anywhere. The class reads the texts back through Member(), as EditRow does with
// EditNoRow.
const TReferenceListMember ListMember{
    .FormName = "frmManageOrderTemplates",
    .Caption = "Manage Progress Chart Templates",
    .ListTitle = "Progress Chart Templates",
    .FilterLabel = "Find Template matching Description:",
    .List = ReferenceStore::TReferenceList::Templates,
    .TreeName = "treeCarriers",
    .AddName = "lblAddTemplate",
    .AddCaption = "Add a Template",
    .EditName = "lblEditTemplate",
    .EditCaption = "Edit this Template's Details",
    .RemoveName = "lblRemoveTemplate",
    .RemoveCaption = "Remove this Template",
    .EditNoRow = "Please select a Template first.",
    .RemoveNoRow = "Please select an Template first.",
    .RemoveQuestion = "Do you wish to delete the currently selected Template?",
    .Removed = "The currently selected Template has been deleted.",
    .LastRowRefused = "There must be at least one Template available.  Please add another "
                      "Template before attempting to delete this one.",
    .ReloadAfterAnyRemove = true,
    .MakeEntry = TemplateRow,
    .Remove = Remove,
};

// The editor, in the mode Prepare sets, on Chart; the editor after Finish, else nullptr.
std::unique_ptr<TfrmEditProcessChart>
RunEditor(QWidget* Owner, const TGraphicalStateChart& Chart,
          const std::function<void(TfrmEditProcessChart&)>& Prepare)
{
    // CreateFormSafe fills in a raw pointer, and the unique_ptr takes it over at once so that each
    // return below frees the editor. The null test covers a form that could not be created.
    TfrmEditProcessChart* created = nullptr;
    CreateFormSafe(created, Owner);
    std::unique_ptr<TfrmEditProcessChart> editor(created);
    if (!editor)
        return nullptr;
    // The mode is set before the chart is loaded, and both come before ShowModalForm, which
    // returns only when the user has closed the editor.
    Prepare(*editor);
    editor->LoadChart(Chart);
    // Any result but mrOK destroys the editor together with the user's changes; the callers see
    // nullptr and skip the save.
    if (ShowModalForm(editor.get()) != mrOK)
        return nullptr;
    return editor;
}

} // namespace

TfrmManageOrderTemplates::TfrmManageOrderTemplates(QWidget* Owner)
    : TReferenceListWindow(ListMember, Owner)
    , imgChart(new QLabel(this))
    , PreviewChart(std::make_unique<TGraphicalStateChart>(nullptr, nullptr, 0))
{
    resize(862, 604);
    PreviewChart->BackgroundColor = PreviewColour;
    // The kind is a short column; the name takes the room left, and scrolls when longer.
    Tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Tree->header()->setSectionResizeMode(1, QHeaderView::Interactive);
    Tree->header()->setStretchLastSection(true);
    // An Interactive column does not follow its contents by itself, so the widths are fitted again
    // whenever rows arrive, as they do each time the list is refilled.
    connect(Tree->model(), &QAbstractItemModel::rowsInserted, this,
            [this] { FitColumnsToContents(*Tree, *Tree->header()); });

    imgChart->setObjectName("imgChart");
    auto* view = new QScrollArea(this);
    SetUpChartPreview(view, imgChart);
    // The frame takes its width on both sides, so it is added twice: with a frame of 1 the view is
    // at least 230 by 277, and a 228 by 275 picture fits without scrolling.
    view->setMinimumSize(PreviewWidth + 2 * view->frameWidth(),
                         PreviewHeight + 2 * view->frameWidth());
    auto* previewGroup = new QGroupBox(TranslateText("Preview"), this);
    previewGroup->setObjectName("grpPreview");
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->addWidget(view);
    previewLayout->addStretch(1);
    ListRow->addWidget(previewGroup);

    // With no row selected the key becomes -1, so the preview goes blank instead of keeping a
    // template that is no longer selected.
    connect(Tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        const TReferenceListEntry* selected = SelectedEntry();
        PreviewTemplate(selected ? selected->Key : -1);
    });
    // Gives PreviewImage_ its first picture, since no selection signal has reached the handler
    // yet.
    PreviewTemplate(-1);
}

TfrmManageOrderTemplates::~TfrmManageOrderTemplates()
{
    // Clearing the tree while the children go would draw on a chart already freed.
    Tree->blockSignals(true);
}

void TfrmManageOrderTemplates::ShowPreviewImage()
{
    imgChart->setPixmap(QPixmap::fromImage(PreviewImage_));
    // The label takes the size of the new picture, from which the scroll area works out how far it
    // can scroll.
    imgChart->adjustSize();
}

void TfrmManageOrderTemplates::PreviewTemplate(int TemplateID)
{
    // Any negative key gives the blank picture without reading the database; PreviewChart keeps
    // the chart it loaded last.
    if (TemplateID < 0) {
        PreviewImage_ = QImage(PreviewWidth, PreviewHeight, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, so it must be filled before it is shown.
        PreviewImage_.fill(PreviewColour);
        ShowPreviewImage();
        return;
    }
    if (!PreviewChart->LoadFromTemplate(TemplateID)) {
        ShowMessageBox(TranslateText(LoadFailedText), this);
        return;
    }
    PreviewChart->DrawOnto(PreviewImage_, PreviewColour, PreviewWidth, PreviewHeight);
    ShowPreviewImage();
}

void TfrmManageOrderTemplates::AddRow()
{
    // A new template starts with one unnamed stage that e-mails the customer.
    TGraphicalStateChart start(nullptr, nullptr, 0);
    start.AddStage(QString(), false, true, false, false, true, QString(), 0, 0);
    const auto editor =
        RunEditor(this, start, [](TfrmEditProcessChart& Editor) { Editor.AddTemplate(); });
    if (editor) {
        const TTemplateFields fields = editor->TemplateFields();
        QString error;
        // The key -1 together with true stores a new row, where EditRow passes the entry's key and
        // false. What is saved is the editor's chart; start only supplied the opening stage.
        if (!editor->Chart->SaveAsTemplate(-1, fields.IsDefault, fields.Name, true,
                                           SharedConnection(), fields.IsQuotation, &error))
            ReportStoreFailure("An error occurred while adding the Template.", error);
    }
    // The filter stays in force: with "Re" typed in, a new template named "Standard" is stored but
    // not listed until the filter changes.
    RequeryList(FilterText);
}

void TfrmManageOrderTemplates::EditRow()
{
    const TReferenceListEntry* selected = SelectedEntry();
    if (!selected) {
        ShowMessageBox(TranslateText(Member().EditNoRow), this);
        return;
    }
    // The list is read again below: the entry must not be used after that.
    const TReferenceListEntry entry = *selected;
    // The template as stored now, not as a failed preview may have left it.
    TGraphicalStateChart stored(nullptr, nullptr, 0);
    if (!stored.LoadFromTemplate(entry.Key)) {
        ShowMessageBox(TranslateText(LoadFailedText), this);
        RequeryList(FilterText);
        return;
    }
    // The name and flags come from the list row as last read, the chart from the database just
    // now. The lambda may hold entry by reference because RunEditor calls it before returning.
    const auto editor = RunEditor(this, stored, [&entry](TfrmEditProcessChart& Editor) {
        Editor.EditTemplate({.Name = entry.Record.Text,
                             .IsQuotation = entry.Record.Quotation,
                             .IsDefault = entry.Record.Default});
    });
    if (editor) {
        const TTemplateFields fields = editor->TemplateFields();
        QString error;
        // A template gone meanwhile has been told by the save itself.
        if (!editor->Chart->SaveAsTemplate(entry.Key, fields.IsDefault, fields.Name, false,
                                           SharedConnection(), fields.IsQuotation, &error) &&
            error != TranslateText(UpdateFailedText))
            ReportStoreFailure(UpdateFailedText, error);
    }
    RequeryList(FilterText);
}
