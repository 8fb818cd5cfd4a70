/*
 * Tests the text of an order's IIF file and the command that exports it. The OrderIifTest cases
 * build orders in memory, total them with CalculateOrderTotals and compare or parse what
 * OrderIifFile returns. The QuickBooksExportTest cases run the menu command on a shared database:
 * it takes the lock, asks for a path, writes the file, reports the outcome and releases the lock.
 * Dialog answers are queued before the command is triggered and used up in that order, so a queue
 * must match the dialogs a case leads to.
 */
#include "core/uClasses.h"
#include "core/uOrderTotals.h"
#include "core/uTarnwellShow.h"
#include "IniFile.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderIif.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "SharedMainWindowFixture.h"
#include "TabSeparatedReadBack.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QTreeWidget>

// The QuickBooks IIF file of one order: golden cases under tests/data/iif/<case>/ (order.ini
// gives expected.iif), and the export command on the shared database with Bob.
namespace {

class OrderIifTest : public QuillmarkTest {};

// "\t", "\r" and "\n" in a value stand for the characters.
QString Unescaped(QString Text)
{
    // The backslash itself has no escape, so a value cannot hold a backslash followed by t, r or
    // n: "a\new" becomes "a", a line feed and "ew".
    return Text.replace(QLatin1String("\\t"), QLatin1String("\t"))
        .replace(QLatin1String("\\r"), QLatin1String("\r"))
        .replace(QLatin1String("\\n"), QLatin1String("\n"));
}

// order.ini: [Separators] Decimal and Date; [Order] the order's columns with its creation
// date as yyyy-mm-dd; [Item1], [Item2] ... its items in order. The totals are computed as a
// loaded order's are.
void ReadOrder(const IniFile& Ini, TOrder& Order)
{
    const auto text = [&Ini](const QString& Section, const char* Key) {
        return Unescaped(Ini.readString(Section, Key, QString()));
    };
    const auto number = [&Ini](const QString& Section, const char* Key) {
        return Ini.readString(Section, Key, "0").toDouble();
    };
    const auto flag = [&Ini](const QString& Section, const char* Key) {
        return Ini.readBool(Section, Key, false);
    };
    Order.CompanyName = text("Order", "CompanyName");
    // The date has to be there and valid: an invalid QDate would hand zeros for year, month and
    // day to EncodeDate.
    const QDate created = QDate::fromString(text("Order", "OrderCreationDate"), Qt::ISODate);
    Order.OrderCreationDate = EncodeDate(created.year(), created.month(), created.day());
    Order.OrderDiscount = number("Order", "OrderDiscount");
    Order.DeliveryCost = number("Order", "DeliveryCost");
    Order.DeliveryTax1 = number("Order", "DeliveryTax1");
    Order.DeliveryTax1Used = flag("Order", "DeliveryTax1Used");
    // Counts up until a section is missing, so the numbers must run without a gap: with Item1 and
    // Item3 only Item1 is read.
    for (int n = 1; Ini.sectionExists("Item" + QString::number(n)); ++n) {
        const QString section = "Item" + QString::number(n);
        TOrderItem& item = AddOrderItem(Order);
        item.OrderCode = text(section, "OrderCode");
        item.Description = text(section, "Description");
        item.Quantity = static_cast<int>(number(section, "Quantity"));
        item.Price = number(section, "Price");
        item.Tax1Rate = number(section, "Tax1Rate");
        item.Tax1Used = flag(section, "Tax1Used");
        item.Tax2Rate = number(section, "Tax2Rate");
        item.Tax2Used = flag(section, "Tax2Used");
        item.ItemCompoundTax = flag(section, "ItemCompoundTax");
    }
    // Comes last because the totals depend on the items and on the discount and delivery columns
    // set above.
    CalculateOrderTotals(Order);
}

TEST_F(OrderIifTest, GoldenCasesWriteTheExpectedFile)
{
    const QDir root(TestDataPath("iif"));
    const QStringList cases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Without this a missing or empty folder would let the test pass with no case run.
    ASSERT_FALSE(cases.isEmpty());
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = root.filePath(name) + "/";
        const IniFile ini(folder + "order.ini");
        TOrder order;
        ReadOrder(ini, order);
        // front() needs at least one character, so a separator given in order.ini must not be
        // empty. Left out, they default to "." and "/".
        const TIifSeparators separators{.Decimal =
                                            ini.readString("Separators", "Decimal", ".").front(),
                                        .Date = ini.readString("Separators", "Date", "/").front()};
        EXPECT_EQ(OrderIifFile(order, separators), ReadFile(folder + "expected.iif"));
    }
}

// A reader that honours quotes gets every text back in its own field, each line as wide as
// the header of its kind.
TEST_F(OrderIifTest, TextsWithDoubleQuotesReadBackWhole)
{
    const QStringList texts = DoubleQuoteTexts();
    TOrder order;
    order.CompanyName = texts.first();
    order.OrderCreationDate = EncodeDate(2026, 3, 15);
    for (const QString& text : texts) {
        TOrderItem& item = AddOrderItem(order);
        item.OrderCode = text;
        item.Description = text;
        item.Quantity = 1;
        item.Price = 10;
    }
    CalculateOrderTotals(order);
    const QString path = TempPath("order.iif");
    WriteFile(path, OrderIifFile(order, {}));

    // Read back by a separate tab-separated reader rather than compared as bytes, so the quoting
    // is judged by what a reader gets. The records come as three headers, the transaction at index
    // 3, the splits from index 4 and the end line.
    const QList<QStringList> records = PythonTabSeparatedRecords(path, "cp1252");
    // The three header lines, the transaction, a split per item, the end.
    ASSERT_EQ(records.size(), 3 + 1 + texts.size() + 1);
    const QStringList& transactionHeader = records[0];
    const QStringList& splitHeader = records[1];
    const QStringList& transaction = records[3];
    EXPECT_EQ(transaction.size(), transactionHeader.size());
    // Columns are found by header name. For an unknown name indexOf gives -1 and value then an
    // empty string, so the comparison fails instead of reading out of range.
    EXPECT_EQ(transaction.value(transactionHeader.indexOf("NAME")), texts.first());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QStringList& split = records[4 + i];
        SCOPED_TRACE(texts[i].toStdString());
        EXPECT_EQ(split.size(), splitHeader.size());
        EXPECT_EQ(split.value(splitHeader.indexOf("MEMO")), texts[i] + ',' + texts[i]);
        EXPECT_EQ(split.value(splitHeader.indexOf("INVITEM")), texts[i]);
    }
    // The end line closes with a tab, which reads back as a second, empty field.
    EXPECT_EQ(records.last(), QStringList({"ENDTRNS", ""}));
}

TEST_F(OrderIifTest, DateSeparatorOfTheShortDateFormat)
{
    // The first separator outside quoted text counts: "'a.m.' dd-MM" gives "-", not the "." inside
    // the quotes. A space is no separator, so "dd MMM yyyy" falls back to "/", as do "yyyyMMdd"
    // and an empty format.
    const struct {
        const char* format;
        QChar expected;
    } cases[] = {
        {"M/d/yy", u'/'},     {"dd.MM.yy", u'.'},     {"yyyy-MM-dd", u'-'},
        {"d. M. yyyy", u'.'}, {"yyyyMMdd", u'/'},     {"", u'/'},
        {"d 'de' MMM", u'/'}, {"'a.m.' dd-MM", u'-'}, {"dd MMM yyyy", u'/'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateSeparatorOfFormat(c.format), c.expected) << c.format;

    // The default locale belongs to the whole process, so it is put back before the checks and
    // later tests do not inherit it.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const TIifSeparators german = IifSeparators(",");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const TIifSeparators american = IifSeparators("");
    QLocale::setDefault(before);
    EXPECT_EQ(german.Decimal, u',');
    EXPECT_EQ(german.Date, u'.');
    EXPECT_EQ(american.Decimal, u'.');
    EXPECT_EQ(american.Date, u'/');
}

const char Exported[] = "Your Order has been exported to QuickBooks IIF Format.";
// The action keeps the "/" of the order number, while the file name proposed for the same order is
// W-0001.iif.
const char Action[] = "Export Order to QuickBooks - W/0001";

class QuickBooksExportTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        // A German desktop: dates "dd.MM.yy", so the file's dates use ".".
        locale_ = QLocale();
        // Set before the window starts and until TearDown, so that the window and the export see
        // the same desktop.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const int customer = AddTestCustomer("Ann Oak", "Oak Ltd");
        order_ = AddTestOrder(customer, {{"InternalOrderNo", "W/0001"},
                                         {"OrderCreationDate", EncodeDate(2026, 3, 14)}});
        AddTestItem(order_,
                    AddTestProduct("CH-1", {{"Description", "Chair"},
                                            {"CategoryID", AddTestCategory("Seats")}}),
                    {{"Quantity", 3}, {"Price", 4.5}, {"Tax1Rate", 20}, {"Tax1Used", 1}});
        // Calls the start of MainWindowFixture itself; loading the orders, building the tree and
        // sharing the database are then done here step by step. The order was stored above so that
        // LoadOrders finds it, and it can be selected only once the tree exists.
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->LoadOrders(false));
        window_->BuildOrderTree();
        window_->DecimalSeparator = ",";
        ShareDatabase();
        SelectOrder(order_);
    }
    void TearDown() override
    {
        // The default locale is process-wide and would otherwise carry over into the tests that
        // follow.
        QLocale::setDefault(locale_);
        SharedMainWindowFixture::TearDown();
    }

    // The hidden item's command, as a caller runs it.
    void Export() const
    {
        QAction* item = window_->MenuItem("tbiExportOrderQuickbooks");
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isVisible());
        item->trigger();
    }

    // The save dialog chooses Path (none: cancelled) and keeps what it was shown with.
    void AnswerSave(const QString& Path)
    {
        // Path is captured by value because the answer runs during Export, after this method has
        // returned.
        answerer_.AnswerWith([this, Path](QDialog& Dialog) {
            auto* files = qobject_cast<QFileDialog*>(&Dialog);
            // An ASSERT cannot be used in a lambda that returns a value, so the null case is
            // rejected by hand below.
            EXPECT_NE(files, nullptr);
            if (!files)
                return int(QDialog::Rejected);
            // Noted before selectFile, so the last entry is the file name the program proposed and
            // not the one chosen here.
            dialog_ = {files->objectName(), files->windowTitle(), files->nameFilters().join(";"),
                       files->defaultSuffix(),
                       QFileInfo(files->selectedFiles().value(0)).fileName()};
            if (Path.isEmpty())
                return int(QDialog::Rejected);
            files->selectFile(Path);
            return int(QDialog::Accepted);
        });
    }

    // The audit rows' actions joined by "|".
    static QString AuditActions()
    {
        // Without audit rows group_concat gives null, which becomes an empty string. Two rows
        // would read "A|B", so a match with a single action also proves that there is one row.
        return Scalar("select group_concat(Detail, '|') from Audit").toString();
    }

    // After the lock was granted: one audit row, the notice for colleagues, all released.
    void ExpectLockedAndReleased() const
    {
        EXPECT_EQ(AuditActions(), Action);
        EXPECT_EQ(NoticedAction(), Action);
        EXPECT_EQ(answerer_.Unanswered(), 0);
        ExpectReleased();
    }

    QLocale locale_;
    int order_ = 0;
    QStringList dialog_;
};

// 3 x 4.50 = 13.50 plus 20% tax: 16.20, written with the program's "," and the desktop's ".".
const QByteArray ExpectedFile =
    "!TRNS\tTRNSID\tTRNSTYPE\tDATE\tACCNT\tNAME\tCLASS\tAMOUNT\tDOCNUM\tMEMO\tCLEAR\tTOPRINT"
    "\tNAMEISTAXABLE\tADDR1\t\r\n"
    "!SPL\tSPLID\tTRNSTYPE\tDATE\tACCNT\tNAME\tCLASS\tAMOUNT\tDOCNUM\tMEMO\tCLEAR\tQNTY\tPRICE"
    "\tINVITEM\t\r\n"
    "!ENDTRNS\t\r\n"
    "TRNS\t\tPURCHORD\t03.14.26\tCustomer Orders\tOak Ltd\t\t-16,20\t1\t\tN\tY\tN\t\t\r\n"
    "SPL\t\tPURCHORD\t03.14.26\tInventory Asset\t\t\t16,20\t\tChair,CH-1\tN\t3\t13,50\tCH-1\t\r\n"
    "ENDTRNS\t\r\n";

} // namespace

TEST_F(QuickBooksExportTest, WritesTheSelectedOrderUnderTheLockAndThenSaysSo)
{
    const QString path = TempPath("exports/order.iif");
    ASSERT_TRUE(QDir().mkpath(TempPath("exports")));
    AnswerSave(path);
    answerer_.AnswerWith([&path](QDialog&) {
        // Announced only once the whole file is there.
        EXPECT_EQ(ReadFile(path), ExpectedFile);
        return mrOK;
    });
    Export();

    EXPECT_EQ(dialog_, QStringList({"sdlgExportQuickBooks", "Export Order to QuickBooks IIF",
                                    "QuickBooks IIF (*.iif)", "iif", "W-0001.iif"}));
    EXPECT_EQ(answerer_.Shown().last(), Exported);
    // In the expected bytes the date is month first, 03.14.26, and the PRICE column holds the
    // line's 3 x 4.50 = 13,50 rather than the price of one chair. The transaction's -16,20 and the
    // split's 16,20 add up to zero.
    EXPECT_EQ(ReadFile(path), ExpectedFile);
    // The chosen file is alone in its folder, so the export leaves no helper file beside it.
    EXPECT_EQ(QDir(TempPath("exports")).entryList(QDir::Files), QStringList("order.iif"));
    ExpectLockedAndReleased();
}

TEST_F(QuickBooksExportTest, CancelledOrNotReplacedWritesNothing)
{
    const QString existing = TempPath("old.iif");
    const struct {
        const char* what;
        QString path; // empty: the dialog is cancelled
        int replace;  // the answer to the question about an existing file; 0: none asked
        QByteArray after;
    } cases[] = {
        {"cancelled", {}, 0, "old"},
        {"an existing file kept", existing, mrNo, "old"},
        {"an existing file replaced", existing, mrYes, ExpectedFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file, the notice and the audit table are reset for each case; otherwise the checks
        // could pass on what the case before left behind.
        WriteFile(existing, "old");
        QFile::remove(NoticeFile());
        Exec("delete from Audit");
        // The list of shown dialogs grows over the whole test, so each case looks only at what
        // came after this point.
        const qsizetype shownBefore = answerer_.Shown().size();
        AnswerSave(c.path);
        if (c.replace)
            answerer_.Answer(c.replace);
        if (c.replace == mrYes)
            answerer_.Answer(mrOK);
        Export();

        const QStringList shown = answerer_.Shown().mid(shownBefore);
        // The save dialog, then the question if the file exists, then the announcement if it was
        // written: 1 when cancelled, 2 when kept, 3 when replaced.
        EXPECT_EQ(shown.size(), 1 + (c.replace ? 1 : 0) + (c.replace == mrYes ? 1 : 0));
        if (c.replace) {
            EXPECT_EQ(shown.value(1), "old.iif already exists.\n\nDo you want to replace it?");
        }
        EXPECT_EQ(shown.contains(Exported), c.replace == mrYes);
        EXPECT_EQ(ReadFile(existing), c.after);
        // Holds for the cancelled case too: the lock is taken before the save dialog, so backing
        // out still leaves an audit row and a notice.
        ExpectLockedAndReleased();
    }
}

TEST_F(QuickBooksExportTest, AFileThatCannotBeWrittenIsReportedAndLeftAsItWas)
{
    WriteFile(TempPath("plain"), "not a folder");
    ASSERT_TRUE(QDir().mkpath(TempPath("taken.iif")));
    // Two ways to fail: the first path has a plain file where its folder should be, the second is
    // itself a folder.
    const QString paths[] = {TempPath("plain/order.iif"), TempPath("taken.iif")};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        QFile::remove(NoticeFile());
        Exec("delete from Audit");
        AnswerSave(path);
        // True only for taken.iif, so only that path gets the question about replacing before the
        // error message.
        if (QFileInfo::exists(path))
            answerer_.Answer(mrYes); // a folder in the way: replace it
        answerer_.Answer(mrOK);
        Export();

        EXPECT_TRUE(
            answerer_.Shown().last().startsWith("Quillmark was unable to export your Order to " +
                                                QDir::toNativeSeparators(path) + ".\n\n"))
            << answerer_.Shown().last().toStdString();
        EXPECT_FALSE(answerer_.Shown().contains(Exported));
        ExpectLockedAndReleased();
    }
    EXPECT_EQ(ReadFile(TempPath("plain")), "not a folder");
    EXPECT_TRUE(QFileInfo(TempPath("taken.iif")).isDir());
    // The patterns also match names with something added after .iif or plain, so a leftover
    // partial file would show up here.
    EXPECT_EQ(QDir(TempPath("")).entryList({"*.iif*", "plain*"}, QDir::AllEntries),
              QStringList({"plain", "taken.iif"}));
}

TEST_F(QuickBooksExportTest, NothingIsLockedWithoutASelectionOrWhileBobHoldsTheLock)
{
    OrderTreeRows::Unselect(*window_);
    answerer_.Answer(mrOK);
    Export();
    EXPECT_EQ(answerer_.Shown(), QStringList("Please select an Order first."));

    SelectOrder(order_);
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Edit an Order", false, false));
    answerer_.Answer(mrOK); // who holds the lock, and no save dialog after it
    Export();
    // Counted over both attempts: one message for the missing selection and one for Bob's lock, so
    // no save dialog appeared.
    ASSERT_EQ(answerer_.Shown().size(), 2);
    EXPECT_TRUE(answerer_.Shown().last().contains("Bob\nEdit an Order"));
    EXPECT_EQ(answerer_.Unanswered(), 0);
    EXPECT_TRUE(AuditActions().isEmpty());
    EXPECT_EQ(NoticedAction(), QString());
    // A refused attempt must not leave the window counting a lock it never got.
    EXPECT_EQ(window_->LockDepth(), 0);
}
