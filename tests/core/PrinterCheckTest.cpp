/*
 * These tests check that printing is held back with a message when no default printer is found,
 * unless the switch passed in turns the check off. The printer's name is replaced for each test,
 * so the machine's real printers do not matter.
 */
#include "core/uPrinterCheck.h"
#include "Printers.h"
#include "QuillmarkTest.h"

namespace {
class PrinterCheckTest : public QuillmarkTest {
protected:
    void TearDown() override
    {
        // The replaced name is not part of the fixture and would last into later tests. An empty
        // optional removes it, whereas an empty string, as used below, means that there is no
        // default printer.
        Printers::SetDefaultPrinterNameForTesting(std::nullopt);
        QuillmarkTest::TearDown();
    }
};
} // namespace

TEST_F(PrinterCheckTest, WithoutADefaultPrinterOnlyTheSwitchLetsPrintingGoOn)
{
    Printers::SetDefaultPrinterNameForTesting(QString());
    EXPECT_TRUE(CheckDefaultPrinter(true));
    EXPECT_TRUE(answerer_.Shown().isEmpty());

    // Queued only now: the call with true must not have shown anything.
    answerer_.Answer(1);
    EXPECT_FALSE(CheckDefaultPrinter(false));
    EXPECT_EQ(
        answerer_.Shown(),
        QStringList{"Quillmark has been unable to detect a Default Printer on your PC.\n\n"
                    "Please select a Default Printer before trying to Print or Email PDF's, or "
                    "generate Customer Orders and Reports.\n\n"
                    "To disable the Default Printer Check, please go to the Troubleshooting Tab "
                    "in the Tools->Options menu."});
}

TEST_F(PrinterCheckTest, ADefaultPrinterLetsPrintingGoOn)
{
    Printers::SetDefaultPrinterNameForTesting(QString("Office Laser"));
    EXPECT_TRUE(CheckDefaultPrinter(false));
    EXPECT_TRUE(CheckDefaultPrinter(true));
}
