// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/PartName.h"

namespace quiro {

namespace {

// Where the number at the end of a name begins (the name's size when none).
qsizetype numberStart(const QString &text)
{
    qsizetype start = text.size();
    // QChar::isDigit() also accepts digits of other scripts, so the ASCII test keeps those in the
    // family prefix. For "Ch28" the scan stops at 2.
    while (start > 0 && text[start - 1].isDigit() && text[start - 1].unicode() < 0x80)
        --start;
    return start;
}

} // namespace

PartName PartName::numbered(const char *prefix, int number)
{
    QString text = QString::fromLatin1(prefix);
    if (number > 0)
        text += QString::number(number);
    return PartName(std::move(text));
}

int PartName::number() const
{
    // Without final digits the text is empty and toInt() gives 0, as it does for a number too
    // large for int. Leading zeros are lost: "Ch05" gives 5.
    return m_text.mid(numberStart(m_text)).toInt();
}

QString PartName::family() const
{
    return m_text.left(numberStart(m_text));
}

bool isPlainPartName(const QString &name)
{
    // The size counts UTF-16 units, and ".." is refused even inside a name, as in "a..b".
    if (name.isEmpty() || name.size() > 64 || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f ||
            c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    return true;
}

QString partFilePath(const PartName &part)
{
    // The name goes in unchecked, so names from outside must pass isPlainPartName() first.
    return QStringLiteral("Faces//") + part.text() + QStringLiteral(".bmp");
}

} // namespace quiro
