#include "uOrderPdf.h"

#include "core/FmxUtils.h"
#include "core/uClasses.h"
#include "core/uSettings.h"

#include <algorithm>
#include <array>
#include <functional>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextBoundaryFinder>
#include <utility>

namespace {

constexpr int HighestFoundCopy = 999;
// Longer runs of digits cannot be a copy number a save writes, and would overflow.
constexpr int MostCopyDigits = 9;
// The longest name Linux keeps for a file, in the bytes it is stored in.
constexpr qsizetype LongestFileName = 255;
// A copy (and the zip of a mailed one) is first written under its name followed by
// ".XXXXXX" wherever the file system makes no unnamed temporary file (NFS, CIFS) or a file
// of that name is there already; that name must fit as well.
constexpr qsizetype TemporaryNameSuffix = 7;
constexpr qsizetype LongestCopyName = LongestFileName - TemporaryNameSuffix;

QString WithSlash(const QString& Folder)
{
    return Folder.isEmpty() || Folder.endsWith('/') ? Folder : Folder + '/';
}

qsizetype FileNameBytes(const QString& Text)
{
    return QFile::encodeName(Text).size();
}

// Base cut after a whole character so that it takes at most Room bytes of a file name. A
// base ends with the company's name, the one part of a copy's name that can give way; only a
// title too long to leave room for the company cuts into the date.
QString BaseWithin(const QString& Base, qsizetype Room)
{
    if (FileNameBytes(Base) <= Room)
        return Base;
    QList<qsizetype> ends;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, Base);
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary())
        ends << end;
    const auto tooLong = std::partition_point(ends.cbegin(), ends.cend(), [&](qsizetype End) {
        return FileNameBytes(Base.left(End)) <= Room;
    });
    return tooLong == ends.cbegin() ? QString() : Base.left(*std::prev(tooLong));
}

// Base followed by Rest and then copy Number's ".pdf" ending, with the base cut as far as
// the name needs to take at most Longest bytes: what the name starts with, up to the number.
QString FittedPrefix(const QString& Base, const QString& Rest, int Number, qsizetype Longest)
{
    const QString ending = QString::number(Number) + ".pdf";
    return BaseWithin(Base, Longest - FileNameBytes(Rest + ending)) + Rest;
}

// The prefix a save writes now, then the one of the copies saved while a name could take
// the whole 255 bytes, when a long company makes them differ.
QStringList FittedPrefixes(const QString& Base, const QString& Rest, int Number)
{
    QStringList prefixes = {FittedPrefix(Base, Rest, Number, LongestCopyName)};
    const QString earlier = FittedPrefix(Base, Rest, Number, LongestFileName);
    if (earlier != prefixes.front())
        prefixes << earlier;
    return prefixes;
}

QString TitlePart(const QString& Title)
{
    return "-" + MakeFileNameSafe(Title) + "-";
}

// Tells the copies of one document among file names. A copy's name depends on its number
// only through how many digits it has, so the parts before the number are made once for each.
class TCopyNumbers {
public:
    // PrefixesOf(N): what copy N's name may start with, up to its number.
    explicit TCopyNumbers(std::function<QStringList(int)> PrefixesOf)
        : PrefixesOf_(std::move(PrefixesOf))
    {
    }

    // N when Name is copy N's name with N written as a save writes it (decimal, no leading
    // zero), else 0.
    int NumberOf(const QString& Name, Qt::CaseSensitivity Case)
    {
        constexpr qsizetype ExtensionLength = 4;
        if (!Name.endsWith(".pdf", Case))
            return 0;
        const qsizetype end = Name.size() - ExtensionLength;
        qsizetype start = end;
        while (start > 0 && Name.at(start - 1) >= '0' && Name.at(start - 1) <= '9')
            --start;
        const qsizetype digits = end - start;
        if (digits < 1 || digits > MostCopyDigits || Name.at(start) == '0')
            return 0;
        const int number = Name.mid(start, digits).toInt();
        QStringList& prefixes = Prefixes_[std::size_t(digits)];
        if (prefixes.isEmpty())
            prefixes = PrefixesOf_(number);
        for (const QString& prefix : std::as_const(prefixes))
            if (start == prefix.size() && Name.startsWith(prefix, Case))
                return number;
        return 0;
    }

private:
    std::function<QStringList(int)> PrefixesOf_;
    std::array<QStringList, MostCopyDigits + 1> Prefixes_;
};

// The highest copy number from 1 to 999 among Names, with the name that carries it; of two
// spellings of one copy the first in sort order, whatever order the folder lists them in.
std::pair<int, QString> HighestCopy(const QStringList& Names, TCopyNumbers& Copies,
                                    Qt::CaseSensitivity Case)
{
    std::pair<int, QString> highest{0, {}};
    for (const QString& name : Names) {
        const int number = Copies.NumberOf(name, Case);
        if (number == 0 || number > HighestFoundCopy || number < highest.first)
            continue;
        if (number > highest.first || name < highest.second)
            highest = {number, name};
    }
    return highest;
}

TCopyNumbers CopiesOf(const QString& BaseName, const QString& Title)
{
    return TCopyNumbers([=](int Number) { return OrderPdfCopyPrefixes(BaseName, Title, Number); });
}

TCopyNumbers OlderCopiesOf(const QString& BaseName)
{
    return TCopyNumbers([=](int Number) { return FittedPrefixes(BaseName, "-", Number); });
}

// The last of the unbroken run of older names from 1 among Names, empty when there is no
// copy 1; of two spellings of one copy the first in sort order.
QString LastOfOlderRun(const QStringList& Names, const QString& BaseName)
{
    TCopyNumbers older = OlderCopiesOf(BaseName);
    QHash<int, QString> byNumber;
    for (const QString& name : Names)
        if (const int number = older.NumberOf(name, Qt::CaseSensitive))
            if (!byNumber.contains(number) || name < byNumber.value(number))
                byNumber.insert(number, name);
    int last = 0;
    while (byNumber.contains(last + 1))
        ++last;
    return byNumber.value(last);
}

} // namespace

TOrderPdfDocument QuotationPdfDocument(const TSettings& Settings)
{
    return {.Title = Settings.QuoteRequestReportTitle,
            .PrintPricesAndTotals = Settings.PrintQuotePricesAndTotals,
            .QuotationDocument = true,
            .AcceptsOlderName = true};
}

std::vector<TOrderPdfDocument> OrderPdfDocuments(const TOrder& Order, const TSettings& Settings)
{
    const TSettings& s = Settings;
    if (Order.Quote)
        return {QuotationPdfDocument(s)};
    return {{.Title = s.CustomerOrderReportTitle1,
             .PrintPricesAndTotals = s.PrintOrderPricesAndTotals1,
             .AcceptsOlderName = true},
            {.Title = s.CustomerOrderReportTitle2,
             .PrintPricesAndTotals = s.PrintOrderPricesAndTotals2},
            {.Title = s.CustomerOrderReportTitle3,
             .PrintPricesAndTotals = s.PrintOrderPricesAndTotals3,
             .PrintInvoiceDate = true}};
}

TOrderPdfDocument OrderPdfDocumentTitled(const TOrder& Order, const TSettings& Settings,
                                         const QString& Title)
{
    const std::vector<TOrderPdfDocument> documents = OrderPdfDocuments(Order, Settings);
    for (const TOrderPdfDocument& document : documents)
        if (document.Title == Title)
            return document;
    TOrderPdfDocument document = documents.front();
    document.Title = Title;
    return document;
}

QString OrderPdfBaseName(const QString& Number, TDateTime Date, const QString& CompanyName,
                         const QString& FileDateFormat)
{
    return MakeFileNameSafe(Number) + "-" + FormatDateTime(FileDateFormat, Date) + "-" +
           MakeFileNameSafe(CompanyName);
}

QString OrderPdfBaseName(const TOrder& Order, const TOrderPdfDocument& Document,
                         const QString& FileDateFormat)
{
    if (Document.QuotationDocument)
        return OrderPdfBaseName(Order.QuoteNumber, Order.QuoteDate, Order.CompanyName,
                                FileDateFormat);
    return OrderPdfBaseName(Order.InternalOrderNo, Order.OrderCreationDate, Order.CompanyName,
                            FileDateFormat);
}

QStringList OrderPdfCopyPrefixes(const QString& BaseName, const QString& Title, int Number)
{
    return FittedPrefixes(BaseName, TitlePart(Title), Number);
}

QString OrderPdfCopyName(const QString& BaseName, const QString& Title, int Number)
{
    return FittedPrefix(BaseName, TitlePart(Title), Number, LongestCopyName) +
           QString::number(Number) + ".pdf";
}

QString OlderOrderPdfCopyName(const QString& BaseName, int Number)
{
    return FittedPrefix(BaseName, "-", Number, LongestCopyName) + QString::number(Number) + ".pdf";
}

int NewCopyNumber(const QStringList& ArchiveNamesLower, const QString& BaseName,
                  const QString& Title)
{
    TCopyNumbers copies([&](int Number) {
        QStringList prefixes = OrderPdfCopyPrefixes(BaseName, Title, Number);
        for (QString& prefix : prefixes)
            prefix = prefix.toLower();
        return prefixes;
    });
    QSet<int> archived;
    for (const QString& name : ArchiveNamesLower)
        if (const int number = copies.NumberOf(name, Qt::CaseSensitive))
            archived.insert(number);
    int number = 1;
    while (archived.contains(number))
        ++number;
    return number;
}

QString CurrentCopyName(const QString& Folder, const QString& BaseName, const QString& Title,
                        bool AcceptsOlderName)
{
    // Exact names: the copy a preview stands for is the file a save wrote.
    const QStringList names = ListPdfFolder(Folder).Names;
    TCopyNumbers copies = CopiesOf(BaseName, Title);
    const auto highest = HighestCopy(names, copies, Qt::CaseSensitive);
    if (highest.first > 0)
        return highest.second;
    if (AcceptsOlderName)
        if (const QString older = LastOfOlderRun(names, BaseName); !older.isEmpty())
            return older;
    return OrderPdfCopyName(BaseName, Title, 1);
}

TPdfFolderListing ListPdfFolder(const QString& Folder)
{
    TPdfFolderListing listing{.Folder = WithSlash(Folder), .Names = {}};
    if (Folder.isEmpty() || !QDir(Folder).exists())
        return listing;
    // Unsorted: a folder of years of copies is read once, and no rule depends on the order.
    QDirIterator entries(Folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (entries.hasNext()) {
        entries.next();
        if (entries.fileName().endsWith(".pdf", Qt::CaseInsensitive))
            listing.Names << entries.fileName();
    }
    return listing;
}

int ListPdfFiles(const QString& Folder, QStringList& List)
{
    const QStringList names = ListPdfFolder(Folder).Names;
    for (const QString& name : names)
        List << name.toLower();
    return int(names.size());
}

QString FindLatestOrderPdf(const TOrder& Order, bool QuotationDocument, const QString& Title,
                           const QString& FileDateFormat, const TPdfFolderListing& Listing)
{
    QString base;
    if (QuotationDocument)
        base =
            OrderPdfBaseName(Order.QuoteNumber, Order.QuoteDate, Order.CompanyName, FileDateFormat);
    else
        // A quotation that became an order holds the order's creation date as its customer
        // order date.
        base = OrderPdfBaseName(Order.InternalOrderNo,
                                Order.Quote ? Order.CustomerOrderDate : Order.OrderCreationDate,
                                Order.CompanyName, FileDateFormat);
    TCopyNumbers copies = CopiesOf(base, Title);
    auto highest = HighestCopy(Listing.Names, copies, Qt::CaseInsensitive);
    // Copies named without a title part, before the saver wrote the empty title's "-".
    if (highest.first == 0 && Title.isEmpty()) {
        TCopyNumbers older = OlderCopiesOf(base);
        highest = HighestCopy(Listing.Names, older, Qt::CaseInsensitive);
    }
    if (highest.first == 0)
        return QString::fromLatin1(NoPdfCopyFound);
    return Listing.Folder + highest.second;
}

QString FindLatestOrderPdf(const TOrder& Order, bool QuotationDocument, const QString& Title,
                           const QString& FileDateFormat, const QString& Folder)
{
    return FindLatestOrderPdf(Order, QuotationDocument, Title, FileDateFormat,
                              ListPdfFolder(Folder));
}
