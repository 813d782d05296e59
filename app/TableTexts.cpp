// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TableTexts.h"

#include "output/SizeTable.h"
#include "stage/StageTables.h"

namespace quiro {

QString sizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

QStringList finalSizeTexts()
{
    QStringList texts;
    // Positions count from 1 to kSliderMaximum inclusive, so entry 0 of kFinalSizes is left out
    // and text i of the list belongs to position i + 1.
    for (int position = 1; position <= kSliderMaximum; ++position)
        texts << sizeText(kFinalSizes[size_t(position)]);
    return texts;
}

QStringList avatarElementKeys()
{
    QStringList keys;
    for (const AvatarElementSpec &element : kAvatarElements)
        keys << QLatin1String(element.key);
    return keys;
}

QString joinedList(const QStringList &items, const QString &lastSeparator)
{
    if (items.size() < 2)
        return items.join(QString());
    // With " ou ", the items a, b, c give "a, b" + " ou " + "c"; two items give "a ou b", without
    // a comma.
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + lastSeparator +
           items.constLast();
}

} // namespace quiro
