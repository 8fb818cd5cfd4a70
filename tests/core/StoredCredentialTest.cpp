/*
 * Checks that credentials turn into fixed stored texts and back again, and what reading gives for
 * older or damaged values.
 */
#include "core/uStoredCredential.h"

#include <gtest/gtest.h>

// Settings files written earlier hold these stored forms: the cipher and its key must never
// change.
TEST(CredentialTest, StoredFormsAreStable)
{
    // Each pair is checked in both directions, so the same plain text must give the same stored
    // text every time.
    const struct {
        QString plain;
        QString stored;
    } cases[] = {
        {"secret", "GqT1HtSA"},
        {"mail@example.com", "BKD/APGRSWJtCLLmfenbrA=="},
        {QString::fromUtf8("p\xC3\xA4ssw\xC3\xB6rd\xE2\x82\xAC"), "GQIyH8KD8rVyHDwB/w=="},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncryptStoredCredential(c.plain), c.stored) << c.plain.toStdString();
        EXPECT_EQ(DecryptStoredCredential(c.stored), c.plain) << c.stored.toStdString();
    }
}

TEST(CredentialTest, LongTextRoundTrips)
{
    // 18 characters repeated 40 times give 720, with accented and currency signs spread
    // throughout.
    const QString plain = QString("0123456789 abc \u00e9\u20ac ").repeated(40);
    EXPECT_EQ(DecryptStoredCredential(EncryptStoredCredential(plain)), plain);
}

TEST(CredentialTest, OlderSingleByteTextIsReadAsWindows1252)
{
    // "caf\xE9" enciphered as bytes: not UTF-8.
    EXPECT_EQ(DecryptStoredCredential("CqDwhQ=="), QString::fromUtf8("caf\xC3\xA9"));
}

TEST(CredentialTest, ValueThatIsNotBase64GivesEmpty)
{
    // One wrong character spoils the whole value; no part of it is returned.
    for (const QString stored : {"not base64!", "@@@@", "GqT1H*SA", "G\u00e9T1HtSA"})
        EXPECT_EQ(DecryptStoredCredential(stored), QString()) << stored.toStdString();
}
