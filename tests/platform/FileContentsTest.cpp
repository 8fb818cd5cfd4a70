/*
 * Checks how reading a file sorts its outcomes: a path where nothing is found is Absent, even if
 * the file vanished just before the open, while something there that cannot be read as a file is
 * Unreadable.
 */
#include "QuillmarkTest.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>

namespace {
class FileContentsTest : public QuillmarkTest {};
} // namespace

TEST_F(FileContentsTest, AFileGoneBeforeTheOpenIsAbsentNotUnreadable)
{
    const QString file = TempPath("TarnwellQuillmark.lck");
    const QString folder = TempPath("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char* name;
        QString path;
        bool removedJustBeforeTheOpen;
        FileContents::Status status;
    } cases[] = {
        {"present", file, false, FileContents::Status::Read},
        // Its holder released the lock between the caller's decision to read and the open.
        {"removed just before the open", file, true, FileContents::Status::Absent},
        {"never there", TempPath("missing.lck"), false, FileContents::Status::Absent},
        {"a file in place of a folder", file + "/inner.lck", false, FileContents::Status::Absent},
        {"a folder in place of the file", folder, false, FileContents::Status::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since one of them removes the file.
        WriteFile(file, "[Lock]\r\nLockID=7\r\n");
        const FileContents contents = ReadFileContents(c.path, [&] {
            if (c.removedJustBeforeTheOpen) {
                ASSERT_TRUE(QFile::remove(c.path));
            }
        });
        EXPECT_EQ(contents.status, c.status);
        // An error text comes with Unreadable only, so an absent file reports none. The bytes read
        // keep their CR LF line ends.
        EXPECT_EQ(contents.error.isEmpty(), c.status != FileContents::Status::Unreadable);
        EXPECT_EQ(contents.bytes,
                  c.status == FileContents::Status::Read ? "[Lock]\r\nLockID=7\r\n" : "");
    }
}
