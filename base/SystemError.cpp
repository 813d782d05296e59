// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SystemError.h"

#include <QDir>

#include <cerrno>
#include <cstring>

namespace quiro {

// Supplies the two variable parts of a file error message: a French sentence for an errno value
// and the path in absolute form. Codes that mean the same to the user share a sentence, and a code
// with no case of its own still gets its number and the C library's text.
QString systemReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("Le fichier ou le dossier n'existe pas.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Accès refusé.");
    case EISDIR:
        return QStringLiteral("C'est un dossier, pas un fichier.");
    case ENOTDIR:
        return QStringLiteral("Un élément du chemin n'est pas un dossier.");
    case ENAMETOOLONG:
        return QStringLiteral("Le nom du fichier est trop long.");
    case ELOOP:
        return QStringLiteral("Trop de liens symboliques dans le chemin.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Trop de fichiers sont ouverts.");
    case ENOSPC:
        return QStringLiteral("Il n'y a plus de place sur le disque.");
    case EDQUOT:
        return QStringLiteral("Le quota de disque est dépassé.");
    case EROFS:
        return QStringLiteral("Le système de fichiers est en lecture seule.");
    case EIO:
        return QStringLiteral("Erreur d'entrée-sortie.");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Le fichier est occupé.");
    case EFBIG:
        return QStringLiteral("Le fichier est trop volumineux.");
    case ENOMEM:
        return QStringLiteral("Mémoire insuffisante.");
    default:
        // The text from strerror depends on the locale, so the number is what identifies the error
        // everywhere.
        return QStringLiteral("Erreur système %1 (%2).")
            .arg(errorNumber)
            .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

QString fullPath(const QString &path)
{
    // Works on the text of the path, so it also serves for a file that does not exist; symbolic
    // links are not resolved. In /home/x, "a/../b.png" gives "/home/x/b.png".
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace quiro
