/*
 * Builds and drives a four-page dialog that imports a comma-separated file into a database table.
 * The first page gives the file name, the preview parses the file and fixes the first row, the
 * links page pairs file columns with table fields, and the last page parses the file again and
 * writes its records. Each Next handler leaves in the members what the following pages read, so
 * the pages depend on being passed in order. The forms derived from this class supply the line
 * preparation, the required targets and extra controls, while the Kind structure supplies texts,
 * table and result. While the import runs, events are still processed, and a flag together with
 * disabled buttons keeps the window from closing or starting a second import.
 */
#include "uCsvImportWizard.h"

#include "catalogue/uCustomerDialog.h"
#include "catalogue/uListControls.h"
#include "core/uFileDialogs.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "ListSelection.h"
#include "mainwindow/uScopeGuards.h"
#include "TextFile.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The dynamic property under which each page carries its untranslated heading; ShowPage looks it
// up and translates it, so a page built without it would show an empty heading.
const char HeadingProperty[] = "heading";
constexpr int PreviewRowHeight = 20;
// A column wider than this would push the others out of sight; the user widens it at will.
constexpr int WidestPreviewColumn = 320;

QLabel* Explanation(const char* Text, QWidget* Parent)
{
    auto* label = new QLabel(Text, Parent);
    label->setWordWrap(true);
    return label;
}

QPushButton* NewButton(const char* Name, const char* Caption, QWidget* Parent)
{
    auto* button = new QPushButton(Caption, Parent);
    button->setObjectName(Name);
    // Inside a QDialog push buttons are auto-default unless told otherwise, and Enter would then
    // press one of them and could move a page on unasked.
    button->setAutoDefault(false);
    return button;
}

// The page's buttons at its foot: Left on the left, Right on the right.
QHBoxLayout* ButtonRow(QPushButton* Left, QPushButton* Right)
{
    auto* row = new QHBoxLayout;
    row->addWidget(Left);
    row->addStretch(1);
    row->addWidget(Right);
    return row;
}

// The widest line of Text, in pixels.
int LineWidth(const QFontMetrics& Metrics, const QString& Text)
{
    // A quoted field may hold line breaks, and measuring it as one string would add up all its
    // lines. For "ab", a break and "abcd" the result is the width of "abcd"; an empty text gives
    // 0.
    int widest = 0;
    for (const QStringView line : QStringView(Text).split(u'\n'))
        widest = std::max(widest, Metrics.horizontalAdvance(line.toString()));
    return widest;
}

// Lets the window answer the user while the import runs: often enough to stay responsive,
// seldom enough that painting the progress does not slow the import down.
class TEventPump {
public:
    // The timer restarts after the events are handled, so time spent on them does not count
    // towards the next interval. Call this once before Sometimes, because the elapsed time of a
    // timer that was never started is undefined.
    void Now()
    {
        QCoreApplication::processEvents();
        Since_.start();
    }
    // Cheap enough to call for each record: with calls every 10 ms, events are handled on about
    // every fourth one, once 40 ms have gone by.
    void Sometimes()
    {
        if (Since_.elapsed() >= Interval)
            Now();
    }

private:
    static constexpr qint64 Interval = 40; // milliseconds
    QElapsedTimer Since_;
};

} // namespace

// Line is a real line number; both callers ask for the text only when it is above 0, as 0 means
// the file was read to its end.
QString UnreadLinesText(int Line)
{
    return TranslateText("A double quote on line %1 of the file is never closed, so nothing "
                         "from that line on was read.")
        .arg(Line);
}

// Kind is copied, but its char pointers are not deep copies: the strings must live as long as the
// window, since read failures and headings are fetched from Kind_ long after construction. The
// virtual methods are left alone here because the derived part does not exist yet; FormShow calls
// them later.
TCsvImportWizard::TCsvImportWizard(QWidget* Owner, const TCsvWizardKind& Kind)
    : QDialog(Owner)
    , lblHeading(new QLabel(this))
    , imgLogo(new QLabel(this))
    , pgcMain(new QStackedWidget(this))
    , DecimalSeparator(QLocale::system().decimalPoint())
    , ThousandSeparator(QLocale::system().groupSeparator())
    , Kind_(Kind)
{
    setObjectName(Kind.Name);
    setWindowTitle(Kind.Caption);
    PaintFormWhite(this);
    resize(660, 540);

    lblHeading->setObjectName("lblHeading");
    QFont headingFont = lblHeading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    lblHeading->setFont(headingFont);
    imgLogo->setObjectName("imgLogo");
    pgcMain->setObjectName("pgcMain");
    // The pages take pgcMain as their parent and read Kind_, so both must be set up by now.
    // ShowPage at the end also needs lblHeading and the finished pages.
    tabIntroduction = NewIntroductionPage();
    tabImportStart = NewImportStartPage();
    tabSelectFieldMappings = NewFieldMappingsPage();
    tabImportFields = NewImportFieldsPage();
    for (QWidget* page : {tabIntroduction, tabImportStart, tabSelectFieldMappings, tabImportFields})
        pgcMain->addWidget(page);

    auto* banner = new QHBoxLayout;
    banner->addWidget(lblHeading, 1);
    banner->addWidget(imgLogo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(banner);
    layout->addWidget(pgcMain, 1);
    ShowPage(tabIntroduction);
}

QWidget* TCsvImportWizard::NewIntroductionPage()
{
    auto* page = new QWidget(pgcMain);
    page->setObjectName("tabIntroduction");
    page->setProperty(HeadingProperty, "Introduction");
    txtImportFilename = new QLineEdit(page);
    txtImportFilename->setObjectName("txtImportFilename");
    // The file comes from the browse dialog only, which checks that it is there.
    txtImportFilename->setReadOnly(true);
    btnBrowseImportFilename = new QToolButton(page);
    btnBrowseImportFilename->setObjectName("btnBrowseImportFilename");
    btnBrowseImportFilename->setText("...");
    btnIntroductionCancel = NewButton("btnIntroductionCancel", "Cancel", page);
    btnIntroductionNext = NewButton("btnIntroductionNext", "Next  >>", page);

    auto* file = new QHBoxLayout;
    file->addWidget(txtImportFilename, 1);
    file->addWidget(btnBrowseImportFilename);
    // Stays empty here and takes up no controls of its own; it sits between the file box and the
    // stretch, so whatever a derived form adds appears right below the file.
    IntroductionExtras = new QVBoxLayout;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Explanation("To allow you to work efficiently with your existing systems, "
                                  "PROGRAM_NAME allows you to easily import your existing data!",
                                  page));
    layout->addWidget(Explanation("To begin importing your data, please select the Comma "
                                  "Delimited (.CSV) file containing your information below.",
                                  page));
    layout->addLayout(file);
    layout->addLayout(IntroductionExtras);
    layout->addStretch(1);
    layout->addLayout(ButtonRow(btnIntroductionCancel, btnIntroductionNext));

    connect(btnBrowseImportFilename, &QToolButton::clicked, this, [this] {
        QFileDialog dialog(this, TranslateText("Select the File to Import"));
        dialog.setObjectName("dlgImportFilename");
        dialog.setFileMode(QFileDialog::ExistingFile);
        QStringList filters;
        for (const QString& filter : Kind_.FileFilters)
            filters << TranslateText(filter);
        dialog.setNameFilters(filters);
        const std::optional<QString> chosen =
            AskFileName(dialog, {.Kind = TFileKind::CommaSeparatedImport});
        if (!chosen)
            return;
        // The box has to be filled before the next call, which takes the name from the box and not
        // as an argument. A cancelled dialog returned above and leaves the earlier choice as it
        // was.
        txtImportFilename->setText(QDir::toNativeSeparators(*chosen));
        txtImportFilenameDialogExecute();
    });
    connect(btnIntroductionCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnIntroductionNext, &QPushButton::clicked, this,
            &TCsvImportWizard::btnIntroductionNextClick);
    return page;
}

QWidget* TCsvImportWizard::NewImportStartPage()
{
    auto* page = new QWidget(pgcMain);
    page->setObjectName("tabImportStart");
    page->setProperty(HeadingProperty, "Beginning of Information to Import");
    chkFirstRowContainsTitles = new QCheckBox("First Row contains Titles", page);
    chkFirstRowContainsTitles->setObjectName("chkFirstRowContainsTitles");
    sgrdImportStart = new QTableWidget(page);
    sgrdImportStart->setObjectName("sgrdImportStart");
    // Whole rows, one at a time: the selected row is the user's answer to where the information
    // starts, and btnImportStartNextClick reads its top row.
    sgrdImportStart->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgrdImportStart->setSelectionMode(QAbstractItemView::SingleSelection);
    KeepRowSelected(*sgrdImportStart);
    sgrdImportStart->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgrdImportStart->setWordWrap(false);
    // The empty header row and column stand for the grid's fixed row and column; the header
    // row also lets the user resize the columns.
    QHeaderView* rows = sgrdImportStart->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum comes down along with the default size, since a larger minimum from the style
    // could keep the rows higher than PreviewRowHeight.
    rows->setMinimumSectionSize(PreviewRowHeight);
    rows->setDefaultSectionSize(PreviewRowHeight);
    // The row labels are empty strings, which would leave the header hardly any width of its own.
    rows->setMinimumWidth(PreviewRowHeight / 2);
    sgrdImportStart->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sgrdImportStart->horizontalHeader()->setSectionsClickable(false);
    lblUnreadLines = new QLabel(page);
    lblUnreadLines->setObjectName("lblUnreadLines");
    lblUnreadLines->setWordWrap(true);
    lblUnreadLines->setStyleSheet("color: rgb(255, 0, 0)");
    lblUnreadLines->hide();
    btnImportStartBack = NewButton("btnImportStartBack", "<<  Back", page);
    btnImportStartNext = NewButton("btnImportStartNext", "Next  >>", page);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Explanation(Kind_.FindInformation, page));
    layout->addWidget(Explanation(Kind_.SelectFirstRow, page));
    layout->addWidget(Explanation(Kind_.VariationsNote, page));
    layout->addWidget(chkFirstRowContainsTitles);
    layout->addWidget(sgrdImportStart, 1);
    layout->addWidget(lblUnreadLines);
    layout->addLayout(ButtonRow(btnImportStartBack, btnImportStartNext));

    connect(btnImportStartBack, &QPushButton::clicked, this, [this] { ShowPage(tabIntroduction); });
    connect(btnImportStartNext, &QPushButton::clicked, this,
            &TCsvImportWizard::btnImportStartNextClick);
    return page;
}

QWidget* TCsvImportWizard::NewFieldMappingsPage()
{
    auto* page = new QWidget(pgcMain);
    page->setObjectName("tabSelectFieldMappings");
    page->setProperty(HeadingProperty, "Select Information Links");
    treeFieldMappings = new QTreeWidget(page);
    treeFieldMappings->setObjectName("treeFieldMappings");
    treeFieldMappings->setColumnCount(3);
    treeFieldMappings->setHeaderLabels({TranslateText("Imported Field"),
                                        TranslateText("PROGRAM_NAME Field"),
                                        TranslateText("Field Number")});
    treeFieldMappings->setSelectionMode(QAbstractItemView::SingleSelection);
    ShowCurrentOnlyWhenSelected(*treeFieldMappings);
    treeFieldMappings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click opens the in-place list or the title editor, so it must not fold the root row
    // at the same time. The edit triggers are off for the same reason: editing starts from
    // treeFieldMappingsDoubleClick.
    treeFieldMappings->setExpandsOnDoubleClick(false);
    treeFieldMappings->setRootIsDecorated(false);
    // Otherwise the last column would take the spare width too; it is meant to go to the imported
    // field's title, with the other two at fixed starting widths.
    treeFieldMappings->header()->setStretchLastSection(false);
    treeFieldMappings->header()->setSectionResizeMode(ImportedFieldColumn, QHeaderView::Stretch);
    treeFieldMappings->setColumnWidth(TargetColumn, 150);
    treeFieldMappings->setColumnWidth(FieldNumberColumn, 90);
    ApplyListGradient(treeFieldMappings);
    // A child of the viewport, not of the tree, so that the list can be placed with the
    // coordinates of a row's cell, which are relative to the viewport.
    cboFieldMappingsInPlace = new QComboBox(treeFieldMappings->viewport());
    cboFieldMappingsInPlace->setObjectName("cboFieldMappingsInPlace");
    cboFieldMappingsInPlace->hide();
    lstSampleInformation = new QListWidget(page);
    lstSampleInformation->setObjectName("lstSampleInformation");
    btnSelectFieldMappingsBack = NewButton("btnSelectFieldMappingsBack", "<<  Back", page);
    btnSelectFieldMappingsNext = NewButton("btnSelectFieldMappingsNext", "Next  >>", page);

    auto* samples = new QVBoxLayout;
    samples->addWidget(new QLabel("Sample Information", page));
    samples->addWidget(lstSampleInformation, 1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(treeFieldMappings, 2);
    lists->addLayout(samples, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Explanation(
        "To map import data fields to PROGRAM_NAME data fields, double-click on the "
        "PROGRAM_NAME field name below, which may possibly say '(none)' and you will be "
        "presented with a drop-down list of alternative fields to which you can map.",
        page));
    layout->addWidget(Explanation("When you select a field to import, you will also be shown "
                                  "some example information from the field, to help you decide "
                                  "what option would be best for you.",
                                  page));
    layout->addLayout(lists, 1);
    layout->addLayout(ButtonRow(btnSelectFieldMappingsBack, btnSelectFieldMappingsNext));

    connect(treeFieldMappings, &QTreeWidget::itemSelectionChanged, this, [this] {
        // The open list lies over the row that was selected before, so it is closed before the
        // samples change to the new row.
        cboFieldMappingsInPlace->hide();
        treeFieldMappingsItemSelectedChange();
    });
    connect(treeFieldMappings, &QTreeWidget::itemDoubleClicked, this,
            &TCsvImportWizard::treeFieldMappingsDoubleClick);
    // The activated signal comes from a choice by the user, also when the same entry is picked
    // again, and not from filling the list or setting its index in code.
    connect(cboFieldMappingsInPlace, &QComboBox::activated, this, [this](int Index) {
        QTreeWidgetItem* row = EditedRow_;
        // The row is taken out and the member cleared before the choice is applied, because
        // applying it may show a message, and no edit should count as open during that time.
        // Without an open row the choice is dropped.
        EditedRow_ = nullptr;
        cboFieldMappingsInPlace->hidePopup();
        cboFieldMappingsInPlace->hide();
        if (row)
            cboFieldMappingsInPlaceAfterOperation(row, cboFieldMappingsInPlace->itemText(Index));
    });
    connect(btnSelectFieldMappingsBack, &QPushButton::clicked, this,
            [this] { ShowPage(tabImportStart); });
    connect(btnSelectFieldMappingsNext, &QPushButton::clicked, this,
            &TCsvImportWizard::btnSelectFieldMappingsNextClick);
    return page;
}

QWidget* TCsvImportWizard::NewImportFieldsPage()
{
    auto* page = new QWidget(pgcMain);
    page->setObjectName("tabImportFields");
    page->setProperty(HeadingProperty, Kind_.ImportHeading);
    btnImport = NewButton("btnImport", "Import", page);
    panImportDetails = new QGroupBox("Import Progress", page);
    panImportDetails->setObjectName("panImportDetails");
    lblImportingRecordProgress = new QLabel(panImportDetails);
    lblImportingRecordProgress->setObjectName("lblImportingRecordProgress");
    prgRestore = new QProgressBar(panImportDetails);
    prgRestore->setObjectName("prgRestore");
    prgRestore->setTextVisible(false);
    lblImportComplete = new QLabel("Your information has now been Imported!", panImportDetails);
    lblImportComplete->setObjectName("lblImportComplete");
    lblImportComplete->hide();
    btnImportFieldsBack = NewButton("btnImportFieldsBack", "<<  Back", page);
    btnImportFieldsFinish = NewButton("btnImportFieldsFinish", "Finish", page);

    auto* importing = new QHBoxLayout;
    importing->addWidget(new QLabel("Importing:", panImportDetails));
    importing->addWidget(lblImportingRecordProgress, 1);
    auto* details = new QVBoxLayout(panImportDetails);
    details->addLayout(importing);
    details->addWidget(prgRestore);
    details->addWidget(lblImportComplete);
    auto* import = new QHBoxLayout;
    import->addStretch(1);
    import->addWidget(btnImport);
    import->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Explanation("Now that you have selected the information to Import, "
                                  "PROGRAM_NAME will begin to process the information when you "
                                  "press the Import button below.",
                                  page));
    layout->addLayout(import);
    layout->addWidget(panImportDetails);
    layout->addStretch(1);
    layout->addLayout(ButtonRow(btnImportFieldsBack, btnImportFieldsFinish));

    connect(btnImport, &QPushButton::clicked, this, &TCsvImportWizard::btnImportClick);
    connect(btnImportFieldsBack, &QPushButton::clicked, this,
            [this] { ShowPage(tabSelectFieldMappings); });
    connect(btnImportFieldsFinish, &QPushButton::clicked, this,
            [this] { done(Kind_.FinishResult); });
    return page;
}

// The heading is translated on each change of page. All page changes go through here; setting the
// page on pgcMain directly would leave the old heading standing.
void TCsvImportWizard::ShowPage(QWidget* Page)
{
    pgcMain->setCurrentWidget(Page);
    lblHeading->setText(TranslateText(Page->property(HeadingProperty).toString()));
}

void TCsvImportWizard::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored. Resetting then would throw the user back to the first page, even in the middle of
    // an import.
    if (!Event->spontaneous())
        FormShow();
}

// Brings the window back to its first page with no file chosen. The object is complete by now, so
// the ResetIntroduction of a derived form is the one that runs.
void TCsvImportWizard::FormShow()
{
    LoadSmallLogo(imgLogo);
    ImportFileName.clear();
    ShowPage(tabIntroduction);
    ResetIntroduction();
    btnImport->setEnabled(true);
}

void TCsvImportWizard::ResetIntroduction()
{
    txtImportFilename->clear();
    btnIntroductionNext->setEnabled(false);
}

// Turns the box's text into ImportFileName if that file exists. Next comes on only when the
// derived form's own conditions hold as well, so a form with extra choices has to update the
// button itself when those change.
void TCsvImportWizard::txtImportFilenameDialogExecute()
{
    const QString name = txtImportFilename->text();
    if (name.isEmpty() || !QFileInfo::exists(name))
        return;
    ImportFileName = name;
    btnIntroductionNext->setEnabled(IntroductionComplete());
}

void TCsvImportWizard::btnIntroductionNextClick()
{
    if (ImportFileName.isEmpty() || !IntroductionComplete()) {
        ShowMessageBox(
            TranslateText("Please select your Import File and Import Type before proceeding."),
            this);
        return;
    }
    // The page is shown first because LoadPreview goes back to the introduction when the file
    // cannot be read; in the opposite order that return would be undone at once.
    ShowPage(tabImportStart);
    LoadPreview();
}

void TCsvImportWizard::LoadPreview()
{
    sgrdImportStart->hide();
    QString text;
    bool read = false;
    {
        // Lives in this inner block so that the busy cursor is gone before a message box can open.
        const TBusyCursor busy;
        read = ReadTextFile(ImportFileName, &text);
        if (read) {
            const TCsvRecords parsed = ParseCsvRecords(SplitCsvLines(text), Preparation());
            Records.clear();
            for (const TCsvRow& record : parsed.Records) {
                if (record.Line > PreviewLines)
                    break;
                Records.push_back(record);
            }
            PreviewUnreadFromLine = parsed.UnreadFromLine;
        }
    }
    if (!read) {
        ShowMessageBox(TranslateText(Kind_.ReadFailure), this);
        ShowPage(tabIntroduction);
        // The grid was hidden on entry, and a widget hidden by itself stays so when its page is
        // shown again.
        sgrdImportStart->show();
        return;
    }
    lblUnreadLines->setText(PreviewUnreadFromLine > 0 ? UnreadLinesText(PreviewUnreadFromLine)
                                                      : QString());
    lblUnreadLines->setVisible(PreviewUnreadFromLine > 0);
    FillPreviewGrid();
    sgrdImportStart->show();
}

// Records may differ in length, so the grid is as wide as the longest one. Shorter records leave
// cells without an item, which later readers have to expect as null.
void TCsvImportWizard::FillPreviewGrid()
{
    QTableWidget* grid = sgrdImportStart;
    grid->clear();
    qsizetype columns = 0;
    for (const TCsvRow& record : Records)
        columns = std::max(columns, record.Fields.size());
    // Without a record the grid is one empty cell, without the fixed row and column.
    const bool empty = Records.empty() || columns == 0;
    grid->setRowCount(empty ? 1 : int(Records.size()));
    grid->setColumnCount(empty ? 1 : int(columns));
    grid->horizontalHeader()->setVisible(!empty);
    grid->verticalHeader()->setVisible(!empty);
    if (empty)
        return;
    // Empty labels have to be set explicitly, as the table would otherwise number its rows and
    // columns.
    grid->setHorizontalHeaderLabels(QStringList(columns, QString()));
    grid->setVerticalHeaderLabels(QStringList(qsizetype(Records.size()), QString()));

    const QFontMetrics metrics(grid->font());
    const int blank = metrics.horizontalAdvance(u' ');
    // Each column starts at six blanks and grows to its widest field plus two blanks. With a blank
    // of 4 pixels, an empty column gets 24, a field of 100 pixels gives 108, and one of 400 gives
    // 408, which is cut to WidestPreviewColumn below.
    std::vector<int> widths(size_t(columns), 6 * blank);
    for (int row = 0; row < int(Records.size()); ++row) {
        const QStringList& fields = Records[size_t(row)].Fields;
        for (int column = 0; column < int(fields.size()); ++column) {
            const QString& field = fields[column];
            grid->setItem(row, column, new QTableWidgetItem(field));
            widths[size_t(column)] =
                std::max(widths[size_t(column)], LineWidth(metrics, field) + 2 * blank);
        }
    }
    for (int column = 0; column < int(columns); ++column)
        grid->setColumnWidth(column, std::min(widths[size_t(column)], WidestPreviewColumn));
    // Makes the first record the default start, so that Next without a click gives a FirstDataRow
    // of 1.
    grid->selectRow(0);
}

void TCsvImportWizard::btnImportStartNextClick()
{
    const QList<QTableWidgetSelectionRange> selection = sgrdImportStart->selectedRanges();
    // FirstDataRow counts records from 1, while grid rows count from 0: selecting the third row
    // gives topRow 2 and FirstDataRow 3, and the titles are then read from grid row 2 again.
    // Without a selection it stays 1.
    FirstDataRow = 1;
    if (!selection.isEmpty())
        FirstDataRow = selection.constFirst().topRow() + 1;
    ColumnTitles.clear();
    // Without records the grid still has its one blank cell, which must not turn into a title.
    if (!Records.empty()) {
        for (int column = 0; column < sgrdImportStart->columnCount(); ++column) {
            const QTableWidgetItem* cell = sgrdImportStart->item(FirstDataRow - 1, column);
            ColumnTitles << (cell ? cell->text() : QString());
        }
    }
    FirstRowHasTitles = chkFirstRowContainsTitles->isChecked();
    // Copies: going back and on again starts from the same records.
    const std::vector<TCsvRow> fromFirstRow = RecordsFrom(Records, FirstDataRow, false);
    // Counted on the first row itself, titles included, hence the false above; the samples leave
    // out the title row when there is one.
    FirstRowFields_ = fromFirstRow.empty() ? 0 : int(fromFirstRow.front().Fields.size());
    SampleRecords_ = RecordsFrom(Records, FirstDataRow, FirstRowHasTitles);

    // The order matters: the links by title join rows of the tree to targets, so both must be
    // there before PreMapEqualTitles runs.
    FillFieldMappingTree();
    FillTargetFields();
    PreMapEqualTitles();
    ShowPage(tabSelectFieldMappings);
}

void TCsvImportWizard::btnSelectFieldMappingsNextClick()
{
    // Besides checking, this fills the Mapped lists from which Mapping builds the import's links,
    // so the import page must not be reached without it.
    if (!CheckFieldMappings(true))
        return;
    panImportDetails->hide();
    lblImportComplete->hide();
    // Finish stays off until EndImport, while Back stays on until the import starts.
    btnImportFieldsFinish->setEnabled(false);
    btnImportFieldsBack->setEnabled(true);
    ShowPage(tabImportFields);
    btnImport->setEnabled(true);
}

void TCsvImportWizard::btnImportClick()
{
    // Import and Back go off before ImportRecords, which handles events while it works: a second
    // click would otherwise start another import inside the first.
    btnImport->setEnabled(false);
    panImportDetails->show();
    btnImportFieldsBack->setEnabled(false);
    prgRestore->setValue(0);
    lblImportingRecordProgress->setText(TranslateText("Please wait - this may take a while!"));
    ImportRecords();
}

// Reads and parses the file afresh, since Records holds no more than the preview's beginning.
// FirstDataRow still points to the same record, because it counts records, not lines, and both
// passes use the same Preparation. The progress bar runs twice, first over the lines and then over
// the records to write.
void TCsvImportWizard::ImportRecords()
{
    // Set for the whole method, the closing message included, so reject refuses to close the
    // window during any event handled in between.
    const TScopedFlag importing(Importing_);
    TEventPump events;
    events.Now();
    QString text;
    if (!ReadTextFile(ImportFileName, &text)) {
        ShowMessageBox(TranslateText(Kind_.ReadFailure), this);
        // Calls done directly, because reject would do nothing while the import flag is set.
        done(mrCancel);
        return;
    }
    const QStringList lines = SplitCsvLines(text);
    // At least 1, since a range from 0 to 0 turns a QProgressBar into an endless busy indicator.
    prgRestore->setRange(0, std::max(int(lines.size()), 1));
    prgRestore->setValue(0);
    events.Now();
    const QString lineOf = TranslateText("Line %1 of %2");
    const TCsvRecords parsed =
        ParseCsvRecords(lines, Preparation(), [&](int RecordsRead, int LineCount) {
            lblImportingRecordProgress->setText(lineOf.arg(RecordsRead).arg(LineCount));
            // QProgressBar ignores a value beyond its range, so the count is capped to keep the
            // bar moving to its end.
            prgRestore->setValue(std::min(RecordsRead, prgRestore->maximum()));
            events.Sometimes();
        });
    const std::vector<TCsvRow> records =
        RecordsFrom(parsed.Records, FirstDataRow, FirstRowHasTitles);
    prgRestore->setRange(0, std::max(int(records.size()), 1));
    prgRestore->setValue(0);
    events.Now();
    const QString recordOf = TranslateText("Record %1 of %2");
    const TCsvImportOutcome outcome = ImportCsvRecords(
        SharedConnection(), Kind_.Table, records, Mapping(),
        DesktopValueFormat(DecimalSeparator, ThousandSeparator), [&](int Record, int Count) {
            lblImportingRecordProgress->setText(recordOf.arg(Record).arg(Count));
            prgRestore->setValue(Record);
            events.Sometimes();
        });
    EndImport(outcome, parsed.UnreadFromLine);
}

// Pairs the two lists by index, so they must be of equal length, as CheckFieldMappings fills them
// together. Column numbers are kept there as text and converted here: "3" becomes 3.
std::vector<TCsvMapping> TCsvImportWizard::Mapping() const
{
    std::vector<TCsvMapping> mapping;
    for (int i = 0; i < MappedTargets.size(); ++i)
        mapping.push_back({.Target = MappedTargets[i], .Column = MappedColumns[i].toInt()});
    return mapping;
}

void TCsvImportWizard::EndImport(const TCsvImportOutcome& Outcome, int UnreadFromLine)
{
    btnImportFieldsFinish->setEnabled(true);
    // Either sign alone means failure: an error that belongs to no single record comes with
    // FailedRecord 0 and a text. Import and Back stay off afterwards, so the import cannot be
    // repeated in this window.
    if (Outcome.FailedRecord > 0 || !Outcome.Error.isEmpty()) {
        ReportStoreFailure("An error occurred while importing your information.  The import "
                           "process will now end.",
                           Outcome.Error);
        return;
    }
    // With no records to write the progress callback has nothing to report, and the bar, ranging
    // from 0 to 1, would stay empty next to the completion text.
    prgRestore->setValue(prgRestore->maximum());
    lblImportComplete->show();
    QString message = TranslateText("Your information has now been Imported!");
    // The records before the unclosed quote count as a successful import, so the user is told here
    // that the file was not read to its end.
    if (UnreadFromLine > 0)
        message += "\r\n\r\n" + UnreadLinesText(UnreadFromLine);
    ShowMessageBox(message, this);
    btnImport->setEnabled(false);
}

// The title bar's close reaches here too.
void TCsvImportWizard::reject()
{
    // Returning without done leaves the dialog open: QDialog ignores a close event when the window
    // is still visible after reject.
    if (Importing_)
        return;
    // Not QDialog::reject, whose result is 0: callers get mrCancel here just as from the Cancel
    // button.
    done(mrCancel);
}
