#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A select statement read row by row through SQLite itself, on the connection the Qt driver
// opened (its transaction and busy time-out included). The order list reads hundreds of
// thousands of rows: this spares a QVariant per value, and a text that recurs (a customer's
// on each of their orders, a product's on each item) is kept once and shared by every record
// that reads it. Values convert as the Qt driver's QVariant would convert them.
class TRowCursor {
public:
    // With ShareTexts false every text is read on its own: for texts looked at once and
    // dropped, which a pool would only keep alive.
    TRowCursor(const QSqlDatabase& Database, const QString& Sql, bool ShareTexts = true);
    ~TRowCursor();
    TRowCursor(const TRowCursor&) = delete;
    TRowCursor& operator=(const TRowCursor&) = delete;

    // Binds a ":name" parameter; false when the statement has none of that name.
    bool Bind(const QString& Name, const QVariant& Value);
    // The next row; false at the end or on a failure (Error then says why).
    bool Next();
    // Empty while nothing failed.
    const QString& Error() const { return Error_; }

    int ColumnCount() const;
    // The first column of the result named Name (letter case ignored), -1 when it has none.
    int ColumnIndex(QLatin1String Name) const;
    // NULL reads as 0 or an empty text.
    qint64 Integer(int Column) const;
    double Real(int Column) const;
    QString Text(int Column) const;

private:
    void Fail(const char* Fallback);

    sqlite3* Database_ = nullptr;
    sqlite3_stmt* Statement_ = nullptr;
    QString Error_;
    bool ShareTexts_;
    // Keys view the texts of their values, which the pool keeps alive.
    mutable QHash<QStringView, QString> Texts_;
    // Per column: texts read and texts found in the pool. A column whose texts seldom recur
    // (an order's own number) stops being pooled.
    struct TColumnSharing {
        int Read = 0;
        int Found = 0;
    };
    mutable std::vector<TColumnSharing> Sharing_;
};
