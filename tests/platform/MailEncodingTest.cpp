/*
 * Checks how MailEncoding writes a file name as a header parameter: in quotes when plain ASCII
 * will do, percent-encoded otherwise, and in numbered sections when too long for a line. The first
 * test compares exact text, while the second takes a folded header apart and decodes it as a mail
 * reader would.
 */
#include "MailEncoding.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

// The name and filename parameters of a file's part.
namespace {

// A name with other than ASCII, of 120 characters.
const QString Long120 = u"M\u00fcller \u2013 Invoice \u20ac "_s.repeated(6) + "01.pdf";

} // namespace

TEST(MailParameterTest, WritesAPlainAsciiNameInQuotesAndAnyOtherAsRfc2231)
{
    // Quotes and backslashes get a backslash before them. The last name is plain ASCII but looks
    // like an encoded word, which some readers would decode, so it is percent-encoded too. The
    // long delivery note stays one quoted string, while the name without spaces in the next test
    // is cut into sections.
    const struct {
        QString name;
        const char* written;
    } cases[] = {
        {"plan.pdf", R"(filename="plan.pdf")"},
        {R"(a "b" \c; (d).pdf)", R"(filename="a \"b\" \\c; (d).pdf")"},
        {"Delivery note for the order of the fourteenth of March with its items.pdf",
         R"(filename="Delivery note for the order of the fourteenth of March with its items.pdf")"},
        {u"M\u00fcller \u2013 Invoice.pdf"_s,
         "filename*=UTF-8''M%C3%BCller%20%E2%80%93%20Invoice.pdf"},
        {u"\u20ac 5; a=b (c)*'%!#$&+^`{|}~.pdf"_s,
         "filename*=UTF-8''%E2%82%AC%205%3B%20a%3Db%20%28c%29%2A%27%25!#$&+^`{|}~.pdf"},
        {"=?UTF-8?B?eA==?=.pdf", "filename*=UTF-8''%3D%3FUTF-8%3FB%3FeA%3D%3D%3F%3D.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MailEncoding::parameter("filename", c.name).toStdString(), c.written)
            << c.name.toStdString();
}

// Each section on a line of its own within the limit, each decoding alone as readers decode
// them, together the whole name.
TEST(MailParameterTest, ContinuesALongNameInSectionsOfWholeCharacters)
{
    // Captures the section number, the text and, inside the text, the charset prefix. The
    // semicolon is optional because the last section has none.
    static const QRegularExpression section(R"(^ ?filename\*(\d+)\*=((UTF-8'')?[^;]*);?$)");
    for (const QString& name : {Long120, QString(200, u'\u20ac'), "order-" + QString(70, 'x')}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray header = MailEncoding::headerLine(
            "Content-Disposition", "attachment; " + MailEncoding::parameter("filename", name));
        // The header ends in CRLF, so splitting leaves a CR on each line and an empty piece at the
        // end.
        QList<QByteArray> lines = header.split('\n');
        ASSERT_EQ(lines.takeFirst(), "Content-Disposition: attachment;\r");
        ASSERT_EQ(lines.takeLast(), "");
        QString decoded;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArray line = lines[i].chopped(1);
            EXPECT_LE(line.size(), 78) << line.toStdString();
            const QRegularExpressionMatch match = section.match(QString::fromLatin1(line));
            ASSERT_TRUE(match.hasMatch()) << line.toStdString();
            EXPECT_EQ(match.captured(1).toInt(), i);
            // RFC 2231 states the charset once, in section 0.
            EXPECT_EQ(!match.captured(3).isEmpty(), i == 0);
            // A new decoder for each section, so a character cut in two is an error instead of
            // being completed by the next line. The nine characters %E2%82%AC of a euro sign must
            // therefore stay together.
            QStringDecoder utf8(QStringDecoder::Utf8);
            decoded += utf8(QByteArray::fromPercentEncoding(
                match.captured(2).mid(match.captured(3).size()).toLatin1()));
            EXPECT_FALSE(utf8.hasError()) << line.toStdString();
        }
        EXPECT_EQ(decoded, name);
    }
}
