#pragma once

#include "NumberMask.h"

#include <optional>
#include <QDoubleSpinBox>

// A spin box of a discount or rate that shows and reads its value as the firm writes
// amounts (ReadAmount), not by Qt's own number rules, which read "2.5" under a German
// locale as 25. A value typed with more places than the box shows is rounded to them as
// the masks round, so the box holds what it shows. A text that does not read, or a value
// outside the box's range, is refused when editing finishes: the box shows its value again
// and a message names the value (ValueName, the words its window shows for it) with an
// example of the firm's way of writing it. The value changes when editing finishes, never
// in the middle of typing. The separators are those of the widget's locale until
// SetSeparators.
class TAmountBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit TAmountBox(const QString& ValueName, QWidget* Parent = nullptr);

    void SetSeparators(const NumberSeparators& Separators);

    QValidator::State validate(QString& Input, int& Position) const override;
    void fixup(QString& Input) const override;
    double valueFromText(const QString& Text) const override;
    QString textFromValue(double Value) const override;

private:
    QString Mask() const;
    std::optional<double> Reading(const QString& Text) const;
    QString Refusal(const QString& Text) const;
    void TellRefusal() const;

    QString ValueName_;
    NumberSeparators Separators_;
    // The message of a refusal not yet told; told once, after the refusal's event.
    mutable QString PendingRefusal_;
};
