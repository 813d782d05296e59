// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quiro {

// A part: the name of its part file without folder and extension ("Ch5",
// "Souliers2", "Rien"). Designs, recipes, the history, the tables and the
// catalogue hold parts by name; only partFilePath() makes a file of one. A
// null name is no part (a layer showing its built-in picture).
class PartName
{
public:
    PartName() = default;
    // A name as written in a design or a table.
    explicit PartName(QString text) : m_text(std::move(text)) {}
    explicit PartName(const char *text) : m_text(QString::fromLatin1(text)) {}
    // A numbered part of a family: ("Ch", 5) is "Ch5"; number 0 is the
    // family's unnumbered file ("Souliers").
    static PartName numbered(const char *prefix, int number);

    bool isNull() const { return m_text.isEmpty(); }
    const QString &text() const { return m_text; }
    // The number that ends the name ("Ch5": 5; "Souliers": 0), and the
    // family prefix before it ("Ch", "Souliers").
    int number() const;
    QString family() const;

    friend bool operator==(const PartName &, const PartName &) = default;

private:
    QString m_text;
};

// Whether a name can be a part's: a plain file name, not empty, at most 64
// characters, no slash, backslash, "..", or control character. Designs are
// checked with it before any of their names reaches the part folders.
bool isPlainPartName(const QString &name);

// The part file of a part, relative to the working directory:
// "Faces//Ch5.bmp". Where it is really read from is resolvePartPath()'s
// choice (stage/PartFolder.h).
QString partFilePath(const PartName &part);

} // namespace quiro
