#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Adds one product. The caller clears CategoriesLoaded, then calls LoadCategories and
// SelectCategory before showing it. Modal result 1 when the product was written (its key
// in NewProductID), 2 when cancelled.
class TfrmAddAProduct : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAddAProduct(QWidget* Owner = nullptr);

    QLabel* imgLogo;
    QComboBox* cboCategoryName;
    QLineEdit* txtDescription;
    QLineEdit* txtOrderCode;
    QLineEdit* edStockLevel;
    QCheckBox* chkTrackStockLevel;
    QComboBox* cboCurrencySymbol1;
    QLineEdit* edUnitPrice;
    QLineEdit* lblPriceDescription1;
    QComboBox* cboCurrencySymbol2;
    QLineEdit* edUnitPrice2;
    QLineEdit* lblPriceDescription2;
    QComboBox* cboCurrencySymbol3;
    QLineEdit* edUnitPrice3;
    QLineEdit* lblPriceDescription3;
    QCheckBox* chkHideProduct;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnFinish;

    bool CategoriesLoaded = false;
    // Parallel to the entries of cboCategoryName: name and CategoryID as text.
    QStringList CategoryNames;
    QStringList CategoryIDs;
    // After Finish: the key of the new row.
    int NewProductID = -1;

    // Fills the category box once (while CategoriesLoaded is false), selecting its first
    // entry.
    void LoadCategories();
    // Selects the entry of that name, else the first entry.
    void SelectCategory(const QString& CategoryName);
    void LoadCurrencyList();
    void btnFinishClick();

protected:
    void showEvent(QShowEvent* Event) override;
};
