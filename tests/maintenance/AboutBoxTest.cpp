/*
 * Opens the real about box with a chosen web site and support address, then checks what it shows
 * and what its links do. ShownBox builds each box from the fixture's settings. Links are fired by
 * emitting their signal, and the base fixture's recorded openings and queued dialog answers show
 * the outcome, so an answer must be queued before the signal that needs it. The last test compares
 * the notices text with the libraries named in the build script.
 */
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "maintenance/uAboutBox.h"
#include "maintenance/uCopyright.h"
#include "QuillmarkTest.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

// The about box, its links, and the copyright notices.
namespace {

// Used both as input to the box and as the expected text, so shown labels and opened links are
// compared with the same value.
const char WebSite[] = "https://quillmark.test/";
const char Support[] = "help@quillmark.test";
// The two failure messages differ by link kind, which lets the link test tell a web link from a
// mail link that fails.
const char NoBrowser[] = "Unable to start web browser. Please ensure it is correctly setup.";
const char NoMailProgram[] = "Unable to start email client. Please ensure it is correctly setup.";

class AboutBoxTest : public QuillmarkTest {
protected:
    // Site and address are set after construction but before show, so the box has to take them up
    // no earlier than when it is shown. An empty string stands for a build that names none.
    std::unique_ptr<TAboutBox> ShownBox(const QString& Site, const QString& Address)
    {
        // The angle brackets and the ampersand below would be changed or swallowed if a label took
        // the names for markup.
        settings_.YourName = "Ann <Smith>";
        settings_.YourCompany = "Smith & Co";
        auto box = std::make_unique<TAboutBox>(settings_);
        box->WebSite = Site;
        box->SupportEmail = Address;
        box->show();
        return box;
    }

    TSettings settings_;
};

TEST_F(AboutBoxTest, ShowsVersionBuildUserAndCopyright)
{
    const auto box = ShownBox(WebSite, Support);
    EXPECT_EQ(box->windowTitle(), "About Quillmark");
    EXPECT_EQ(box->lblVersion->text(), "Version 4.0.0");
    EXPECT_EQ(box->lblBuild->text(), "Build 0179");
    // Shown as they are, not as markup.
    EXPECT_EQ(box->lblName->text(), "Ann <Smith>");
    // Checked apart from the text, because text() returns the same string whether or not the label
    // would draw it as rich text.
    EXPECT_EQ(box->lblName->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->lblCompany->text(), "Smith & Co");
    EXPECT_TRUE(box->lblCopyright->text().contains("Copyright (C) 2026 the Quillmark authors"));
    EXPECT_TRUE(box->Label12->text().contains("Copyright Notices"));
    EXPECT_FALSE(box->imgLogo->pixmap().isNull());
    EXPECT_TRUE(box->btnOK->isVisible());
    box->btnOK->click();
    EXPECT_EQ(box->result(), mrOK);
}

TEST_F(AboutBoxTest, ShowsOnlyTheWebSiteAndAddressTheBuildNames)
{
    // All four combinations, so that neither the site nor the address can depend on the other
    // being there.
    const struct {
        const char* Site;
        const char* Address;
    } cases[] = {{WebSite, Support}, {"", Support}, {WebSite, ""}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Site) + " " + c.Address);
        const auto box = ShownBox(c.Site, c.Address);
        // An empty C string starts with its terminating zero, so this is false just for "". The
        // case {"", Support} gives site false and address true: the web labels must be hidden and
        // the mail labels visible.
        const bool site = *c.Site != 0;
        const bool address = *c.Address != 0;
        EXPECT_EQ(box->lblWebsite->isVisible(), site);
        EXPECT_EQ(box->URL->isVisible(), site);
        EXPECT_EQ(box->lblSupport->isVisible(), address);
        EXPECT_EQ(box->EmailAddy->isVisible(), address);
        EXPECT_EQ(box->URL->text().contains(WebSite), site);
        EXPECT_EQ(box->EmailAddy->text().contains(Support), address);
        // Without a site the copyright line is plain text, no link.
        EXPECT_EQ(box->lblCopyright->text().contains("<a "), site);
    }
}

// Fires each link twice, first with an opener that works and then with one that fails.
TEST_F(AboutBoxTest, LinksOpenTheSiteAndANewMailOrSayWhyNot)
{
    const auto box = ShownBox(WebSite, Support);
    const struct {
        QLabel* Label;
        const char* Opened;
        const char* Failure;
    } cases[] = {{box->URL, WebSite, NoBrowser},
                 {box->lblCopyright, WebSite, NoBrowser},
                 {box->EmailAddy, "mailto:help@quillmark.test", NoMailProgram}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label->objectName().toStdString());
        // The fixture's record of openings runs on through the loop, so it is emptied for each
        // link; otherwise the second case would find the first one's address in it too.
        opened_.clear();
        openerFails_ = false;
        // The list of shown messages is not emptied, so the checks compare its length before and
        // after: unchanged on success, one longer on failure.
        const qsizetype shown = answerer_.Shown().size();
        emit c.Label->linkActivated("#");
        EXPECT_EQ(opened_, QStringList{c.Opened});
        EXPECT_EQ(answerer_.Shown().size(), shown);

        openerFails_ = true;
        // Queued before the signal, since the message is answered while linkActivated is still
        // being handled.
        answerer_.Answer(mrOK);
        emit c.Label->linkActivated("#");
        // Stops the test here if no message came, because last() would then read an older message
        // or an empty list.
        ASSERT_EQ(answerer_.Shown().size(), shown + 1);
        EXPECT_EQ(answerer_.Shown().last(), c.Failure);
    }
}

TEST_F(AboutBoxTest, CopyrightNoticesOpenFromTheAboutBox)
{
    const auto box = ShownBox(WebSite, Support);
    answerer_.AnswerWith([](QDialog& Dialog) {
        // A cast to a reference throws when the dialog is of another type, so a wrong window
        // cannot pass as the notices.
        auto& notices = dynamic_cast<TfrmCopyright&>(Dialog);
        EXPECT_EQ(notices.windowTitle(), "Quillmark: Copyright Notices");
        EXPECT_EQ(notices.lblTitle->text(), "Copyright Notices");
        EXPECT_TRUE(notices.memCopyrightNotices->isReadOnly());
        EXPECT_EQ(notices.memCopyrightNotices->toPlainText(), CopyrightNoticesText());
        notices.ElGraphicButton1->click();
        return notices.result();
    });
    emit box->Label12->linkActivated("#");
    // The checks inside the callback count only if it ran; an answer left over would mean the
    // window never opened.
    EXPECT_EQ(answerer_.Unanswered(), 0);
    EXPECT_TRUE(box->findChildren<TfrmCopyright*>().isEmpty()) << "freed after showing";
}

TEST_F(AboutBoxTest, NoticesCoverEveryLibraryTheProgramLinks)
{
    // What each library's licence asks to be shown, by the name the build finds it under.
    const struct {
        const char* Package;
        QStringList Required;
    } notices[] = {
        {"Qt6", {"Qt 6", "GNU Lesser General Public License version 3", "source code"}},
        {"ZLIB", {"zlib", "Jean-loup Gailly and Mark Adler", "must not be misrepresented"}},
        {"SQLite3", {"SQLite", "public domain"}},
        {"JPEG", {"This software is based in part on the work of the Independent JPEG Group"}},
        {"CURL", {"libcurl", "Daniel Stenberg", "permission notice appear in all copies"}},
        {"LIBZIP", {"libzip", "Dieter Baron and Thomas Klausner", "Redistributions in binary"}},
        {"LIBQPDF", {"qpdf", "Jay Berkenbilt", "Apache License, Version 2.0"}},
    };
    const QString text = CopyrightNoticesText();
    EXPECT_TRUE(text.startsWith("Quillmark\nCopyright (C) 2026 the Quillmark authors\n"));
    const QStringList parts = text.split(QRegularExpression("\n-{20,}\n"));
    // Splitting at the dashed lines gives the program's own heading plus one part per library:
    // seven notices make eight parts.
    EXPECT_EQ(parts.size(), int(std::size(notices)) + 1) << "one dashed line before each";
    for (const auto& notice : notices)
        for (const QString& required : notice.Required)
            EXPECT_TRUE(text.contains(required))
                << notice.Package << ": " << required.toStdString();

    // A library added to the build needs its notice here too.
    const QString build = QString::fromUtf8(ReadFile(TestDataPath("../../CMakeLists.txt")));
    // An unreadable build script would give an empty list of libraries and a misleading mismatch
    // below.
    ASSERT_FALSE(build.isEmpty());
    QStringList linked;
    // Captures the first word in the brackets, so find_package(ZLIB REQUIRED) would give ZLIB.
    // PkgConfig is left out below because it is the tool that finds libraries, not one that is
    // linked.
    const QRegularExpression found(R"((?:find_package|pkg_check_modules)\((\w+))");
    for (const QRegularExpressionMatch& match : found.globalMatch(build))
        if (match.captured(1) != "PkgConfig")
            linked << match.captured(1);
    QStringList covered;
    for (const auto& notice : notices)
        covered << notice.Package;
    // Sorted because the script's order does not matter. Duplicates stay in, so a package looked
    // up twice in the script would make the lists differ.
    linked.sort();
    covered.sort();
    EXPECT_EQ(linked, covered);
}

} // namespace
