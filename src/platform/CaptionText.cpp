/*
 * Doubles ampersands in a copy: "A & B" becomes "A && B".
 */
#include "CaptionText.h"

QString CaptionAsTyped(const QString& Text)
{
    QString caption = Text;
    return caption.replace(u'&', QLatin1String("&&"));
}
