#include "core/uSettings.h"
#include "maintenance/uExceptionHandler.h"
#include "QuillmarkTest.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class ExceptionHandlerTest : public QuillmarkTest {};

TEST_F(ExceptionHandlerTest, SettingsFileKeepsItsLinesButNotLoginsOrPasswords)
{
    const QString path = TempPath("TarnwellQuillmark.ini");
    WriteFile(path, "[E-mail]\nSMTPServer1=mail.example.com\n"
                    "SMTPEncryptedAuthenticatePassword1=X1Y2\nSMTPAuthenticateUsername2=ann\n"
                    "[WebUpdate]\nproxypassword = secret\nProxyServer=proxy\n");
    const QStringList lines = ConfigurationFileLines(path);
    EXPECT_EQ(lines,
              (QStringList{"<Start of " + path + ">", "[E-mail]", "SMTPServer1=mail.example.com",
                           "SMTPEncryptedAuthenticatePassword1=<removed>",
                           "SMTPAuthenticateUsername2=<removed>", "[WebUpdate]",
                           "proxypassword =<removed>", "ProxyServer=proxy", "<End of " + path + ">",
                           QString()}));
}

TEST_F(ExceptionHandlerTest, MissingSettingsFileIsNamed)
{
    const QString path = TempPath("none.ini");
    EXPECT_EQ(ConfigurationFileLines(path),
              (QStringList{"Unable to find configuration file - " + path, QString()}));
}

TEST_F(ExceptionHandlerTest, ModesDifferInCaptionExitAndErrorBlock)
{
    TSettings settings;
    TfrmExceptionHandler window(settings, {});
    window.PrepareReport("Boom", true);
    EXPECT_EQ(window.windowTitle(), "Quillmark has encountered a Problem!");
    EXPECT_FALSE(window.btnExit->isHidden());
    EXPECT_TRUE(window.memErrorReport->toPlainText().startsWith(
        "Error Information:\n\nBoom\n\nQuillmark Information:\n\nError Date/Time - "));

    window.PrepareReport("Boom", false);
    EXPECT_EQ(window.windowTitle(), "Send Info to Support");
    EXPECT_TRUE(window.btnExit->isHidden());
    const QString report = window.memErrorReport->toPlainText();
    EXPECT_TRUE(report.startsWith("Quillmark Information:"));
    for (const char* block :
         {"Quillmark Configuration Files:", "<Start of Fonts>", "<Start of Printers>",
          "Local ShortTimeFormat - ", "<End of Environment>"})
        EXPECT_TRUE(report.contains(block)) << block;
}

} // namespace
