#pragma once

#include "catalogue/uProductDialog.h"

// Adds one product. The caller clears CategoriesLoaded, then calls LoadCategories and
// SelectCategory before showing it. Modal result 1 when the product was written (its key
// in NewProductID), 2 when cancelled. The fields and boxes are those of TProductDialog.
class TfrmAddAProduct : public TProductDialog {
    Q_OBJECT

public:
    explicit TfrmAddAProduct(QWidget* Owner = nullptr);

    bool CategoriesLoaded = false;
    // After Finish: the key of the new row; -1 until one was written.
    int NewProductID = -1;

    // Fills the category box once (while CategoriesLoaded is false), emptying the
    // description, order code and price 1, and selects its first entry.
    void LoadCategories();
    // Selects the entry of that name, else the first entry.
    void SelectCategory(const QString& CategoryName);
    // Checks the fields, then writes the product with its category (a new one added) and
    // closes with 1. A refused field or a database failure says why and keeps the dialog
    // open with what was typed.
    void btnFinishClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool CurrenciesLoaded_ = false;
};
