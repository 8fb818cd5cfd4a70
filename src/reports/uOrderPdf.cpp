#include "uOrderPdf.h"

#include "core/FmxUtils.h"
#include "core/uClasses.h"
#include "DateTimeUtils.h"

QString OrderPdfBaseName(const TOrder& Order, bool Quotation, const QString& DocumentTitle,
                         const QString& FileDateFormat)
{
    const QString number = Quotation ? Order.QuoteNumber : Order.InternalOrderNo;
    const TDateTime date = Quotation ? Order.QuoteDate : Order.OrderCreationDate;
    return MakeFileNameSafe(number) + "-" + FormatDateTime(FileDateFormat, date) + "-" +
           MakeFileNameSafe(Order.CompanyName) + "-" + MakeFileNameSafe(DocumentTitle) + "-";
}

TPdfCopies FindOrderPdfCopies(const QStringList& FileNames, const QString& BaseName)
{
    constexpr int HighestNumber = 999;
    TPdfCopies copies;
    QStringList matching;
    QList<int> numbers;
    for (const QString& name : FileNames) {
        if (!name.startsWith(BaseName) || !name.endsWith(".pdf", Qt::CaseInsensitive))
            continue;
        const QString digits = name.mid(BaseName.size(), name.size() - BaseName.size() - 4);
        bool isNumber = !digits.isEmpty();
        for (const QChar c : digits)
            isNumber = isNumber && c.isDigit() && c.unicode() < 128;
        const int number = isNumber && digits.size() <= 3 ? digits.toInt() : 0;
        if (number < 1 || number > HighestNumber)
            continue;
        matching << name;
        numbers << number;
    }
    for (qsizetype i = 0; i < matching.size(); ++i) {
        if (numbers[i] > copies.NewestNumber) {
            copies.NewestNumber = numbers[i];
            copies.Newest = matching[i];
        }
    }
    for (const QString& name : matching)
        if (name != copies.Newest)
            copies.Older << name;
    return copies;
}
