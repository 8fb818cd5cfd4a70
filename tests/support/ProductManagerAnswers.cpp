/*
 * Queues two answers in the order the windows appear, since each casts its dialog to the type it
 * expects.
 */
#include "ProductManagerAnswers.h"

#include "catalogue/uAddAProduct.h"
#include "catalogue/uManageProducts.h"
#include "core/uTarnwellShow.h"
#include "ScriptedAnswerer.h"

#include <QLineEdit>
#include <QPushButton>

void AnswerAddingANutPricedAt(ScriptedAnswerer& Answerer, const QString& Price)
{
    Answerer.AnswerWith([](QDialog& Dialog) {
        static_cast<TfrmManageProducts&>(Dialog).btnAddNewProductClick();
        return int(mrOK);
    });
    // Price is captured by value because the answer can run after this function has returned.
    Answerer.AnswerWith([Price](QDialog& Dialog) {
        auto& add = static_cast<TfrmAddAProduct&>(Dialog);
        add.show();
        add.txtDescription->setText("Nut");
        add.txtOrderCode->setText("N-1");
        add.edUnitPrice->setText(Price);
        add.btnFinish->click();
        return add.result();
    });
}
