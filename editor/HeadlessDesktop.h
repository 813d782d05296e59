// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/Desktop.h"

#include <QStringList>

namespace quiro {

// The desktop of an editor without a window (pictures made from the command
// line, benchmarks): messages are dropped, errors are kept for the caller to
// report and there is no clipboard.
class HeadlessDesktop : public Desktop
{
public:
    void showMessage(const QString &) override {}
    void showError(const QString &text) override { m_errors << text; }
    void setClipboardImage(const QImage &) override {}
    QImage clipboardImage() override { return {}; }

    // The errors shown since the last call, taken away.
    QStringList takeErrors() { return std::exchange(m_errors, {}); }

private:
    QStringList m_errors;
};

} // namespace quiro
