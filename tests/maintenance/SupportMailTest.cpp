/*
 * Runs the two support windows against a real SMTP exchange, with a shared fixture supplying the
 * settings, the windows and the scripted replies to dialogs. A send goes on after the call that
 * starts it has returned, so the tests check the busy state first, then wait on the window's
 * Sending, and only then look at the dialogs shown, the message the server parsed and the
 * EmailStore table. Replies are queued before the action that opens the dialog, and SendTo comes
 * before NewWindow because a window is given its server settings when it is built.
 */
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "DateTimeUtils.h"
#include "maintenance/uEmailDatabase.h"
#include "maintenance/uExceptionHandler.h"
#include "maintenance/uFeatureRequest.h"
#include "SmtpTestServer.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <zip.h>

// The Ideas window and the database window sending to a mail server on loopback: what
// arrives, what is logged, what each failure says, and the life of the database zip.
namespace {

// Upper limit in milliseconds for one send to end. The waits sit in ASSERT_TRUE, so a send that
// overruns stops the test before later checks read a half-finished state.
constexpr int WaitMs = 30000;
const char Support[] = "support@example.com";
const char IdeaSent[] = "The Idea has been sent.";
const char DatabaseSent[] = "The Orders Database has been sent.";
const char Missing[] = "Your attached file cannot be included with this message.";
const char TooLarge[] = "Your attached file is greater than 1 MB and may not be sent.";
// Tail shared by the three sending failures. It starts with two spaces because it is joined
// straight onto the full stop of the sentence before it, and the tests compare the whole text
// exactly, \r\r included.
const char Advice[] =
    "  Please check your Email options and ensure that your Server details are still "
    "correct.\r\rPlease also ensure that you do not have any Firewall software (e.g. Windows "
    "Firewall, Zone Alarm) that is blocking the sending of email.";

// Gives 64 lower-case hex digits, the form in which the server's summary reports the digest of an
// attachment, so the two compare as plain strings.
QByteArray Sha256(const QByteArray& Bytes)
{
    return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex();
}

// The one entry of the zip at Path: its name and bytes; an empty name when there is none.
std::pair<QString, QByteArray> OnlyZipEntry(const QString& Path)
{
    zip_t* archive = zip_open(QFile::encodeName(Path).constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return {};
    std::pair<QString, QByteArray> entry;
    zip_stat_t stat;
    // An archive with no entry or with two or more skips this block and returns an empty name, so
    // a stray extra file in the zip also fails the caller's check of the name.
    if (zip_get_num_entries(archive, 0) == 1 && zip_stat_index(archive, 0, 0, &stat) == 0) {
        entry.first = QString::fromUtf8(stat.name);
        // zip_fread writes straight into the array's storage, so the array must already have the
        // entry's uncompressed size.
        entry.second.resize(qsizetype(stat.size));
        if (zip_file_t* file = zip_fopen_index(archive, 0, 0)) {
            zip_fread(file, entry.second.data(), stat.size);
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return entry;
}

class SupportMailTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // These values come back in the checks. YourEmail2 and UserName2 make up the From header,
        // and YourEmail2 is also the address a ticked CC box sends to. UserCC goes only into the
        // CC column of EmailStore, which is why it differs from the sender.
        settings_.YourEmail2 = "me@example.com";
        settings_.UserName2 = "Me";
        settings_.SMTPServer2 = "127.0.0.1";
        settings_.UserCC = "boss@example.com";
        // SendDatabase points TMPDIR here, and a temporary folder cannot be created under a parent
        // that does not exist.
        QDir().mkpath(TempPath("tmp"));
    }

    void TearDown() override
    {
        // The windows were built on Db(), so they are destroyed before the base fixture takes its
        // database down.
        idea_.reset();
        database_.reset();
        DatabaseTest::TearDown();
    }

    // The account sends to Server, with the login the test puts in the settings and the
    // server's short time-outs.
    void SendTo(const SmtpTestServer& Server)
    {
        // Each server has its own port, so a test that starts several has to call this again for
        // each one.
        settings_.SMTPPort2 = Server.port();
        // The capture holds its own copy of the server's description, not a reference to the test
        // server. Address, port and login still come from the account through MailServer; only the
        // two time-outs are replaced, so that the silent server's case ends soon.
        serverFor_ = [Server = Server.server()](const TMailAccount& Account) {
            SmtpServer result = MailServer(Account);
            result.connectTimeoutMs = Server.connectTimeoutMs;
            result.stallTimeoutMs = Server.stallTimeoutMs;
            return result;
        };
    }

    // A window filled as its command fills it, shown, sending to the test's support address.
    template <typename TWindow> std::unique_ptr<TWindow> NewWindow()
    {
        auto window = std::make_unique<TWindow>(settings_, 2, Db());
        window->memoFeatureRequestText->setPlainText("\n\nMe\nMy Firm");
        window->LoadEmailSettings();
        // Set after LoadEmailSettings, so the test's address stands whatever the loading does.
        window->Recipient = Support;
        // The window gets what serverFor_ holds at this moment. Without an earlier SendTo that is
        // plain MailServer, with its own time-outs.
        window->ServerFor = serverFor_;
        window->show();
        // setPlainText leaves the cursor at the start, so this text lands in front of the
        // signature and the memo reads "My idea\n\nMe\nMy Firm".
        window->memoFeatureRequestText->insertPlainText("My idea");
        return window;
    }

    // The attachment dialog answered with Path, or cancelled when Path is empty.
    void ChooseAttachment(const QString& Path)
    {
        // The reply is registered before the click, since the click does not return until the
        // dialog has been answered.
        answerer_.AnswerWith([Path](QDialog& Dialog) {
            auto* files = qobject_cast<QFileDialog*>(&Dialog);
            EXPECT_NE(files, nullptr);
            EXPECT_EQ(Dialog.windowTitle(), "Attach File to E-mail");
            // EXPECT_NE records a failure but lets the code run on, so a null pointer still has to
            // be caught here.
            if (!files || Path.isEmpty())
                return int(QDialog::Rejected);
            files->selectFile(Path);
            return int(QDialog::Accepted);
        });
        idea_->elsbAttachmentClick();
    }

    // Send Database, with the temporary folders it makes where the test sees them.
    void SendDatabase()
    {
        // qgetenv returns an empty array both for an unset variable and for an empty one. This
        // flag keeps the two apart, so that the environment is put back exactly as it was.
        const bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray old = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(TempPath("tmp")));
        // Only the start of the send runs under the changed TMPDIR. That is enough, because the
        // zip is already on disk when this call returns; the mail itself goes out later.
        database_->SendDatabase();
        if (wasSet)
            qputenv("TMPDIR", old);
        else
            qunsetenv("TMPDIR");
    }

    // Every file in the temporary folder of SendDatabase.
    QStringList TemporaryFiles() const
    {
        QStringList files;
        // Subdirectories is needed because the zip lies in a folder of its own below tmp, and
        // Hidden makes leftover dot files count too.
        QDirIterator it(TempPath("tmp"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

    // The common end of both subject lines. It is worked out afresh at each check, so it matches
    // only while Now() gives the same value as when the window built its subject.
    static QString SubjectEnd()
    {
        return "me@example.com on " + FormatLongDate(Now()) + " " + FormatLongTime(Now());
    }

    // Declared before the windows, so it is destroyed after them, as members go in reverse order.
    TSettings settings_;
    std::function<SmtpServer(const TMailAccount&)> serverFor_ = MailServer;
    std::unique_ptr<TfrmFeatureRequest> idea_;
    std::unique_ptr<TfrmEmailDatabase> database_;
};

TEST_F(SupportMailTest, TheIdeaArrivesWithAnAttachmentOfAtMostOneMegabyteAndIsLogged)
{
    // 1048576 is 1024 * 1024 bytes, the largest attachment accepted. over.bin adds one byte,
    // making 1048577, and is refused.
    const QByteArray limit(1048576, '\x5a');
    WriteFile(TempPath("limit.bin"), limit);
    WriteFile(TempPath("over.bin"), limit + "!");
    const struct {
        const char* name;
        QString attachment;
        bool cc;
        const char* refusal; // shown before the idea goes without the file
    } cases[] = {
        {"no attachment, CC ticked", {}, true, nullptr},
        {"exactly 1 MB, CC unticked", TempPath("limit.bin"), false, nullptr},
        {"one byte more", TempPath("over.bin"), true, TooLarge},
        {"a file that has gone", TempPath("gone.bin"), false, Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case because the checks below expect exactly one row.
        Exec("delete from EmailStore");
        SmtpTestServer server;
        ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
        SendTo(server);
        idea_ = NewWindow<TfrmFeatureRequest>();
        idea_->cbCCMyself->setChecked(c.cc);
        if (!c.attachment.isEmpty()) {
            // The file has to exist while the dialog selects it and is deleted before Send is
            // clicked. The "gone" case therefore tests the check made at sending time, not the one
            // made at choosing.
            WriteFile(TempPath("gone.bin"), "soon gone");
            ChooseAttachment(c.attachment);
            QFile::remove(TempPath("gone.bin"));
        }
        // A refused attachment brings up two dialogs, first the refusal and then the confirmation,
        // so it needs two replies. Unanswered() at the end of the case proves that none was left
        // over.
        if (c.refusal)
            answerer_.Answer(mrOK);
        answerer_.Answer(mrOK);

        idea_->btnSend->click();
        // The click has returned but the send has not finished, so this is the moment to see the
        // window in its busy state.
        EXPECT_FALSE(idea_->btnCancel->isEnabled());
        EXPECT_TRUE(idea_->prgEmailing->isVisible());
        ASSERT_TRUE(idea_->Sending->WaitForFinished(WaitMs));

        const QStringList expectedShown =
            c.refusal ? QStringList{c.refusal, IdeaSent} : QStringList{IdeaSent};
        // Only the tail is compared, so entries from earlier steps do not matter: with five shown
        // and two expected, mid(3) yields the last two.
        EXPECT_EQ(answerer_.Shown().mid(answerer_.Shown().size() - expectedShown.size()),
                  expectedShown);
        // A sent mail closes the window with 6. A failed one leaves the result at 0, and Cancel
        // gives 2.
        EXPECT_EQ(idea_->result(), 6);
        EXPECT_FALSE(idea_->isVisible());
        const bool attached = !c.attachment.isEmpty() && !c.refusal;
        if (c.refusal) {
            EXPECT_EQ(idea_->lblAttachment->text(), "No Attachment");
        }

        const auto messages = server.messages();
        ASSERT_EQ(messages.size(), 1u);
        const QJsonObject summary = messages[0].summary;
        const QJsonObject headers = summary["headers"].toObject();
        const QString subject = "Quillmark 4.0.0 Build 0179 Idea from " + SubjectEnd();
        EXPECT_EQ(headers["Subject"].toString(), subject);
        EXPECT_EQ(headers["From"].toString(), "Me <me@example.com>");
        EXPECT_EQ(headers["To"].toString(), Support);
        // A header that is absent reads as an empty string, so the unticked case passes when there
        // is no Cc line.
        EXPECT_EQ(headers["Cc"].toString(), c.cc ? "me@example.com" : "");
        EXPECT_EQ(headers["X-Mailer"].toString(), "Quillmark 4.0.0 Build 0179");
        EXPECT_FALSE(headers.contains("Disposition-Notification-To"));
        // These are the envelope's recipients, which decide delivery independently of the headers.
        // A ticked box adds the sender's own address, not UserCC.
        EXPECT_EQ(summary["rcpt_tos"].toArray(),
                  c.cc ? QJsonArray({Support, "me@example.com"}) : QJsonArray({Support}));
        const QJsonArray parts = summary["parts"].toArray();
        // With an attachment, part 0 is the multipart container, part 1 the text and part 2 the
        // file. Without one, the text is the only part, at index 0.
        const QString text = parts[attached ? 1 : 0].toObject()["text"].toString();
        // Line ends travel as CRLF in the mail, while the Body column checked below keeps the bare
        // \n of the memo.
        EXPECT_TRUE(text.startsWith("My idea\r\n\r\nMe\r\nMy Firm")) << text.toStdString();
        if (attached) {
            EXPECT_EQ(summary["layout"].toString(),
                      "multipart/mixed(text/plain,application/octet-stream)");
            const QJsonObject file = parts[2].toObject();
            EXPECT_EQ(file["content_id"].toString(), "<attach_1>");
            EXPECT_EQ(file["disposition"].toString(), "attachment");
            EXPECT_EQ(file["filename"].toString(), "limit.bin");
            EXPECT_EQ(file["sha256"].toString(), QString(Sha256(limit)));
            // The bar's scale is the whole message.
            EXPECT_EQ(idea_->prgEmailing->maximum(), messages[0].raw.size());
        } else {
            EXPECT_EQ(summary["layout"].toString(), "text/plain");
        }

        QSqlQuery row = Exec("select * from EmailStore");
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value("To").toString(), Support);
        // The column joins name and address without the space that the From header has.
        EXPECT_EQ(row.value("From").toString(), "Me<me@example.com>");
        // Ticked or not, the columns keep the CC setting and the sender.
        EXPECT_EQ(row.value("CC").toString(), "boss@example.com");
        EXPECT_EQ(row.value("BCC").toString(), "me@example.com");
        EXPECT_EQ(row.value("Title").toString(), subject);
        EXPECT_EQ(row.value("Body").toString(), "My idea\n\nMe\nMy Firm");
        EXPECT_EQ(row.value("FileAttachments").toString(), attached ? "limit.bin" : "");
        // An exact comparison of doubles, which holds only because Now() does not move on during
        // the test.
        EXPECT_EQ(row.value("DateSent").toDouble(), Now());
        for (const char* id : {"OrderID", "CustomerID", "ProductID"})
            EXPECT_EQ(row.value(id).toInt(), 0) << id;
        EXPECT_FALSE(row.next());
        EXPECT_EQ(answerer_.Unanswered(), 0);
    }
}

TEST_F(SupportMailTest, TheAttachmentLabelShortensLongPathsAndCancellingRemovesIt)
{
    idea_ = NewWindow<TfrmFeatureRequest>();
    EXPECT_EQ(idea_->lblAttachment->text(), "No Attachment");
    const QString folder = TempPath("files") + "/";
    QDir().mkpath(folder);
    // 71 is the longest path shown whole. From 72 on, the label is the first 34 and last 34
    // characters around three dots, 34 + 3 + 34 = 71, so a shortened label is as long as the
    // longest full one.
    for (const int length : {71, 72, 120}) {
        SCOPED_TRACE(length);
        // Pads the name so that the whole path has exactly the wanted length: after a folder of 40
        // characters, 31 letters make 71. The temporary folder's path must itself be shorter than
        // 71.
        const QString path = folder + QString(length - folder.size(), u'a');
        WriteFile(path, "idea");
        ChooseAttachment(path);
        EXPECT_EQ(idea_->Attachment, path);
        EXPECT_EQ(idea_->lblAttachment->toolTip(), path);
        EXPECT_EQ(idea_->lblAttachment->text(),
                  length < 72 ? path : path.left(34) + "..." + path.right(34));
    }
    // An empty path makes the helper cancel the dialog, which drops the file chosen in the last
    // round of the loop.
    ChooseAttachment(QString());
    EXPECT_TRUE(idea_->Attachment.isEmpty());
    EXPECT_EQ(idea_->lblAttachment->text(), "No Attachment");
    EXPECT_EQ(idea_->lblAttachment->toolTip(), "No Attachment");
}

// Nothing was sent: nothing is logged, and the window stays open with Send and Cancel back.
TEST_F(SupportMailTest, EachFailureIsToldAndTheWindowStaysOpen)
{
    const struct {
        const char* name;
        SmtpTestServer::Mode mode;
        QString password;
        QString shown; // empty: sent
    } cases[] = {
        {"a refusing server",
         SmtpTestServer::Mode::RefuseMessage,
         {},
         QString("Error occurred while Emailing.") + Advice},
        {"a silent server",
         SmtpTestServer::Mode::Silent,
         {},
         QString("Error connecting to SMTP Server.") + Advice},
        {"a wrong password", SmtpTestServer::Mode::Login, "wrong",
         QString("Error occurred while authenticating Account Name/Password with the SMTP "
                 "Server.") +
             Advice},
        {"the right login", SmtpTestServer::Mode::Login, SmtpTestServer::Password, {}},
    };
    // The last row uses the same login server as the one before it, with the right password. It
    // shows that the authentication failure comes from the password and not from the server's
    // mode.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("delete from EmailStore");
        SmtpTestServer server(c.mode);
        ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
        SendTo(server);
        // Authentication is switched on for the two login rows only; the refusing and silent
        // servers are approached without it.
        settings_.SMTPAuthenticate2 = c.mode == SmtpTestServer::Mode::Login;
        settings_.SMTPAuthenticateUsername2 = SmtpTestServer::User;
        settings_.SMTPAuthenticatePassword2 = c.password;
        idea_ = NewWindow<TfrmFeatureRequest>();
        answerer_.Answer(mrOK);

        idea_->SendIdea();
        // Neither Cancel nor Escape closes the window while the send runs.
        idea_->reject();
        EXPECT_TRUE(idea_->isVisible());
        EXPECT_TRUE(idea_->lblEmailing->isVisible());
        ASSERT_TRUE(idea_->Sending->WaitForFinished(WaitMs));

        // The row expected to succeed ends here, because the checks after this block describe a
        // window that is still open.
        if (c.shown.isEmpty()) {
            EXPECT_EQ(answerer_.Shown().last(), IdeaSent);
            ASSERT_EQ(server.messages().size(), 1u);
            EXPECT_EQ(server.messages()[0].summary["login"].toString(), SmtpTestServer::User);
            EXPECT_EQ(RowCount("EmailStore"), 1);
            continue;
        }
        EXPECT_EQ(answerer_.Shown().last(), c.shown);
        EXPECT_TRUE(idea_->isVisible());
        // 0 is the result of a dialog that has not been closed yet.
        EXPECT_EQ(idea_->result(), 0);
        EXPECT_TRUE(idea_->btnSend->isEnabled());
        EXPECT_TRUE(idea_->btnCancel->isEnabled());
        EXPECT_TRUE(idea_->lblEmailing->isHidden());
        EXPECT_TRUE(idea_->prgEmailing->isHidden());
        EXPECT_EQ(RowCount("EmailStore"), 0);
    }
    EXPECT_EQ(answerer_.Unanswered(), 0);
    idea_->btnCancel->click();
    EXPECT_EQ(idea_->result(), 2);
}

TEST_F(SupportMailTest, NothingIsSentWithoutASupportAddress)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
    SendTo(server);
    idea_ = NewWindow<TfrmFeatureRequest>();
    database_ = NewWindow<TfrmEmailDatabase>();
    // NewWindow has filled in the test's address, so it has to be cleared afterwards.
    idea_->Recipient.clear();
    database_->Recipient.clear();
    answerer_.Answer(mrOK);
    answerer_.Answer(mrOK);

    idea_->SendIdea();
    SendDatabase();

    // No dialog opens earlier in this test, so the whole list can be compared: one message from
    // each window.
    EXPECT_EQ(answerer_.Shown(), QStringList({NoSupportAddressText(), NoSupportAddressText()}));
    EXPECT_FALSE(idea_->Sending->IsSending());
    EXPECT_FALSE(database_->Sending->IsSending());
    // The missing address is noticed before any copy of the database is made, so there is no zip
    // to clear away.
    EXPECT_TRUE(TemporaryFiles().isEmpty());
}

// The zip holds a consistent copy made while the program's connection is open and another
// writer has a transaction under way, and is gone once the mail has.
TEST_F(SupportMailTest, TheDatabaseGoesAsAZippedConsistentCopyThatIsRemovedAfterwards)
{
    InsertRow("Categories", {{"CategoryName", "Committed"}});
    // Read before the second writer starts; the copy in the zip must hold exactly this list.
    const QStringList committed = CategoriesIn(DatabasePath());
    SmtpTestServer server;
    ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
    SendTo(server);
    database_ = NewWindow<TfrmEmailDatabase>();
    const QString report = database_->memErrorReport->toPlainText();
    EXPECT_TRUE(
        report.startsWith("Quillmark Information:\n\nError Date/Time - \nQuillmark Version"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("<Start of Fonts>"));
    // The report is not shown to the user in the window, yet its text follows the idea in the
    // mail, as the check of the message part below confirms.
    EXPECT_TRUE(database_->memErrorReport->isHidden());
    answerer_.Answer(mrOK);

    QByteArray zip;
    {
        // A named connection leaves the fixture's own connection open beside it, which gives
        // SQLite two separate users of one file.
        QSqlDatabase writer = QSqlDatabase::addDatabase("QSQLITE", "writer");
        writer.setDatabaseName(DatabasePath());
        ASSERT_TRUE(writer.open()) << writer.lastError().text().toStdString();
        QSqlQuery write(writer);
        // IMMEDIATE takes the write lock at once instead of at the first insert, so a write is
        // pending for the whole time the copy is being made.
        ASSERT_TRUE(write.exec("BEGIN IMMEDIATE"));
        ASSERT_TRUE(write.exec("insert into Categories (CategoryName) values ('Uncommitted')"));

        SendDatabase();
        // The zip is in a folder of its own while the mail goes, nowhere else.
        const QStringList made = TemporaryFiles();
        ASSERT_EQ(made.size(), 1) << made.join(' ').toStdString();
        EXPECT_EQ(QFileInfo(made[0]).fileName(), "QuillmarkDatabase.zip");
        // The bytes are kept now because the file is deleted once the send ends.
        zip = ReadFile(made[0]);
        EXPECT_TRUE(database_->prgEmailing->isVisible());

        // The copy was finished inside SendDatabase, so ending the transaction here cannot change
        // what is sent.
        EXPECT_TRUE(write.exec("ROLLBACK"));
        write.finish();
        writer.close();
    }
    // Qt wants no query or connection object of this name alive at this point. That is why both
    // live in the block above, which has just closed.
    QSqlDatabase::removeDatabase("writer");
    ASSERT_TRUE(database_->Sending->WaitForFinished(WaitMs));

    EXPECT_EQ(answerer_.Shown().last(), DatabaseSent);
    EXPECT_EQ(database_->result(), 6);
    EXPECT_TRUE(TemporaryFiles().isEmpty()) << TemporaryFiles().join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(DataFolder + "QuillmarkDatabase.zip"));

    // Written outside tmp, so these files do not show up in TemporaryFiles().
    WriteFile(TempPath("zip/sent.zip"), zip);
    const auto [name, bytes] = OnlyZipEntry(TempPath("zip/sent.zip"));
    EXPECT_EQ(name, "TarnwellQuillmark.mdb");
    WriteFile(TempPath("zip/copy.mdb"), bytes);
    // Equality covers both directions: "Committed" must be present and "Uncommitted" absent.
    EXPECT_EQ(CategoriesIn(TempPath("zip/copy.mdb")), committed);

    const auto messages = server.messages();
    ASSERT_EQ(messages.size(), 1u);
    const QJsonObject summary = messages[0].summary;
    EXPECT_EQ(summary["headers"].toObject()["Subject"].toString(),
              "Quillmark Support Orders Database from " + SubjectEnd());
    EXPECT_EQ(summary["layout"].toString(), "multipart/mixed(text/plain,application/octet-stream)");
    const QJsonArray parts = summary["parts"].toArray();
    EXPECT_TRUE(parts[1].toObject()["text"].toString().startsWith(
        "My idea\r\n\r\nMe\r\nMy Firm\r\n\r\nQuillmark Information:\r\n"));
    const QJsonObject file = parts[2].toObject();
    EXPECT_EQ(file["filename"].toString(), "QuillmarkDatabase.zip");
    EXPECT_EQ(file["content_id"].toString(), "<attach_1>");
    // The digest of the arriving attachment equals that of the file seen on disk, so encoding and
    // transfer changed no byte.
    EXPECT_EQ(file["sha256"].toString(), QString(Sha256(zip)));

    QSqlQuery row = Exec("select * from EmailStore");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value("FileAttachments").toString(), "QuillmarkDatabase.zip");
    EXPECT_EQ(row.value("CC").toString(), "boss@example.com");
    EXPECT_TRUE(row.value("Body").toString().endsWith("<End of Environment>"));
    for (const char* id : {"OrderID", "CustomerID", "ProductID"})
        EXPECT_EQ(row.value(id).toInt(), 0) << id;
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(SupportMailTest, NoZipOutlivesAFailedSendAndNoneIsMadeWithoutTheDatabase)
{
    SmtpTestServer refusing(SmtpTestServer::Mode::RefuseMessage);
    ASSERT_TRUE(refusing.isReady()) << refusing.errorString().toStdString();
    SendTo(refusing);
    database_ = NewWindow<TfrmEmailDatabase>();
    answerer_.Answer(mrOK);
    SendDatabase();
    // While the send is still running the zip has to exist; the check after the wait then shows
    // that a failure removes it just as a success does.
    EXPECT_EQ(TemporaryFiles().size(), 1);
    ASSERT_TRUE(database_->Sending->WaitForFinished(WaitMs));
    EXPECT_EQ(answerer_.Shown().last(), QString("Error occurred while Emailing.") + Advice);
    EXPECT_TRUE(database_->isVisible());
    EXPECT_TRUE(TemporaryFiles().isEmpty());
    EXPECT_EQ(RowCount("EmailStore"), 0);

    // Nothing in this test creates this path, so the second attempt, made from the same window,
    // stops before a zip is made or a connection opened.
    DatabaseLocation = TempPath("elsewhere/TarnwellQuillmark.mdb");
    answerer_.Answer(mrOK);
    SendDatabase();
    EXPECT_EQ(answerer_.Shown().last(), "Unable to locate the Orders Database.");
    EXPECT_FALSE(database_->Sending->IsSending());
    EXPECT_TRUE(TemporaryFiles().isEmpty());
    // Covers both attempts: the message the server refused is not counted, and the second was
    // never started.
    EXPECT_EQ(refusing.messages().size(), 0u);
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

} // namespace
