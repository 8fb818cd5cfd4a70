/*
 * Keeps the running numbers of orders and quotations in one INI file and proposes the next free
 * one. Load and save both work out the file's name afresh from the settings, so a changed sharing
 * choice takes effect at the next call. A load that meets unusable content sets
 * OrderNumberingUnreadable, and saving is refused until a later load succeeds. ProposeFreeNumber
 * moves only the counter in Settings; it reaches the file with the next SaveOrderNumbering.
 */
#include "uOrderNumbering.h"

#include "data/uOrderListStore.h"
#include "data/uOrders.h"
#include "IniFile.h"
#include "NumberMask.h"
#include "uPaths.h"
#include "UserFolders.h"
#include "uSettings.h"
#include "uTarnwellShow.h"
#include "uTranslate.h"

#include <QDir>

namespace {
const QString NumberingFileName = "TarnwellQuillmarkNo.ini";
const QString Section = "Order Settings";

bool SharedFolderInUse(const TSettings& Settings)
{
    // QDir takes an empty path as the working directory, which exists, so emptiness has to be
    // tested separately.
    return Settings.UseSharedPONumbers && !SharedNumbersFolder.isEmpty() &&
           QDir(SharedNumbersFolder).exists();
}

// A file that exists yet holds neither next number (emptied by a full disk or another
// program) would restart both series at 1, so it counts as unreadable, not as absent.
bool HoldsNoSeries(const IniFile& Ini)
{
    return !Ini.valueExists(Section, "NextInternalOrderNo") &&
           !Ini.valueExists(Section, "NextQuoteNo");
}

bool NextNumberUnreadable(const IniFile& Ini, const QString& Key)
{
    // One missing key is accepted: a file with only NextQuoteNo loads, and the internal order
    // series starts at its default of 1.
    if (!Ini.valueExists(Section, Key))
        return false;
    bool ok = false;
    // Text such as "12a", an empty value or 3000000000, which is beyond an int, fails here.
    Ini.readString(Section, Key).toInt(&ok);
    return !ok;
}

void ReportUnreadable(const QString& FileName, const QString& Reason, QWidget* Owner)
{
    ShowMessageBox(
        TranslateText("PROGRAM_NAME was unable to read the Customer Order INI File at ") +
            FileName + "\n\n" + Reason,
        Owner);
}
} // namespace

QString OrderNumberingFileName(const TSettings& Settings)
{
    const QString folder = SharedFolderInUse(Settings) ? SharedNumbersFolder : DataFolder;
    return UserFolders::WithTrailingSlash(folder) + NumberingFileName;
}

bool LoadOrderNumbering(TSettings& Settings, QWidget* Owner)
{
    // This changes the global itself, so later readers of the folder see the slash too.
    SharedNumbersFolder = UserFolders::WithTrailingSlash(SharedNumbersFolder);
    // Only a warning: OrderNumberingFileName makes the same test, so the load goes on with the
    // data folder's file and can still return true.
    if (Settings.UseSharedPONumbers && !SharedFolderInUse(Settings))
        ShowMessageBox(
            TranslateText("PROGRAM_NAME was unable to locate the Customer Order INI File at ") +
                SharedNumbersFolder,
            Owner);

    const QString fileName = OrderNumberingFileName(Settings);
    const IniFile ini(fileName);
    if (ini.status() == IniFile::Status::Unreadable) {
        Settings.OrderNumberingUnreadable = true;
        ReportUnreadable(fileName, ini.errorString(), Owner);
        return false;
    }
    // The status is tested as well because a missing file holds no keys either, yet must pass and
    // give the defaults.
    if (ini.status() == IniFile::Status::Loaded && HoldsNoSeries(ini)) {
        Settings.OrderNumberingUnreadable = true;
        ReportUnreadable(fileName, TranslateText("It holds no next number."), Owner);
        return false;
    }
    // Both counters are checked before any member is assigned, so one bad number leaves the whole
    // earlier series in place.
    if (NextNumberUnreadable(ini, "NextInternalOrderNo") ||
        NextNumberUnreadable(ini, "NextQuoteNo")) {
        Settings.OrderNumberingUnreadable = true;
        ReportUnreadable(fileName, TranslateText("The next number is not a number."), Owner);
        return false;
    }
    Settings.OrderNumberingUnreadable = false;
    ReadNumberSeries(ini, Settings);
    return true;
}

// Makes no checks of its own; LoadOrderNumbering does them first. It takes any IniFile, as the
// move of the series out of the settings file reads through here as well.
void ReadNumberSeries(const IniFile& Ini, TSettings& Settings)
{
    Settings.GenerateInternalOrderNo = Ini.readBool(Section, "GenerateInternalOrderNo", true);
    Settings.NextInternalOrderNo = Ini.readInteger(Section, "NextInternalOrderNo", 1);
    Settings.InternalOrderPrefix = Ini.readString(Section, "InternalOrderPrefix", "W-");
    Settings.GenerateQuoteNo = Ini.readBool(Section, "GenerateQuoteNo", true);
    Settings.NextQuoteNo = Ini.readInteger(Section, "NextQuoteNo", 1);
    Settings.QuotePrefix = Ini.readString(Section, "QuotePrefix", "Q-");
}

bool SaveOrderNumbering(TSettings& Settings, bool AskToKeep, QWidget* Owner)
{
    const QString fileName = OrderNumberingFileName(Settings);
    // A file outside the shared folder, or one not there yet, is written without asking.
    if (SharedFolderInUse(Settings) && AskToKeep && QFile::exists(fileName)) {
        const int answer = ShowMessageDialog(
            TranslateText("The folder you selected already contains Quotation and Customer Order "
                          "Number settings.  Do you wish to overwrite those?\r\n\r\nIf you would "
                          "like to use Quotation and Customer Order Number settings that have "
                          "been previously shared to this location, select 'No'."),
            miQuestion, mbYesNo, Owner);
        // Only an explicit Yes overwrites: closing the question keeps the shared series,
        // which other users may already be numbering from.
        if (answer != mrYes)
            return LoadOrderNumbering(Settings, Owner);
    }

    IniFile ini(fileName);
    // The flag blocks the save even if the file has become readable since, or the user has just
    // answered Yes: the members may hold defaults, and writing them would restart the series.
    if (Settings.OrderNumberingUnreadable || ini.status() == IniFile::Status::Unreadable) {
        // When only the flag stands in the way, the file may have opened without an error text, so
        // a fixed reason is shown instead.
        ReportUnreadable(fileName,
                         ini.errorString().isEmpty()
                             ? TranslateText("The numbers were not saved, so that the series "
                                             "it holds is kept.")
                             : ini.errorString(),
                         Owner);
        return false;
    }
    // These are the six keys ReadNumberSeries reads. A key added on one side must be added on the
    // other, or its value is lost at the next load.
    ini.writeBool(Section, "GenerateInternalOrderNo", Settings.GenerateInternalOrderNo);
    ini.writeInteger(Section, "NextInternalOrderNo", Settings.NextInternalOrderNo);
    ini.writeString(Section, "InternalOrderPrefix", Settings.InternalOrderPrefix);
    ini.writeBool(Section, "GenerateQuoteNo", Settings.GenerateQuoteNo);
    ini.writeInteger(Section, "NextQuoteNo", Settings.NextQuoteNo);
    ini.writeString(Section, "QuotePrefix", Settings.QuotePrefix);
    QString error;
    if (!ini.save(&error)) {
        ShowMessageBox(
            TranslateText("An error occurred while saving the Customer Order INI File ") +
                fileName + "\n\n" + error,
            Owner);
        return false;
    }
    return true;
}

// Pads but never cuts: with the prefix "W-", 42 gives "W-00042" and 123456 gives "W-123456".
QString GeneratedNumber(const QString& Prefix, int NextNumber)
{
    return Prefix + FormatFloat("00000", NextNumber);
}

QString ProposeFreeNumber(TSettings& Settings, bool Quotation)
{
    // Past this many taken numbers the next one is proposed regardless.
    constexpr int MaxTakenNumbers = 1000;
    // A reference, so the increment in the loop moves the counter in Settings itself.
    int& next = Quotation ? Settings.NextQuoteNo : Settings.NextInternalOrderNo;
    const QString& prefix = Quotation ? Settings.QuotePrefix : Settings.InternalOrderPrefix;
    QString number = GeneratedNumber(prefix, next);
    // With next at 7 and numbers 7 and 8 taken, the result is number 9 and the counter rests on 9,
    // not 10; moving it past a used number is left to the caller. With 1 to 1000 all taken, 1001
    // is returned without a look-up.
    for (int passed = 0; passed < MaxTakenNumbers; ++passed) {
        if (!OrderListStore::FindByNumber(SharedConnection(), Quotation, number).Found())
            break;
        number = GeneratedNumber(prefix, ++next);
    }
    return number;
}
