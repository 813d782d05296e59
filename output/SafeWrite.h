#pragma once

class QByteArray;
class QString;

namespace quiro {

// Replaces the file at path with data, or leaves any earlier file of that name
// exactly as it was. The bytes go to a temporary file next to the target, which
// is renamed over it only once everything is written and flushed. On failure
// throws QuiroError naming the full path and the system's reason, in French:
// "Impossible de créer le fichier \"/x/Image01.png\". Accès refusé."
void writeFileSafely(const QString &path, const QByteArray &data);

} // namespace quiro
