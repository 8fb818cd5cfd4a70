#include "BenchDatabase.h"
#include "BenchOrders.h"
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "core/uStates.h"
#include "ModalHost.h"
#include "reports/uEmailChartPicture.h"
#include "reports/uEmailDisplay.h"
#include "reports/uEmailDocuments.h"
#include "reports/uOrderDocuments.h"
#include "SmtpClient.h"
#include "SmtpTestServer.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The stage e-mail of a 50-item order with its customer order and invoice ticked, sent to the
// loopback mail server as the window sends it: the template merged, the chart picture
// drawn, the documents rendered, the logo made JPEG, the send off the GUI thread, the log
// row and memos. Beside it, in the same run, the send alone of a message with the same parts
// (its MIME build and transfer).
namespace {

const char StageText[] = "Dear [SALUTATION]\r\rYour order \"[CUSTOMER_ORDER_NO]\" has been "
                         "dispatched and is due on [ORDER_DUE_DATE].\r\rThanks.";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point Start)
{
    return std::chrono::duration<double>(Clock::now() - Start).count();
}

bool CopyTemplates()
{
    const QString from = QStringLiteral(QUILLMARK_STARTER_FILES "/Templates/");
    const QString to = DataFolder + "Templates/";
    QDir().mkpath(to + "images");
    for (const char* name : {"CODefault.html", "QDefault.html", "images/BlankLogo.jpg"})
        if (!QFile::copy(from + name, to + name))
            return false;
    return true;
}

void AddStages(TOrder& Order)
{
    for (const char* name : {"Acknowledge", "Allocate Stock", "Pack", "Dispatch"})
        Order.Chart->AddStage(name, false, true, false, false, false, StageText, 0, 0);
}

// The message of the window's send, with its files made the way the window makes them.
MailMessage SameMessage(TEmailFiles& Files, const TOrder& Order, const TSettings& Settings,
                        TOrderDocuments& Documents)
{
    MailMessage message;
    message.from = {Settings.UserName1, Settings.YourEmail1};
    message.to = {{"", "tom@hale.example"}};
    message.subject = "Customer Order: PO-5521 - Dispatch";
    message.mailer = "Quillmark 4.0.0 Build 0179";
    message.plainText = QString("Dear Tom\nYour order is on its way.\n").repeated(5);
    message.htmlText = QString("<p>Dear Tom<br>Your order is on its way.</p>\n").repeated(60);
    message.inlineParts.push_back(
        {Files.LogoJpeg(Settings), "companylogo.jpg", "image/jpeg", "companylogo", true});
    message.inlineParts.push_back(
        {DataFolder + EmailChartJpegName, EmailChartJpegName, "image/jpeg", "qkchart", true});
    const auto documents =
        Files.RenderDocuments(Order, Settings, Documents, {true, false, true}, false, nullptr);
    for (const QString& path : documents.value_or(QStringList()))
        message.attachments.push_back(
            {path, QFileInfo(path).fileName(), "application/pdf", "", false});
    return message;
}

void BM_StageEmail(benchmark::State& state)
{
    const SmtpTestServer server;
    TBenchDatabase database([](QSqlDatabase&) { return true; });
    if (!server.isReady() || !database.Ready || !CopyTemplates()) {
        state.SkipWithError("the mail server, the database or the templates are missing");
        return;
    }
    TSettings settings = InvoiceSettings(WriteBenchLogo(database.Folder.path()));
    settings.AccountName1 = "Work";
    settings.SMTPServer1 = server.host();
    settings.SMTPPort1 = server.port();
    settings.YourEmail1 = "sales@quill.example";
    settings.UserName1 = "Quill Sales";
    std::array<std::unique_ptr<QAction>, 3> items;
    for (auto& item : items) {
        item = std::make_unique<QAction>();
        item->setCheckable(true);
    }
    int current = 1;
    const TEmailAccountMenu menu{.Settings = settings,
                                 .Items = {items[0].get(), items[1].get(), items[2].get()},
                                 .Current = current,
                                 .ShowOptions = {}};
    TOrderDocuments documents(settings);
    const auto order = FiftyItemOrder();
    order->EmailAddress = "tom@hale.example";
    AddStages(*order);
    // The main window's view of the chart, which the e-mail borrows.
    QImage view;
    order->Chart->Canvas = &view;
    order->Chart->DrawChart(600, 300);
    // The notice after the send closes at once.
    ModalHost::SetAnswerer([](QDialog&) { return std::optional<int>(1); });

    const auto sendStageEmail = [&] {
        TfrmEmailDisplay window({settings, menu, documents}, *order);
        TGraphicalState& stage = *order->Chart->Stages[3];
        window.PrepareOrderEmail(stage.Text, stage, true);
        window.chkIncludeInvoiceAsPDF->setChecked(true);
        window.elcb_IncludeProcessChart->setChecked(true);
        window.SendOrderEmail();
        return window.WaitForSend(30000) && window.result() == 6;
    };
    TEmailFiles files;
    const MailMessage message = SameMessage(files, *order, settings, documents);
    // Both warm up once: fonts, the layouts and the server's first session.
    sendStageEmail();
    sendMail(server.server(), message);

    double wholeTime = 0, sendTime = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const bool sent = sendStageEmail();
        const double whole = Seconds(start);
        start = Clock::now();
        const bool alone = sendMail(server.server(), message).accepted();
        const double send = Seconds(start);
        if (!sent || !alone) {
            state.SkipWithError("the mail was not sent");
            break;
        }
        wholeTime += whole;
        sendTime += send;
        state.SetIterationTime(whole);
    }
    ModalHost::SetAnswerer({});
    const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["whole_ms"] = wholeTime / runs * 1000;
    state.counters["send_ms"] = sendTime / runs * 1000;
    state.counters["ratio"] = sendTime > 0 ? wholeTime / sendTime : 0;
    state.counters["message_kb"] = double(renderMail(message).size()) / 1024;
}
BENCHMARK(BM_StageEmail)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
