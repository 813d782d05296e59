// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FileName.h"
#include "base/QuiroError.h"
#include "editor/Desktop.h"

#include <exception>
#include <new>
#include <utility>

namespace quiro {

// Runs one event handler. A failure ends the handler at the failing step
// (the steps before it stay done) and is shown in the error box; the program
// goes on. No exception ever leaves this function, so none crosses a Qt
// event boundary. Messages may quote names from files (a part, a path):
// control characters in them are shown escaped, never acted upon.
template <typename Handler> void runGuarded(Desktop &desktop, Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const QuiroError &error) {
        desktop.showError(printableText(error.message()));
    } catch (const std::bad_alloc &) {
        desktop.showError(QStringLiteral("Mémoire insuffisante."));
    } catch (const std::exception &error) {
        desktop.showError(printableText(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        desktop.showError(QString());
    }
}

} // namespace quiro
