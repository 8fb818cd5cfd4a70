#pragma once

#include "data/uRowCursor.h"
#include "data/uStoreSupport.h"

#include <QSqlRecord>
#include <QStringList>
#include <span>
#include <variant>

// One table of columns and members per record: the same table reads a row into the
// record, binds the record for an insert and for an update, so a column is named once.

template <typename Record> struct TRecordColumn {
    using TMember =
        std::variant<QString Record::*, int Record::*, double Record::*, bool Record::*>;

    const char* Name;
    TMember Member;
    // A memo column keeps its whole text; other texts keep their first 255 characters.
    bool Memo = false;
};

template <typename Record> using TRecordColumns = std::span<const TRecordColumn<Record>>;

namespace Store {

// The value bound for the column: a text cut as its column keeps it, a flag as 1 or 0.
template <typename Record>
QVariant ColumnValue(const Record& Source, const TRecordColumn<Record>& Column)
{
    return std::visit(
        [&](auto Member) -> QVariant {
            const auto& value = Source.*Member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, QString>)
                return Column.Memo ? WholeText(value) : StoredText(value);
            else if constexpr (std::is_same_v<T, bool>)
                return YesNo(value);
            else
                return value;
        },
        Column.Member);
}

// A NULL (an unset column of an older row) reads as 0, false or an empty text.
template <typename Record>
void SetColumn(Record& Target, const TRecordColumn<Record>& Column, const QVariant& Value)
{
    std::visit(
        [&](auto Member) {
            auto& field = Target.*Member;
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, QString>)
                field = Value.toString();
            else if constexpr (std::is_same_v<T, bool>)
                field = Value.toLongLong() != 0;
            else if constexpr (std::is_same_v<T, int>)
                field = Value.toInt();
            else
                field = Value.toDouble();
        },
        Column.Member);
}

// The same from the current row of a cursor.
template <typename Record>
void SetColumn(Record& Target, const TRecordColumn<Record>& Column, const TRowCursor& Rows,
               int Index)
{
    std::visit(
        [&](auto Member) {
            auto& field = Target.*Member;
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, QString>)
                field = Rows.Text(Index);
            else if constexpr (std::is_same_v<T, bool>)
                field = Rows.Integer(Index) != 0;
            else if constexpr (std::is_same_v<T, int>)
                field = int(Rows.Integer(Index));
            else
                field = Rows.Real(Index);
        },
        Column.Member);
}

template <typename Record>
void AppendValues(TColumnValues& Values, const Record& Source, TRecordColumns<Record> Columns)
{
    for (const auto& column : Columns)
        Values.emplace_back(QString::fromLatin1(column.Name), ColumnValue(Source, column));
}

// "Table.Column" for each column, for a select list.
template <typename Record>
void AppendQualifiedNames(QStringList& Names, const char* Table, TRecordColumns<Record> Columns)
{
    for (const auto& column : Columns)
        Names << QLatin1String(Table) + '.' + QLatin1String(column.Name);
}

// Binds ":p_Column" for each column; for an update's "Column=:p_Column" list.
template <typename Record> QString AssignmentList(TRecordColumns<Record> Columns)
{
    QStringList assignments;
    for (const auto& column : Columns)
        assignments << QStringLiteral("\"%1\"=:p_%1").arg(QLatin1String(column.Name));
    return assignments.join(", ");
}

template <typename Record>
void BindColumns(QSqlQuery& Query, const Record& Source, TRecordColumns<Record> Columns)
{
    for (const auto& column : Columns)
        Query.bindValue(":p_" + QLatin1String(column.Name), ColumnValue(Source, column));
}

} // namespace Store

// Reads rows into records: the columns are found in the result once, then each row is
// read by position. Columns the result lacks are left as they are.
template <typename Record> class TRecordReader {
public:
    TRecordReader(const QSqlRecord& Result, std::initializer_list<TRecordColumns<Record>> Tables)
    {
        Find([&Result](QLatin1String Name) { return Result.indexOf(Name); }, Tables);
    }
    TRecordReader(const TRowCursor& Rows, std::initializer_list<TRecordColumns<Record>> Tables)
    {
        Find([&Rows](QLatin1String Name) { return Rows.ColumnIndex(Name); }, Tables);
    }

    void Read(Record& Target, const QSqlQuery& Query) const
    {
        for (const auto& [index, column] : Found_)
            Store::SetColumn(Target, *column, Query.value(index));
    }
    void Read(Record& Target, const TRowCursor& Rows) const
    {
        for (const auto& [index, column] : Found_)
            Store::SetColumn(Target, *column, Rows, index);
    }

private:
    template <typename IndexOf>
    void Find(const IndexOf& Index, std::initializer_list<TRecordColumns<Record>> Tables)
    {
        for (const auto& table : Tables) {
            for (const auto& column : table) {
                const int index = Index(QLatin1String(column.Name));
                if (index >= 0)
                    Found_.emplace_back(index, &column);
            }
        }
    }

    std::vector<std::pair<int, const TRecordColumn<Record>*>> Found_;
};
