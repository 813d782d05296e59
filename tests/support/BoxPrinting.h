// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lets QCOMPARE print a box that differs.

#include "stage/StageTables.h"

#include <QtTest>

namespace quiro {

inline char *toString(const Box &b)
{
    return QTest::toString(
        QStringLiteral("(%1, %2, %3, %4)").arg(b.left).arg(b.top).arg(b.width).arg(b.height));
}

} // namespace quiro
