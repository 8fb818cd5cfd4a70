#include "uStartupWizard.h"

#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmStartupWizard::TfrmStartupWizard(TSettings& Settings, QWidget* Owner)
    : QDialog(Owner)
    , edYourName(new QLineEdit(this))
    , edYourCompany(new QLineEdit(this))
    , edYourEmail(new QLineEdit(this))
    , Settings_(Settings)
{
    setObjectName("frmStartupWizard");
    setWindowTitle("Welcome to PROGRAM_NAME");
    edYourName->setObjectName("edYourName");
    edYourCompany->setObjectName("edYourCompany");
    edYourEmail->setObjectName("edYourEmail");
    for (QLineEdit* edit : {edYourName, edYourCompany, edYourEmail})
        edit->setMaxLength(255);

    auto* intro = new QLabel("Please enter your details.  They appear on your Customer Orders "
                             "and Quotations and can be changed later in Options.",
                             this);
    intro->setObjectName("lblIntroduction");
    intro->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow("Your Name:", edYourName);
    form->addRow("Company Name:", edYourCompany);
    form->addRow("Email Address:", edYourEmail);

    auto* buttons = new QDialogButtonBox(this);
    btnFinish = buttons->addButton("Finish", QDialogButtonBox::AcceptRole);
    btnFinish->setObjectName("btnFinish");
    btnCancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    btnCancel->setObjectName("btnCancel");
    connect(btnFinish, &QPushButton::clicked, this, &TfrmStartupWizard::btnFinishClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);

    edYourName->setText(Settings_.YourName);
    edYourCompany->setText(Settings_.YourCompany);
    edYourEmail->setText(Settings_.YourEmail1);
    TranslateForm(this);
}

void TfrmStartupWizard::btnFinishClick()
{
    Settings_.YourName = edYourName->text().trimmed();
    Settings_.YourCompany = edYourCompany->text().trimmed();
    Settings_.YourEmail1 = edYourEmail->text().trimmed();
    // The sender of account 1 is the user until the e-mail options say otherwise.
    if (Settings_.UserName1.isEmpty())
        Settings_.UserName1 = Settings_.YourName;
    done(mrYes);
}
