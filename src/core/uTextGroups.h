#pragma once

#include <cstddef>
#include <QHash>
#include <QString>
#include <QStringList>

// Texts grouped without regard to letter case, in order of first appearance, each group
// named by its first text: the system's currencies, department codes and company names.
class TTextGroups {
public:
    // The group of Text, made when it is the first of its spelling.
    std::size_t IndexOf(const QString& Text);

    QStringList Names;

private:
    QHash<QString, std::size_t> Index_;
};
