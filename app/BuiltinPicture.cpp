#include "app/BuiltinPicture.h"

#include "stage/KeyColour.h"

namespace quiro {

QImage keyedBuiltin(const char *name)
{
    return withoutKeyColour(QImage(QStringLiteral(":/builtin/") + QLatin1String(name)));
}

} // namespace quiro
