#include "uOrderPdf.h"

#include "core/FmxUtils.h"
#include "core/uClasses.h"
#include "core/uSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>

namespace {

constexpr int HighestFoundCopy = 999;
// Longer runs of digits cannot be a copy number a save writes, and would overflow.
constexpr int MostCopyDigits = 9;

QString WithSlash(const QString& Folder)
{
    return Folder.isEmpty() || Folder.endsWith('/') ? Folder : Folder + '/';
}

// N when Name is Prefix + N + ".pdf" with N written as a save writes it (decimal, no
// leading zero), else 0.
int CopyNumberIn(const QString& Name, const QString& Prefix, Qt::CaseSensitivity Case)
{
    constexpr qsizetype ExtensionLength = 4;
    if (!Name.startsWith(Prefix, Case) || !Name.endsWith(".pdf", Case))
        return 0;
    const qsizetype digits = Name.size() - Prefix.size() - ExtensionLength;
    if (digits < 1 || digits > MostCopyDigits || Name.at(Prefix.size()) == '0')
        return 0;
    int number = 0;
    for (qsizetype i = Prefix.size(); i < Prefix.size() + digits; ++i) {
        const QChar c = Name.at(i);
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c.unicode() - '0');
    }
    return number;
}

// The highest copy number from 1 to 999 among Names, with the name that carries it; of two
// spellings of one copy the first in sort order, whatever order the folder lists them in.
std::pair<int, QString> HighestCopy(const QStringList& Names, const QString& Prefix,
                                    Qt::CaseSensitivity Case)
{
    std::pair<int, QString> highest{0, {}};
    for (const QString& name : Names) {
        const int number = CopyNumberIn(name, Prefix, Case);
        if (number == 0 || number > HighestFoundCopy || number < highest.first)
            continue;
        if (number > highest.first || name < highest.second)
            highest = {number, name};
    }
    return highest;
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

QString OrderPdfCopyPrefix(const QString& BaseName, const QString& Title)
{
    return BaseName + "-" + MakeFileNameSafe(Title) + "-";
}

QString OrderPdfCopyName(const QString& BaseName, const QString& Title, int Number)
{
    return OrderPdfCopyPrefix(BaseName, Title) + QString::number(Number) + ".pdf";
}

QString OlderOrderPdfCopyName(const QString& BaseName, int Number)
{
    return BaseName + "-" + QString::number(Number) + ".pdf";
}

int NewCopyNumber(const QStringList& ArchiveNamesLower, const QString& BaseName,
                  const QString& Title)
{
    const QString prefix = OrderPdfCopyPrefix(BaseName, Title).toLower();
    QSet<int> archived;
    for (const QString& name : ArchiveNamesLower)
        if (const int number = CopyNumberIn(name, prefix, Qt::CaseSensitive))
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
    const auto highest = HighestCopy(names, OrderPdfCopyPrefix(BaseName, Title), Qt::CaseSensitive);
    if (highest.first > 0)
        return highest.second;
    const QSet<QString> present(names.begin(), names.end());
    if (AcceptsOlderName && present.contains(OlderOrderPdfCopyName(BaseName, 1))) {
        int last = 1;
        while (present.contains(OlderOrderPdfCopyName(BaseName, last + 1)))
            ++last;
        return OlderOrderPdfCopyName(BaseName, last);
    }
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
    auto highest = HighestCopy(Listing.Names, OrderPdfCopyPrefix(base, Title), Qt::CaseInsensitive);
    // Copies named without a title part, before the saver wrote the empty title's "-".
    if (highest.first == 0 && Title.isEmpty())
        highest = HighestCopy(Listing.Names, base + "-", Qt::CaseInsensitive);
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
