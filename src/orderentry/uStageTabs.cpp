/*
 * Edits the stages of a chart through a spin edit and a row of tabs, with a preview redrawn as
 * names, prompts and the count change. UseChart fills the controls from the chart; from then on
 * those changes go straight into it through the handlers, which first add stages the chart lacks.
 * The memos have no such handler: their text stays in the controls until ApplyStageEdits. Loading
 * keeps the handlers quiet while the program itself changes the controls, and without a chart they
 * do nothing.
 */
#include "uStageTabs.h"

#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTextCursor>
#include <span>

namespace {

// One entry of a merge menu: Caption is translated for display, Token goes into the memo
// untranslated.
struct TMergeToken {
    const char* Caption;
    const char* Token;
};

constexpr TMergeToken CustomerTokens[] = {
    {"Title (e.g. Mr., or Dr.)", "[TITLE]"},
    {"First Name", "[FIRST_NAME]"},
    {"Last Name", "[LAST_NAME]"},
    {"Full Name", "[FULL_NAME]"},
    {"Salutation", "[SALUTATION]"},
    {"Account Number", "[ACCOUNT_NUMBER]"},
};

constexpr TMergeToken OrderTokens[] = {
    {"Estimated Completion Date", "[ORDER_DUE_DATE]"},
    {"Internal Order No.", "[INTERNAL_ORDER_NO]"},
    {"Customer Order No.", "[CUSTOMER_ORDER_NO]"},
    {"Quotation No.", "[QUOTATION_NO]"},
};

const QColor ActiveTabColour(176, 193, 231);
const QColor InactiveTabColour(218, 226, 244);
const QColor PreviewViewColour(255, 243, 218);

// Index counts from 0 but the object names from 1: "ed" with Index 0 gives "ed1".
QString Numbered(const char* Name, int Index)
{
    return QLatin1String(Name) + QString::number(Index + 1);
}

// An e-mail memo: typing and pasting stop at the limit (a key typed into a full memo
// beeps); text the program inserts is not limited here.
class TStageMemo : public QPlainTextEdit {
public:
    TStageMemo(const TStageTabs& Tabs, QWidget* Parent)
        : QPlainTextEdit(Parent)
        , Tabs_(Tabs)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* Event) override
    {
        const QString typed = Event->text();
        // Keys that add text are the printable ones and Enter, whose text is a carriage return.
        // Arrows, Backspace and shortcuts such as Ctrl+V go on to the editor; pasted text is cut
        // in insertFromMimeData.
        const bool adds = !typed.isEmpty() && (typed[0].isPrint() || typed[0] == QLatin1Char('\r'));
        if (!adds) {
            QPlainTextEdit::keyPressEvent(Event);
            return;
        }
        if (Length() >= TStageTabs::MaxEmailTextLength && Tabs_.Beep)
            Tabs_.Beep();
        if (Room() < typed.size())
            return;
        QPlainTextEdit::keyPressEvent(Event);
    }

    void insertFromMimeData(const QMimeData* Source) override
    {
        if (!Source->hasText())
            return;
        // A negative length would make left return the whole text, hence the floor of 0. Room
        // falls below 0 when menu tokens pass the limit: 250 characters plus [FIRST_NAME] make
        // 262, so Room is -7.
        insertPlainText(Source->text().left(std::max<qsizetype>(Room(), 0)));
    }

private:
    qsizetype Length() const { return toPlainText().size(); }
    // What may be typed over the selection before the memo is full.
    qsizetype Room() const
    {
        // The selection counts as free because new text replaces it: 250 characters with 10
        // selected leave 255 - 250 + 10 = 15.
        const QTextCursor cursor = textCursor();
        return TStageTabs::MaxEmailTextLength - Length() + cursor.selectionEnd() -
               cursor.selectionStart();
    }

    const TStageTabs& Tabs_;
};

QLabel* NewLabel(const char* Text, QWidget* Parent)
{
    return new QLabel(TranslateText(QString::fromUtf8(Text)), Parent);
}

QMenu* NewTokenMenu(const char* Name, std::span<const TMergeToken> Tokens, TStageTabs& Tabs,
                    QWidget* Owner)
{
    auto* menu = new QMenu(Owner);
    menu->setObjectName(QLatin1String(Name));
    for (const TMergeToken& token : Tokens) {
        QAction* item = menu->addAction(TranslateText(QString::fromUtf8(token.Caption)));
        // Captured by value, as the menu item outlives this loop. With Tabs as its context, the
        // connection ends when Tabs is destroyed.
        const QString text = QString::fromLatin1(token.Token);
        QObject::connect(item, &QAction::triggered, &Tabs,
                         [&Tabs, text] { Tabs.InsertMergeToken(text); });
    }
    return menu;
}

} // namespace

void SetUpChartPreview(QScrollArea* View, QLabel* Image)
{
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    View->setWidget(Image);
    // The label keeps its own size, so a chart taller than the view scrolls instead of being
    // fitted to it.
    View->setWidgetResizable(false);
    QPalette viewPalette = View->palette();
    viewPalette.setColor(QPalette::Window, PreviewViewColour);
    View->setPalette(viewPalette);
    View->setAutoFillBackground(true);
    View->viewport()->setPalette(viewPalette);
    View->viewport()->setAutoFillBackground(true);
}

// The menus are built before the body runs, because NewStagePage hands them to the buttons of each
// tab; until an item is picked they only hold a reference to this object.
TStageTabs::TStageTabs(QWidget* Owner, const char* PreviewName)
    : QObject(Owner)
    , lblNumStages(NewLabel("Number of Stages", Owner))
    , seNumStages(new QSpinBox(Owner))
    , pcMain(new QTabWidget(Owner))
    , popupmenu_CustomerFields(
          NewTokenMenu("popupmenu_CustomerFields", CustomerTokens, *this, Owner))
    , popupmenu_OrderFields(NewTokenMenu("popupmenu_OrderFields", OrderTokens, *this, Owner))
    , PreviewView(new QScrollArea(Owner))
    , imgPreview(new QLabel(Owner))
    , Beep([] { QApplication::beep(); })
{
    seNumStages->setObjectName("seNumStages");
    // Set before the signal is connected, as raising the minimum to 1 changes the initial value of
    // 0. A count of 0 therefore shows as 1.
    seNumStages->setRange(1, TabCount);
    lblNumStages->setBuddy(seNumStages);
    connect(seNumStages, &QSpinBox::valueChanged, this, [this] { seNumStagesChange(); });

    pcMain->setObjectName("pcMain");
    pcMain->setStyleSheet(QStringLiteral("QTabWidget::pane { background: %1; }"
                                         "QTabBar::tab { background: %2; padding: 4px 10px; }"
                                         "QTabBar::tab:selected { background: %1; }")
                              .arg(ActiveTabColour.name(), InactiveTabColour.name()));
    for (int i = 0; i < TabCount; ++i)
        pcMain->addTab(NewStagePage(i, Owner),
                       TranslateText(QStringLiteral("Stage %1").arg(i + 1)));

    imgPreview->setObjectName(QLatin1String(PreviewName));
    SetUpChartPreview(PreviewView, imgPreview);
    PreviewView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Leaves room for a vertical scroll bar beside the bitmap, so the horizontal one can stay off:
    // 220 pixels, both frame edges and the bar's width.
    const int frame = 2 * PreviewView->frameWidth();
    PreviewView->setMinimumSize(PreviewWidth + frame +
                                    PreviewView->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                                PreviewHeight + frame);
    RedrawChart();
}

// Builds the tab for stage Index + 1 and stores its controls in the arrays at Index; the name and
// prompt handlers capture Index to find their stage.
QWidget* TStageTabs::NewStagePage(int Index, QWidget* Owner)
{
    auto* page = new QWidget(Owner);
    page->setAutoFillBackground(true);
    QPalette pagePalette = page->palette();
    pagePalette.setColor(QPalette::Window, ActiveTabColour);
    page->setPalette(pagePalette);

    QLineEdit* name = ed[Index] = new QLineEdit(page);
    name->setObjectName(Numbered("ed", Index));
    name->setMaxLength(MaxNameLength);
    // textChanged also fires for text the program sets, so edChange relies on Loading. The limit
    // follows the length: a 40-character name cut to 38 cannot grow past 38, and at 30 characters
    // the limit is 35 again.
    connect(name, &QLineEdit::textChanged, this, [this, Index] {
        // A longer name the chart brought stays whole and may be shortened, never lengthened.
        ed[Index]->setMaxLength(std::max(MaxNameLength, int(ed[Index]->text().size())));
        edChange(Index);
    });

    QCheckBox* prompt = cb[Index] =
        new QCheckBox(TranslateText("E-mail the Customer when this Stage is Complete"), page);
    prompt->setObjectName(Numbered("cb", Index));
    // Checked before the signal is connected, so no handler runs; it matches the prompt
    // AddEmptyStages gives a new stage.
    prompt->setChecked(true);
    connect(prompt, &QCheckBox::toggled, this, [this, Index] { cbClick(Index); });

    QPlainTextEdit* memo = elmemo[Index] = new TStageMemo(*this, page);
    memo->setObjectName(Numbered("elmemo", Index));
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);

    const auto mergeButton = [&](const char* Name, const char* Hint, QMenu* Menu) {
        auto* button = new QPushButton(TranslateText(QString::fromUtf8(Hint)), page);
        button->setObjectName(Numbered(Name, Index));
        button->setToolTip(TranslateText(QString::fromUtf8(Hint)));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [button, Menu] { Menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
        return button;
    };
    btnMMCF[Index] = mergeButton("btnMMCF", "Insert Customer Details", popupmenu_CustomerFields);
    btnMMOF[Index] = mergeButton("btnMMOF", "Insert Order Details", popupmenu_OrderFields);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnMMCF[Index]);
    buttons->addWidget(btnMMOF[Index]);
    buttons->addStretch(1);

    auto* note = NewLabel("Note: Your Company Details will be included at the bottom of the "
                          "E-mail.",
                          page);
    note->setWordWrap(true);

    auto* layout = new QGridLayout(page);
    layout->addWidget(NewLabel("Stage Name or Title:", page), 0, 0);
    layout->addWidget(name, 0, 1);
    layout->addWidget(NewLabel("Email on Completion:", page), 1, 0);
    layout->addWidget(prompt, 1, 1);
    layout->addWidget(NewLabel("Email Text: (Max. 255 chars.)", page), 2, 0, Qt::AlignTop);
    layout->addWidget(memo, 2, 1);
    layout->addWidget(NewLabel("Mail Merge:", page), 3, 0);
    layout->addLayout(buttons, 3, 1);
    layout->addWidget(note, 4, 0, 1, 2);
    layout->setRowStretch(2, 1);
    return page;
}

void TStageTabs::UseChart(TGraphicalStateChart* EditedChart)
{
    // Set first, since both calls below read it; nullptr empties the tabs and paints the plain
    // background.
    Chart = EditedChart;
    FillStageEditors();
    RedrawChart();
}

void TStageTabs::FillStageEditors()
{
    // Clearing a name fires edChange, which without Loading would wipe the names out of the chart
    // before they are read.
    Loading = true;
    for (int i = 0; i < TabCount; ++i) {
        ed[i]->clear();
        elmemo[i]->clear();
        cb[i]->setChecked(true);
    }
    const int stages = Chart ? int(Chart->Stages.size()) : 0;
    for (int i = 0; i < std::min(stages, TabCount); ++i) {
        const TGraphicalState& stage = *Chart->Stages[i];
        const QString name = stage.Text.left(MaxEmailTextLength);
        // Raised before setText, as a line edit cuts its text to the maximum length.
        ed[i]->setMaxLength(std::max(MaxNameLength, int(name.size())));
        ed[i]->setText(name);
        cb[i]->setChecked(stage.EmailPrompt);
        elmemo[i]->setPlainText(stage.EmailText.left(MaxEmailTextLength));
    }
    SetStageCount(stages);
    Loading = false;
}

void TStageTabs::SetStageCount(int Count)
{
    {
        // Blocked so that showing the count does not run seNumStagesChange, which itself calls
        // this method.
        const QSignalBlocker blocker(seNumStages);
        seNumStages->setValue(Count);
    }
    if (Chart)
        Chart->StageLimit = Count;
    if (Count < 1 || Count > TabCount)
        return;
    for (int i = 0; i < TabCount; ++i)
        pcMain->setTabEnabled(i, i < Count);
}

void TStageTabs::RedrawChart()
{
    if (Chart) {
        Chart->DrawOnto(PreviewImage_, PreviewColour, PreviewWidth, PreviewHeight);
    } else {
        PreviewImage_ = QImage(PreviewWidth, PreviewHeight, QImage::Format_ARGB32);
        PreviewImage_.fill(PreviewColour);
    }
    imgPreview->setPixmap(QPixmap::fromImage(PreviewImage_));
    // The view does not resize the label, so the label must take the new bitmap's size itself for
    // the scroll range to fit.
    imgPreview->adjustSize();
}

void TStageTabs::InsertMergeToken(const QString& Token)
{
    const int tab = pcMain->currentIndex();
    if (tab < 0 || tab >= TabCount)
        return;
    QPlainTextEdit* memo = elmemo[tab];
    QTextCursor cursor = memo->textCursor();
    // Collapsing the selection to its start keeps insertText from replacing it: with World
    // selected in Hello World, [TITLE] gives Hello [TITLE]World.
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(Token);
    memo->setTextCursor(cursor);
    memo->setFocus();
}

bool TStageTabs::FirstStageNamed(QWidget* MessageOwner) const
{
    if (!ed[0]->text().isEmpty())
        return true;
    ShowMessageBox(
        TranslateText("Please enter a Stage Name or Title for Stage 1 before continuing."),
        MessageOwner);
    return false;
}

void TStageTabs::ApplyStageEdits()
{
    if (!Chart)
        return;
    const int stages = int(Chart->Stages.size());
    for (int i = 0; i < std::min(stages, TabCount); ++i)
        Chart->Stages[i]->EmailText = elmemo[i]->toPlainText().left(MaxEmailTextLength);
    // Loading spares a redraw for each name cleared below. With a count of 3 and 5 stages, those
    // at index 3 and 4 are emptied, while their prompts keep their setting.
    Loading = true;
    for (int i = seNumStages->value(); i < stages; ++i) {
        TGraphicalState& stage = *Chart->Stages[i];
        stage.Text.clear();
        stage.EmailText.clear();
        stage.Lines.clear();
        // The tab shows what the chart now holds, should the count be raised again.
        if (i < TabCount) {
            ed[i]->clear();
            elmemo[i]->clear();
        }
    }
    Loading = false;
}

// Callers have checked that Chart is set. Stages are only added: a Count at or below the present
// number changes nothing.
void TStageTabs::AddEmptyStages(int Count)
{
    while (int(Chart->Stages.size()) < Count)
        Chart->AddStage(QString(), false, true, false, false, true, QString(), 0, 0);
}

void TStageTabs::seNumStagesChange()
{
    if (Loading || !Chart)
        return;
    // Stages are added before the limit is raised, so the chart holds as many as it may draw.
    // Lowering 5 to 3 removes none: raising the count again brings their names and texts back,
    // until ApplyStageEdits empties them.
    AddEmptyStages(seNumStages->value());
    SetStageCount(seNumStages->value());
    RedrawChart();
}

void TStageTabs::edChange(int Index)
{
    if (Loading || !Chart)
        return;
    // For Index 2, a chart without stages gets three, so that Stages[2] exists.
    AddEmptyStages(Index + 1);
    TGraphicalState& stage = *Chart->Stages[Index];
    stage.Text = ed[Index]->text();
    // Wrapped again at the next drawing.
    stage.Lines.clear();
    RedrawChart();
}

void TStageTabs::cbClick(int Index)
{
    // toggled fires for setChecked too, so filling the tabs would otherwise write back into the
    // chart.
    if (Loading || !Chart)
        return;
    AddEmptyStages(Index + 1);
    Chart->Stages[Index]->EmailPrompt = cb[Index]->isChecked();
    RedrawChart();
}
