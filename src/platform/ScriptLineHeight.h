#pragma once

#include <bitset>
#include <QChar>
#include <QFont>
#include <QStringView>

// The height of a line that draws texts in a font: as tall as the tallest of the fonts that
// draw them, the font itself and the fallback fonts of the scripts it lacks (Chinese,
// Japanese, Devanagari, Thai, ...), which are often taller. A script is measured once, when
// a text first holds it; texts in the font's own Latin letters cost a comparison a letter.
class ScriptLineHeight {
public:
    explicit ScriptLineHeight(const QFont& Font);

    // Takes Text's scripts in; true when the line grew taller.
    bool Add(QStringView Text);
    // In pixels, whole.
    int Height() const { return Height_; }

private:
    void Measure(char32_t Character);

    QFont Font_;
    std::bitset<QChar::ScriptCount> Measured_;
    int Height_;
};
