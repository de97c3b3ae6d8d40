// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostic line of a failed key press goes to standard output, which may be a pipe
// that nobody reads: writing it must never block the window.
#pragma once

#include <string_view>

namespace calc {

// Writes `text` to descriptor `fd` as far as it can be taken right now: what does not fit
// is dropped, and every write error is ignored. Never blocks.
void write_without_blocking(int fd, std::string_view text);

}  // namespace calc
