// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quiro {

struct RenderRequest;

// Makes the pictures a command line asks for, without a window: one picture
// (--output), or one per word of a list with their index (--words). Errors go
// to standard error, one line each, in French, naming the file. Returns the
// exit status: 0 when every picture was written, 1 when some failed (the
// others are still written).
int makePictures(const RenderRequest &request);

} // namespace quiro
