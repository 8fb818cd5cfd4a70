/*
 * Runs the modal window of a reference list, with a TReferenceListMember supplying the captions,
 * row maker, record dialog and remove routine that differ between lists. Rows go from the store
 * through MakeEntry into Entries_, while the tree holds just their texts and keys, so a selection
 * is turned back into an entry by its key. Showing the window, saving a record and removing one go
 * through RequeryList; typing goes through a timer that refills the rows without counting the
 * total again. FilterText is the shared record of which filter was last asked for. Each refill
 * replaces Entries_, so a pointer to an entry does not outlast one.
 */
#include "uReferenceList.h"

#include "core/uEditGuard.h"
#include "core/uNumberText.h"
#include "core/uStoreMessages.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "ListSelection.h"
#include "mainwindow/uScopeGuards.h"
#include "NumberMask.h"
#include "RichText.h"
#include "RichTextDelegate.h"
#include "uCustomerDialog.h"

#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

// Starts with a line break because it is meant to follow other text in the side column; only the
// word itself is translated, not the markup.
QString DefaultMark()
{
    return "<br><font color=clBlue><strong>" + TranslateText("Default") + "</strong></font>";
}

QString FormatAmount(const TAmountFormat& Format, double Amount)
{
    return FormatFloat(Format.Mask, Amount,
                       SeparatorsOf(Format.DecimalSeparator, Format.ThousandSeparator));
}

// The window keeps a reference to Member, not a copy, so the description must outlive it.
TReferenceListWindow::TReferenceListWindow(const TReferenceListMember& Member, QWidget* Owner)
    : QDialog(Owner)
    , lblFormTitle(new QLabel(Member.Caption, this))
    , imgLogo(new QLabel(this))
    , grpList(new QGroupBox(Member.ListTitle, this))
    , Tree(new QTreeWidget(this))
    , lblFilter(new QLabel(Member.FilterLabel, this))
    , edCompanyFilter(new QLineEdit(this))
    , lblTotal(new QLabel("Total:", this))
    , lblVisible(new QLabel("0", this))
    , AddLink(new TLinkLabel(Member.AddCaption, this))
    , EditLink(new TLinkLabel(Member.EditCaption, this))
    , RemoveLink(new TLinkLabel(Member.RemoveCaption, this))
    , btnClose(new QPushButton("Close", this))
    , btnHelp(new QPushButton("&Help", this))
    , tmrCompleteLookup(new QTimer(this))
    , ListRow(new QHBoxLayout)
    , Member_(Member)
{
    setObjectName(Member.FormName);
    setWindowTitle(Member.Caption);
    resize(560, 460);

    lblFormTitle->setObjectName("lblFormTitle");
    QFont title = lblFormTitle->font();
    title.setBold(true);
    // Scaled from the font in force rather than set outright: a 10-point font gives a 14-point
    // title.
    title.setPointSizeF(title.pointSizeF() * 1.4);
    lblFormTitle->setFont(title);
    imgLogo->setObjectName("imgLogo");
    grpList->setObjectName("grpList");
    Tree->setObjectName(Member.TreeName);
    Tree->setColumnCount(2);
    Tree->setHeaderHidden(true);
    // With the last section stretching, the header would ignore the fit-to-contents mode of column
    // 1. Switched off, column 1 takes what its text needs and column 0 the rest.
    Tree->header()->setStretchLastSection(false);
    Tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    Tree->setRootIsDecorated(false);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    KeepRowSelected(*Tree);
    // setItemDelegate does not take ownership; the Tree parent is what frees the delegate.
    Tree->setItemDelegate(new RichTextDelegate(Tree));
    ApplyListGradient(Tree);
    lblFilter->setObjectName("lblFilter");
    edCompanyFilter->setObjectName("edCompanyFilter");
    edCompanyFilter->setMaxLength(254);
    lblTotal->setObjectName("lblTotal");
    lblVisible->setObjectName("lblVisible");
    AddLink->setObjectName(Member.AddName);
    EditLink->setObjectName(Member.EditName);
    RemoveLink->setObjectName(Member.RemoveName);
    btnClose->setObjectName("btnClose");
    btnHelp->setObjectName("btnHelp");
    tmrCompleteLookup->setObjectName("tmrCompleteLookup");
    tmrCompleteLookup->setInterval(650);
    // Single-shot, so one pause in typing gives one read instead of a read every 650 ms.
    tmrCompleteLookup->setSingleShot(true);

    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(lblFormTitle, 1);
    header->addWidget(imgLogo);
    layout->addLayout(header);

    auto* list = new QVBoxLayout(grpList);
    list->addWidget(Tree);
    ListRow->addWidget(grpList, 1);
    auto* side = new QVBoxLayout;
    auto* information = new QGroupBox("Information", this);
    information->setObjectName("grpInformation");
    auto* facts = new QVBoxLayout(information);
    facts->addWidget(lblFilter);
    facts->addWidget(edCompanyFilter);
    // Puts a caption and its count on one row. The caption is a separate label, so that writing a
    // new number never touches translated text.
    const auto addCount = [this, facts](const char* Name, const char* Caption, QLabel* Count) {
        auto* row = new QHBoxLayout;
        auto* caption = new QLabel(Caption, this);
        caption->setObjectName(Name);
        row->addWidget(caption);
        row->addWidget(Count, 1);
        facts->addLayout(row);
    };
    addCount("lblTotalCaption", "Total:", lblTotal);
    addCount("lblVisibleCaption", "Visible:", lblVisible);
    side->addWidget(information);
    side->addWidget(NewManageBox(this, {AddLink, EditLink, RemoveLink}));
    side->addStretch();
    ListRow->addLayout(side);
    layout->addLayout(ListRow, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    connect(edCompanyFilter, &QLineEdit::textChanged, this,
            &TReferenceListWindow::edCompanyFilterChange);
    connect(tmrCompleteLookup, &QTimer::timeout, this,
            &TReferenceListWindow::tmrCompleteLookupTimer);
    // A double-click takes the same way as the Edit link, the archive refusal included.
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, &TReferenceListWindow::EditClick);
    AddLink->OnClick = [this] {
        AddClick();
    };
    EditLink->OnClick = [this] {
        EditClick();
    };
    RemoveLink->OnClick = [this] {
        RemoveClick();
    };
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrOK); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    // Comes last, when all the captions set above are in place.
    TranslateForm(this);
}

void TReferenceListWindow::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Reading again then would throw away the user's selection.
    if (Event->spontaneous())
        return;
    LoadSmallLogo(imgLogo);
    RequeryList(FilterText);
}

// QDialog's own reject would close with 0, which callers that compare with mrCancel would not
// recognise.
void TReferenceListWindow::reject()
{
    done(mrCancel);
}

bool TReferenceListWindow::ReadRows(const QString& Filter,
                                    std::vector<ReferenceStore::TReferenceListRow>& Rows)
{
    const TStoreResult read =
        ReferenceStore::ListRows(SharedConnection(), Member_.List, Filter, Rows);
    if (read.Ok())
        return true;
    // Whatever was read before the failure is dropped, so callers never show part of a list as if
    // it were whole.
    Rows.clear();
    ReportStoreFailure("An error occurred while loading the List.", read.Error);
    return false;
}

// An empty result means the count failed, which callers must keep apart from a true count of 0.
std::optional<int> TReferenceListWindow::StoredRowCount()
{
    int count = 0;
    const TStoreResult read = ReferenceStore::CountRows(SharedConnection(), Member_.List, count);
    if (read.Ok())
        return count;
    ReportStoreFailure("An error occurred while loading the List.", read.Error);
    return std::nullopt;
}

void TReferenceListWindow::RequeryList(const QString& Filter)
{
    // Callers often pass FilterText itself; the assignment then changes nothing and Filter stays
    // valid.
    FilterText = Filter;
    std::vector<ReferenceStore::TReferenceListRow> rows;
    std::optional<int> total;
    {
        const TBusyCursor busy;
        // Emptied before the read, so old rows cannot be taken for the answer to the new filter.
        ClearListTree();
        const bool read = ReadRows(Filter, rows);
        FillListTree(rows, TListFocus::TakeFocus);
        // Unfiltered, the rows read are the whole list.
        if (read)
            total = Filter.isEmpty() ? int(rows.size()) : StoredRowCount();
    }
    // After a failed read or count the label keeps its earlier number. With no filter and 12 rows
    // read it shows 12 without a second query; with a filter matching 3 of them, the store is
    // asked and it still shows 12.
    if (total)
        lblTotal->setText(QString::number(*total));
}

// Builds the entries and tree items in one pass, tied together by key alone. Keys must therefore
// be unique within a list, or SelectedEntry would find the first entry for both rows.
void TReferenceListWindow::FillListTree(const std::vector<ReferenceStore::TReferenceListRow>& Rows,
                                        TListFocus Focus)
{
    Entries_.clear();
    Entries_.reserve(Rows.size());
    QList<QTreeWidgetItem*> items;
    for (const auto& row : Rows) {
        TReferenceListEntry entry = Member_.MakeEntry(row, Format_);
        auto* item = new QTreeWidgetItem(QStringList{entry.RowText, entry.SideText});
        item->setData(0, KeyRole, entry.Key);
        items.append(item);
        // Moved last, since the item above still reads the entry's texts and key.
        Entries_.push_back(std::move(entry));
    }
    // Painting is held back so that the tree is not drawn empty between the clear and the refill.
    Tree->setUpdatesEnabled(false);
    Tree->clear();
    Tree->addTopLevelItems(items);
    Tree->setUpdatesEnabled(true);
    if (!items.isEmpty()) {
        // Selecting a row at once lets the Edit and Remove links work without a click in the list.
        Tree->setCurrentItem(items.first());
        if (Focus == TListFocus::TakeFocus)
            Tree->setFocus();
    }
    ShowVisibleCount(int(items.size()));
}

void TReferenceListWindow::ShowVisibleCount(int Count)
{
    lblVisible->setText(QString::number(Count));
}

// Tree and entries are emptied together, or a row could remain without its entry. FilterText and
// the total are left alone.
void TReferenceListWindow::ClearListTree()
{
    Tree->clear();
    Entries_.clear();
    ShowVisibleCount(0);
}

void TReferenceListWindow::edCompanyFilterChange()
{
    // Starting a running timer begins its interval anew: keys typed at 0, 300 and 600 ms cause a
    // single read at about 1250 ms.
    tmrCompleteLookup->start();
}

void TReferenceListWindow::tmrCompleteLookupTimer()
{
    tmrCompleteLookup->stop();
    const QString filter = edCompanyFilter->text();
    // Typed and taken back again: the list already shows it.
    if (filter == FilterText)
        return;
    // Set here because this path bypasses RequeryList; later requeries after an add or remove then
    // keep the typed filter. The total needs no new count, as a filter does not change it.
    FilterText = filter;
    const TBusyCursor busy;
    std::vector<ReferenceStore::TReferenceListRow> rows;
    // The user is still typing: every key must reach the filter, none the list.
    if (ReadRows(filter, rows) && !rows.empty())
        FillListTree(rows, TListFocus::LeaveFocus);
    else
        ClearListTree();
}

// The pointer leads into Entries_ and is dead after the next refill or clear, so a caller that
// goes on to requery must copy what it still needs.
const TReferenceListEntry* TReferenceListWindow::SelectedEntry() const
{
    const QList<QTreeWidgetItem*> selected = Tree->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int key = selected.first()->data(0, KeyRole).toInt();
    const auto found =
        std::find_if(Entries_.begin(), Entries_.end(),
                     [key](const TReferenceListEntry& Entry) { return Entry.Key == key; });
    return found == Entries_.end() ? nullptr : &*found;
}

void TReferenceListWindow::OpenDialog(TReferenceRecordDialog* Form)
{
    // Requeried only after a save; a cancelled dialog leaves the rows and the selection as they
    // were.
    if (ShowModalAndFree(Form) == mrOK)
        RequeryList(FilterText);
}

bool TReferenceListWindow::RefuseChange() const
{
    // Without settings the test stops at the null pointer and the change is allowed.
    return ArchiveSettings_ && RefuseArchiveChange(*ArchiveSettings_);
}

void TReferenceListWindow::AddClick()
{
    if (!RefuseChange())
        AddRow();
}

void TReferenceListWindow::EditClick()
{
    if (!RefuseChange())
        EditRow();
}

void TReferenceListWindow::RemoveClick()
{
    if (!RefuseChange())
        RemoveRow();
}

void TReferenceListWindow::AddRow()
{
    TReferenceRecordDialog* form = Member_.CreateDialog(this);
    if (!form)
        return;
    // The format goes in before the start values, so it is in place when the dialog fills its
    // fields.
    form->SetAmountFormat(Format_);
    form->StartAdding(Member_.StartValues ? Member_.StartValues(Format_) : TReferenceRecord{});
    OpenDialog(form);
}

void TReferenceListWindow::EditRow()
{
    const TReferenceListEntry* entry = SelectedEntry();
    if (!entry) {
        ShowMessageBox(TranslateText(Member_.EditNoRow), this);
        return;
    }
    TReferenceRecordDialog* form = Member_.CreateDialog(this);
    if (!form)
        return;
    form->SetAmountFormat(Format_);
    // The entry is read for the last time here: a save in OpenDialog rebuilds Entries_ and leaves
    // this pointer dangling.
    form->StartEditing(entry->Key, entry->Record);
    OpenDialog(form);
}

// The refusals that need no attempt come first, then the question, then the removal, so the user
// is never asked to confirm something that is bound to be refused. The optional texts double as
// switches: a null LastRowRefused or DefaultRefused turns its rule off.
void TReferenceListWindow::RemoveRow()
{
    const TReferenceListEntry* selected = SelectedEntry();
    if (!selected) {
        ShowMessageBox(TranslateText(Member_.RemoveNoRow), this);
        return;
    }
    if (Member_.LastRowRefused) {
        // Counted in the store: a filter may show one row of several.
        const std::optional<int> stored = StoredRowCount();
        // If the count is unknown the row might be the last one, so nothing is removed.
        if (!stored)
            return;
        if (*stored == 1) {
            ShowMessageBox(TranslateText(Member_.LastRowRefused), this);
            return;
        }
    }
    if (Member_.DefaultRefused && selected->Record.Default) {
        ShowMessageBox(TranslateText(Member_.DefaultRefused), this);
        return;
    }
    if (ShowMessageDialog(TranslateText(Member_.RemoveQuestion), miQuestion, mbYesNo, this) !=
        mrYes)
        return;
    // The list is rebuilt below: the entry must not be read after that.
    const TReferenceListEntry entry = *selected;
    const TDeleteResult result = Member_.Remove(entry);
    switch (result) {
    case TDeleteResult::Deleted:
        // Read again before the message, so the row is already gone from the list behind it.
        RequeryList(FilterText);
        ShowMessageBox(TranslateText(Member_.Removed), this);
        return;
    case TDeleteResult::NotFound: // another user removed it: the list catches up
        RequeryList(FilterText);
        return;
    case TDeleteResult::InUse:
    case TDeleteResult::Failed:
        break;
    }
    // Reached for InUse and Failed alone; the other two results have requeried and returned.
    if (Member_.ReloadAfterAnyRemove)
        RequeryList(FilterText);
    // A failure has been told by the routine itself.
    if (result != TDeleteResult::InUse || !Member_.NotRemoved)
        return;
    const QString text = TranslateText(Member_.NotRemoved);
    if (Member_.NotRemovedWarning)
        ShowMessageDialog(text, miWarning, mbOK, this);
    else
        ShowMessageBox(text, this);
}

TReferenceListEntry TextRowWithDefault(const ReferenceStore::TReferenceListRow& Row,
                                       const TAmountFormat&)
{
    // The text is escaped because the column is HTML: a name such as "Parts <old>" would otherwise
    // lose its bracketed word. The record is filled by position, so it depends on the field order
    // of TReferenceRecord; its amount and currency stay empty.
    return {Row.Key,
            "<html>" + HtmlEscape(Row.Text),
            Row.IsDefault ? TranslateText("Default") : QString(),
            {Row.Text, Row.IsDefault, {}, {}}};
}
