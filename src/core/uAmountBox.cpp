#include "uAmountBox.h"

#include "core/uNumberText.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QLineEdit>
#include <QTimer>
#include <utility>

TAmountBox::TAmountBox(const QString& ValueName, QWidget* Parent)
    : QDoubleSpinBox(Parent)
    , ValueName_(ValueName)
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
    const std::optional<double> amount = Reading(Input);
    return amount && *amount >= minimum() && *amount <= maximum() ? QValidator::Acceptable
                                                                  : QValidator::Intermediate;
}

void TAmountBox::fixup(QString& Input) const
{
    const QString refusal = Refusal(Input);
    Input = textFromValue(value());
    if (refusal.isEmpty() || !PendingRefusal_.isEmpty())
        return;
    // Told once the event that finished editing is over: a message window opened in the
    // middle of a focus change or a click would leave both half done.
    PendingRefusal_ = refusal;
    QTimer::singleShot(0, this, [this] { TellRefusal(); });
}

double TAmountBox::valueFromText(const QString& Text) const
{
    return Reading(Text).value_or(value());
}

QString TAmountBox::textFromValue(double Value) const
{
    return FormatFloat(Mask(), Value, Separators_);
}

QString TAmountBox::Mask() const
{
    return decimals() > 0 ? "0." + QString(decimals(), '0') : QStringLiteral("0");
}

std::optional<double> TAmountBox::Reading(const QString& Text) const
{
    const std::optional<double> amount = ReadAmount(Text, Separators_);
    if (!amount)
        return std::nullopt;
    return RoundAsShown(Mask(), *amount);
}

// Why Text cannot be the box's value, as the message says it; empty when it can (a text
// fixed up that the box shows already).
QString TAmountBox::Refusal(const QString& Text) const
{
    const std::optional<double> amount = Reading(Text);
    if (!amount)
        return TranslateText("Please enter a valid ") + ValueName_ + TranslateText(" (format 4") +
               TypableThousandSeparator(QString(Separators_.thousands)) + "500" +
               Separators_.decimal + "99).";
    if (*amount < minimum() || *amount > maximum()) {
        const QString limit = "0." + QString(decimals(), '#');
        return TranslateText("Please enter a ") + ValueName_ + TranslateText(" that is between ") +
               FormatFloat(limit, minimum(), Separators_) + TranslateText(" and ") +
               FormatFloat(limit, maximum(), Separators_) + ".";
    }
    return QString();
}

void TAmountBox::TellRefusal() const
{
    const QString refusal = std::exchange(PendingRefusal_, QString());
    // A window closed meanwhile has nothing left to correct.
    if (refusal.isEmpty() || !isVisible())
        return;
    ShowMessageBox(refusal, window());
}
