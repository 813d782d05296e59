// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace quiro {

class Desktop;

// Runs the program's body and returns its exit status. Anything that escapes
// it (the window could not be built, or the event loop failed) is shown in the
// error box like any other error, and the status is then 1, so that a script
// or a desktop launcher can tell the program did not do its work.
int runShowingErrors(Desktop &desktop, const std::function<int()> &body);

} // namespace quiro
