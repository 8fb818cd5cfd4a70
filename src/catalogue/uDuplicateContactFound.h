#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QShowEvent;

// "Duplicate Customer Found": an imported contact whose company is a customer's already,
// the existing customer beside the new contact. Made at start and kept for the run. Only its
// four buttons close it (no Escape, no title-bar close); each sets Choice first.
class TfrmDuplicateContactFound : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDuplicateContactFound(QWidget* Owner = nullptr);

    QLabel* imgLogo;
    QLabel* lblExistingCompany;
    QLabel* lblExistingFullName;
    QLabel* lblExistingEmailAddress;
    QLabel* lblNewCompany;
    QLabel* lblNewFullName;
    QLabel* lblNewEmailAddress;
    QPushButton* btnReplaceExistingSupplier;
    QPushButton* btnCreateNewSupplier;
    QPushButton* btnAlwaysReplaceExistingSupplier;
    QPushButton* btnAlwaysCreateNewSupplier;

    // What the user chose; kept from the last showing until a button sets it again.
    enum TChoice { Replace = 1, CreateNew = 2, AlwaysReplace = 3, AlwaysCreateNew = 4 };
    int Choice = CreateNew;

    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    QPushButton* ChoiceButton(const char* Name, const char* Caption, TChoice Value);
};
