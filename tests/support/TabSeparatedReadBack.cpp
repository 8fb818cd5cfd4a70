/*
 * Has Python's csv module read a tab-separated file and takes the records back as JSON on standard
 * output.
 */
#include "TabSeparatedReadBack.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace {

// Strict: a quoted field must end in a quote followed by the delimiter or the line's end.
const char ReadScript[] = R"(import csv, json, sys
with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:
    json.dump(list(csv.reader(f, delimiter='\t', strict=True)), sys.stdout)
)";

} // namespace

QStringList DoubleQuoteTexts()
{
    // In turn: a quote opened and never closed, a quoted word inside, quotes already doubled, and
    // a single quote in the middle.
    return {R"("Ann Oak)", R"(Oak "Elm" Ltd)", R"(Say ""hi"")", R"(12" pipe)"};
}

QList<QStringList> PythonTabSeparatedRecords(const QString& Path, const QString& Encoding)
{
    QProcess python;
    // After -c, the first argument of the script is Path and the second Encoding.
    python.start("python3", {"-c", ReadScript, Path, Encoding});
    // Also false when python3 cannot be started or takes over 30 seconds.
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        ADD_FAILURE() << "python3 could not read " << Path.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    QList<QStringList> records;
    for (const QJsonValue& record : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        records.append(record.toVariant().toStringList());
    return records;
}
