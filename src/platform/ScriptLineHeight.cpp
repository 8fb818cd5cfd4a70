#include "ScriptLineHeight.h"

#include <algorithm>
#include <cmath>
#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>

namespace {

// Below Greek, every letter is Latin, a sign or a mark: the font's own.
constexpr char16_t FirstOtherScript = 0x370;

int LineHeightOf(const QString& Text, const QFont& Font)
{
    QTextLayout layout(Text, Font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    return int(std::ceil(line.height()));
}

} // namespace

ScriptLineHeight::ScriptLineHeight(const QFont& Font)
    : Font_(Font)
    , Height_(int(std::ceil(QFontMetricsF(Font).lineSpacing())))
{
}

bool ScriptLineHeight::Add(QStringView Text)
{
    const int before = Height_;
    for (qsizetype at = 0; at < Text.size(); ++at) {
        const QChar c = Text[at];
        if (c.unicode() < FirstOtherScript)
            continue;
        if (c.isHighSurrogate() && at + 1 < Text.size() && Text[at + 1].isLowSurrogate()) {
            Measure(QChar::surrogateToUcs4(c, Text[at + 1]));
            ++at;
        } else {
            Measure(c.unicode());
        }
    }
    return Height_ > before;
}

void ScriptLineHeight::Measure(char32_t Character)
{
    const QChar::Script script = QChar::script(Character);
    // Signs and marks shared by every script are drawn in the font of the letters around them.
    if (script <= QChar::Script_Common || Measured_.test(script))
        return;
    Measured_.set(script);
    Height_ = std::max(Height_, LineHeightOf(QString::fromUcs4(&Character, 1), Font_));
}
