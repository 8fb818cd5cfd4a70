#pragma once

#include "ActAutomation.h"

#include <deque>
#include <map>
#include <QString>
#include <QStringList>
#include <set>
#include <vector>

// ACT!'s command registry and running application, in memory: the commands with their
// views, chosen refusals, the open database and current contact, a failure at any chosen
// call, and every call made.
class FakeActLink {
public:
    struct TCommand {
        QString Name;
        QString CommandLine;
        QString WorkingFolder;
        QString FirstText;
        QString SecondText;
        QString SmallIcon;
        QString LargeIcon;
        int Flags = 0;
        std::set<int> ToolbarViews;
        std::set<int> MenuViews;
    };

    // CreateCommands and CreateApplication; CreateDatabase is left empty.
    TActAutomation Automation();

    // False: making either object fails as for a missing ACT!.
    bool Installed = true;
    // In the order of registering.
    std::vector<TCommand> Commands;
    const TCommand* Find(const QString& Name) const;
    // A command of that name registered before, in those views.
    void Have(const QString& Name, std::set<int> ToolbarViews = {}, std::set<int> MenuViews = {});

    // Non-zero: ACT! refuses the addition to that view with this answer.
    std::map<int, int> ToolbarAnswers;
    std::map<int, int> MenuAnswers;
    // The answers of the command's next deletions; non-zero keeps it. 0 once used up.
    std::map<QString, std::deque<int>> DeleteAnswers;

    bool DatabaseOpen = true;
    // The current contact: field id to its text.
    std::map<int, QString> Contact;

    // The Occurrence-th call of Member (counted from now; "CreateCommands" and
    // "CreateApplication" too) fails.
    void Fail(const QString& Member, int Occurrence = 1);
    // The chosen failures whose call has not been made yet.
    int PendingFailures() const;

    // "Member(arguments)" of every call, in order.
    QStringList Calls;
    // The calls of Member only.
    QStringList CallsOf(const QString& Member) const;

    // The status of a call about to be made, recorded.
    TActStatus Call(const QString& Member, const QStringList& Arguments = {});

private:
    std::map<QString, std::set<int>> Failing_; // member to the call numbers that fail
    std::map<QString, int> Counts_;
};
