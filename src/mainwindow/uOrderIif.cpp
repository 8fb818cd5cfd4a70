/*
 * Turns one order into the bytes of a tab-separated IIF file. OrderIifFile puts the fixed header
 * lines, the transaction line, a split line per item and the end line together as text and encodes
 * it once at the end. TIifFields formats the amounts and dates with the separators it was given,
 * and Line joins the values. Columns are matched by position only, so the value lists must follow
 * the header lines exactly.
 */
#include "uOrderIif.h"

#include "core/uClasses.h"
#include "core/uNumberText.h"
#include "DateTimeUtils.h"
#include "NumberMask.h"
#include "TextFile.h"

#include <QLocale>
#include <QStringList>

namespace {

// Each of the first two lines names 14 columns, the line type included, and TransactionLine and
// SplitLine each pass 14 values. A column added or moved here needs the same change there.
const QLatin1String HeaderLines("!TRNS\tTRNSID\tTRNSTYPE\tDATE\tACCNT\tNAME\tCLASS\tAMOUNT\tDOCNUM"
                                "\tMEMO\tCLEAR\tTOPRINT\tNAMEISTAXABLE\tADDR1\t\r\n"
                                "!SPL\tSPLID\tTRNSTYPE\tDATE\tACCNT\tNAME\tCLASS\tAMOUNT\tDOCNUM"
                                "\tMEMO\tCLEAR\tQNTY\tPRICE\tINVITEM\t\r\n"
                                "!ENDTRNS\t\r\n");
const QLatin1String EndLine("ENDTRNS\t\r\n");
const QLatin1String TransactionType("PURCHORD");

// A value as one field: the characters that separate fields and lines become blanks.
QString Field(QString Value)
{
    // Done before the quoting, so that TabSeparatedField never meets a separator inside the value.
    for (QChar& c : Value)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return TabSeparatedField(Value);
}

QString Line(const QStringList& Values)
{
    QString line;
    // The TAB follows each value, the last one too, as in the header lines. An empty value still
    // writes its TAB and so keeps the later columns in place.
    for (const QString& value : Values)
        line += Field(value) + u'\t';
    return line + QLatin1String("\r\n");
}

class TIifFields {
public:
    explicit TIifFields(const TIifSeparators& Separators)
        : Numbers_{.decimal = Separators.Decimal}
    {
        Dates_.dateSeparator = Separators.Date;
    }

    // At least two digits before the separator and exactly two after.
    QString Amount(double Value) const { return FormatFloat("00.00", Value, Numbers_); }
    // The order month, day, year is fixed; only the separator varies. With "." the 3rd of April
    // 2024 becomes 04.03.24.
    QString Date(TDateTime Value) const { return FormatDateTime("mm/dd/yy", Value, Dates_); }

private:
    NumberSeparators Numbers_;
    DateFormatSettings Dates_;
};

// The total is negated while the split lines keep their sign: a gross total of 120.5 is written as
// -120.50.
QString TransactionLine(const TOrder& Order, const TIifFields& Fields)
{
    return Line({"TRNS",
                 {}, // TRNSID
                 TransactionType,
                 Fields.Date(Order.OrderCreationDate),
                 "Customer Orders", // ACCNT
                 Order.CompanyName,
                 {}, // CLASS
                 Fields.Amount(-Order.GrossTotal),
                 "1",  // DOCNUM
                 {},   // MEMO
                 "N",  // CLEAR
                 "Y",  // TOPRINT
                 "N",  // NAMEISTAXABLE
                 {}}); // ADDR1
}

QString SplitLine(const TOrder& Order, const TOrderItem& Item, const TIifFields& Fields)
{
    return Line({"SPL",
                 {}, // SPLID
                 TransactionType,
                 Fields.Date(Order.OrderCreationDate),
                 "Inventory Asset", // ACCNT
                 {},                // NAME
                 {},                // CLASS
                 Fields.Amount(Item.ItemTotal),
                 {}, // DOCNUM
                 Item.Description + u',' + Item.OrderCode,
                 "N", // CLEAR
                 QString::number(Item.Quantity),
                 Fields.Amount(Item.LineTotal), // PRICE: before the discount and taxes
                 Item.OrderCode});
}

} // namespace

QChar DateSeparatorOfFormat(const QString& Format)
{
    // Each quote flips the state, so literal text is skipped: in "d 'x-y' M/yy" the "-" lies
    // inside quotes and the result is "/". A doubled quote flips twice and changes nothing.
    bool quoted = false;
    for (const QChar c : Format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return u'/';
}

TIifSeparators IifSeparators(const QString& DecimalSeparator)
{
    return {.Decimal = SeparatorsOf(DecimalSeparator, QString()).decimal,
            .Date = DateSeparatorOfFormat(QLocale().dateFormat(QLocale::ShortFormat))};
}

QByteArray OrderIifFile(const TOrder& Order, const TIifSeparators& Separators)
{
    const TIifFields fields(Separators);
    QString text = HeaderLines + TransactionLine(Order, fields);
    // An order without items still gives a complete file: headers, transaction line and end line.
    for (const auto& item : Order.Items)
        text += SplitLine(Order, *item, fields);
    return EncodeWindows1252(text + EndLine);
}
