/*
 * Gives each text the number of its case-insensitive group, looking first by character address and
 * only then by case-folded spelling.
 */
#include "uTextGroups.h"

std::size_t TTextGroups::IndexOf(const QString& Text)
{
    const std::pair place(Text.constData(), Text.size());
    if (const auto met = Met_.constFind(place); met != Met_.cend())
        return met->Index;
    const QString key = Text.toCaseFolded();
    std::size_t index = std::size_t(Names.size());
    if (const auto found = Index_.constFind(key); found != Index_.cend()) {
        index = *found;
    } else {
        // The index is the name's position in Names, so both must grow together.
        Index_.insert(key, index);
        Names.append(Text);
    }
    Met_.insert(place, {Text, index});
    return index;
}
