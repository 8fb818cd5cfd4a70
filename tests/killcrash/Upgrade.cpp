#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "KillCommands.h"
#include "maintenance/uDBVersion.h"
#include "ModalHost.h"

#include <filesystem>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

const QString CompleteMessage = "The Database Conversion is complete!";

// Every message but the one of a finished upgrade, kept as the reason of the failure.
QString UnexpectedMessage;

// A user who says yes: each upgrade window is started, each message acknowledged.
void AnswerAsAUserWhoAgrees()
{
    ModalHost::SetAnswerer([](QDialog& Dialog) -> std::optional<int> {
        if (auto* start = Dialog.findChild<QPushButton*>("btnStartConversion")) {
            start->click();
            return Dialog.result();
        }
        const QString text = Dialog.property(ModalHost::MessageTextProperty).toString();
        if (text != CompleteMessage)
            UnexpectedMessage = text;
        return mrOK;
    });
}

// The old database put in place whole, as a user copies it back: never half a file under
// the database's name.
bool PutOldDatabaseInPlace(const QString& Old, const QString& Database, QString& Error)
{
    const QString fresh = Database + ".fresh";
    QFile::remove(fresh);
    std::error_code renamed;
    if (QFile::copy(Old, fresh)) {
        // Unlike QFile::rename, replaces the database in one step.
        std::filesystem::rename(fresh.toStdString(), Database.toStdString(), renamed);
        if (!renamed)
            return true;
    }
    Error = "the old database was not copied to " + Database;
    return false;
}

} // namespace

// The start finding an old database (2.1.0 or 2.1.1) and upgrading it, answered yes.
bool RunUpgrade(const QStringList& Args, QString& Error)
{
    const QString database = QFileInfo(Args[1]).absoluteFilePath();
    if (!dmOrders) {
        dmOrders = new TdmOrders;
        AnswerAsAUserWhoAgrees();
    }
    dmOrders->Disconnect();
    if (!PutOldDatabaseInPlace(Args[0], database, Error))
        return false;
    TVersionRuleSteps steps;
    steps.Services.DataFolder = QFileInfo(database).absolutePath() + "/";
    const TVersionRuleResult result = ApplyDatabaseVersionRule(database, steps);
    dmOrders->Disconnect();
    if (result == TVersionRuleResult::Accepted && UnexpectedMessage.isEmpty())
        return true;
    Error = UnexpectedMessage.isEmpty() ? QStringLiteral("the upgraded database was refused")
                                        : UnexpectedMessage;
    return false;
}
