#pragma once

#include "catalogue/uCsvImport.h"
#include "catalogue/uCsvImportReader.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;

// The texts and settings by which the product and the customer import wizards differ.
struct TCsvWizardKind {
    const char* Name;             // the window's object name
    const char* Caption;          // the window's title
    QStringList FileFilters;      // the browse dialog's filters
    const char* ReadFailure;      // an unreadable file, at preview and at import
    const char* FindInformation;  // the preview page's first explanation
    const char* SelectFirstRow;   // the preview page's second explanation
    const char* VariationsNote;   // the preview page's note on incomplete imports
    const char* ImportHeading;    // the import page's heading
    const char* TargetsFailure;   // the target list could not be read
    const char* DuplicateOpening; // the duplicate message's opening words
    TCsvImportTable Table;
    int FinishResult; // what Finish closes the window with
};

// The four pages the import of a comma-separated file walks through on a page control without
// tabs: the file, the preview with the first row of information, the links of the file's
// columns to the table's fields, and the import with its progress. A window imports at most
// once, and refuses to close while its import runs. Cancel, Escape and the title bar's close
// give 2 (cancelled).
class TCsvImportWizard : public QDialog {
    Q_OBJECT

public:
    // The preview grid shows the records that begin within this many lines of the file.
    static constexpr int PreviewLines = 60;
    // The mapping tree's columns.
    enum TMappingColumn { ImportedFieldColumn, TargetColumn, FieldNumberColumn };

    QLabel* lblHeading; // the shown page's heading
    QLabel* imgLogo;
    QStackedWidget* pgcMain;
    QWidget* tabIntroduction;
    QLineEdit* txtImportFilename;
    QToolButton* btnBrowseImportFilename;
    QPushButton* btnIntroductionCancel;
    QPushButton* btnIntroductionNext;
    QWidget* tabImportStart;
    QCheckBox* chkFirstRowContainsTitles;
    QTableWidget* sgrdImportStart;
    QLabel* lblUnreadLines; // where the file stopped being read, when it did
    QPushButton* btnImportStartBack;
    QPushButton* btnImportStartNext;
    QWidget* tabSelectFieldMappings;
    QTreeWidget* treeFieldMappings;
    QComboBox* cboFieldMappingsInPlace;
    QListWidget* lstSampleInformation;
    QPushButton* btnSelectFieldMappingsBack;
    QPushButton* btnSelectFieldMappingsNext;
    QWidget* tabImportFields;
    QPushButton* btnImport;
    QWidget* panImportDetails;
    QLabel* lblImportingRecordProgress;
    QProgressBar* prgRestore;
    QLabel* lblImportComplete;
    QPushButton* btnImportFieldsBack;
    QPushButton* btnImportFieldsFinish;

    // The program's decimal and thousand separators, with which prices and discounts are
    // read; the desktop's until the caller gives the settings' ones.
    QString DecimalSeparator;
    QString ThousandSeparator;

    QString ImportFileName;
    // The preview's records: those that begin within the first PreviewLines lines. Kept
    // whole: the first row and the titles are cut from copies.
    std::vector<TCsvRow> Records;
    // The line from which the file was not read at the preview; 0 when it was read whole.
    int PreviewUnreadFromLine = 0;
    int FirstDataRow = 1;
    bool FirstRowHasTitles = false;
    // The cells of the first row, one per grid column.
    QStringList ColumnTitles;
    // The targets the mapping page offers, sorted, "(None)" first.
    QStringList TargetFields;
    // The linked columns in the order of the mapping rows, filled by CheckFieldMappings.
    QStringList MappedTargets;
    QStringList MappedTitles;
    QStringList MappedColumns;

    // Whether the import is running; the window cannot be closed meanwhile.
    bool Importing() const { return Importing_; }

    void FormShow();
    // Clears the file box and turns Next off.
    virtual void ResetIntroduction();
    // After the browse dialog: a file that exists becomes ImportFileName.
    void txtImportFilenameDialogExecute();
    void btnIntroductionNextClick();
    // Reads the whole file and shows its first records in the grid; an unreadable file gives
    // the read message and the first page.
    void LoadPreview();
    // The first row and titles from the selected grid row, then the mapping page.
    void btnImportStartNextClick();
    void FillFieldMappingTree();
    // The targets from the database; a failure says so and offers none.
    void FillTargetFields();
    // Links each target to the first row titled like it, letter case ignored.
    void PreMapEqualTitles();
    // The samples of the selected mapping row's column.
    void treeFieldMappingsItemSelectedChange();
    // Opens the in-place list of targets over a child row's target cell, or the editor of
    // its title.
    void treeFieldMappingsDoubleClick(QTreeWidgetItem* Row, int Column);
    // Puts Target on Row unless another row holds it (that row is named).
    void cboFieldMappingsInPlaceAfterOperation(QTreeWidgetItem* Row, const QString& Target);
    // Fills the Mapped lists from the rows. False after a message when a target is linked
    // twice (naming the row other than Changed that holds it) or, Strict, when the required
    // targets are not all linked.
    bool CheckFieldMappings(bool Strict, const QTreeWidgetItem* Changed = nullptr);
    void btnSelectFieldMappingsNextClick();
    void btnImportClick();
    // Reads the file again and writes its records; the end, or the record that failed, is
    // told.
    void ImportRecords();

    void reject() override;

protected:
    TCsvImportWizard(QWidget* Owner, const TCsvWizardKind& Kind);

    void showEvent(QShowEvent* Event) override;

    // How the lines of the file are prepared before they are read.
    virtual TCsvPreparation Preparation() const = 0;
    // Whether the first page holds all Next needs besides the file.
    virtual bool IntroductionComplete() const { return true; }
    // The message that names the required targets missing from MappedTargets; empty when
    // none is missing.
    virtual QString MissingTargetsMessage() const = 0;

    // Where a form puts the controls its first page adds below the file box.
    QVBoxLayout* IntroductionExtras;

private:
    QWidget* NewIntroductionPage();
    QWidget* NewImportStartPage();
    QWidget* NewFieldMappingsPage();
    QWidget* NewImportFieldsPage();
    void ShowPage(QWidget* Page);
    void FillPreviewGrid();
    // The mapping rows (children of the root row), in order.
    std::vector<QTreeWidgetItem*> MappingRows() const;
    void ShowMapped(QTreeWidgetItem* Row);
    std::vector<TCsvMapping> Mapping() const;
    // The import's end: the message, Finish on.
    void EndImport(const TCsvImportOutcome& Outcome, int UnreadFromLine);

    const TCsvWizardKind Kind_;
    // The mapping row the in-place list is open on.
    QTreeWidgetItem* EditedRow_ = nullptr;
    // The records whose fields the samples show, and the field count of the first row.
    std::vector<TCsvRow> SampleRecords_;
    int FirstRowFields_ = 0;
    bool Importing_ = false;
};

// Where the file stopped being read (a double quote on Line never closed), as told on the
// preview page and at the end of the import.
QString UnreadLinesText(int Line);
