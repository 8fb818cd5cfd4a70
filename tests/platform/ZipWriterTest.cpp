/*
 * Writes archives with writeZipArchive and checks them from outside, by reading them back with
 * libzip and by listing the target folder. The first test covers success, with names, contents,
 * compression and the replaced target. The second goes through the reasons for failure, each with
 * and without an older archive in place, and expects an error text and an untouched folder.
 */
#include "ZipWriter.h"

#include "QuillmarkTest.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {
// Holds copies, so an entry stays usable after the archive it came from is closed.
struct Entry {
    QString name;
    QByteArray bytes;
    zip_uint16_t method = 0;
};

// The archive's entries as libzip reads them back; empty when it cannot be opened.
std::vector<Entry> ReadArchive(const QString& path)
{
    std::vector<Entry> entries;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // The buffer gets the uncompressed size and starts as zeros, so an entry that cannot be
        // opened keeps its length but not its content, and the comparison shows it.
        Entry entry{QString::fromUtf8(stat.name), QByteArray(qsizetype(stat.size), '\0'),
                    stat.comp_method};
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (file) {
            zip_fread(file, entry.bytes.data(), stat.size);
            zip_fclose(file);
        }
        entries.push_back(entry);
    }
    zip_close(archive);
    return entries;
}
} // namespace

class ZipWriterTest : public QuillmarkTest {};

TEST_F(ZipWriterTest, StoresEachFileUnderItsBareNameAndReplacesAnOlderArchive)
{
    QByteArray noise(300000, '\0');
    // The fixed seed gives the same bytes on every run. The length is a multiple of four, so 75000
    // numbers fill all 300000 bytes.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const struct {
        QString path;
        QByteArray bytes;
    } files[] = {
        {TempPath("pdf/Order 1001.pdf"), QByteArray("%PDF-1.4 ").repeated(5000)},
        {TempPath("other/Übersicht.bin"), noise},
        {TempPath("empty.txt"), {}},
    };
    QStringList paths;
    for (const auto& f : files) {
        WriteFile(f.path, f.bytes);
        paths += f.path;
    }
    const QString zipPath = TempPath("out/Order 1001.zip");
    // The target exists and is not an archive, so it has to be replaced and cannot be opened and
    // added to.
    WriteFile(zipPath, "an older file, not even a zip");

    QString error;
    ASSERT_TRUE(writeZipArchive(zipPath, paths, &error)) << error.toStdString();

    const std::vector<Entry> entries = ReadArchive(zipPath);
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(entries.size(), std::size(files));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, QFileInfo(files[i].path).fileName());
        EXPECT_EQ(entries[i].bytes, files[i].bytes) << i;
    }
    // Checked for the repetitive text alone; random bytes and an empty file gain nothing from
    // deflate.
    EXPECT_EQ(entries[0].method, ZIP_CM_DEFLATE);
    // Also shows that no working file stays beside the archive.
    EXPECT_EQ(QDir(TempPath("out")).entryList(QDir::Files), QStringList{"Order 1001.zip"});
}

TEST_F(ZipWriterTest, AFailureLeavesTheTargetAsItWas)
{
    WriteFile(TempPath("a/report.pdf"), "first");
    WriteFile(TempPath("b/report.pdf"), "second");
    WriteFile(TempPath("a/notes.txt"), "notes");
    // In the first case a good file comes before the missing one, so the failure arrives when part
    // of the work may be done. The two reports come from different folders but would share one
    // bare name in the archive.
    const struct {
        const char* what;
        QString zipPath;
        QStringList files;
    } cases[] = {
        {"missing file",
         TempPath("out/docs.zip"),
         {TempPath("a/notes.txt"), TempPath("a/missing.pdf")}},
        {"a folder", TempPath("out/docs.zip"), {TempPath("a")}},
        {"two files of one name",
         TempPath("out/docs.zip"),
         {TempPath("a/report.pdf"), TempPath("b/report.pdf")}},
        {"no files", TempPath("out/docs.zip"), {}},
        {"no such folder", TempPath("gone/docs.zip"), {TempPath("a/notes.txt")}},
    };
    for (const bool older : {false, true}) {
        for (const auto& c : cases) {
            const QString trace = QString("%1, %2").arg(c.what, older ? "older file" : "none");
            // Each run starts from an empty folder, so a file left by one case cannot be counted
            // against the next.
            QDir(TempPath("out")).removeRecursively();
            QDir().mkpath(TempPath("out"));
            if (older)
                WriteFile(TempPath("out/docs.zip"), "older archive");

            QString error;
            EXPECT_FALSE(writeZipArchive(c.zipPath, c.files, &error)) << trace.toStdString();
            EXPECT_FALSE(error.isEmpty()) << trace.toStdString();
            const QStringList expected = older ? QStringList{"docs.zip"} : QStringList{};
            // Hidden files are listed too, so that a leftover with a leading dot would be noticed.
            EXPECT_EQ(QDir(TempPath("out")).entryList(QDir::Files | QDir::Hidden), expected)
                << trace.toStdString();
            if (older) {
                EXPECT_EQ(ReadFile(TempPath("out/docs.zip")), "older archive")
                    << trace.toStdString();
            }
        }
    }
}
