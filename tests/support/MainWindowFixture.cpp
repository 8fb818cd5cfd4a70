/*
 * Gives each test a main window on top of the database that DatabaseTest sets up. The settings
 * file is written before the window is made, and the window goes before the database does.
 */
#include "MainWindowFixture.h"

#include "core/uPaths.h"
#include "mainwindow/uMain.h"

MainWindowFixture::MainWindowFixture() = default;
MainWindowFixture::~MainWindowFixture() = default;

void MainWindowFixture::SetUp()
{
    DatabaseTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it must be checked
    // here before a window is made.
    if (HasFatalFailure())
        return;
    StartWindow();
}

void MainWindowFixture::TearDown()
{
    // The window still reads and writes through the data module.
    window_.reset();
    DatabaseTest::TearDown();
}

void MainWindowFixture::StartWindow()
{
    WriteSettingsFile();
    CreateAndShow();
}

QByteArray MainWindowFixture::SettingsFileText() const
{
    return "[Language]\r\nLanguageCode=1\r\n"
           "[Registration]\r\nName=Tess Tester\r\nCompany=Test Ltd\r\n"
           "[Preferences]\r\nShowTutorial=0\r\nShowTips=0\r\nFirstRun=0\r\n"
           "ArchivePDFsOnStartup=0\r\nCarriersPricesInserted=1\r\nCurrenciesInserted=1\r\n"
           "DepartmentCodesInserted=1\r\nOrderTemplatesInserted=1\r\n"
           "AddAuthorisersSellersAndPurchaseMethods=1\r\nSetAttachmentMemosToComplete=1\r\n";
}

QString MainWindowFixture::SettingsPath()
{
    return SettingsFolder + "TarnwellQuillmark.ini";
}

void MainWindowFixture::WriteSettingsFile() const
{
    WriteFile(SettingsPath(), SettingsFileText());
}

// Leaves the settings file as it is. The reference holds until the next call or TearDown, which
// destroy the window.
TfrmMainQML& MainWindowFixture::CreateAndShow()
{
    window_ = std::make_unique<TfrmMainQML>();
    window_->FormShow();
    return *window_;
}
