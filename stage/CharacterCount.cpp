// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/CharacterCount.h"

#include <QTextBoundaryFinder>

namespace quiro {

// Walks the grapheme boundaries and adds each cluster's length divided by 32, rounded up: a 2-unit
// emoji adds 1, a 33-unit cluster adds 2.
qsizetype characterCount(QStringView text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    qsizetype start = 0;
    // toNextBoundary gives -1 once the text's end is passed, which stops the loop.
    for (qsizetype end = clusters.toNextBoundary(); end > 0; end = clusters.toNextBoundary()) {
        // One character per kMaxUnitsPerCharacter units begun.
        count += (end - start + kMaxUnitsPerCharacter - 1) / kMaxUnitsPerCharacter;
        start = end;
    }
    return count;
}

} // namespace quiro
