/*
 * Turns an order e-mail template into HTML for the preview or for the sent mail, and into the
 * mail's plain-text part. An order and the settings are first copied into input structs; the
 * builders then join the template's lines into one string, cut or unwrap the marked blocks and
 * swap tokens for values. Both HTML builders run through one routine, where an enum picks the
 * place of the company name and the source of the pictures. HTML values are escaped while the
 * token lists are built, so the replacing step itself puts in what it is given.
 */
#include "uEmailTemplate.h"

#include "core/uClasses.h"
#include "core/uSettings.h"
#include "RichText.h"

#include <QRegularExpression>
#include <utility>
#include <vector>

namespace {

using TTokens = std::vector<std::pair<const char*, QString>>;

// Tokens are applied one after another over the whole text, so their order counts: a value already
// put in is searched again for the tokens that follow. If the value of "[EMAIL_COMMENTS]" holds
// "[YOUR_NAME]", the later pass fills that in too, while a "[BODY_TEXT]" in it stays, as that
// token has already had its turn.
QString ReplaceTokens(QString Text, const TTokens& Tokens)
{
    for (const auto& [token, value] : Tokens)
        Text.replace(QLatin1String(token), value);
    return Text;
}

TEmailMergeFields Escaped(const TEmailMergeFields& Fields)
{
    // The values are matched to the struct's fields by position alone. As they are all strings, a
    // field moved or inserted in TEmailMergeFields would still compile here but land in the wrong
    // token.
    return {HtmlEscape(Fields.Title),           HtmlEscape(Fields.FirstName),
            HtmlEscape(Fields.LastName),        HtmlEscape(Fields.FullName),
            HtmlEscape(Fields.OrderDueDate),    HtmlEscape(Fields.CustomerOrderNo),
            HtmlEscape(Fields.InternalOrderNo), HtmlEscape(Fields.QuoteNumber),
            HtmlEscape(Fields.AccountNumber),   HtmlEscape(Fields.Salutation)};
}

// A setting of the firm's details with its line break after it; nothing when it is empty.
QString DetailLine(const QString& Prefix, const QString& Value)
{
    // Only the value is escaped; the prefix goes in as markup, so it must stay a fixed text. "Tel:
    // " with "123" gives "Tel: 123<BR>", and an empty value drops the prefix and the break as
    // well, leaving no blank line in the address.
    return Value.isEmpty() ? QString() : Prefix + HtmlEscape(Value) + "<BR>";
}

enum class THtmlKind { Preview, Mail };

TTokens TextTokens(const TEmailTemplateInputs& In, THtmlKind Kind)
{
    const TEmailMergeFields order = Escaped(In.Order);
    const std::pair<const char*, QString> company{"[COMPANY_NAME]", HtmlEscape(In.YourCompany)};
    // The stage text is escaped before its tokens are merged, since merging adds "<br>" tags that
    // escaping afterwards would turn into visible text. It stands first in the list so that tokens
    // it holds beyond the merge fields, such as "[YOUR_NAME]", are still filled by the entries
    // after it.
    TTokens tokens = {
        {"[BODY_TEXT]", ReplaceMergeTokens(HtmlEscape(In.StageEmailText), order)},
        {"[EMAIL_COMMENTS]", HtmlEscape(In.AdditionalText)},
        {"[CUSTOMER_ORDER_NO]", order.CustomerOrderNo},
        {"[INTERNAL_ORDER_NO]", order.InternalOrderNo},
        {"[QUOTATION_NO]", order.QuoteNumber},
    };
    // The one difference between the two texts, kept as the sent mail has always had it.
    if (Kind == THtmlKind::Preview)
        tokens.push_back(company);
    tokens.emplace_back("[ACCOUNT_NUMBER]", order.AccountNumber);
    if (Kind == THtmlKind::Mail)
        tokens.push_back(company);
    const TTokens rest = {
        {"[SALUTATION]", order.Salutation},
        {"[QUOTATION_LABEL]", HtmlEscape(In.QuotationLabel)},
        {"[INTERNAL_ORDER_LABEL]", HtmlEscape(In.InternalOrderLabel)},
        {"[YOUR_NAME]", HtmlEscape(In.YourName)},
        {"[YOUR_ADDRESS1]", DetailLine({}, In.CompanyAddress1)},
        {"[YOUR_ADDRESS2]", DetailLine({}, In.CompanyAddress2)},
        {"[YOUR_ADDRESS3]", DetailLine({}, In.CompanyAddress3)},
        {"[YOUR_CITY]", DetailLine({}, In.CompanyCity)},
        {"[YOUR_REGION]", DetailLine({}, In.CompanyRegion)},
        {"[YOUR_POSTCODE]", DetailLine({}, In.CompanyPostcode)},
        {"[YOUR_COUNTRY]", DetailLine({}, In.CompanyCountry)},
        {"[YOUR_TEL]", DetailLine("Tel: ", In.CompanyTel)},
        {"[YOUR_FAX]", DetailLine("Fax: ", In.CompanyFax)},
        {"[YOUR_EMAIL]", DetailLine("Email: ", In.CompanyEmail)},
        {"[YOUR_WEB]", DetailLine("Web: ", In.CompanyWeb)},
    };
    tokens.insert(tokens.end(), rest.begin(), rest.end());
    return tokens;
}

// A mail's pictures travel as parts of the message, and "cid:companylogo" finds the part whose
// content id is "companylogo". Whoever adds those parts must therefore use exactly these ids. The
// preview has no parts and points at files instead.
TTokens PictureTokens(const TEmailTemplateInputs& In, THtmlKind Kind)
{
    if (Kind == THtmlKind::Preview)
        return {{"[IMG_COMPANYLOGO]", HtmlEscape(In.PreviewLogoPath)},
                {"[IMG_PROCESSCHART]", HtmlEscape(In.PreviewChartPath)}};
    return {{"[IMG_BACKGROUND]", "cid:background"},
            {"[IMG_COMPANYLOGO]", "cid:companylogo"},
            {"[IMG_TARNWELL_BACKGROUND]", "cid:qkbackground"},
            {"[IMG_PROCESSCHART]", "cid:qkchart"}};
}

QString BuildHtml(const QStringList& TemplateLines, const TEmailTemplateInputs& Inputs,
                  THtmlKind Kind)
{
    // The plain block goes first, so none of the later steps touch its text or put values into it.
    QString html =
        RemoveTaggedBlock(JoinTemplateLines(TemplateLines), PlainTextStart, PlainTextEnd);
    if (Inputs.IncludeProcessChart) {
        // Keeping the chart strips every marker of either kind, wherever it stands; the other
        // branch cuts just the first block.
        html.remove(QLatin1String(ProcessChartStart));
        html.remove(QLatin1String(ProcessChartEnd));
    } else {
        html = RemoveTaggedBlock(html, ProcessChartStart, ProcessChartEnd);
    }
    html = ReplaceTokens(html, TextTokens(Inputs, Kind));
    // Pictures come after the texts, so a picture token inside a stage text or comment is filled
    // as well.
    return ReplaceTokens(html, PictureTokens(Inputs, Kind));
}

} // namespace

TEmailMergeFields EmailMergeFields(const TOrder& Order)
{
    // Matched by position like the escaped copy above; the due date is the one field changed on
    // the way, from a date to text.
    return {Order.Title,
            Order.FirstName,
            Order.LastName,
            Order.FullName,
            FormatLongDate(Order.OrderDueDate),
            Order.CustomerOrderNo,
            Order.InternalOrderNo,
            Order.QuoteNumber,
            Order.AccountNumber,
            Order.Salutation};
}

TEmailTemplateInputs EmailTemplateInputs(const TOrder& Order, const TSettings& Settings)
{
    const TSettings& s = Settings;
    // Fields not assigned below keep their defaults: empty strings, and no process chart, so the
    // chart block is cut unless the caller sets the flag.
    TEmailTemplateInputs inputs;
    inputs.Order = EmailMergeFields(Order);
    inputs.YourCompany = s.YourCompany;
    inputs.YourName = s.YourName;
    inputs.QuotationLabel = s.QuoteRequestNumberLabel;
    inputs.InternalOrderLabel = s.InternalOrderNoLabel;
    inputs.CompanyAddress1 = s.CompanyAddress1;
    inputs.CompanyAddress2 = s.CompanyAddress2;
    inputs.CompanyAddress3 = s.CompanyAddress3;
    inputs.CompanyCity = s.CompanyCity;
    inputs.CompanyRegion = s.CompanyRegion;
    inputs.CompanyPostcode = s.CompanyPostcode;
    inputs.CompanyCountry = s.CompanyCountry;
    inputs.CompanyTel = s.CompanyTel;
    inputs.CompanyFax = s.CompanyFax;
    inputs.CompanyEmail = s.CompanyEmail;
    inputs.CompanyWeb = s.CompanyWeb;
    return inputs;
}

QString RemoveTaggedBlock(const QString& Text, const QString& Start, const QString& End)
{
    const qsizetype start = Text.indexOf(Start);
    const qsizetype end = Text.indexOf(End);
    // An end before the start would repeat the text between them.
    if (start < 0 || end < 0 || end < start)
        return Text;
    // With "[S]" and "[E]" as markers, "a[S]b[E]c" has start 1 and end 5; the first character is
    // kept, the text resumes at 5 + 3 = 8, and the result is "ac".
    return Text.left(start) + Text.mid(end + End.size());
}

QString ReplaceMergeTokens(const QString& Text, const TEmailMergeFields& Fields)
{
    // Fields are merged before the breaks are handled, so a line break inside a field gets its
    // "<br>" too.
    const QString merged = ReplaceTokens(Text, {{"[TITLE]", Fields.Title},
                                                {"[FIRST_NAME]", Fields.FirstName},
                                                {"[LAST_NAME]", Fields.LastName},
                                                {"[FULL_NAME]", Fields.FullName},
                                                {"[ORDER_DUE_DATE]", Fields.OrderDueDate},
                                                {"[CUSTOMER_ORDER_NO]", Fields.CustomerOrderNo},
                                                {"[INTERNAL_ORDER_NO]", Fields.InternalOrderNo},
                                                {"[QUOTATION_NO]", Fields.QuoteNumber},
                                                {"[ACCOUNT_NUMBER]", Fields.AccountNumber},
                                                {"[SALUTATION]", Fields.Salutation}});
    QString broken;
    broken.reserve(merged.size());
    // "a\r\nb\nc" becomes "a<br>\nb<br>\nc": the CR turns into the tag, the line feed behind it is
    // copied by the last branch, and the lone line feed gets a tag of its own. Without the look
    // back at the previous character, a CR LF would give two breaks.
    for (qsizetype i = 0; i < merged.size(); ++i) {
        const QChar c = merged.at(i);
        if (c == '\r') {
            broken += QLatin1String("<br>");
        } else if (c == '\n' && (i == 0 || merged.at(i - 1) != '\r')) {
            broken += QLatin1String("<br>\n");
        } else {
            broken += c;
        }
    }
    return broken;
}

QString JoinTemplateLines(const QStringList& TemplateLines)
{
    return TemplateLines.join(QStringLiteral("\r\n"));
}

QStringList SplitTemplateLines(const QString& Text)
{
    // The CR LF pair must be tried first; with the single CR ahead of it, each pair would split
    // twice and add an empty line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = Text.split(lineBreak);
    // Just one empty line is dropped: "a\r\n\r\n" splits into "a" and two empty strings and keeps
    // one of them. An empty text gives an empty list.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString ExtractPlainText(const QStringList& TemplateLines, const TEmailMergeFields& Fields)
{
    const QString text = JoinTemplateLines(TemplateLines);
    const qsizetype start = text.indexOf(QLatin1String(PlainTextStart));
    if (start < 0)
        return {};
    // The size of the array counts its closing zero, hence the 1 taken off. Searching only behind
    // the start marker means an end marker standing earlier in the template is passed over.
    const QString after = text.mid(start + qsizetype(sizeof(PlainTextStart) - 1));
    const qsizetype end = after.indexOf(QLatin1String(PlainTextEnd));
    // Covers both a missing end marker (-1) and one directly behind the start (0).
    if (end <= 0)
        return {};
    return ReplaceMergeTokens(after.left(end), Fields);
}

QString BuildPreviewHtml(const QStringList& TemplateLines, const TEmailTemplateInputs& Inputs)
{
    return BuildHtml(TemplateLines, Inputs, THtmlKind::Preview);
}

QString BuildMailHtml(const QStringList& TemplateLines, const TEmailTemplateInputs& Inputs)
{
    return BuildHtml(TemplateLines, Inputs, THtmlKind::Mail);
}
