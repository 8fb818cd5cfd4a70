#include "uCsvImportReader.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr QChar Quote = u'"';
constexpr QChar Delimiter = u',';
// The lines of a field that spans lines are joined by LF CR (in that order).
constexpr QStringView FieldLineBreak = u"\n\r";

// What a preparation does to the lines before the fields are read.
struct TRules {
    bool FillsEmptyFields = false; // Outlook leaves an empty field out between two commas
    bool QuotesFields = false;     // every field is put in double quotes first
    QChar StrayReplacement = u'\'';
    bool DropsUneven = false; // else a shorter record is padded
};

TRules RulesFor(TCsvPreparation Preparation)
{
    switch (Preparation) {
    case TCsvPreparation::Product:
        return {.QuotesFields = true, .StrayReplacement = Delimiter, .DropsUneven = true};
    case TCsvPreparation::Maximizer:
        return {.DropsUneven = true};
    case TCsvPreparation::Outlook:
        return {.FillsEmptyFields = true};
    case TCsvPreparation::OutlookExpress:
    case TCsvPreparation::Excel:
        return {.QuotesFields = true};
    case TCsvPreparation::Act:
    case TCsvPreparation::Goldmine:
        break;
    }
    return {};
}

// Gives each empty field between two commas, or after a comma that ends the line, its two
// double quotes: without them the field before would run on into the next line. Commas inside a
// quoted field are its text, so nothing is put between them.
void FillEmptyFields(QStringList& Lines)
{
    bool inField = false;
    for (QString& line : Lines) {
        if (line.isEmpty())
            continue;
        QString filled;
        filled.reserve(line.size() + 16);
        if (!inField && line.front() == Delimiter)
            filled += u"\"\"";
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            filled += c;
            if (c == Quote)
                inField = !inField;
            else if (c == Delimiter && !inField &&
                     (i + 1 == line.size() || line[i + 1] == Delimiter))
                filled += u"\"\"";
        }
        line = std::move(filled);
    }
}

// Line with each field put in double quotes (a line without a delimiter stays as it is). The
// field that continues from the line above gets none, its closing quote being its own, and the
// field left open at the end of the line gets no closing quote: no quote is added that a field
// spanning lines would have to lose again, with a letter of its text or a stray quote.
QString QuoteFields(const QString& Line, bool ContinuesField, bool OpensField)
{
    if (!Line.contains(Delimiter))
        return Line;
    QString quoted;
    quoted.reserve(Line.size() + 2 * Line.count(Delimiter) + 2);
    qsizetype start = 0;
    for (qsizetype comma = Line.indexOf(Delimiter); comma >= 0;
         comma = Line.indexOf(Delimiter, start)) {
        const QStringView piece = QStringView(Line).sliced(start, comma - start);
        if ((start == 0 && ContinuesField) || (!piece.isEmpty() && piece.front() == Quote)) {
            quoted += piece;
        } else {
            quoted += Quote;
            quoted += piece;
            quoted += Quote;
        }
        quoted += Delimiter;
        start = comma + 1;
    }
    const QStringView last = QStringView(Line).sliced(start);
    if (last.isEmpty() || last.front() != Quote)
        quoted += Quote;
    quoted += last;
    if (!OpensField && (last.isEmpty() || last.back() != Quote))
        quoted += Quote;
    return quoted;
}

// A character of the private use area that no line holds, to stand in for the delimiters
// inside quoted fields while the fields are quoted; nothing when the lines hold every one.
std::optional<QChar> UnusedCharacter(const QStringList& Lines)
{
    constexpr char16_t first = 0xE000;
    constexpr char16_t last = 0xF8FF;
    std::vector<bool> used(last - first + 1);
    for (const QString& line : Lines)
        for (const QChar c : line)
            if (c.unicode() >= first && c.unicode() <= last)
                used[c.unicode() - first] = true;
    const auto unused = std::find(used.begin(), used.end(), false);
    if (unused == used.end())
        return std::nullopt;
    return QChar(char16_t(first + (unused - used.begin())));
}

// Sets the delimiters inside quoted fields aside as Stand-in and quotes every field of every
// line. Returns the index of the line where a field opens that no later line closes, or -1.
qsizetype SetAsideAndQuote(QStringList& Lines, QChar StandIn)
{
    bool inField = false;
    qsizetype openedOn = -1;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        QString& line = Lines[i];
        const bool startsInField = inField;
        if (line.contains(Quote) || (inField && line.contains(Delimiter))) {
            for (QChar& c : line) {
                if (c == Quote) {
                    inField = !inField;
                    if (inField)
                        openedOn = i;
                } else if (c == Delimiter && inField) {
                    c = StandIn;
                }
            }
        }
        line = QuoteFields(line, startsInField, inField);
    }
    return inField ? openedOn : -1;
}

// Per line, where the doubled double quotes begin that stand for one double quote: those of a
// field quoted as Excel quotes it, which opens with a double quote, holds no other, and closes
// with one before a delimiter or at the end of a line, on its first line or a later one. Any
// other double quote is left to the stray quote repair.
using TDoubledQuotes = std::vector<std::vector<qsizetype>>;

TDoubledQuotes FindDoubledQuotes(const QStringList& Lines)
{
    TDoubledQuotes doubled(Lines.size());
    enum class TState { FieldStart, Unquoted, Quoted } state = TState::FieldStart;
    std::vector<std::pair<qsizetype, qsizetype>> pending; // line and position
    for (qsizetype l = 0; l < Lines.size(); ++l) {
        const QString& line = Lines[l];
        if (state != TState::Quoted)
            state = TState::FieldStart;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (state == TState::Quoted) {
                if (c != Quote)
                    continue;
                if (i + 1 < line.size() && line[i + 1] == Quote) {
                    pending.emplace_back(l, i++);
                    continue;
                }
                if (i + 1 == line.size() || line[i + 1] == Delimiter) {
                    for (const auto& [at, position] : pending)
                        doubled[at].push_back(position);
                }
                pending.clear();
                state = TState::Unquoted;
            } else if (c == Delimiter) {
                state = TState::FieldStart;
            } else {
                state =
                    state == TState::FieldStart && c == Quote ? TState::Quoted : TState::Unquoted;
            }
        }
    }
    return doubled;
}

// A double quote that can neither open nor close a field becomes Replacement: one that is
// not among the first two or last two characters of the line and has no delimiter on either
// side. The doubled double quotes at Doubled (ascending) stay as they are.
void ReplaceStrayQuotes(QString& Line, QChar Replacement, const std::vector<qsizetype>& Doubled)
{
    const qsizetype size = Line.size();
    auto doubled = Doubled.begin();
    for (qsizetype i = Line.indexOf(Quote); i >= 0; i = Line.indexOf(Quote, i + 1)) {
        if (doubled != Doubled.end() && *doubled == i) {
            ++doubled;
            ++i;
        } else if (i >= 2 && i < size - 2 && Line.at(i - 1) != Delimiter &&
                   Line.at(i + 1) != Delimiter) {
            Line[i] = Replacement;
        }
    }
}

struct TPreparedLines {
    QStringList Lines;
    TDoubledQuotes Doubled; // per line, where its doubled double quotes begin
    int UnclosedFrom = 0;   // the line (from 1) where a field opens that is never closed
    // What stands in the lines for a delimiter inside a quoted field, given back in the
    // fields read; nothing where the lines keep their delimiters.
    std::optional<QChar> DelimiterStandIn;
};

TPreparedLines Prepare(const QStringList& Lines, const TRules& Rules)
{
    TPreparedLines prepared;
    prepared.Lines = Lines;
    if (Rules.FillsEmptyFields)
        FillEmptyFields(prepared.Lines);
    if (Rules.QuotesFields) {
        // A file that holds every stand-in loses its quoted delimiters to blanks.
        prepared.DelimiterStandIn = UnusedCharacter(prepared.Lines);
        const qsizetype unclosed =
            SetAsideAndQuote(prepared.Lines, prepared.DelimiterStandIn.value_or(u' '));
        if (unclosed >= 0) {
            prepared.Lines.resize(unclosed);
            prepared.UnclosedFrom = int(unclosed) + 1;
        }
    }
    // A spreadsheet doubles a double quote inside a quoted field; read as strays, the two
    // would become two replacements, and a field ending in a quote would never close.
    prepared.Doubled = FindDoubledQuotes(prepared.Lines);
    for (qsizetype i = 0; i < prepared.Lines.size(); ++i)
        ReplaceStrayQuotes(prepared.Lines[i], Rules.StrayReplacement, prepared.Doubled[i]);
    return prepared;
}

// Reads the prepared lines field by field. A field opens at the first double quote and ends
// at a double quote that is the line's last character (which also ends the record) or that is
// followed by a delimiter and the next field's opening quote; any other double quote is text,
// and the field then goes on over the next line. A doubled double quote is one double quote of
// the text. The cursor never copies what is left.
class TFieldReader {
public:
    enum class TEnd { Field, Record, Unclosed };

    explicit TFieldReader(const TPreparedLines& Prepared)
        : Lines(Prepared.Lines)
        , Doubled(Prepared.Doubled)
    {
    }

    // Moves to the next double quote, past lines that hold none; false when none is left.
    bool SeekOpeningQuote()
    {
        for (; Line < Lines.size(); ++Line, Offset = 0) {
            Offset = Lines[Line].indexOf(Quote, Offset);
            if (Offset >= 0)
                return true;
        }
        return false;
    }

    int LineNumber() const { return int(Line) + 1; }

    // Reads the field whose opening quote the cursor is at.
    TEnd ReadField(QString& Field)
    {
        qsizetype from = Offset + 1;
        if (from == Lines[Line].size()) {
            // The field's text begins on a later line; empty lines before it are its lines.
            do {
                if (++Line == Lines.size())
                    return TEnd::Unclosed;
                Field += FieldLineBreak;
            } while (Lines[Line].isEmpty());
            from = 0;
        }
        for (;;) {
            const QString& text = Lines[Line];
            const qsizetype close = ClosingQuote(from);
            if (close >= 0 && close == text.size() - 1) {
                Append(Field, from, close);
                ++Line;
                Offset = 0;
                return TEnd::Record;
            }
            if (close >= 0 && close + 2 < text.size() && text[close + 1] == Delimiter &&
                text[close + 2] == Quote) {
                Append(Field, from, close);
                Offset = close + 2;
                return TEnd::Field;
            }
            Append(Field, from, text.size());
            Field += FieldLineBreak;
            if (++Line == Lines.size())
                return TEnd::Unclosed;
            from = 0;
        }
    }

private:
    // The first double quote of the current line from From on that is not a doubled one.
    qsizetype ClosingQuote(qsizetype From) const
    {
        const std::vector<qsizetype>& doubled = Doubled[Line];
        qsizetype at = Lines[Line].indexOf(Quote, From);
        while (at >= 0 && std::binary_search(doubled.begin(), doubled.end(), at))
            at = Lines[Line].indexOf(Quote, at + 2);
        return at;
    }

    // Appends the current line's text from From up to To, each doubled double quote as one.
    void Append(QString& Field, qsizetype From, qsizetype To) const
    {
        const QStringView text(Lines[Line]);
        const std::vector<qsizetype>& doubled = Doubled[Line];
        for (auto at = std::lower_bound(doubled.begin(), doubled.end(), From);
             at != doubled.end() && *at < To; ++at) {
            Field += text.sliced(From, *at + 1 - From);
            From = *at + 2;
        }
        Field += text.sliced(From, To - From);
    }

    const QStringList& Lines;
    const TDoubledQuotes& Doubled;
    qsizetype Line = 0;
    qsizetype Offset = 0;
};

bool AllEmpty(const QStringList& Fields)
{
    return std::all_of(Fields.begin(), Fields.end(), [](const QString& f) { return f.isEmpty(); });
}

// Reads every record of the prepared lines; a record whose fields are all empty is left out.
// A field never closed ends the reading: its record is left out and it gives UnreadFromLine.
TCsvRecords ReadRecords(const TPreparedLines& Prepared, int LineCount, const TCsvProgress& Progress)
{
    TCsvRecords result;
    TFieldReader reader(Prepared);
    int read = 0;
    while (reader.SeekOpeningQuote()) {
        TCsvRow row;
        row.Line = reader.LineNumber();
        TFieldReader::TEnd end = TFieldReader::TEnd::Field;
        while (end == TFieldReader::TEnd::Field) {
            QString field;
            end = reader.ReadField(field);
            if (Prepared.DelimiterStandIn)
                field.replace(*Prepared.DelimiterStandIn, Delimiter);
            row.Fields << std::move(field);
        }
        if (end == TFieldReader::TEnd::Unclosed) {
            result.UnreadFromLine = row.Line;
            break;
        }
        if (!AllEmpty(row.Fields))
            result.Records.push_back(std::move(row));
        if (Progress)
            Progress(++read, LineCount);
    }
    return result;
}

// The first record's field count is the reference: a shorter record is padded with empty
// fields or dropped, a longer one kept or dropped.
void EvenFieldCounts(std::vector<TCsvRow>& Records, bool DropsUneven)
{
    if (Records.empty())
        return;
    const qsizetype count = Records.front().Fields.size();
    if (DropsUneven) {
        std::erase_if(Records, [count](const TCsvRow& r) { return r.Fields.size() != count; });
        return;
    }
    for (TCsvRow& record : Records) {
        while (record.Fields.size() < count)
            record.Fields << QString();
    }
}

} // namespace

QStringList SplitCsvLines(const QString& Text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << Text.sliced(start, i - start);
        if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < Text.size())
        lines << Text.sliced(start);
    return lines;
}

TCsvRecords ParseCsvRecords(const QStringList& Lines, TCsvPreparation Preparation,
                            const TCsvProgress& Progress)
{
    const TRules rules = RulesFor(Preparation);
    const TPreparedLines prepared = Prepare(Lines, rules);
    TCsvRecords result = ReadRecords(prepared, int(Lines.size()), Progress);
    if (result.UnreadFromLine == 0)
        result.UnreadFromLine = prepared.UnclosedFrom;
    EvenFieldCounts(result.Records, rules.DropsUneven);
    return result;
}

std::vector<TCsvRow> RecordsFrom(const std::vector<TCsvRow>& Records, int FirstDataRow,
                                 bool FirstRowHasTitles)
{
    if (Records.empty())
        return {};
    const auto last = qsizetype(Records.size()) - 1;
    qsizetype from = std::clamp<qsizetype>(qsizetype(FirstDataRow) - 1, 0, last);
    if (FirstRowHasTitles && from < last)
        ++from;
    return {Records.begin() + from, Records.end()};
}
