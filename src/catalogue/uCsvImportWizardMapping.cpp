// The import wizards' mapping routines: the file's columns linked to the table's fields.

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "uCsvImportWizard.h"

#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// A row holding this text in its target column is unmapped. ShowMapped and CheckFieldMappings
// compare against it, so the text written into the rows and the text compared must stay the same
// string.
const QString NoTarget = QStringLiteral("(None)");

// Gives the position of the first entry equal to Text whatever its case, or -1 when there is none
// or List is empty. With {"FullName", "CompanyName"}, "companyname" gives 1.
int IndexIgnoringCase(const QStringList& List, const QString& Text)
{
    for (int i = 0; i < List.size(); ++i)
        if (List[i].compare(Text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

// Rebuilds the tree as one top row for the file with a child for each column, all of them
// unmapped. PreMapEqualTitles works on these children, so it has to come afterwards.
void TCsvImportWizard::FillFieldMappingTree()
{
    cboFieldMappingsInPlace->hide();
    // Clearing the tree deletes its items, so the pointer to the row being edited must be dropped
    // first or it would dangle.
    EditedRow_ = nullptr;
    lstSampleInformation->clear();
    treeFieldMappings->hide();
    treeFieldMappings->clear();
    auto* root = new QTreeWidgetItem(treeFieldMappings, {ImportFileName});
    root->setToolTip(ImportedFieldColumn, ImportFileName);
    const QString fieldNumber = TranslateText("Field #");
    for (int n = 0; n < ColumnTitles.size(); ++n) {
        // The third text keeps the column's zero-based position, which still identifies the column
        // after its title has been edited. Without titles the first column reads "Field #0",
        // "(None)", "0".
        auto* row = new QTreeWidgetItem(
            root, {FirstRowHasTitles ? ColumnTitles[n] : fieldNumber + QString::number(n), NoTarget,
                   QString::number(n)});
        // Only a column's title may be edited; the target is chosen from the list.
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        ShowMapped(row);
    }
    treeFieldMappings->expandAll();
    treeFieldMappings->show();
}

// Refills the list and the combo box together. After a failed read both stay empty, and
// PreMapEqualTitles then finds nothing to map.
void TCsvImportWizard::FillTargetFields()
{
    TargetFields.clear();
    cboFieldMappingsInPlace->clear();
    const TListResult<QString> targets = CsvImportTargets(SharedConnection(), Kind_.Table);
    if (!targets.Ok()) {
        ShowMessageBox(TranslateText(Kind_.TargetsFailure), this);
        return;
    }
    for (const QString& target : targets.Rows)
        TargetFields << target;
    cboFieldMappingsInPlace->addItems(TargetFields);
}

// Matches titles to targets without regard to case. It needs both the target list and the tree
// filled beforehand.
void TCsvImportWizard::PreMapEqualTitles()
{
    QStringList unused = TargetFields;
    for (QTreeWidgetItem* row : MappingRows()) {
        const int at = IndexIgnoringCase(unused, row->text(ImportedFieldColumn));
        if (at < 0)
            continue;
        // Taking the target out of the copy stops a second row from getting it: with titles
        // "FullName" and "FULLNAME", the first row is mapped and the second stays as it was. The
        // row takes the target's own spelling.
        row->setText(TargetColumn, unused.takeAt(at));
        ShowMapped(row);
    }
}

// The column rows in file order, without the file's top row; empty while the tree is. The tree
// owns the items, so the pointers last only until it is cleared.
std::vector<QTreeWidgetItem*> TCsvImportWizard::MappingRows() const
{
    std::vector<QTreeWidgetItem*> rows;
    if (const QTreeWidgetItem* root = treeFieldMappings->topLevelItem(0))
        for (int i = 0; i < root->childCount(); ++i)
            rows.push_back(root->child(i));
    return rows;
}

void TCsvImportWizard::ShowMapped(QTreeWidgetItem* Row)
{
    const bool mapped = Row->text(TargetColumn) != NoTarget;
    Row->setIcon(ImportedFieldColumn, QIcon(mapped ? ":/pictures/stage_completed_tick.png"
                                                   : ":/pictures/stage_not_emailed_cross.png"));
}

// Lists the selected column's values from the sample records. With no selection, or with the
// file's top row selected, the list just stays empty.
void TCsvImportWizard::treeFieldMappingsItemSelectedChange()
{
    lstSampleInformation->clear();
    const QList<QTreeWidgetItem*> selected = treeFieldMappings->selectedItems();
    if (selected.isEmpty() || !selected.constFirst()->parent())
        return;
    const int column = selected.constFirst()->text(FieldNumberColumn).toInt();
    if (column < 0 || column >= FirstRowFields_)
        return;
    QStringList samples;
    // Records may be shorter than the first row, and those without this column are skipped. For
    // column 3 and records of 5, 2 and 4 fields, two samples appear.
    for (const TCsvRow& record : SampleRecords_)
        if (column < record.Fields.size())
            samples << record.Fields[column];
    lstSampleInformation->addItems(samples);
}

void TCsvImportWizard::treeFieldMappingsDoubleClick(QTreeWidgetItem* Row, int Column)
{
    if (!Row || !Row->parent())
        return;
    if (Column == ImportedFieldColumn) {
        treeFieldMappings->editItem(Row, Column);
        return;
    }
    if (Column != TargetColumn)
        return;
    // Remembers which row the combo box stands over, as the box itself holds only a target text.
    EditedRow_ = Row;
    const QRect row = treeFieldMappings->visualItemRect(Row);
    const QHeaderView* header = treeFieldMappings->header();
    cboFieldMappingsInPlace->setGeometry(header->sectionViewportPosition(TargetColumn), row.y(),
                                         header->sectionSize(TargetColumn), row.height());
    cboFieldMappingsInPlace->setCurrentIndex(
        cboFieldMappingsInPlace->findText(Row->text(TargetColumn)));
    cboFieldMappingsInPlace->show();
    cboFieldMappingsInPlace->setFocus();
    cboFieldMappingsInPlace->showPopup();
}

// The new target is written before the check because CheckFieldMappings reads the tree itself. If
// the target is already taken, the old text is put back, and the icon is set from whichever text
// remains.
void TCsvImportWizard::cboFieldMappingsInPlaceAfterOperation(QTreeWidgetItem* Row,
                                                             const QString& Target)
{
    const QString previous = Row->text(TargetColumn);
    Row->setText(TargetColumn, Target);
    if (!CheckFieldMappings(false, Row))
        Row->setText(TargetColumn, previous);
    ShowMapped(Row);
}

// Rebuilds the three Mapped lists from the tree; equal indexes belong to the same row. They are
// complete only if no duplicate is met, since the loop stops there. Strict adds the demands for
// leaving the page: at least one mapping and no required target missing.
bool TCsvImportWizard::CheckFieldMappings(bool Strict, const QTreeWidgetItem* Changed)
{
    MappedTargets.clear();
    MappedTitles.clear();
    MappedColumns.clear();
    std::vector<const QTreeWidgetItem*> mappedRows;
    for (const QTreeWidgetItem* row : MappingRows()) {
        const QString target = row->text(TargetColumn);
        if (target == NoTarget)
            continue;
        const int earlier = IndexIgnoringCase(MappedTargets, target);
        if (earlier >= 0) {
            // The message names the row that held the target before the user's choice.
            const QString holder = mappedRows[size_t(earlier)] == Changed
                                       ? row->text(ImportedFieldColumn)
                                       : MappedTitles[earlier];
            ShowMessageBox(TranslateText(Kind_.DuplicateOpening) + '"' + target + '"' +
                               TranslateText(" has already been mapped to the ") + '"' + holder +
                               '"' + TranslateText(" Field.") + "\n\r\n\r" +
                               TranslateText("Please change this field mapping to a different "
                                             "Quillmark Field before attempting to re-use it."),
                           this);
            return false;
        }
        MappedTargets << target;
        MappedTitles << row->text(ImportedFieldColumn);
        MappedColumns << row->text(FieldNumberColumn);
        mappedRows.push_back(row);
    }
    if (!Strict)
        return true;
    if (MappedTargets.isEmpty()) {
        ShowMessageBox(TranslateText("Please select a Field Mapping to continue."), this);
        return false;
    }
    // MissingTargetsMessage looks at MappedTargets, so it can be asked only after the loop has
    // filled it. An empty text means nothing is missing.
    const QString missing = MissingTargetsMessage();
    if (!missing.isEmpty()) {
        ShowMessageBox(missing, this);
        return false;
    }
    return true;
}
