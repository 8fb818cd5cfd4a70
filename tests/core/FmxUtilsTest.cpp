#include "core/FmxUtils.h"

#include "QuillmarkTest.h"

#include <filesystem>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
class FmxUtilsTest : public QuillmarkTest {
protected:
    static QByteArray Pattern(int size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i % 251);
        return bytes;
    }
    static void MakeReadOnly(const QString& path)
    {
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                    QFileDevice::ReadOther));
    }
    // Every entry of a folder, so that leftover temporary files show up.
    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};
} // namespace

TEST_F(FmxUtilsTest, CopyIntoAFolderNamedWithOrWithoutTrailingSlash)
{
    WriteFile(TempPath("pdf/order.pdf"), "new");
    for (const char* folder : {"out", "out/"}) {
        WriteFile(TempPath("out/order.pdf"), "an older and longer copy");
        QString error;
        ASSERT_TRUE(CopyFileTo(TempPath("pdf/order.pdf"), TempPath(folder), &error))
            << error.toStdString();
        EXPECT_EQ(ReadFile(TempPath("out/order.pdf")), "new") << folder;
        EXPECT_EQ(Entries(TempPath("out")), QStringList{"order.pdf"}) << folder;
    }
}

TEST_F(FmxUtilsTest, CopiesEveryByteWhateverTheSize)
{
    for (const int size : {0, 1, 8191, 8192, 8193, 3 * 8192 + 5}) {
        const QByteArray contents = Pattern(size);
        const QString source = TempPath(QString("source-%1.bin").arg(size));
        const QString copy = TempPath(QString("copy-%1.bin").arg(size));
        WriteFile(source, contents);
        QString error;
        ASSERT_TRUE(CopyFileTo(source, copy, &error)) << size << error.toStdString();
        EXPECT_TRUE(QFileInfo::exists(copy)) << size;
        EXPECT_EQ(ReadFile(copy), contents) << size;
    }
}

TEST_F(FmxUtilsTest, CopyOrMoveOntoItselfIsRefusedAndKeepsTheFile)
{
    const QString file = TempPath("dir/file.txt");
    WriteFile(file, "keep me");
    ASSERT_TRUE(QFile::link(file, TempPath("symlink.txt")));
    std::filesystem::create_hard_link(file.toStdString(), TempPath("hardlink.txt").toStdString());

    const QString sameFile[] = {
        temp_.path() + "/dir/./file.txt",
        temp_.path() + "/dir/../dir/file.txt",
        TempPath("dir"),
        TempPath("symlink.txt"),
        TempPath("hardlink.txt"),
    };
    for (const QString& name : sameFile) {
        QString error;
        EXPECT_FALSE(CopyFileTo(file, name, &error)) << name.toStdString();
        EXPECT_EQ(error, "Cannot copy file " + file + " onto itself");
        error.clear();
        EXPECT_FALSE(MoveFileTo(file, name, &error)) << name.toStdString();
        EXPECT_EQ(error, "Cannot move file " + file + " onto itself");
        EXPECT_EQ(ReadFile(file), "keep me") << name.toStdString();
    }
}

TEST_F(FmxUtilsTest, FailedCopyNamesTheFileAndLeavesTheDestinationAlone)
{
    const QString source = TempPath("source.txt");
    WriteFile(source, "new contents");
    WriteFile(TempPath("locked.txt"), "kept");
    MakeReadOnly(TempPath("locked.txt"));
    WriteFile(TempPath("existing.txt"), "kept");

    const struct {
        QString source;
        QString destination;
        QString error;
    } cases[] = {
        {TempPath("missing.txt"), TempPath("existing.txt"),
         "Cannot open file " + TempPath("missing.txt")},
        {source, TempPath("no/folder.txt"), "Cannot create file " + TempPath("no/folder.txt")},
        {source, TempPath("locked.txt"), "Cannot create file " + TempPath("locked.txt")},
        // Unreadable from the first byte: nothing may reach the destination.
        {"/proc/self/mem", TempPath("existing.txt"), "Cannot read file /proc/self/mem"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(CopyFileTo(c.source, c.destination, &error)) << c.destination.toStdString();
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(ReadFile(TempPath("existing.txt")), "kept");
    EXPECT_EQ(ReadFile(TempPath("locked.txt")), "kept");
    EXPECT_EQ(Entries(temp_.path()).filter(".txt"),
              (QStringList{"existing.txt", "locked.txt", "source.txt"}));
}

TEST_F(FmxUtilsTest, MoveLeavesNothingBehindWhetherItRenamesOrCopies)
{
    const struct {
        const char* destination;
        const char* target;
        bool taken; // the target exists, so renaming fails and the file is copied
    } cases[] = {
        {"archive/renamed.pdf", "archive/renamed.pdf", false},
        {"archive/", "archive/order.pdf", false},
        {"archive", "archive/order.pdf", true},
        {"archive/order.pdf", "archive/order.pdf", true},
    };
    QDir().mkpath(TempPath("archive"));
    for (const auto& c : cases) {
        QFile::remove(TempPath(c.target));
        if (c.taken)
            WriteFile(TempPath(c.target), "an older and longer copy");
        WriteFile(TempPath("pdf/order.pdf"), "current");
        QString error;
        ASSERT_TRUE(MoveFileTo(TempPath("pdf/order.pdf"), TempPath(c.destination), &error))
            << c.destination << error.toStdString();
        EXPECT_EQ(ReadFile(TempPath(c.target)), "current") << c.destination;
        EXPECT_TRUE(Entries(TempPath("pdf")).isEmpty()) << c.destination;
    }
}

TEST_F(FmxUtilsTest, FailedMoveKeepsTheSource)
{
    const QString source = TempPath("pdf/order.pdf");
    WriteFile(source, "current");
    MakeReadOnly(source);
    WriteFile(TempPath("archive/order.pdf"), "older");
    QString error;
    EXPECT_FALSE(MoveFileTo(source, TempPath("archive/order.pdf"), &error));
    EXPECT_EQ(error, "Cannot move file " + source);
    EXPECT_EQ(ReadFile(source), "current");
    EXPECT_EQ(ReadFile(TempPath("archive/order.pdf")), "older");

    // A read-only file still moves where renaming works.
    EXPECT_TRUE(MoveFileTo(source, TempPath("archive/renamed.pdf"), &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(source));

    WriteFile(source, "current");
    EXPECT_FALSE(MoveFileTo(source, TempPath("no/folder.pdf"), &error));
    EXPECT_EQ(error, "Cannot create file " + TempPath("no/folder.pdf"));
    EXPECT_EQ(ReadFile(source), "current");

    EXPECT_FALSE(MoveFileTo(TempPath("missing.pdf"), TempPath("archive"), &error));
    EXPECT_EQ(error, "Cannot open file " + TempPath("missing.pdf"));
}

TEST_F(FmxUtilsTest, MoveIfElsewhereNeverReplacesAFile)
{
    const struct {
        const char* destination;
        const char* present; // a file at the destination before the move, or nullptr
        bool moved;
        const char* after; // what the destination holds afterwards
    } cases[] = {
        {"archive/order.pdf", nullptr, true, "current"},
        {"archive/order.pdf", "archived", false, "archived"},
        {"pdf/order.pdf", nullptr, false, "current"},  // the same folder
        {"pdf//order.pdf", nullptr, false, "current"}, // the same file spelt otherwise
        {"missing/order.pdf", nullptr, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        QDir(TempPath("archive")).removeRecursively();
        QDir().mkpath(TempPath("archive"));
        if (c.present)
            WriteFile(TempPath(c.destination), c.present);
        WriteFile(TempPath("pdf/order.pdf"), "current");
        EXPECT_EQ(MoveFileIfElsewhere(TempPath("pdf/order.pdf"), TempPath(c.destination)), c.moved);
        EXPECT_EQ(QFileInfo::exists(TempPath("pdf/order.pdf")), !c.moved);
        EXPECT_EQ(ReadFile(TempPath(c.destination)), c.after);
    }
    EXPECT_FALSE(MoveFileIfElsewhere(TempPath("none.pdf"), TempPath("archive/none.pdf")));
    EXPECT_FALSE(QFileInfo::exists(TempPath("archive/none.pdf")));
}

TEST_F(FmxUtilsTest, SizeAndAttributes)
{
    WriteFile(TempPath("plain.txt"), "12345");
    WriteFile(TempPath(".hidden"), "");
    WriteFile(TempPath("locked.txt"), "x");
    MakeReadOnly(TempPath("locked.txt"));
    QDir().mkpath(TempPath("folder"));

    EXPECT_EQ(FileSizeOf(TempPath("plain.txt")), 5);
    EXPECT_EQ(FileSizeOf(TempPath(".hidden")), 0);
    EXPECT_EQ(FileSizeOf(TempPath("missing.txt")), -1);
    EXPECT_EQ(FileSizeOf(""), -1);

    const struct {
        const char* name;
        int attr;
        bool expected;
    } cases[] = {
        {"plain.txt", faReadOnly, false},
        {"locked.txt", faReadOnly, true},
        {"plain.txt", faHidden, false},
        {".hidden", faHidden, true},
        {"plain.txt", faDirectory, false},
        {"folder", faDirectory, true},
        {"locked.txt", faReadOnly | faHidden, false}, // every bit asked for must be set
        {"missing.txt", 0, false},
        {"missing.txt", faReadOnly, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileHasAttr(TempPath(c.name), c.attr), c.expected) << c.name << " " << c.attr;
}

TEST(FileNameTextTest, UnsafeCharactersBecomeDashes)
{
    EXPECT_EQ(MakeFileNameSafe("A/B:C"), "A-B-C");
    EXPECT_EQ(MakeFileNameSafe("\\/:*?\"<>|"), "---------");
    EXPECT_EQ(MakeFileNameSafe(QString::fromUtf8("Müller & Sons (2).pdf")),
              QString::fromUtf8("Müller & Sons (2).pdf"));
}

TEST(FileNameTextTest, KeepDigitsAndDecimalDropsSignsAndGrouping)
{
    const struct {
        const char* text;
        const char* separator;
        const char* expected;
    } cases[] = {
        {"-1,234.50", ".", "1234.50"},
        {"-1.234,50", ",", "1234,50"},
        {"1.234,50", ".", "1.23450"},
        {"EUR 12", ".", "12"},
        {"", ".", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepDigitsAndDecimal(c.text, c.separator), c.expected) << c.text;
}
