#pragma once

#include "ActAutomation.h"
#include "core/uClasses.h"

#include <functional>
#include <map>
#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TfrmActDatabaseLogin;
class TfrmDuplicateContactFound;
struct TOptionControl;
struct TSettings;

// What the wizard uses beside the settings.
struct TStartupWizardLinks {
    // Receives the mail programs' accounts, from which the e-mail page is proposed.
    TEmailAccountList& MailAccounts;
    // Connects the shared database for an import; false after its own message.
    std::function<bool()> OpenDatabase;
    const TActAutomation& ActAutomation;
    TfrmActDatabaseLogin& ActLogin;
    TfrmDuplicateContactFound& ActDuplicate;
};

// The first-run wizard: seven pages, forward only. Leaving a page with Next or Skip stores
// it into Settings at once, so closing early keeps what earlier pages stored; the wizard
// writes no file. Finish on the last page closes without a question (result 6); closing
// before asks first (result 2).
class TfrmStartupWizard : public QDialog {
    Q_OBJECT

public:
    TfrmStartupWizard(TSettings& Settings, const TStartupWizardLinks& Links,
                      QWidget* Owner = nullptr);

    bool PagesPrepared = false;
    bool Completed = false;
    QString EnteredName;
    QString EnteredCompany;
    QString ProposedEmail;
    QString ProposedSmtpServer;
    int ProposedSmtpPort = 0;

    QLabel* lblFormCaption;
    QLabel* lblSubtitle;
    QLabel* lblStep;
    QLabel* imgLogo;
    QStackedWidget* pgcMain;
    QWidget* tabYourDetails;
    QWidget* tabExtraCompanyDetails;
    QWidget* tabTaxes;
    QWidget* tabImportSuppliers;
    QWidget* tabImportProducts;
    QWidget* tabEmail;
    QWidget* tabFinished;
    QLineEdit* edUserName;
    QLineEdit* edUserCompany;
    QCheckBox* chkUseTaxRate1;
    QCheckBox* chkCompoundTax;
    QComboBox* cboTaxDP;
    QRadioButton* radiobtnLeaveUntilLater;
    QRadioButton* radiobtnTextImport;
    QRadioButton* radiobtnACTImport;
    QRadioButton* radiobtnProductsLeaveUntilLater;
    QRadioButton* radiobtnProductsTextImport;
    QLineEdit* txtEmailAddress;
    QLineEdit* txtSMTPServer;
    QLineEdit* txtSMTPPort;
    QPushButton* btnNext;
    QPushButton* btnSkip;
    QPushButton* btnHelp;

    // "Step n of 7" for the current page.
    void UpdateStepLabel();
    // Stores the current page and goes on, or stays after a message.
    void btnNextClick();

    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreatePages();
    QWidget* NewPage(const char* Name, const char* Title);
    QWidget* NewDetailsPage();
    QWidget* NewSettingsPage(const char* Name, const char* Title,
                             std::initializer_list<const char*> Controls);
    QWidget* NewImportPage(const char* Name, const char* Title, bool WithAct);
    QWidget* NewEmailPage();
    QWidget* NewFinishedPage();
    void BindEnterKeys();
    void ProposeEmailAccount();

    void ShowPage(QWidget* Page, QWidget* Focus);
    void FillPage(QWidget* Page);
    void StorePage(QWidget* Page);
    void YourDetailsNext();
    void ImportCustomersNext();
    void ImportProductsNext();
    void EmailNext();
    // Shows the import window Form made by Create; its modal result, 0 when the database
    // cannot be opened or the window not made.
    int RunImport(const std::function<QDialog*()>& Create);

    TSettings& Settings_;
    TStartupWizardLinks Links_;
    // The settings controls of the company and tax pages, shown and stored by their rules.
    std::map<QWidget*, std::vector<const TOptionControl*>> PageControls_;
    // What the Enter key does in each control that the key moves on from.
    std::map<QObject*, std::function<void()>> EnterActions_;
};
