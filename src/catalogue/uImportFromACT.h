#pragma once

#include "ActAutomation.h"

#include <memory>
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TfrmActDatabaseLogin;
class TfrmDuplicateContactFound;
struct TCustomerDetails;

// "Import Customers from ACT!": copies the contacts of an ACT! database into the customers,
// each written on its own. Import closes with 1 whatever happened, Cancel and Escape with 2;
// the window cannot be closed while it imports. The login and duplicate dialogs are the
// long-lived ones of the main window.
class TfrmImportFromACT : public QDialog {
    Q_OBJECT

public:
    TfrmImportFromACT(const TActAutomation& Automation, TfrmActDatabaseLogin& Login,
                      TfrmDuplicateContactFound& Duplicate, QWidget* Owner = nullptr);
    ~TfrmImportFromACT() override;

    QLabel* imgLogo;
    QLineEdit* ElEdit1;
    QToolButton* ElSpeedButton1;
    QLabel* lblSuppliersCount;
    QLabel* lblACTVersion;
    QLabel* lblACTOLEVersion;
    QLabel* lblDatabaseVersion;
    QLabel* lblStatus;
    QProgressBar* pbar1;
    QPushButton* btnHelp;
    QPushButton* btnFinish;
    QPushButton* btnCancel;

    // Opens the database named in ElEdit1 and shows its versions and contact count. False
    // after the message saying why (not installed, login refused, not a database, cannot be
    // opened), with the status "Failed to Open".
    bool OpenActDatabase();

    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    // How opening ended.
    enum class TOpening { Opened, NotInstalled, Refused, NotOpen, CallFailed };
    // Where an import stopped: the contact being worked on, 0 when it ran to the end.
    struct TImportStop {
        int Contact = 0;
    };
    enum class TDuplicates { Ask, AlwaysCreateNew, AlwaysReplace };

    TOpening OpenDatabase();
    TOpening LogIn();
    TOpening ShowDatabase();
    void ShowOpeningFailure(TOpening Opening);
    void ElSpeedButton1Click();
    void btnFinishClick();
    TImportStop ImportContacts();
    TImportStop ImportEach(TActContacts& Contacts);
    // The customer a contact replaces, -1 when it is to be added.
    int ReplacedCustomer(const TCustomerDetails& Contact, TDuplicates& Duplicates);
    void CloseActDatabase();

    const TActAutomation& Automation_;
    TfrmActDatabaseLogin& Login_;
    TfrmDuplicateContactFound& Duplicate_;
    std::unique_ptr<TActDatabase> ActDatabase;
    int ContactCount = 0;
    QString ActUserName;
    QString ActPassword;
    bool Importing_ = false;
};
