// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Launch.h"

#include "editor/Guard.h"

namespace quiro {

int runShowingErrors(Desktop &desktop, const std::function<int()> &body)
{
    // An exception leaving body skips the assignment below, so this 1 is what gets returned.
    int status = 1;
    runGuarded(desktop, [&] { status = body(); });
    return status;
}

} // namespace quiro
