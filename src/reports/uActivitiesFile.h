#pragma once

#include "DateTimeUtils.h"

#include <memory>
#include <QByteArray>
#include <QString>
#include <vector>

// One of the user's personal activities (a call, an e-mail, a meeting) with its due moment
// and reminder. Activities live in the activities file, not in the database.
struct TActivity {
    bool Completed = false;
    QString Subject;
    TDateTime AllocatedDate = 0; // the start
    TDateTime CompletedDate = 0; // 0 while never completed
    TDateTime DueDate = 0;
    QString AllocatedBy;
    QString AllocatedTo;
    TDateTime AlarmDate = 0; // the reminder
    bool Alarm = false;
    QString Status;
    int Progress = 0; // percent
    QString Supplier; // the customer's company name
    QString Type;
    QString Priority;
    int Duration = 0; // whole days from the start to the due date

    // Run state, never stored: an alert is up for the current reminder; the status and
    // progress the activity had before its box was ticked.
    bool AlertShown = false;
    bool HasSavedState = false;
    QString SavedStatus;
    int SavedProgress = 0;
};

// The activities in list order. Shared, so that a reminder alert can hold its activity
// weakly and find it gone once it was deleted.
using TActivityList = std::vector<std::shared_ptr<TActivity>>;

inline constexpr char ActivitiesFileName[] = "ActivitiesList.tal";

enum class TActivitiesReadStatus {
    Read,         // the whole file was read (an empty file gives no activities)
    Missing,      // there is no file
    LaterVersion, // the first line names a version this program cannot read
    Unreadable    // reading stopped at an error; Activities holds the ones read before it
};

struct TActivitiesRead {
    TActivitiesReadStatus Status = TActivitiesReadStatus::Read;
    TActivityList Activities;
    // Why reading stopped, for Unreadable.
    QString Error;
};

// Reads the activities file at Path. Numbers are read with "." or "," as the decimal
// separator. Shows nothing.
TActivitiesRead ReadActivitiesFile(const QString& Path);

// The file's contents for Activities: the version line and one block per activity, every
// line ended by CR LF, dates written with DecimalSeparator.
QByteArray ActivitiesFileText(const TActivityList& Activities, QChar DecimalSeparator);

// Writes the file whole through a temporary file renamed over the old one. Empty on
// success, else the reason; the old file is then unchanged. Shows nothing.
QString WriteActivitiesFile(const QString& Path, const TActivityList& Activities,
                            QChar DecimalSeparator);

// A copy of the file at Path kept beside it under the first free name of
// "ActivitiesList (kept).tal", "ActivitiesList (kept 2).tal", ...; never overwrites.
struct TKeptActivitiesFile {
    QString Path;  // where the copy is, empty on failure
    QString Error; // why it failed
};
TKeptActivitiesFile KeepActivitiesFileAside(const QString& Path);

// The activity a user without an activities file starts with (texts translated).
TActivity StarterActivity(TDateTime Now, const QString& YourName);
