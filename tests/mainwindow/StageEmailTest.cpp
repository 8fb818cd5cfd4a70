#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uStateCharts.h"
#include "core/uStates.h"
#include "core/uTarnwellShow.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uSentEmailGrids.h"
#include "MainWindowFixture.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "PdfTools.h"
#include "reports/uEmailDisplay.h"
#include "SmtpTestServer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

// The stage e-mail from a double click on the selected order's chart to the loopback mail
// server: the stage's e-mail mark, the mail's parts, its log row and memos.
namespace {

const char StageText[] = "Dear [SALUTATION]\r\rYour order \"[CUSTOMER_ORDER_NO]\" is on its way.";

class StageEmailTest : public MainWindowFixture {
protected:
    // Each test's mail folders go into a temporary folder of its own, so the folders of tests
    // running at once never mix with what a test counts.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        hadTmpDir_ = qEnvironmentVariableIsSet("TMPDIR");
        previousTmpDir_ = qgetenv("TMPDIR");
        const QString own = TempPath("tmp");
        ASSERT_TRUE(QDir().mkpath(own));
        qputenv("TMPDIR", own.toUtf8());
    }

    void TearDown() override
    {
        if (hadTmpDir_)
            qputenv("TMPDIR", previousTmpDir_);
        else
            qunsetenv("TMPDIR");
        MainWindowFixture::TearDown();
    }

    void StartWindow() override
    {
        const int customer =
            AddTestCustomer("Tom Hale", "Hale and Sons",
                            {{"EmailAddress", "tom@hale.example"}, {"Salutation", "Tom"}});
        states_ = InsertRow("States", {{"State1Text", "Acknowledge"},
                                       {"State1EmailPrompt", 1},
                                       {"State1EmailText", StageText},
                                       {"State2Text", "Dispatch"},
                                       {"EntryKey", "k1"}});
        const int product = AddTestProduct("P-1", {{"CategoryID", 1}});
        const int order = AddTestOrder(customer, {{"InternalOrderNo", "W-00001"},
                                                  {"CustomerOrderNo", "PO-881"},
                                                  {"MasterStatesID", states_},
                                                  {"OrderCreationDate", 46090},
                                                  {"OrderDueDate", 46200}});
        AddTestItem(order, product, {{"Quantity", 4}, {"Price", 99.95}});
        const QString from =
            QCoreApplication::applicationDirPath() + "/Initialisation Files/Templates/";
        for (const char* name : {"CODefault.html", "QDefault.html", "images/BlankLogo.jpg"})
            WriteFile(DataFolder + "Templates/" + name, ReadFile(from + name));
        MainWindowFixture::StartWindow();
        // The sends wait with the event loop running: the deferred start, which reads the
        // orders again, is not what these tests are about.
        window_->tmrLoadOrders->stop();
        ASSERT_TRUE(window_->LoadOrders(false));
        window_->BuildOrderTree();
        OrderTreeRows::Select(*window_, 0);
        ASSERT_NE(window_->CurrentOrder, nullptr);
        UseServer(server_);
    }

    QByteArray SettingsFileText() const override
    {
        return MainWindowFixture::SettingsFileText() + "SampleOrdersCheckbox=0\r\n";
    }

    void UseServer(const SmtpTestServer& Server)
    {
        ASSERT_TRUE(Server.isReady()) << Server.errorString().toStdString();
        window_->AccountName1 = "Work";
        window_->SMTPServer1 = Server.host();
        window_->SMTPPort1 = Server.port();
        window_->YourEmail1 = "sales@quill.example";
        window_->UserName1 = "Quill Sales";
        window_->UserCC = "office@quill.example";
    }

    // Double-clicks the first stage's box, or its e-mail icon.
    void DoubleClickStage(bool Icon) const
    {
        const TGraphicalState& stage = *window_->OrderChart->Stages.at(0);
        const QPoint at = Icon ? stage.EmailIconRect.center() : stage.BoxRect.center();
        QTest::mouseClick(window_->imgOrderProgress, Qt::LeftButton, {}, at);
        QTest::mouseDClick(window_->imgOrderProgress, Qt::LeftButton, {}, at);
    }

    // The e-mail window is driven as the user would, without a modal loop: Prepare ticks its
    // boxes, then Send is clicked and the send waited for; it closes with what the send
    // gave, or with "Don't Send Email" when the send left it open.
    void AnswerTheWindow(std::function<void(TfrmEmailDisplay&)> Prepare)
    {
        answerer_.AnswerWith([this, Prepare](QDialog& Dialog) {
            auto* window = qobject_cast<TfrmEmailDisplay*>(&Dialog);
            EXPECT_NE(window, nullptr);
            if (!window)
                return int(mrCancel);
            window->show();
            Prepare(*window);
            previewHtml_ = window->EmailHtml;
            window->elbtnSendEmail->click();
            EXPECT_TRUE(window->IsSending());
            EXPECT_FALSE(window->elbtnSendEmail->isEnabled());
            EXPECT_FALSE(window->elbtnCancelEmail->isEnabled());
            window->elbtnSendEmail->click(); // never twice
            EXPECT_TRUE(window->WaitForSend(20000));
            sentHtml_ = window->EmailHtml;
            if (window->result() == 0)
                window->elbtnCancelEmail->click();
            return window->result();
        });
    }

    QVariant StageColumn(const char* Column) const
    {
        return Scalar(QStringLiteral("select %1 from States where StateID=:id").arg(Column),
                      {{"id", states_}});
    }

    static QStringList MailFolders()
    {
        return QDir(QDir::tempPath()).entryList({"quillmark-mail-*"}, QDir::Dirs);
    }

    // The bytes of the part named FileName in a raw message (base64 as the client writes it;
    // its headers may be folded).
    static QByteArray PartBytes(QByteArray Raw, const QString& FileName)
    {
        Raw.replace("\r\n ", " ").replace("\r\n\t", " ");
        const qsizetype named = Raw.indexOf("filename=\"" + FileName.toUtf8() + "\"");
        if (named < 0)
            return {};
        const qsizetype start = Raw.indexOf("\r\n\r\n", named) + 4;
        const qsizetype end = Raw.indexOf("\r\n--", start);
        return QByteArray::fromBase64(Raw.mid(start, end - start));
    }

    SmtpTestServer server_;
    int states_ = 0;
    bool hadTmpDir_ = false;
    QByteArray previousTmpDir_;
    QString previewHtml_;
    QString sentHtml_;
};

TEST_F(StageEmailTest, SentStageEmailCarriesItsPartsAndIsLoggedOnce)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString userFile = TempPath("notes.txt");
    WriteFile(userFile, "delivery notes");
    const QStringList foldersBefore = MailFolders();
    const QString base = "W-00001-09-Mar-2026-Hale and Sons-";
    for (const bool zip : {false, true}) {
        SCOPED_TRACE(zip ? "zipped" : "PDFs");
        Exec("update States set State1Completed=0, State1Emailed=0, State1EmailedDate=0");
        window_->CurrentOrder->Chart->Stages[0]->Completed = false;
        window_->CurrentOrder->Chart->Stages[0]->Emailed = false;
        Exec("delete from EmailStore");
        Exec("delete from Tasks");
        AnswerTheWindow([&](TfrmEmailDisplay& Window) {
            Window.chkIncludeInvoiceAsPDF->setChecked(true);
            Window.elcb_IncludeProcessChart->click();
            Window.chkZipPDFAttachment->setChecked(zip);
            Window.AttachedFiles << userFile;
            Window.lstAttachedFiles->addItem("notes.txt");
        });
        answerer_.Answer(mrOK); // "The Customer Order Email has been sent."

        DoubleClickStage(false);

        const QString extension = zip ? ".zip" : ".pdf";
        const QStringList names = {base + "1" + extension, base + "Invoice-1" + extension,
                                   "notes.txt"};
        EXPECT_EQ(answerer_.Shown().last(), "The Customer Order Email has been sent.");
        EXPECT_EQ(StageColumn("State1Completed").toInt(), 1);
        EXPECT_EQ(StageColumn("State1Emailed").toInt(), 1);
        EXPECT_EQ(StageColumn("State1EmailedDate").toDouble(), Now());

        const auto messages = server_.messages();
        ASSERT_EQ(messages.size(), zip ? 2u : 1u);
        const SmtpTestServer::Message& mail = messages.back();
        const QJsonObject headers = mail.summary["headers"].toObject();
        EXPECT_EQ(headers["Subject"].toString(), "Customer Order: PO-881 - Acknowledge");
        EXPECT_EQ(mail.summary["rcpt_tos"].toArray(),
                  QJsonArray({"tom@hale.example", "office@quill.example"}));
        QStringList contentIds, attachments;
        QString html;
        for (const QJsonValue& each : mail.summary["parts"].toArray()) {
            const QJsonObject part = each.toObject();
            if (!part["content_id"].toString().isEmpty())
                contentIds << part["content_id"].toString();
            if (part["disposition"].toString() == "attachment")
                attachments << part["filename"].toString();
            if (part["content_type"].toString() == "text/html")
                html = part["text"].toString();
        }
        EXPECT_TRUE(mail.summary["layout"].toString().contains(
            "multipart/alternative(text/plain,text/html)"))
            << mail.summary["layout"].toString().toStdString();
        EXPECT_TRUE(contentIds.contains("<companylogo>"));
        EXPECT_TRUE(contentIds.contains("<qkchart>"));
        EXPECT_EQ(attachments, names);

        // What was previewed is what was sent, but for where the pictures come from.
        QString previewed = previewHtml_;
        previewed.replace(DataFolder + "Templates/images/BlankLogo.jpg", "cid:companylogo");
        previewed.replace(DataFolder + "chart-saved.jpg", "cid:qkchart");
        EXPECT_EQ(sentHtml_, previewed);
        EXPECT_EQ(html.remove('\r'), QString(sentHtml_).remove('\r'));

        if (!zip) {
            for (const QString& name : names.mid(0, 2)) {
                const QString copy = TempPath("received/" + name);
                WriteFile(copy, PartBytes(mail.raw, name));
                EXPECT_GE(PdfInfoField(copy, "Pages").toInt(), 1) << name.toStdString();
            }
        }

        EXPECT_EQ(RowCount("EmailStore"), 1);
        EXPECT_EQ(Scalar("select FileAttachments from EmailStore").toString(), names.join(','));
        EXPECT_EQ(Scalar("select Body from EmailStore").toString(), StageText);
        EXPECT_EQ(Scalar("select \"From\" from EmailStore").toString(),
                  "Quill Sales<sales@quill.example>");
        QStringList memos;
        QSqlQuery tasks = Exec("select TaskShort from Tasks order by TaskID");
        while (tasks.next())
            memos << tasks.value(0).toString();
        QStringList expected;
        for (const QString& name : names)
            expected << "File attached, 15 Mar 2026, " + name;
        EXPECT_EQ(memos, expected);
        // The order's grid of logged mail and the grid of all mail show it.
        for (const QTableWidget* grid :
             {window_->tabOrderEmails->Grid, window_->tabAllSentEmails->Grid})
            EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(MailFolders(), foldersBefore);
    }
}

// The documents are named after the customer's company and the user's files keep their own
// names: Python's email package reads each name back exactly, without a defect.
TEST_F(StageEmailTest, FileNamesOfAnyCharactersArriveExactly)
{
    const QString company = u"M\u00fcller \u2013 S\u00f6hne \u20ac"_s;
    Exec("update Customers set CompanyName=:name", {{"name", company}});
    ASSERT_TRUE(window_->LoadOrders(false));
    window_->BuildOrderTree();
    OrderTreeRows::Select(*window_, 0);
    const QString base = "W-00001-09-Mar-2026-" + company + "-";
    const QStringList userFiles = {u"Caf\u00e9 \u2013 notes \u20ac.txt"_s,
                                   u"Lieferung f\u00fcr \u00c4tna "_s.repeated(6) + "01.pdf"};
    ASSERT_EQ(userFiles[1].size(), 120);
    for (const QString& name : userFiles)
        WriteFile(TempPath(name), "notes");
    AnswerTheWindow([&](TfrmEmailDisplay& Window) {
        Window.chkIncludeInvoiceAsPDF->setChecked(true);
        for (const QString& name : userFiles) {
            Window.AttachedFiles << TempPath(name);
            Window.lstAttachedFiles->addItem(name);
        }
    });
    answerer_.Answer(mrOK); // "The Customer Order Email has been sent."

    DoubleClickStage(false);

    const auto messages = server_.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].defects().toStdString(), "");
    const QStringList names = QStringList({base + "1.pdf", base + "Invoice-1.pdf"}) + userFiles;
    EXPECT_EQ(messages[0].attachmentNames().join('|').toStdString(), names.join('|').toStdString());
}

// The e-mail icon of an e-mailed stage that is not complete offers the mail again: sent, it
// is marked anew; "Don't Send Email" clears the mark; an account left unconfigured changes
// nothing.
TEST_F(StageEmailTest, TheAnswerDecidesTheStagesEmailMark)
{
    constexpr double Earlier = 46000.25;
    const struct {
        const char* what;
        bool configured;
        bool send;
        int emailed;
        double date;
    } cases[] = {
        {"sent", true, true, 1, 0 /* now */},
        {"not sent", true, false, 0, Earlier},
        {"account left unconfigured", false, false, 1, Earlier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("update States set State1Emailed=1, State1EmailedDate=:d", {{"d", Earlier}});
        TGraphicalState& stage = *window_->CurrentOrder->Chart->Stages[0];
        stage.Emailed = true;
        stage.EmailedDate = Earlier;
        const auto before = server_.messages().size();
        window_->SMTPServer1 = c.configured ? server_.host() : QString();
        if (!c.configured) {
            answerer_.Answer(mrNo); // configure the options now?
        } else if (c.send) {
            AnswerTheWindow([](TfrmEmailDisplay&) {});
            answerer_.Answer(mrOK);
        } else {
            answerer_.Answer(mrNo); // "Don't Send Email"
        }

        DoubleClickStage(true);

        EXPECT_EQ(StageColumn("State1Emailed").toInt(), c.emailed);
        EXPECT_EQ(StageColumn("State1EmailedDate").toDouble(), c.date == 0 ? Now() : c.date);
        EXPECT_EQ(StageColumn("State1Completed").toInt(), 0);
        EXPECT_EQ(server_.messages().size(), before + (c.send ? 1 : 0));
    }
}

// While no copy can be saved (the PDF folder's archive cannot be made), the mailed documents
// take no name of the older copies there: each memo names what was sent, and the user is
// told of each document that no copy of it was kept.
TEST_F(StageEmailTest, DocumentsMailedWhileNoCopyCanBeSavedTakeNoOlderCopysName)
{
    const QString base = "W-00001-09-Mar-2026-Hale and Sons-";
    const QStringList older = {base + "Customer Order-3.pdf", base + "Invoice-3.pdf"};
    for (const QString& name : older)
        WriteFile(PdfFolder + name, "the order as it was");
    WriteFile(PdfFolder + "Archive", "a file where the archive folder goes");
    AnswerTheWindow(
        [](TfrmEmailDisplay& Window) { Window.chkIncludeInvoiceAsPDF->setChecked(true); });
    answerer_.Answer(mrOK); // "The Customer Order Email has been sent."
    answerer_.Answer(mrOK); // no copy of the first document
    answerer_.Answer(mrOK); // nor of the invoice

    DoubleClickStage(false);

    const auto messages = server_.messages();
    ASSERT_EQ(messages.size(), 1u);
    const QStringList sent = messages[0].attachmentNames();
    ASSERT_EQ(sent.size(), 2);
    QStringList memos, told;
    QSqlQuery tasks = Exec("select TaskShort from Tasks order by TaskID");
    while (tasks.next())
        memos << tasks.value(0).toString();
    for (const QString& name : sent) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(QFileInfo::exists(PdfFolder + name));
        told << "An error occurred while saving an Acrobat PDF to:\r\n\r\n" + PdfFolder + name +
                    " - File not Found";
    }
    EXPECT_EQ(memos, QStringList({"File attached, 15 Mar 2026, " + sent[0],
                                  "File attached, 15 Mar 2026, " + sent[1]}));
    const QStringList shown = answerer_.Shown();
    ASSERT_GE(shown.size(), 3);
    EXPECT_TRUE(shown.contains("The Customer Order Email has been sent."));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(shown[shown.size() - 2 + i].startsWith(told[i]))
            << shown[shown.size() - 2 + i].toStdString();
}

TEST_F(StageEmailTest, AFailedSendLogsNothingAndLeavesNoFile)
{
    SmtpTestServer refusing(SmtpTestServer::Mode::RefuseMessage);
    UseServer(refusing);
    const QStringList foldersBefore = MailFolders();
    AnswerTheWindow(
        [](TfrmEmailDisplay& Window) { Window.chkIncludeInvoiceAsPDF->setChecked(true); });
    answerer_.Answer(mrOK); // the failure's message

    DoubleClickStage(false);

    EXPECT_TRUE(answerer_.Shown().last().startsWith("Error occurred while Emailing Data File."))
        << answerer_.Shown().last().toStdString();
    EXPECT_EQ(StageColumn("State1Completed").toInt(), 1);
    EXPECT_EQ(StageColumn("State1Emailed").toInt(), 0);
    EXPECT_EQ(RowCount("EmailStore"), 0);
    EXPECT_EQ(RowCount("Tasks"), 0);
    EXPECT_EQ(MailFolders(), foldersBefore);
}

} // namespace
