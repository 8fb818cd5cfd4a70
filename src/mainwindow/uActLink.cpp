/*
 * Puts two commands into ACT!, one for the program and one for a new order, and takes them out
 * again. AddActCommand and RemoveActCommand each open their own TActCommands and answer with a
 * TActOutcome, which RegisterActLink and UnregisterActLink turn into messages. Registering removes
 * before it adds, because AddActCommand leaves an existing command of the same name as it is. The
 * new order command is handled once the program's command has succeeded. The outcome Reported
 * means the user has already been told.
 */
#include "uActLink.h"

#include "catalogue/uActMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uMain.h"
#include "UserFolders.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// An earlier edition registered its command under this name.
const char* const OlderEditionCommand = "Tarnwell Quillmark Lite";
// Not translated, unlike the program's command name, so the entry is found again whatever language
// is in use.
const char* const NewOrderCommand = "New Customer Order";

// The views of the messages; view 6 shows none.
const char* const ViewNames[] = {"Startup View", "Contact View",   "Contact List View",
                                 "Groups View",  "Task List View", "All Calendar Views"};
// ViewNames ends at index 5, so TellRefusal has to return for this view before it looks up a name.
constexpr int SilentView = 6;

// The rightmost character is view 0, so "0000010" below means view 1 and not view 5.
const TActViews ProductViews("0111110");  // views 1 to 5
const TActViews NewOrderViews("0000010"); // view 1

// The command is looked up in ACT! by this name, so adding and removing both take it from here.
QString ProductCommandName()
{
    return TranslateText("PROGRAM_NAME");
}

TActCommandEntry ProductCommand()
{
    // The switch starts with a space because AddActCommand appends it straight to the program's
    // path. The icon names are completed there with the program's folder.
    return {.Name = ProductCommandName(),
            .Switch = " showtarnwell",
            .FirstText = TranslateText("PROGRAM_NAME: Manage your Customer Orders"),
            .SecondText = TranslateText("Launch PROGRAM_NAME for tracking and processing of your "
                                        "customer's orders"),
            .SmallIcon = "TarnwellQuillmark_16_256.ico",
            .LargeIcon = "TarnwellQuillmark_32_256.ico",
            .Views = ProductViews};
}

TActCommandEntry NewOrderEntry()
{
    return {.Name = NewOrderCommand,
            .Switch = " actorder",
            .FirstText = NewOrderCommand,
            .SecondText = TranslateText("Create a new Customer Order in PROGRAM_NAME"),
            .SmallIcon = "TarnwellQuillmark_neworder_16_256.ico",
            .LargeIcon = "TarnwellQuillmark_neworder_16_256.ico",
            .Views = NewOrderViews};
}

TActOutcome FailureOutcome(const TActStatus& Status)
{
    return Status.NotInstalled() ? TActOutcome::NotInstalled : TActOutcome::Failed;
}

// The first of the program and its icons that is missing, told; false when one is.
bool CheckProgramFiles(const TActProgram& Program, const TActCommandEntry& Command, QWidget* Owner)
{
    for (const QString& path : {Program.FilePath, Program.Folder + Command.SmallIcon,
                                Program.Folder + Command.LargeIcon}) {
        if (QFile::exists(path))
            continue;
        ShowMessageBox("An error occurred while trying to Register the " + Command.Name +
                           " command in ACT!.  \"" + path + "\" does not exist.",
                       Owner);
        // AddActCommand turns this false into Reported, which keeps its callers from showing a
        // second message.
        return false;
    }
    return true;
}

// A non-zero answer is ACT!'s refusal, told except in the silent view.
void TellRefusal(int Answer, const char* Where, int View, QWidget* Owner)
{
    // A refusal does not stop the registration; the next view is still tried.
    if (Answer == 0 || View == SilentView)
        return;
    ShowMessageBox(QString("ACT! Registration Failed:  ") + Where + " - " + ViewNames[View], Owner);
}

// The command into the flagged views, while ACT! still has it. False when a call failed.
bool AddToViews(TActCommands& Commands, const TActCommandEntry& Command, QWidget* Owner)
{
    for (int view = 0; view < int(Command.Views.size()); ++view) {
        if (!Command.Views.test(view))
            continue;
        // Asked afresh for each flagged view. A failed call ends the work with false, while a
        // command that is gone ends it with true, as nothing is left to place.
        const TActResult<bool> exists = Commands.AuxCommandExists(Command.Name);
        if (!exists.Ok())
            return false;
        if (!exists.Value)
            return true;
        const TActResult<int> toolbar = Commands.AddAuxCommandToToolbar(view, Command.Name);
        if (!toolbar.Ok())
            return false;
        TellRefusal(toolbar.Value, "Toolbar addition", view, Owner);
        // View 0 gets a toolbar button and no Tools menu entry; RemoveActCommand makes the same
        // exception.
        if (view == 0)
            continue;
        const TActResult<int> menu = Commands.AddAuxCommandToToolsMenu(view, Command.Name);
        if (!menu.Ok())
            return false;
        TellRefusal(menu.Value, "Tools Menu addition", view, Owner);
    }
    return true;
}

} // namespace

TActProgram RunningActProgram()
{
    return {.FilePath = QCoreApplication::applicationFilePath(),
            .Folder = UserFolders::ProgramFolder()};
}

TActOutcome AddActCommand(const TActAutomation& Automation, const TActProgram& Program,
                          const TActCommandEntry& Command, QWidget* Owner)
{
    // Comes before the file check, so a missing ACT! is reported as such and not as a missing
    // icon. The object lives until the function returns, and commands refers to it.
    TActResult<std::unique_ptr<TActCommands>> made = Automation.CreateCommands();
    if (!made.Ok() || !made.Value)
        return FailureOutcome(made.Status);
    TActCommands& commands = *made.Value;
    if (!CheckProgramFiles(Program, Command, Owner))
        return TActOutcome::Reported;
    const TActResult<bool> exists = commands.AuxCommandExists(Command.Name);
    if (!exists.Ok())
        return TActOutcome::Failed;
    // An existing command is not updated, even if its path or icons differ.
    if (exists.Value)
        return TActOutcome::Done;
    const TActStatus added = commands.AddAuxCommand(
        Command.Name, Program.FilePath + Command.Switch, Program.Folder, Command.FirstText,
        Command.SecondText, Program.Folder + Command.SmallIcon, Program.Folder + Command.LargeIcon,
        1);
    if (!added.Ok() || !AddToViews(commands, Command, Owner))
        return TActOutcome::Failed;
    return TActOutcome::Done;
}

TActOutcome RemoveActCommand(const TActAutomation& Automation, const QString& Name, TActViews Views)
{
    TActResult<std::unique_ptr<TActCommands>> made = Automation.CreateCommands();
    if (!made.Ok() || !made.Value)
        return FailureOutcome(made.Status);
    TActCommands& commands = *made.Value;
    // A removal from a view that lacks the command is no failure: only what is left counts.
    for (int view = 0; view < int(Views.size()); ++view) {
        if (!Views.test(view))
            continue;
        const TActResult<bool> exists = commands.AuxCommandExists(Name);
        if (!exists.Ok())
            return TActOutcome::Failed;
        if (!exists.Value)
            continue;
        commands.RemoveAuxCommandFromToolbar(view, Name);
        if (view > 0)
            commands.RemoveAuxCommandFromToolsMenu(view, Name);
    }
    // Asked once more after the views: a command that was absent all along or has vanished counts
    // as Done, so removing twice is no error. Otherwise the command itself is deleted, and a
    // non-zero answer is a failure.
    const TActResult<bool> left = commands.AuxCommandExists(Name);
    if (!left.Ok())
        return TActOutcome::Failed;
    if (!left.Value)
        return TActOutcome::Done;
    const TActResult<int> deleted = commands.DeleteAuxCommand(Name);
    return deleted.Ok() && deleted.Value == 0 ? TActOutcome::Done : TActOutcome::Failed;
}

void RegisterActLink(const TActAutomation& Automation, const TActProgram& Program, QWidget* Owner)
{
    // The outcome is not used; if ACT! is out of reach, the next removal shows it.
    RemoveActCommand(Automation, OlderEditionCommand, ProductViews);
    // ACT! being reachable shows in the first removal; after it any failure is a
    // registration error, not a missing ACT!.
    const TActOutcome removed = RemoveActCommand(Automation, ProductCommandName(), ProductViews);
    if (removed == TActOutcome::NotInstalled) {
        ShowActNotInstalled(Owner);
        return;
    }
    const QString productError =
        TranslateText("An error occurred while registering the \"PROGRAM_NAME\" link in ACT!.");
    // Going on with the old command still in place would make AddActCommand answer Done without
    // registering the current path.
    if (removed != TActOutcome::Done) {
        ShowMessageBox(productError, Owner);
        return;
    }
    const TActOutcome product = AddActCommand(Automation, Program, ProductCommand(), Owner);
    if (product == TActOutcome::NotInstalled)
        ShowActNotInstalled(Owner);
    if (product == TActOutcome::Failed)
        ShowMessageBox(productError, Owner);
    // Reported leaves here without a further message, because CheckProgramFiles has named the
    // missing file.
    if (product != TActOutcome::Done)
        return;
    const QString newOrderError =
        "An error occurred while registering the \"New Customer Order\" link in ACT!.";
    // From here on a failure leaves the program's command registered, and the message names just
    // the new order link.
    if (RemoveActCommand(Automation, NewOrderCommand, NewOrderViews) != TActOutcome::Done) {
        ShowMessageBox(newOrderError, Owner);
        return;
    }
    const TActOutcome newOrder = AddActCommand(Automation, Program, NewOrderEntry(), Owner);
    if (newOrder == TActOutcome::Done)
        ShowMessageBox("The ACT! link has been registered successfully!\r\n\r\nPlease restart "
                       "ACT! for your changes to take effect.",
                       Owner);
    else if (newOrder != TActOutcome::Reported)
        ShowMessageBox(newOrderError, Owner);
}

void UnregisterActLink(const TActAutomation& Automation, QWidget* Owner)
{
    RemoveActCommand(Automation, OlderEditionCommand, ProductViews);
    // ACT! may keep the command through the first attempts; the third one's answer counts.
    RemoveActCommand(Automation, ProductCommandName(), ProductViews);
    RemoveActCommand(Automation, ProductCommandName(), ProductViews);
    // NotInstalled is not told apart here and gets the same message as a failure.
    if (RemoveActCommand(Automation, ProductCommandName(), ProductViews) != TActOutcome::Done) {
        ShowMessageBox(TranslateText("An error occurred while de-registering the \"PROGRAM_NAME\" "
                                     "link in ACT!."),
                       Owner);
        return;
    }
    // Reached once the program's command is gone, so a failure here concerns the new order command
    // alone.
    if (RemoveActCommand(Automation, NewOrderCommand, NewOrderViews) == TActOutcome::Done)
        ShowMessageBox("The ACT! link has been de-registered successfully!\r\n\r\nPlease restart "
                       "ACT! for your changes to take effect.",
                       Owner);
    else
        ShowMessageBox(TranslateText("An error occurred while de-registering the \"New "
                                     "PROGRAM_NAME Order\" link in ACT!."),
                       Owner);
}

void tbiRegActClick(TfrmMainQML& Window)
{
    // An answer other than Yes leaves ACT! untouched. The running program's own path is
    // registered, so the link points at the copy this was chosen from.
    if (ShowMessageDialog(TranslateText("Would you like to re-register the ACT! Link?"), miQuestion,
                          mbYesNo, &Window) == mrYes)
        RegisterActLink(Window.ActAutomation, RunningActProgram(), &Window);
}

void tbiDeRegActClick(TfrmMainQML& Window)
{
    // Removal works by command name, so unlike registering it needs no program path.
    if (ShowMessageDialog(TranslateText("Would you like to de-register the ACT! Link?"), miQuestion,
                          mbYesNo, &Window) == mrYes)
        UnregisterActLink(Window.ActAutomation, &Window);
}
