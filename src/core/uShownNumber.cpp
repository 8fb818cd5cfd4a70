/*
 * Keeps the places a window hides by comparing its text with the text first shown, which a spin
 * box carries in dynamic properties beside the stored value.
 */
#include "uShownNumber.h"

#include <QDoubleSpinBox>
#include <QVariant>

namespace {

constexpr const char* ShownTextProperty = "quillmarkShownText";
constexpr const char* StoredValueProperty = "quillmarkStoredValue";

} // namespace

std::optional<double>
ReadLeftAsShown(const QString& Text, const TShownNumber& Shown,
                const std::function<std::optional<double>(const QString&)>& Read)
{
    if (Text == Shown.Text)
        return Shown.Value;
    return Read(Text);
}

void ShowStoredValue(QDoubleSpinBox& Box, double Value)
{
    Box.setValue(Value);
    // Read after setValue, so this is the rounded text: 1.23456 in a two-place box gives 1.23.
    Box.setProperty(ShownTextProperty, Box.cleanText());
    Box.setProperty(StoredValueProperty, Value);
}

double ValueLeftAsShown(const QDoubleSpinBox& Box)
{
    const QVariant stored = Box.property(StoredValueProperty);
    // The texts are compared, so retyping the same digits still returns the stored value.
    if (stored.isValid() && Box.cleanText() == Box.property(ShownTextProperty).toString())
        return stored.toDouble();
    return Box.value();
}
