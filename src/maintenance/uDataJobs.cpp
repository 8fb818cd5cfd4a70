#include "uDataJobs.h"

#include "catalogue/uLookups.h"
#include "core/uSettings.h"
#include "core/uSettingsFile.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uOrderStore.h"
#include "data/uProductStore.h"
#include "data/uReferenceStore.h"
#include "data/uStageStore.h"
#include "data/uWriteScope.h"
#include "DateTimeUtils.h"

#include <exception>
#include <functional>
#include <QSqlDatabase>

namespace {

void Report(const char* Text, const QString& Reason)
{
    QString message = TranslateText(QString::fromUtf8(Text));
    if (!Reason.isEmpty())
        message += "\r\n\r\n" + Reason;
    ShowMessageBox(message);
}

// Runs Job once for its flag; a job that throws is reported here (its flag has been saved
// by then) so that the jobs after it still run. False when the job failed.
bool RunGuarded(TSettings& Settings, bool TSettings::*Flag, const std::function<bool()>& Job)
{
    if (Settings.*Flag)
        return true;
    bool succeeded = false;
    try {
        RunOneTimeJob(Settings, Flag, true, [&] { succeeded = Job(); });
    } catch (const std::exception& error) {
        Report("An unexpected error occurred while adding the starter entries of the "
               "PROGRAM_NAME Database.",
               QString::fromUtf8(error.what()));
        return false;
    } catch (...) {
        Report("An unexpected error occurred while adding the starter entries of the "
               "PROGRAM_NAME Database.",
               QString());
        return false;
    }
    return succeeded;
}

} // namespace

void RunAttachmentMemosJob(TSettings& Settings)
{
    // This job never reports: a failure only leaves the memos open.
    RunGuarded(Settings, &TSettings::SetAttachmentMemosToComplete, CompleteAttachmentMemos);
}

int RunStartupDataJobs(TSettings& Settings)
{
    const std::pair<bool TSettings::*, std::function<bool()>> jobs[] = {
        {&TSettings::CarriersPricesInserted, InsertDefaultCarriersAndDeliveryPrices},
        {&TSettings::CurrenciesInserted,
         [&Settings] {
             return SeedCurrencies(Settings.CurrencySymbol, SharedConnection());
         }},
        {&TSettings::DepartmentCodesInserted,
         [] {
             return SeedDepartmentCodes(SharedConnection());
         }},
        {&TSettings::OrderTemplatesInserted,
         [] {
             return SeedOrderTemplates(SharedConnection());
         }},
        {&TSettings::AddAuthorisersSellersAndPurchaseMethods,
         [&Settings] {
             return SeedDefaultLookups(Settings);
         }},
    };
    int failed = 0;
    for (const auto& [flag, job] : jobs) {
        if (!RunGuarded(Settings, flag, job))
            ++failed;
    }
    return failed;
}

bool CompleteAttachmentMemos()
{
    return OrderStore::CompleteAttachmentMemos(SharedConnection(), Now()).Ok();
}

bool SeedCurrencies(const QString& LocaleSymbol, const QSqlDatabase& Database)
{
    TWriteScope scope(Database);
    if (!scope.Active()) {
        Report("An error occurred while adding the default Currency Symbols.", scope.Error());
        return false;
    }
    // The pound, euro and yen signs.
    static const char16_t* const Symbols[] = {
        u"$",   u"\u00A3", u"\u20AC", u"\u00A5", u"AED", u"AUD", u"CAD", u"CHF", u"DKK", u"EUR",
        u"GBP", u"ILS",    u"ISK",    u"JPY",    u"MXN", u"NOK", u"NZD", u"SEK", u"USD", u"ZAR",
    };
    // On a shared database the firm has chosen its currency before a colleague's first
    // start: the colleague's own symbol is listed beside it, never made the default.
    const TTextResult firmDefault = ReferenceStore::DefaultCurrencySymbol(Database);
    if (firmDefault.Failed()) {
        Report("An error occurred while adding the default Currency Symbols.", firmDefault.Error);
        return false;
    }
    // A symbol that is already there (such as the locale's own "$") is skipped, and one that
    // fails has shown its message: the others still go in.
    AddCurrency(LocaleSymbol, !firmDefault.Found, Database);
    for (const char16_t* symbol : Symbols)
        AddCurrency(QString::fromUtf16(symbol), false, Database);
    // Products imported by the first-run wizard came before any currency.
    const TTextResult defaultSymbol = ReferenceStore::DefaultCurrencySymbol(Database);
    const TStoreResult priced =
        defaultSymbol.Found ? ProductStore::PriceBlankCurrencies(Database, defaultSymbol.Text)
                            : TStoreResult{defaultSymbol.Error};
    if (!priced.Ok()) {
        Report("An error occurred while adding the default Currency Symbols.", priced.Error);
        return false;
    }
    if (!scope.Commit()) {
        Report("An error occurred while adding the default Currency Symbols.", scope.Error());
        return false;
    }
    return true;
}

bool SeedDepartmentCodes(const QSqlDatabase& Database)
{
    // A code that cannot be written is skipped without a message.
    const TStoreResult stored = ReferenceStore::InsertDefaultDepartmentCodes(Database);
    if (!stored.Ok())
        Report("An error occurred while adding the default Department Codes.", stored.Error);
    return stored.Ok();
}

bool SeedOrderTemplates(const QSqlDatabase& Database)
{
    // The three templates go in together or not at all, and a default cleared for a
    // template that is then not written comes back.
    TWriteScope scope(Database);
    QString error = scope.Error();
    struct TTemplate {
        const char* Name;
        bool IsQuotation;
        bool IsRepair;
        bool IsDefault;
    };
    const TTemplate templates[] = {
        {"Customer Order Template", false, false, true},
        {"Quotation Template", true, false, true},
        {"Goods Returned Template", false, true, false},
    };
    bool stored = scope.Active();
    for (const TTemplate& entry : templates) {
        if (!stored)
            break;
        // A template of that name (a second computer's seeding, or the user's own) stands.
        const TKeyResult present =
            StageStore::FindTemplateID(Database, QString::fromLatin1(entry.Name));
        if (present.Failed()) {
            stored = false;
            error = present.Error;
            break;
        }
        if (present.Found())
            continue;
        TGraphicalStateChart chart(nullptr, nullptr, 0);
        chart.LoadDefaultTemplate(QString(), entry.IsQuotation, entry.IsRepair);
        stored = chart.SaveAsTemplate(-1, entry.IsDefault, QString::fromLatin1(entry.Name), true,
                                      Database, entry.IsQuotation, &error);
    }
    if (stored && !scope.Commit()) {
        stored = false;
        error = scope.Error();
    }
    if (!stored)
        Report("An error occurred while adding the default Progress Chart Templates.", error);
    return stored;
}
