/*
 * Runs the TypedSearches table against whatever search a test passes in, with names to fill its
 * data from the same table.
 */
#include "TypedSearches.h"

#include <gtest/gtest.h>

QStringList TypedSearchNames()
{
    QStringList names;
    for (const TTypedSearch& search : TypedSearches)
        names << QString::fromUtf8(search.Name);
    // Several searches may share a name; the first of each stays, in table order.
    names.removeDuplicates();
    return names;
}

void ExpectTypedSearches(const std::function<QStringList(const QString& Typed)>& Search)
{
    for (const TTypedSearch& search : TypedSearches) {
        SCOPED_TRACE(std::string(search.Typed) + " for " + search.Name);
        // The result must be exactly that one name, so a search that also finds others fails.
        const QStringList expected =
            search.Found ? QStringList{QString::fromUtf8(search.Name)} : QStringList{};
        const QStringList found = Search(QString::fromUtf8(search.Typed));
        EXPECT_EQ(found, expected) << found.join("|").toStdString();
    }
}
