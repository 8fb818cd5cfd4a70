#pragma once

#include <QString>

// The characters written for the decimal point and between thousands. Masks always spell
// them "." and ","; these are what the user sees.
struct NumberSeparators {
    QChar decimal = u'.';
    QChar thousands = u',';

    bool operator==(const NumberSeparators&) const = default;
};

// Formats value with a number mask in the classic way:
//   0  a digit, always written        #  a digit, written only when significant
//   .  the decimal point (the first)  ,  in the integer part: group thousands
//   E+0 E-0 e+0 e-0  scientific, the zeros giving the least number of exponent digits
//   'text' "text"  literal; any other character is literal too.
// Up to three sections separated by ";": positive; negative; zero. The negative section
// shows the absolute value (it writes its own sign); an empty section falls back to the
// first; the zero section is used when the value rounds to zero. With no negative section
// a negative value gets a leading "-", unless it rounds to zero.
// The value is taken to 15 significant digits, then rounded half away from zero to the
// mask's decimal places, so 17.675 with "0.00" is "17.68". The decimal separator is written
// only when a decimal digit follows it. An empty mask gives the general format (the
// shortest form of 15 significant digits, "1E20" for large values). NaN and infinities give
// "NAN", "INF" and "-INF".
QString FormatFloat(const QString& mask, double value, const NumberSeparators& separators = {});

// The number FormatFloat(mask, value) shows, as a value: rounded exactly as the text is, so
// that sums of these add up to what a reader adds from the texts. NaN and infinities are
// returned as they are.
double RoundAsShown(const QString& mask, double value);
