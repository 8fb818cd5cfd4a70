/*
 * Runs the command-line PDF tools and returns their output, normalized or as printed.
 */
#include "PdfTools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

bool HavePdfTools()
{
    for (const char* tool : {"pdftotext", "pdfinfo", "pdffonts"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return false;
    return true;
}

namespace {

QString ToolOutput(const QString& Tool, const QStringList& Arguments)
{
    QProcess process;
    process.start(Tool, Arguments);
    // A tool that cannot start, exits with an error or takes over 60 seconds gives an empty text.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString PdfToolOutput(const QString& Tool, const QStringList& Arguments)
{
    return ToolOutput(Tool, Arguments).normalized(QString::NormalizationForm_KC);
}

QString PdfTextAsMapped(const QString& Path)
{
    return ToolOutput("pdftotext", {Path, "-"});
}

QString PdfInfoField(const QString& Path, const QString& Field)
{
    // Field enters the pattern unescaped. The multiline option lets ^ match at each line, so
    // "Pages: 3" gives "3"; no match gives an empty text.
    const QRegularExpression line("^" + Field + ":\\s*(.*)$", QRegularExpression::MultilineOption);
    return line.match(PdfToolOutput("pdfinfo", {Path})).captured(1).trimmed();
}
