#pragma once

#include <QString>

class QSqlDatabase;
struct TSettings;

// The one-time data jobs of the deferred start. Each runs once per settings file: its
// flag is set and the settings saved as soon as it has run, also when it failed, so a
// failing job is not tried again. Each job writes its rows in one transaction.
//
// The deferred start calls, once the version rule has accepted the database:
//   1. RunAttachmentMemosJob(settings), before the orders are loaded;
//   2. RunStartupDataJobs(settings), after the orders are loaded and the tree is built.

// Runs CompleteAttachmentMemos when SetAttachmentMemosToComplete is false.
void RunAttachmentMemosJob(TSettings& Settings);

// Runs, each only while its flag is false and in this order: the starter delivery methods
// and charges (CarriersPricesInserted), currencies (CurrenciesInserted, Settings.CurrencySymbol
// first, as SeedCurrencies adds it), department codes (DepartmentCodesInserted),
// progress-chart templates (OrderTemplatesInserted), and the seller, authoriser and
// payment methods (AddAuthorisersSellersAndPurchaseMethods). A job that fails has been
// reported and the next one still runs. Returns how many jobs failed.
int RunStartupDataJobs(TSettings& Settings);

// The memos that record e-mail attachments (their TaskShort holds "File attached, " or
// "File Attachment - ", in that letter case) are marked completed now; completed memos
// keep their date. No message: false when the database failed, nothing changed then.
bool CompleteAttachmentMemos();

// The jobs themselves, on Database: the shared connection, or the work copy of the upgrade
// to 3.1.0 (which seeds the database it converts). Each reports its own failure and returns
// false. Each writes a starter row only when its list has no row of that name yet (the
// symbol, code or template name, without regard to case), in one transaction with its other
// rows: running a job again, on a second computer or after a crash before its flag was
// saved, leaves one set, and a starter default already there is not made the default again.

// LocaleSymbol first, then "$", the pound, euro and yen signs and sixteen ISO codes.
// LocaleSymbol becomes the default only when no currency is the default yet (none when it
// is empty); on a database whose firm has chosen one, it is listed beside it. Products
// without a currency then take the default.
bool SeedCurrencies(const QString& LocaleSymbol, const QSqlDatabase& Database);
// "4001", "5001", "6001", "Sales", "Office" (the default) and "Engineering".
bool SeedDepartmentCodes(const QSqlDatabase& Database);
// The customer order template (default order template), the quotation template (default
// quotation template) and the goods-returned template, from the charts' built-in stages.
bool SeedOrderTemplates(const QSqlDatabase& Database);
