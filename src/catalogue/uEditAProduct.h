#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Edits one stored product. The caller sets CategoryID and calls LoadProduct before showing
// it. Modal result 1 when the product was written, 2 when cancelled.
class TfrmEditAProduct : public QDialog {
    Q_OBJECT

public:
    explicit TfrmEditAProduct(QWidget* Owner = nullptr);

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

    // 0 until LoadProduct.
    int ProductID = 0;
    int CategoryID = 0;
    QStringList CategoryNames;
    QStringList CategoryIDs;

    // Reads the product into the fields and CategoryID.
    void LoadProduct(int ID);
    void LoadCurrencyList();
    void btnFinishClick();

protected:
    void showEvent(QShowEvent* Event) override;
};
