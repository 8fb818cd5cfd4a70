#pragma once

#include <optional>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QString>
#include <QTest>

// A way of writing amounts that the firms of the tests use; both put "," before the
// decimals, as German and French firms do.
struct TAmountConvention {
    const char* Name;
    QString DecimalSeparator;
    QString ThousandSeparator;
    // The "(format ...)" example of a message, as the user can type it.
    const char* Example;
};

inline const TAmountConvention CommaAndDot{"\",\" and \".\"", ",", ".", "4.500,99"};
// The narrow no-break space is what the French locale gives between thousands.
inline const TAmountConvention CommaAndSpace{"\",\" and a space", ",", QString(QChar(0x202F)),
                                             "4 500,99"};
inline const TAmountConvention CommaConventions[] = {CommaAndDot, CommaAndSpace};

// An amount as a user types it, and what it reads as under each convention; nullopt where
// the text must be refused.
struct TTypedAmount {
    const char* Text;
    std::optional<double> UnderDot;
    std::optional<double> UnderSpace;

    QString Typed() const { return QString::fromUtf8(Text); }
    std::optional<double> Reading(const TAmountConvention& Convention) const
    {
        return Convention.ThousandSeparator == CommaAndDot.ThousandSeparator ? UnderDot
                                                                             : UnderSpace;
    }
};

inline const TTypedAmount TypedAmounts[] = {
    {"12,5", 12.5, 12.5},
    {"1.234,56", 1234.56, std::nullopt},
    {"12.5", std::nullopt, std::nullopt},
    {"1,234.56", std::nullopt, std::nullopt},
    {"12 50", std::nullopt, std::nullopt},
    {"1 234,56", std::nullopt, 1234.56},
    {"1\u00A0234,56", std::nullopt, 1234.56},
    {"1\u202F234,56", std::nullopt, 1234.56},
};

// Types Text into Widget key by key, as a keyboard would; unlike QTest::keyClicks, also the
// characters beyond Latin-1 (the narrow no-break space).
inline void TypeKeys(QWidget* Widget, const QString& Text)
{
    for (const QChar ch : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Leaves Widget as Tab does, and lets what leaving it posted (a refusal's message) happen.
inline void LeaveField(QWidget* Widget)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(Widget, &out);
    QCoreApplication::sendPostedEvents();
}
