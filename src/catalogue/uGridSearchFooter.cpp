#include "uGridSearchFooter.h"

#include "core/uTranslate.h"
#include "FoldedText.h"
#include "IsolatedText.h"
#include "RichText.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>

namespace {

constexpr int SearchBoxCharacters = 32;

QToolButton* MakeArrowButton(Qt::ArrowType Arrow, const char* Name, const char* Hint,
                             QWidget* Parent)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(Name);
    button->setArrowType(Arrow);
    button->setToolTip(TranslateText(Hint));
    return button;
}

// The name of the tag that starts at Html[Start] ("<br/>" gives "br").
QStringView TagName(QStringView Html, qsizetype Start)
{
    qsizetype end = Start + 1;
    while (end < Html.size() && Html[end].isLetterOrNumber())
        ++end;
    return Html.sliced(Start + 1, end - Start - 1);
}

// What a cell shows of its HTML: the text without its tags and the marks that set names off,
// a line break for each "<br>" and the characters the entities stand for. Parsing each cell as a
// document would keep the user waiting on a long list, and warns of every colour name of the
// system.
QString ShownText(const QString& Html)
{
    // An entity name (with its ";") longer than this is taken as text.
    constexpr qsizetype LongestEntity = 10;
    QString text;
    text.reserve(Html.size());
    for (qsizetype i = 0; i < Html.size(); ++i) {
        const QChar c = Html[i];
        if (c == u'<') {
            const qsizetype end = Html.indexOf(u'>', i);
            if (end < 0)
                break;
            if (TagName(Html, i).compare(u"br", Qt::CaseInsensitive) == 0)
                text += u'\n';
            i = end;
            continue;
        }
        if (c == u'&') {
            const QStringView name =
                QStringView(Html).sliced(i + 1).first(std::min(LongestEntity, Html.size() - i - 1));
            const qsizetype length = name.indexOf(u';');
            const QString entity = length > 0 ? HtmlEntityText(name.first(length)) : QString();
            if (!entity.isEmpty()) {
                text += entity;
                i += length + 1;
                continue;
            }
        }
        if (!IsIsolateMark(c))
            text += c;
    }
    return text;
}

bool IsEnterKey(int Key)
{
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

} // namespace

TGridSearchFooter::TGridSearchFooter(QTableWidget* Grid, QWidget* Parent)
    : QWidget(Parent)
    , edtSearch(new QLineEdit(this))
    , btnFindNext(MakeArrowButton(Qt::DownArrow, "btnFindNext", "Find Next (F3)", this))
    , btnFindPrevious(
          MakeArrowButton(Qt::UpArrow, "btnFindPrevious", "Find Previous (Shift+F3)", this))
    , lblSearchResult(new QLabel(this))
    , Grid_(Grid)
{
    setObjectName("SearchFooter");
    auto* caption = new QLabel(TranslateText("Find:"), this);
    caption->setBuddy(edtSearch);
    edtSearch->setObjectName("edtSearch");
    edtSearch->setClearButtonEnabled(true);
    // Room for a company's name as the user types it.
    edtSearch->setMinimumWidth(edtSearch->fontMetrics().averageCharWidth() * SearchBoxCharacters);
    edtSearch->installEventFilter(this);
    lblSearchResult->setObjectName("lblSearchResult");
    lblSearchResult->setTextFormat(Qt::PlainText);
    QPalette palette = lblSearchResult->palette();
    palette.setColor(QPalette::WindowText, ColourByName("clRed"));
    lblSearchResult->setPalette(palette);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(edtSearch);
    layout->addWidget(btnFindNext);
    layout->addWidget(btnFindPrevious);
    layout->addWidget(lblSearchResult, 1);

    connect(btnFindNext, &QToolButton::clicked, this, &TGridSearchFooter::FindNext);
    connect(btnFindPrevious, &QToolButton::clicked, this, &TGridSearchFooter::FindPrevious);
    connect(edtSearch, &QLineEdit::textEdited, lblSearchResult, &QLabel::clear);
    auto* next = new QShortcut(QKeySequence(Qt::Key_F3), this);
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    connect(next, &QShortcut::activated, this, &TGridSearchFooter::FindNext);
    connect(previous, &QShortcut::activated, this, &TGridSearchFooter::FindPrevious);
}

bool TGridSearchFooter::eventFilter(QObject* Watched, QEvent* Event)
{
    // Enter searches here rather than pressing the window's default button.
    if (Watched == edtSearch && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (IsEnterKey(key->key())) {
            if (key->modifiers() & Qt::ShiftModifier)
                FindPrevious();
            else
                FindNext();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

bool TGridSearchFooter::FindNext()
{
    return Find(1);
}

bool TGridSearchFooter::FindPrevious()
{
    return Find(-1);
}

bool TGridSearchFooter::Find(int Step)
{
    const QString text = edtSearch->text();
    lblSearchResult->clear();
    if (text.isEmpty())
        return false;
    const int rows = Grid_->rowCount();
    // Without a current row the search starts at the end it goes from.
    const int current = Grid_->currentRow();
    const int from = current >= 0 ? current : (Step > 0 ? -1 : rows);
    // The current row comes last: the search goes round to it.
    for (int i = 1; i <= rows; ++i) {
        const int row = ((from + i * Step) % rows + rows) % rows;
        if (RowShows(row, text)) {
            SelectRow(row);
            return true;
        }
    }
    lblSearchResult->setText("\"" + text + "\" " + TranslateText("was not found."));
    return false;
}

bool TGridSearchFooter::RowShows(int Row, const QString& Text) const
{
    for (int column = 0; column < Grid_->columnCount(); ++column) {
        const QTableWidgetItem* cell = Grid_->item(Row, column);
        if (cell && ContainsFolded(ShownText(cell->text()), Text))
            return true;
    }
    return false;
}

void TGridSearchFooter::SelectRow(int Row)
{
    Grid_->setCurrentCell(Row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Grid_->scrollTo(Grid_->model()->index(Row, 0));
}
