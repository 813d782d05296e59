// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/PartFolder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quiro {

namespace {

const QString kFacesFolder = QStringLiteral("Faces");

// Set once at start, before any part is read; read-only afterwards.
QString &installedFolder()
{
    static QString folder;
    return folder;
}

QString &userFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void setInstalledPartFolder(const QString &folder)
{
    installedFolder() = folder;
}

QString installedPartFolder()
{
    return installedFolder();
}

void setUserPartFolder(const QString &folder)
{
    userFolder() = folder;
}

QString userPartFolder()
{
    return userFolder();
}

QString resolvePartPath(const QString &path)
{
    if (!path.startsWith(kFacesFolder + QLatin1Char('/')))
        return path;
    // Whatever has the name there wins, even if it cannot be read: an error
    // then names it rather than a part from elsewhere showing.
    if (QFileInfo::exists(path))
        return path;
    // The file's name with the separator before it ("//Ch5.bmp").
    const QString name = path.mid(kFacesFolder.size());
    for (const QString &folder : {userFolder(), installedFolder()})
        if (!folder.isEmpty() && QFileInfo::exists(folder + name))
            return folder + name;
    if (installedFolder().isEmpty() || QFileInfo(kFacesFolder).isDir())
        return path;
    return installedFolder() + name;
}

QList<int> partNumbersOf(const QString &prefix)
{
    QList<int> numbers;
    for (const QString &folder : {kFacesFolder, userFolder(), installedFolder()}) {
        if (folder.isEmpty())
            continue;
        const QStringList names =
            QDir(folder).entryList({prefix + QStringLiteral("*.bmp")}, QDir::Files);
        for (const QString &name : names) {
            if (!name.startsWith(prefix) || !name.endsWith(QLatin1String(".bmp")))
                continue; // the filter ignores case; names do not
            const QStringView digits =
                QStringView(name).mid(prefix.size(), name.size() - prefix.size() - 4);
            if (digits.isEmpty() || digits.front() == u'0' || digits.size() > 6 ||
                !std::all_of(digits.begin(), digits.end(),
                             [](QChar c) { return c >= u'0' && c <= u'9'; }))
                continue;
            numbers.append(digits.toInt());
        }
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

QList<int> familyPartNumbers(const QString &prefix, int stockCount)
{
    QList<int> numbers = partNumbersOf(prefix);
    if (numbers.isEmpty())
        for (int n = 1; n <= stockCount; ++n)
            numbers.append(n);
    return numbers;
}

} // namespace quiro
