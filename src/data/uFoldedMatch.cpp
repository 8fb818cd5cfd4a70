#include "uFoldedMatch.h"

#include "data/uStoreSupport.h"
#include "FoldedText.h"

#include <algorithm>
#include <memory>
#include <sqlite3.h>
#include <string_view>

namespace {

// The term of a statement, folded once for all the rows it is tested on.
struct TFoldedTerm {
    QString Folded;
    // The folded term's bytes, when it is ASCII alone: an ASCII text is then searched as is.
    std::string Ascii;
    bool IsAscii = false;
};

std::string_view BytesOf(sqlite3_value* Value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(Value));
    return text ? std::string_view(text, std::size_t(sqlite3_value_bytes(Value)))
                : std::string_view();
}

std::unique_ptr<TFoldedTerm> FoldTerm(std::string_view Term)
{
    auto term = std::make_unique<TFoldedTerm>();
    term->Folded = QString::fromUtf8(Term.data(), qsizetype(Term.size())).toCaseFolded();
    term->IsAscii = std::all_of(term->Folded.cbegin(), term->Folded.cend(),
                                [](QChar c) { return c.unicode() < 0x80; });
    if (term->IsAscii)
        term->Ascii = term->Folded.toStdString();
    return term;
}

bool IsAscii(std::string_view Text)
{
    return std::all_of(Text.begin(), Text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Within ASCII, case folding is A to Z made a to z.
bool SameAsciiFolded(char TextChar, char TermChar)
{
    const char folded =
        TextChar >= 'A' && TextChar <= 'Z' ? char(TextChar + ('a' - 'A')) : TextChar;
    return folded == TermChar;
}

template <bool Begins> bool Matches(std::string_view Text, const TFoldedTerm& Term)
{
    // A character outside ASCII may fold into it (the Kelvin sign into "k"), so only a text
    // of ASCII alone is searched byte by byte.
    if (Term.IsAscii && IsAscii(Text)) {
        const std::string_view term = Term.Ascii;
        if constexpr (Begins)
            return Text.size() >= term.size() &&
                   std::equal(term.begin(), term.end(), Text.begin(),
                              [](char T, char U) { return SameAsciiFolded(U, T); });
        else
            return std::search(Text.begin(), Text.end(), term.begin(), term.end(),
                               SameAsciiFolded) != Text.end();
    }
    const QString text = QString::fromUtf8(Text.data(), qsizetype(Text.size()));
    return Begins ? StartsWithFolded(text, Term.Folded) : ContainsFolded(text, Term.Folded);
}

void DeleteTerm(void* Term)
{
    delete static_cast<TFoldedTerm*>(Term);
}

template <bool Begins> void FoldedMatch(sqlite3_context* Context, int, sqlite3_value** Values)
{
    if (sqlite3_value_type(Values[0]) == SQLITE_NULL ||
        sqlite3_value_type(Values[1]) == SQLITE_NULL) {
        sqlite3_result_null(Context);
        return;
    }
    const std::string_view text = BytesOf(Values[0]);
    if (const auto* cached = static_cast<const TFoldedTerm*>(sqlite3_get_auxdata(Context, 1))) {
        sqlite3_result_int(Context, Matches<Begins>(text, *cached));
        return;
    }
    std::unique_ptr<TFoldedTerm> term = FoldTerm(BytesOf(Values[1]));
    sqlite3_result_int(Context, Matches<Begins>(text, *term));
    // SQLite keeps the term for the statement's next rows while the parameter is unchanged.
    sqlite3_set_auxdata(Context, 1, term.release(), DeleteTerm);
}

} // namespace

QString AddFoldedMatching(const QSqlDatabase& Database)
{
    sqlite3* handle = Store::SqliteHandle(Database);
    if (!handle)
        return QStringLiteral("The database connection is not open.");
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const auto& [name, function] : {std::pair("contains_folded", &FoldedMatch<false>),
                                         std::pair("begins_folded", &FoldedMatch<true>)}) {
        if (sqlite3_create_function_v2(handle, name, 2, flags, nullptr, function, nullptr, nullptr,
                                       nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(handle));
    }
    return {};
}
