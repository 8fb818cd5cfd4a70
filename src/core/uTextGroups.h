#pragma once

#include <cstddef>
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>

// Texts grouped without regard to letter case, in order of first appearance, each group
// named by its first text: the system's currencies, department codes and company names.
class TTextGroups {
public:
    // The group of Text, made when it is the first of its spelling.
    std::size_t IndexOf(const QString& Text);

    QStringList Names;

private:
    QHash<QString, std::size_t> Index_;
    // Texts read from the database share their characters: a text met before at the same
    // place is known without folding its case again. The copy kept holds the characters, so
    // the place cannot be taken by another text meanwhile.
    struct TMet {
        QString Text;
        std::size_t Index;
    };
    QHash<std::pair<const QChar*, qsizetype>, TMet> Met_;
};
