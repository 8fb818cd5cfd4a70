#include "uAmountBox.h"

#include "core/uNumberText.h"

#include <QLineEdit>

TAmountBox::TAmountBox(QWidget* Parent)
    : QDoubleSpinBox(Parent)
    , Separators_(SeparatorsOf(locale().decimalPoint(), locale().groupSeparator()))
{
    // A value taken at each keystroke would keep the "2" of a "2.5" that is then refused.
    setKeyboardTracking(false);
}

void TAmountBox::SetSeparators(const NumberSeparators& Separators)
{
    Separators_ = Separators;
    lineEdit()->setText(textFromValue(value()));
}

QValidator::State TAmountBox::validate(QString& Input, int& Position) const
{
    (void)Position;
    // No keystroke is swallowed: a dropped "." would make "12.5" read as 125. What does not
    // read is refused as a whole when editing ends.
    const std::optional<double> amount = ReadAmount(Input, Separators_);
    return amount && *amount >= minimum() && *amount <= maximum() ? QValidator::Acceptable
                                                                  : QValidator::Intermediate;
}

void TAmountBox::fixup(QString& Input) const
{
    Input = textFromValue(value());
}

double TAmountBox::valueFromText(const QString& Text) const
{
    return ReadAmount(Text, Separators_).value_or(value());
}

QString TAmountBox::textFromValue(double Value) const
{
    const QString mask = decimals() > 0 ? "0." + QString(decimals(), '0') : QStringLiteral("0");
    return FormatFloat(mask, Value, Separators_);
}
