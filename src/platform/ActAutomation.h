#pragma once

#include <functional>
#include <memory>
#include <QString>

// The contact manager ACT!, as this program drives it: a database of contacts, the registry of
// the commands ACT! offers in its toolbars and Tools menus, and the running application. ACT!
// is a Windows program; on this desktop the shipped implementation says that it is not
// installed, and tests put a fake in its place. Any call can fail.

// How a call ended. NotInstalled comes from making an object when ACT! is not installed.
struct TActStatus {
    enum class TFailure { None, NotInstalled, CallFailed };
    TFailure Failure = TFailure::None;
    QString Error; // why the call failed

    bool Ok() const { return Failure == TFailure::None; }
    bool NotInstalled() const { return Failure == TFailure::NotInstalled; }
};

// A call's answer: Value is meaningful only when the call succeeded.
template <typename T> struct TActResult {
    T Value{};
    TActStatus Status;

    bool Ok() const { return Status.Ok(); }
};

// The contact table of an open database: a cursor over the contacts.
class TActContacts {
public:
    virtual ~TActContacts() = default;
    virtual TActResult<int> RecordCount() = 0;
    virtual TActStatus MoveFirst() = 0;
    virtual TActStatus MoveNext() = 0;
    // True once the cursor has moved past the last contact.
    virtual TActResult<bool> IsEOF() = 0;
    // The current contact's value of the field FieldId, as text (empty when it has none).
    virtual TActResult<QString> Data(int FieldId) = 0;
};

// A database of contacts.
class TActDatabase {
public:
    virtual ~TActDatabase() = default;
    virtual TActStatus Open(const QString& FileName) = 0;
    // The database asks for a user name and password.
    virtual TActResult<bool> IsMultiUser() = 0;
    virtual TActStatus ValidateUser(const QString& UserName, const QString& Password) = 0;
    // After ValidateUser: the user was not accepted.
    virtual TActResult<bool> Error() = 0;
    virtual TActResult<bool> IsOpen() = 0;
    virtual TActResult<QString> ActVersion() = 0;
    virtual TActResult<QString> Version() = 0;
    virtual TActResult<QString> DatabaseVersion() = 0;
    virtual TActResult<std::unique_ptr<TActContacts>> Contact() = 0;
    virtual TActStatus Close() = 0;
};

// The registry of the commands ACT! offers in its views' toolbars and Tools menus. Views are
// numbered 0 (Startup View) to 6.
class TActCommands {
public:
    virtual ~TActCommands() = default;
    virtual TActResult<bool> AuxCommandExists(const QString& Name) = 0;
    virtual TActStatus AddAuxCommand(const QString& Name, const QString& CommandLine,
                                     const QString& WorkingFolder, const QString& FirstText,
                                     const QString& SecondText, const QString& SmallIcon,
                                     const QString& LargeIcon, int Flags) = 0;
    // 0 when ACT! took the command, another number when it refused.
    virtual TActResult<int> AddAuxCommandToToolbar(int View, const QString& Name) = 0;
    virtual TActResult<int> AddAuxCommandToToolsMenu(int View, const QString& Name) = 0;
    virtual TActStatus RemoveAuxCommandFromToolbar(int View, const QString& Name) = 0;
    virtual TActStatus RemoveAuxCommandFromToolsMenu(int View, const QString& Name) = 0;
    // 0 when the command was deleted.
    virtual TActResult<int> DeleteAuxCommand(const QString& Name) = 0;
};

// One of the running application's views; view 1 shows the current contact.
class TActView {
public:
    virtual ~TActView() = default;
    // The current contact's value of the field FieldId, as text.
    virtual TActResult<QString> GetField(int FieldId) = 0;
};

// The running application.
class TActApplication {
public:
    virtual ~TActApplication() = default;
    // ACT! has a database open.
    virtual TActResult<bool> IsDBOpen() = 0;
    virtual TActResult<std::unique_ptr<TActView>> GetView(int View) = 0;
};

// Makes the objects; the program block hands the main window one, which it passes on.
struct TActAutomation {
    std::function<TActResult<std::unique_ptr<TActDatabase>>()> CreateDatabase;
    std::function<TActResult<std::unique_ptr<TActCommands>>()> CreateCommands;
    std::function<TActResult<std::unique_ptr<TActApplication>>()> CreateApplication;
};

// The shipped automation: every object's making fails with NotInstalled.
TActAutomation NotInstalledActAutomation();
