/*
 * Loads the golden import cases from disk, so that a test can set what the importer reads against
 * what was recorded. CsvImportCases walks the case folders and fills one struct from the three
 * files in each, with the helpers above it turning bytes into JSON, preparations and rows. A file
 * that does not open or parse, or an unknown preparation name, adds a non-fatal failure and
 * loading goes on with empty or default values, so one run can report several broken folders.
 */
#include "CsvImportCases.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

namespace {

// An unopened file gives empty bytes after the failure. For a JSON file ReadJson then adds a
// second failure, since empty input does not parse.
QByteArray ReadBytes(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << Path.toStdString() << ": " << file.errorString().toStdString();
    return file.readAll();
}

QJsonDocument ReadJson(const QString& Path)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(ReadBytes(Path), &error);
    if (error.error != QJsonParseError::NoError)
        ADD_FAILURE() << Path.toStdString() << ": " << error.errorString().toStdString();
    return document;
}

TCsvPreparation PreparationNamed(const QString& Name)
{
    const std::pair<const char*, TCsvPreparation> names[]{
        {"Product", TCsvPreparation::Product},
        {"Act", TCsvPreparation::Act},
        {"Maximizer", TCsvPreparation::Maximizer},
        {"Goldmine", TCsvPreparation::Goldmine},
        {"Outlook", TCsvPreparation::Outlook},
        {"OutlookExpress", TCsvPreparation::OutlookExpress},
        {"Excel", TCsvPreparation::Excel},
    };
    for (const auto& [name, preparation] : names) {
        if (Name == QLatin1String(name))
            return preparation;
    }
    ADD_FAILURE() << "no preparation named " << Name.toStdString();
    // The test has already failed here; the value only lets loading go on.
    return TCsvPreparation::Excel;
}

std::vector<TCsvRow> RecordsOf(const QJsonArray& Records)
{
    std::vector<TCsvRow> rows;
    for (const QJsonValue& record : Records) {
        TCsvRow row;
        row.Line = record["line"].toInt();
        for (const QJsonValue& field : record["fields"].toArray())
            row.Fields << field.toString();
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

std::vector<TCsvImportCase> CsvImportCases()
{
    const QDir root(QStringLiteral(QUILLMARK_TEST_DATA "/csv-import"));
    std::vector<TCsvImportCase> cases;
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        TCsvImportCase c;
        c.Name = name;
        c.Folder = root.filePath(name) + "/";
        c.Input = ReadBytes(c.Folder + "input.csv");
        const QJsonObject settings = ReadJson(c.Folder + "case.json").object();
        c.Preparation = PreparationNamed(settings["preparation"].toString());
        // Without a number in case.json the data starts at row 1, while a missing "titles" or
        // "unreadFromLine" becomes false or 0.
        c.FirstDataRow = settings["firstDataRow"].toInt(1);
        c.FirstRowHasTitles = settings["titles"].toBool();
        c.UnreadFromLine = settings["unreadFromLine"].toInt();
        const QJsonObject mapping = settings["mapping"].toObject();
        for (auto target = mapping.begin(); target != mapping.end(); ++target)
            c.Mapping.push_back({target.key(), target.value().toInt()});
        // QJsonObject hands out its keys in alphabetical order, not by column: {"A": 3, "B": 1}
        // arrives as A, B and must become B, A.
        std::sort(c.Mapping.begin(), c.Mapping.end(),
                  [](const TCsvMapping& a, const TCsvMapping& b) { return a.Column < b.Column; });
        c.Records = RecordsOf(ReadJson(c.Folder + "records.json").array());
        cases.push_back(std::move(c));
    }
    return cases;
}
