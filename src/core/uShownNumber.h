#pragma once

#include <functional>
#include <optional>
#include <QString>

class QDoubleSpinBox;

// A stored number as a window shows it, often with fewer places than it holds.
struct TShownNumber {
    QString Text;     // as the window showed it
    double Value = 0; // as stored, every place
};

// The number a window's text stands for, the window having shown Shown: while the text is
// still the one shown (the user left it alone), the stored value with the places the
// window's format hides; otherwise what Read makes of the text.
std::optional<double>
ReadLeftAsShown(const QString& Text, const TShownNumber& Shown,
                const std::function<std::optional<double>(const QString&)>& Read);

// Shows Value in Box, which rounds it to its places, and remembers Value there.
void ShowStoredValue(QDoubleSpinBox& Box, double Value);
// Box's value: the stored value ShowStoredValue showed, every place, while the box still
// shows it as then; otherwise the value the box holds (also when nothing stored was shown).
double ValueLeftAsShown(const QDoubleSpinBox& Box);
