#include "uTextGroups.h"

std::size_t TTextGroups::IndexOf(const QString& Text)
{
    const QString key = Text.toCaseFolded();
    if (const auto found = Index_.constFind(key); found != Index_.cend())
        return *found;
    const std::size_t index = std::size_t(Names.size());
    Index_.insert(key, index);
    Names.append(Text);
    return index;
}
