// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RecentDesigns.h"

#include <QFileInfo>
#include <QSettings>

namespace quiro {

namespace {

const QString kRecentKey = QStringLiteral("designs/recent");

void storeRecentDesigns(const QStringList &list)
{
    QSettings().setValue(kRecentKey, list);
}

} // namespace

QStringList withRecentDesign(QStringList list, const QString &path)
{
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kRecentDesignCount)
        list.removeLast();
    return list;
}

QStringList recentDesigns()
{
    QStringList list = QSettings().value(kRecentKey).toStringList();
    // A settings file edited by hand may hold anything: empty names and
    // repeats are dropped, and no more than the count is shown.
    list.removeAll(QString());
    list.removeDuplicates();
    return list.mid(0, kRecentDesignCount);
}

void rememberRecentDesign(const QString &path)
{
    storeRecentDesigns(withRecentDesign(recentDesigns(), QFileInfo(path).absoluteFilePath()));
}

void forgetRecentDesign(const QString &path)
{
    QStringList list = recentDesigns();
    list.removeAll(path);
    storeRecentDesigns(list);
}

} // namespace quiro
