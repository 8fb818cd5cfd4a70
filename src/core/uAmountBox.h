#pragma once

#include "NumberMask.h"

#include <QDoubleSpinBox>

// A spin box of a discount or rate that shows and reads its value as the firm writes
// amounts (ReadAmount), not by Qt's own number rules, which read "2.5" under a German
// locale as 25. A text that does not read is refused when the box is left: the box shows
// its value again. The value changes when editing finishes, never in the middle of typing.
// The separators are those of the widget's locale until SetSeparators.
class TAmountBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit TAmountBox(QWidget* Parent = nullptr);

    void SetSeparators(const NumberSeparators& Separators);

    QValidator::State validate(QString& Input, int& Position) const override;
    void fixup(QString& Input) const override;
    double valueFromText(const QString& Text) const override;
    QString textFromValue(double Value) const override;

private:
    NumberSeparators Separators_;
};
