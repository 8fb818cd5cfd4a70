/*
 * Checks the correction of a PDF font's ToUnicode map, which decides what characters copied text
 * gives, so that radicals, presentation forms and ligatures become ordinary characters. Map puts
 * the sections under test into a whole CMap, and CorrectedToUnicodeMap returns either the full
 * corrected map or no value when nothing has to change. CorrectPdfTextMaps takes an entire
 * document and changes it in place.
 */
#include "PdfTextMaps.h"

#include <gtest/gtest.h>

namespace {

QByteArray Map(const QByteArray& sections)
{
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
           sections + "endcmap\nend\nend\n";
}

} // namespace

TEST(PdfTextMapsTest, PresentationFormsBecomeTheCharactersTheyStandFor)
{
    // Neighbouring radicals do not lead to neighbouring ideographs: 2F2D gives 5C71 but 2F2E gives
    // 5DDB, so a range with one start value has to become an array.
    const struct {
        const char* what;
        QByteArray sections;
        QByteArray corrected; // empty: the map needs no change
    } cases[] = {
        {"a range over radicals becomes one entry per code",
         "1 beginbfrange\n<0010> <0013> <2F2C>\nendbfrange\n",
         "1 beginbfrange\n<0010> <0013> [<5C6E> <5C71> <5DDB> <5DE5>]\nendbfrange\n"},
        {"an array of a range: radical, Arabic forms and the lam-alef ligature",
         "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<2F29> <FEE3> <FEFB> <0041> ]\n"
         "endbfrange\n",
         "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<5C0F> <0645> <06440627> <0041> "
         "]\nendbfrange\n"},
        {"single codes: a compatibility ideograph, a Latin ligature",
         "2 beginbfchar\n<0005> <F900>\n<0006> <FB03>\nendbfchar\n",
         "2 beginbfchar\n<0005> <8C48>\n<0006> <006600660069>\nendbfchar\n"},
        {"a code that is itself a radical's value is not a destination",
         "1 beginbfchar\n<2F2D> <5C71>\nendbfchar\n", ""},
        {"ideographs, letters and a range of plain letters stay",
         "1 beginbfrange\n<0001> <0003> <0041>\nendbfrange\n"
         "2 beginbfchar\n<0004> <5C71>\n<0005> <0627>\nendbfchar\n",
         ""},
    };
    for (const auto& c : cases) {
        const auto corrected = CorrectedToUnicodeMap(Map(c.sections));
        if (c.corrected.isEmpty())
            EXPECT_FALSE(corrected.has_value()) << c.what;
        else
            EXPECT_EQ(corrected.value_or(""), Map(c.corrected)) << c.what;
    }
}

TEST(PdfTextMapsTest, ADocumentThatCannotBeReadIsRefusedAndKept)
{
    QByteArray pdf = "%PDF-1.4\nnot a document\n";
    const QByteArray before = pdf;
    // The text returned is the reason for the refusal; an empty one would mean success.
    EXPECT_FALSE(CorrectPdfTextMaps(pdf).isEmpty());
    EXPECT_EQ(pdf, before);
}
