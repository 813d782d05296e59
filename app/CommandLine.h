// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/RenderRequest.h"

#include <QString>
#include <QStringList>

namespace quiro {

// What the command line asks for. It is read before the window system is
// touched, so that --help, --version and a wrong option need no display.
struct CommandLine
{
    enum class Action
    {
        OpenEditor, // the editor's window (no option of ours), with designToOpen if given
        Print,      // print text and exit: help, version, or a wrong command line
        Render,     // write pictures without a window: see render
    };

    Action action = Action::OpenEditor;
    RenderRequest render;
    // For OpenEditor: a design file (.quiro, or a PNG carrying one) to open
    // once the window shows, as the desktop passes a double-clicked file.
    QString designToOpen;

    // For Print: the text, the stream it goes to and the exit status.
    QString text;
    bool toStandardError = false;
    int exitStatus = 0;
};

// Status of a wrong command line, as command-line tools use for a usage error.
inline constexpr int kUsageErrorStatus = 2;

// Reads the program's arguments, its own name first (as main() gets them).
// Qt's own window-system options (-platform, -display, -style, -session...)
// are accepted and left for QApplication, which reads them itself.
CommandLine parseCommandLine(const QStringList &arguments);

// The usage text that --help prints (French).
QString usageText();

// Prints a Print command line's text on its stream; returns its exit status.
int printCommandLineText(const CommandLine &commandLine);

// main()'s arguments as text. File names keep every byte (decodeFileName);
// text options (words, sign lines) drop what is not UTF-8 when read.
QStringList argumentList(int argc, char **argv);

} // namespace quiro
