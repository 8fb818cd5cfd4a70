#pragma once

#include "core/uTarnwellShow.h"
#include "data/uReferenceStore.h"
#include "uListControls.h"
#include "uReferenceRecordDialog.h"

#include <optional>
#include <QDialog>
#include <vector>

class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
struct TSettings;

// A row of a reference list as its window shows it and hands it on.
struct TReferenceListEntry {
    int Key = -1;
    QString RowText;  // the tree's first column (HTML)
    QString SideText; // its second column (HTML or plain)
    TReferenceRecord Record;
};

// What sets one reference list window apart from the others.
struct TReferenceListMember {
    const char* FormName = nullptr;
    const char* Caption = nullptr; // also the title
    const char* ListTitle = nullptr;
    const char* FilterLabel = nullptr;
    ReferenceStore::TReferenceList List = ReferenceStore::TReferenceList::Categories;
    const char* TreeName = nullptr;
    const char* AddName = nullptr;
    const char* AddCaption = nullptr;
    const char* EditName = nullptr;
    const char* EditCaption = nullptr;
    const char* RemoveName = nullptr;
    const char* RemoveCaption = nullptr;
    const char* EditNoRow = nullptr;
    const char* RemoveNoRow = nullptr;
    const char* RemoveQuestion = nullptr;
    const char* Removed = nullptr;
    // Told when something still uses the row; none where the routine never refuses.
    const char* NotRemoved = nullptr;
    // NotRemoved comes as a warning with an OK button rather than as an ordinary message.
    bool NotRemovedWarning = false;
    // The default row may not be removed (the currencies: products and orders fall back on it).
    const char* DefaultRefused = nullptr;
    // The last row stored may not be removed (the templates: new orders start from one).
    const char* LastRowRefused = nullptr;
    // The list is read again after every confirmed remove, whatever came of it.
    bool ReloadAfterAnyRemove = false;
    // The row's texts and the values its dialog is given.
    TReferenceListEntry (*MakeEntry)(const ReferenceStore::TReferenceListRow& Row,
                                     const TAmountFormat& Format) = nullptr;
    // The values a new row starts with; without it every field starts empty.
    TReferenceRecord (*StartValues)(const TAmountFormat& Format) = nullptr;
    // The record dialog, owned by Owner; nullptr after the message of a failure. None where
    // the window adds and edits rows its own way.
    TReferenceRecordDialog* (*CreateDialog)(QWidget* Owner) = nullptr;
    // Removes the row with the list's routine, which shows its own failure messages.
    TDeleteResult (*Remove)(const TReferenceListEntry& Entry) = nullptr;
};

// A row that shows its text alone, with "Default" beside the default row.
TReferenceListEntry TextRowWithDefault(const ReferenceStore::TReferenceListRow& Row,
                                       const TAmountFormat& Format);

template <typename Dialog> TReferenceRecordDialog* CreateRecordDialog(QWidget* Owner)
{
    Dialog* form = nullptr;
    CreateFormSafe(form, Owner);
    return form;
}

// "<br>" and the blue bold "Default" of the default row's side text.
QString DefaultMark();
// Amount in Format's mask and separators.
QString FormatAmount(const TAmountFormat& Format, double Amount);

// A window of one reference list: the rows whose text begins with the filter, in a tree of
// two HTML columns (each row carrying its key in KeyRole), the count of those shown and of
// all rows stored whatever the filter (written by every requery, the first included), and
// links that add, edit and remove rows through the list's record dialog and routines.
// Typing in the filter keeps the focus there; the list takes it when read at opening and
// after a change. Created for one use and shown modally; "Close" ends it with 1. Takes no
// lock: its callers hold it. Given settings that say an archived database is open, it is for
// looking: adding, editing and removing are refused.
class TReferenceListWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int KeyRole = Qt::UserRole;

    TReferenceListWindow(const TReferenceListMember& Member, QWidget* Owner);

    QLabel* lblFormTitle;
    QLabel* imgLogo;
    QGroupBox* grpList;
    QTreeWidget* Tree;
    QLabel* lblFilter;
    QLineEdit* edCompanyFilter;
    QLabel* lblTotal;
    QLabel* lblVisible;
    TLinkLabel* AddLink;
    TLinkLabel* EditLink;
    TLinkLabel* RemoveLink;
    QPushButton* btnClose;
    QPushButton* btnHelp;
    // The filter follows the edit once the user stops typing for its interval.
    QTimer* tmrCompleteLookup;

    // The filter text the list shows; empty at creation.
    QString FilterText;

    const TReferenceListMember& Member() const { return Member_; }
    // How amounts are shown and handed to the dialog; set before showing.
    void SetAmountFormat(const TAmountFormat& Format) { Format_ = Format; }
    // The settings whose open archive refuses every change; without them none is refused.
    void SetArchiveSettings(const TSettings& Settings) { ArchiveSettings_ = &Settings; }

    // Reads the rows for Filter and shows them, and the number of rows in the whole list.
    void RequeryList(const QString& Filter);
    void ShowVisibleCount(int Count);
    void ClearListTree();
    void edCompanyFilterChange();
    // Lists the rows for the edit's text, unless that is the filter in force.
    void tmrCompleteLookupTimer();
    // Each refused while an archived database is open, before anything else.
    void AddClick();
    void EditClick();
    void RemoveClick();

    // The entry of the selected row; nullptr when none is selected.
    const TReferenceListEntry* SelectedEntry() const;

protected:
    void showEvent(QShowEvent* Event) override;
    // The title-bar close gives 2, as every window's does.
    void reject() override;

    // Through the record dialog; a window without one adds and edits its own way.
    virtual void AddRow();
    virtual void EditRow();

    // The row of the list and the boxes beside it, where a window adds a box of its own.
    QHBoxLayout* ListRow;

private:
    // The rows for Filter, or nothing after a message.
    bool ReadRows(const QString& Filter, std::vector<ReferenceStore::TReferenceListRow>& Rows);
    enum class TListFocus { TakeFocus, LeaveFocus };
    // The first row is selected; Focus says whether the list also takes the focus.
    void FillListTree(const std::vector<ReferenceStore::TReferenceListRow>& Rows, TListFocus Focus);
    // The number of rows the unfiltered list holds in the store; nothing after a message.
    std::optional<int> StoredRowCount();
    void OpenDialog(TReferenceRecordDialog* Form);
    // An archived database is open: says so and gives true.
    bool RefuseChange() const;
    void RemoveRow();

    const TReferenceListMember& Member_;
    TAmountFormat Format_;
    const TSettings* ArchiveSettings_ = nullptr;
    std::vector<TReferenceListEntry> Entries_;
};
