#pragma once

#include <QString>
#include <QStringList>

class TOrder;
struct TSettings;

// The order e-mail's templates: HTML with bracketed markers and tokens, matched with letter
// case, merged with an order's fields and the firm's settings. Everything here is pure; the
// window reads the template file and gathers the inputs.

inline constexpr char PlainTextStart[] = "[PLAIN_TEXT_START]";
inline constexpr char PlainTextEnd[] = "[PLAIN_TEXT_END]";
inline constexpr char ProcessChartStart[] = "[PROCESS_CHART_START]";
inline constexpr char ProcessChartEnd[] = "[PROCESS_CHART_END]";

// The order's fields that a stage's e-mail text may merge, as they are put in.
struct TEmailMergeFields {
    QString Title;
    QString FirstName;
    QString LastName;
    QString FullName;
    QString OrderDueDate; // the desktop's long date
    QString CustomerOrderNo;
    QString InternalOrderNo;
    QString QuoteNumber;
    QString AccountNumber;
    QString Salutation;
};

// What a template's HTML is merged with, as the user typed or stored it (not escaped).
struct TEmailTemplateInputs {
    TEmailMergeFields Order;
    // The stage's e-mail text as stored, before its merge tokens.
    QString StageEmailText;
    QString AdditionalText;
    QString YourCompany;
    QString YourName;
    QString QuotationLabel;
    QString InternalOrderLabel;
    // The firm's address lines, city to country, then its numbers; an empty one merges to
    // nothing.
    QString CompanyAddress1;
    QString CompanyAddress2;
    QString CompanyAddress3;
    QString CompanyCity;
    QString CompanyRegion;
    QString CompanyPostcode;
    QString CompanyCountry;
    QString CompanyTel;
    QString CompanyFax;
    QString CompanyEmail;
    QString CompanyWeb;
    bool IncludeProcessChart = false;
    // The files the preview shows for the logo and the chart picture.
    QString PreviewLogoPath;
    QString PreviewChartPath;
};

TEmailMergeFields EmailMergeFields(const TOrder& Order);
// The inputs of Order's e-mail from the settings; the stage's text, the additional text, the
// chart choice and the preview's pictures are the window's to set.
TEmailTemplateInputs EmailTemplateInputs(const TOrder& Order, const TSettings& Settings);

// Text without the block from the first Start to the end of the first End, both markers
// included; Text as it is when either marker is missing or the first End comes first.
QString RemoveTaggedBlock(const QString& Text, const QString& Start, const QString& End);

// Text with the merge tokens replaced in their order, every occurrence, by Fields (which go
// in as given: a caller building HTML escapes text and fields first); then every line break
// carries "<br>": a CR becomes "<br>" (a line feed after it stays), and a line feed alone, as
// our editors type it, becomes "<br>" followed by the line feed.
QString ReplaceMergeTokens(const QString& Text, const TEmailMergeFields& Fields);

// The template lines joined with CR LF.
QString JoinTemplateLines(const QStringList& TemplateLines);
// The lines of a template file's text, whatever its line ends; a last line break makes no
// empty line.
QStringList SplitTemplateLines(const QString& Text);

// The plain-text alternative: the inside of the first plain block with its merge tokens
// replaced; empty when the block is missing, unclosed or empty.
QString ExtractPlainText(const QStringList& TemplateLines, const TEmailMergeFields& Fields);

// The HTML the window previews and the HTML sent: the plain block cut out, the chart block
// kept without its markers or removed with them, the text tokens in their order (user and
// order texts escaped), then the picture tokens: the preview's files, or the sent mail's
// content ids. The two differ only in the pictures and in where "[COMPANY_NAME]" stands
// among the text tokens.
QString BuildPreviewHtml(const QStringList& TemplateLines, const TEmailTemplateInputs& Inputs);
QString BuildMailHtml(const QStringList& TemplateLines, const TEmailTemplateInputs& Inputs);
