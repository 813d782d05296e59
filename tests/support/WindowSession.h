// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window as the widget tests use it: over a working folder holding
// every part file, activated, so the default avatar is composed.

#include "app/MainWindow.h"
#include "editor/Editor.h"
#include "tests/support/TestSupport.h"

#include <QAction>

#include <functional>
#include <memory>

namespace quiro::test {

template <typename DesktopType = RecordingDesktop> struct WindowSession
{
    WorkingFolder folder;
    DesktopType desktop;
    std::unique_ptr<MainWindow> window;

    // `beforeActivation` sees the window built and not yet activated.
    explicit WindowSession(const std::function<void(MainWindow &)> &beforeActivation = {})
    {
        folder.writeAllParts();
        window = std::make_unique<MainWindow>(desktop);
        if (beforeActivation)
            beforeActivation(*window);
        window->activateOnce();
    }
    Editor &editor() { return window->editor(); }
    const Layer &layer(LayerId id) { return editor().layer(id); }
    QAction *action(const char *name) { return window->findChild<QAction *>(QLatin1String(name)); }
};

} // namespace quiro::test
