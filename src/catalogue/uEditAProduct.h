#pragma once

#include "catalogue/uProductDialog.h"

// Edits one stored product. The caller sets CategoryID and calls LoadProduct before showing
// it (after SetNumberFormats). Modal result 1 when the product was written, 2 when
// cancelled. The fields and boxes are those of TProductDialog.
class TfrmEditAProduct : public TProductDialog {
    Q_OBJECT

public:
    explicit TfrmEditAProduct(QWidget* Owner = nullptr);

    // 0 until LoadProduct.
    int ProductID = 0;
    // The category selected when the dialog is shown; none when no category has this key.
    int CategoryID = 0;

    // Reads the product into the fields and CategoryID. A database failure says so.
    void LoadProduct(int ID);
    // Checks the fields, then writes the product with its category (a new one added) and
    // closes with 1. A refused field, a database failure or a product that has gone says
    // why and keeps the dialog open with what was typed.
    void btnFinishClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool CategoriesShown_ = false;
};
