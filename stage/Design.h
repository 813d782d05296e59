// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/CharacterCount.h"
#include "stage/PartName.h"
#include "stage/StageTables.h"

#include <QByteArray>
#include <QRgb>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quiro {

// One layer of a design: the part it shows ("Ch5" or "Rien"; null for a
// built-in picture), its box and whether it is shown.
struct LayerDesign
{
    PartName part;
    Box box;
    bool shown = true;
    friend bool operator==(const LayerDesign &, const LayerDesign &) = default;
};

// Everything that makes an avatar: enough to give back exactly the same stage.
struct Design
{
    std::array<LayerDesign, kLayerCount> layers; // by LayerId
    std::array<QString, 2> lines;                // the sign's two lines
    bool signShown = true;
    std::array<bool, kToggleSlotCount> takenOff{}; // with-or-without flags, by ToggleSlot
    Element currentElement = Element::Head;
    QString currentLabel;
    // The colour each avatar element is shown in, when not its own, by AvatarElement.
    std::array<std::optional<QRgb>, kAvatarElementCount> colours{};
    // The word the avatar was made from, if it was made from one.
    QString word;
    // Its animations, by name (kAnimationNames), each once; and the board's
    // lines 3 and 4, which one of them shows.
    std::vector<QString> animations;
    std::array<QString, 2> moreLines;
    friend bool operator==(const Design &, const Design &) = default;
};

// The design file format ("modèle", .quiro): UTF-8 JSON, described in README.
inline constexpr int kDesignVersion = 1;
// A design is a few kilobytes; anything larger is refused before it is read.
inline constexpr qint64 kMaxDesignBytes = 1024 * 1024;

// The longest sign line and current label of a design, in characters as read
// (characterCount). More than the kMaxSignLineLength a user may type or give
// on the command line: a design holds every board the program shows, and its
// own lines (kDefaultSignLines, the edit boxes' prompts) are longer than that.
// Counting characters as read also bounds a line's UTF-16 size (64 times
// kMaxUnitsPerCharacter), so a line of a design found in a picture never
// takes seconds to draw.
inline constexpr int kMaxDesignTextLength = 64;
static_assert(kMaxDesignTextLength >= kMaxSignLineLength);

QByteArray designToJson(const Design &design);
// Reads a design and checks every field; throws QuiroError saying, in French,
// what is wrong ("la version 7 n'est pas connue") without naming the file.
Design designFromJson(const QByteArray &json);

// A word can be long (a whole sentence, a pseudonym in any script); a design
// keeps it up to this many characters.
inline constexpr int kMaxWordLength = 10000;

// Whether two designs give the same picture: the same layers, sign board and
// colours, whatever their toggles' flags, current element, label or word.
bool drawsSameAvatar(const Design &a, const Design &b);

// "#RRGGBB" (either case) to a colour; nothing for anything else.
std::optional<QRgb> colourFromHex(const QString &text);

} // namespace quiro
