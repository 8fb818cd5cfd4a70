/*
 * Steps one SQLite statement through its rows and converts the current row's columns on request.
 * The constructor prepares the statement, Bind fills its parameters, Next moves on, and the
 * readers look at whatever row Next left current. A reason stored in Error_ stops Next before it
 * steps again. Text keeps a pool of texts and per-column counts for the life of the cursor.
 */
#include "uRowCursor.h"

#include "data/uStoreSupport.h"

#include <algorithm>
#include <QLocale>
#include <QtMath>
#include <sqlite3.h>

namespace {
// The texts of a column read before its sharing is judged.
constexpr int SharingTrial = 1000;
} // namespace

TRowCursor::TRowCursor(const QSqlDatabase& Database, const QString& Sql, bool ShareTexts)
    : Database_(Store::SqliteHandle(Database))
    , ShareTexts_(ShareTexts)
{
    if (!Database_) {
        Error_ = QStringLiteral("The database could not be read.");
        return;
    }
    const QByteArray text = Sql.toUtf8();
    // A failed prepare leaves Statement_ null, the state that Bind, Next and the column look-ups
    // test for and that sqlite3_finalize accepts.
    if (sqlite3_prepare_v2(Database_, text.constData(), int(text.size()), &Statement_, nullptr) !=
        SQLITE_OK)
        Fail("The statement could not be prepared.");
}

TRowCursor::~TRowCursor()
{
    sqlite3_finalize(Statement_);
}

bool TRowCursor::Bind(const QString& Name, const QVariant& Value)
{
    if (!Statement_)
        return false;
    // The colon belongs to the name SQLite looks up. Index 0 means no such parameter, which
    // returns false without setting Error_.
    const int index = sqlite3_bind_parameter_index(Statement_, Name.toUtf8().constData());
    if (index == 0)
        return false;
    int bound = SQLITE_OK;
    switch (Value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        bound = sqlite3_bind_int64(Statement_, index, Value.toLongLong());
        break;
    case QMetaType::Double:
        bound = sqlite3_bind_double(Statement_, index, Value.toDouble());
        break;
    default: {
        const QString text = Value.toString();
        // The length is in bytes, two per UTF-16 unit, so "abc" passes 6. SQLITE_TRANSIENT makes
        // SQLite copy the text, which is gone when this block ends.
        bound = sqlite3_bind_text16(Statement_, index, text.utf16(), int(text.size() * 2),
                                    SQLITE_TRANSIENT);
    }
    }
    if (bound != SQLITE_OK)
        Fail("A value could not be bound.");
    return bound == SQLITE_OK;
}

bool TRowCursor::Next()
{
    if (!Statement_ || !Error_.isEmpty())
        return false;
    const int step = sqlite3_step(Statement_);
    if (step == SQLITE_ROW)
        return true;
    if (step != SQLITE_DONE)
        Fail("The database could not be read.");
    return false;
}

int TRowCursor::ColumnCount() const
{
    return Statement_ ? sqlite3_column_count(Statement_) : 0;
}

int TRowCursor::ColumnIndex(QLatin1String Name) const
{
    if (!Statement_)
        return -1;
    const int count = sqlite3_column_count(Statement_);
    for (int column = 0; column < count; ++column) {
        if (Name.compare(QLatin1String(sqlite3_column_name(Statement_, column)),
                         Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

qint64 TRowCursor::Integer(int Column) const
{
    switch (sqlite3_column_type(Statement_, Column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(Statement_, Column);
    case SQLITE_FLOAT:
        // Rounds instead of cutting off: a stored 2.7 reads as 3.
        return qRound64(sqlite3_column_double(Statement_, Column));
    case SQLITE_NULL:
        return 0;
    default:
        return Text(Column).toLongLong();
    }
}

double TRowCursor::Real(int Column) const
{
    switch (sqlite3_column_type(Statement_, Column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_column_double(Statement_, Column);
    case SQLITE_NULL:
        return 0;
    default:
        return Text(Column).toDouble();
    }
}

QString TRowCursor::Text(int Column) const
{
    switch (sqlite3_column_type(Statement_, Column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(Statement_, Column));
    case SQLITE_FLOAT:
        // The shortest digits that read back as the same double: 0.1 gives "0.1".
        return QString::number(sqlite3_column_double(Statement_, Column), 'g',
                               QLocale::FloatingPointShortest);
    case SQLITE_BLOB:
        return QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(Statement_, Column)),
                                 sqlite3_column_bytes(Statement_, Column));
    default:
        break;
    }
    // The text is fetched before its byte count, as the fetch may convert it to UTF-16. SQLite
    // owns the buffer and may drop it at the next step, so a copy is returned.
    const auto* data = static_cast<const char16_t*>(sqlite3_column_text16(Statement_, Column));
    const QStringView text(data, sqlite3_column_bytes16(Statement_, Column) / 2);
    if (text.isEmpty())
        return QString(reinterpret_cast<const QChar*>(data), 0);
    if (!ShareTexts_)
        return text.toString();
    if (Sharing_.empty())
        Sharing_.resize(std::size_t(std::max(ColumnCount(), 1)));
    TColumnSharing& sharing = Sharing_[std::size_t(Column)];
    // After 1000 pooled reads a column needs one hit in ten: 100 hits keep it pooled, 99 end it.
    // The counts then stand still, so the decision is final.
    if (sharing.Read >= SharingTrial && sharing.Found * 10 < sharing.Read)
        return text.toString();
    ++sharing.Read;
    const auto pooled = Texts_.constFind(text);
    if (pooled != Texts_.cend()) {
        ++sharing.Found;
        return *pooled;
    }
    const QString kept = text.toString();
    // The key views the buffer that kept shares with the stored value, so it stays valid when the
    // hash moves its entries.
    Texts_.insert(QStringView(kept), kept);
    return kept;
}

void TRowCursor::Fail(const char* Fallback)
{
    // sqlite3_errmsg describes the latest call on the connection, so Fail has to run right after
    // the call that failed.
    const QString reason = QString::fromUtf8(sqlite3_errmsg(Database_));
    Error_ = reason.trimmed().isEmpty() ? QString::fromLatin1(Fallback) : reason;
}
