/*
 * Checks CalcFileCRC32 on files written by the test, from an empty one to one longer than a single
 * read, and on names it must refuse. A refusal returns false with a message and leaves the
 * caller's value as it was.
 */
#include "core/Crc32.h"

#include "QuillmarkTest.h"

namespace {
class Crc32Test : public QuillmarkTest {};
} // namespace

TEST_F(Crc32Test, Crc32OfFileContents)
{
    QByteArray blocks(70000, Qt::Uninitialized); // spans three read blocks
    for (int i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<char>(i % 251);
    const struct {
        QByteArray contents;
        quint32 expected;
    } cases[] = {
        {"", 0},
        {"abc", 0x352441C2},
        {"123456789", 0xCBF43926},
        {QByteArray(32768, 'a'), 0xECDA5FE3},
        {blocks, 0x9FE1C7C1},
    };
    for (const auto& c : cases) {
        WriteFile(TempPath("data.bin"), c.contents);
        // Starts at a value other than zero, so the empty file passes only if the function really
        // stores 0.
        quint32 crc = 0xDEADBEEF;
        QString error;
        ASSERT_TRUE(CalcFileCRC32(TempPath("data.bin"), &crc, &error)) << error.toStdString();
        EXPECT_EQ(crc, c.expected) << c.contents.size() << " bytes";
    }
}

TEST_F(Crc32Test, Crc32OfAMissingFileIsRefused)
{
    const QString message =
        "File specified for CRC32 Value Generation does not exist.  CRC32 Generation aborted.";
    // A missing file, an existing folder and an empty name are all refused with the same message.
    for (const QString& name : {TempPath("missing.bin"), temp_.path(), QString()}) {
        quint32 crc = 7;
        QString error;
        EXPECT_FALSE(CalcFileCRC32(name, &crc, &error)) << name.toStdString();
        EXPECT_EQ(error, message);
        EXPECT_EQ(crc, 7u);
    }
}
