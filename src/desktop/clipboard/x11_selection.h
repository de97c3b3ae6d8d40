// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's clipboard reads on the window's thread. No Qt release through 6.10 lifts it:
// QClipboard has only reads that wait.
// Reads the X11 CLIPBOARD as text on a connection of its own, off the window's thread, within
// a deadline and a size bound, so that no clipboard owner (one that never answers, answers
// late, stalls a transfer or offers a flood of formats) can freeze the window. It stands in
// for QClipboard's read, which in Qt 6.4 (as since) waits on the window's thread, with no
// bound on size, and can go when Qt reads the clipboard asynchronously.
#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>

namespace calc {

struct SelectionLimits {
    std::chrono::milliseconds deadline{2000};
    std::size_t max_bytes = 4096;  // the paste filter takes 1,000 characters
};

// The CLIPBOARD's text (UTF8_STRING, else STRING) on the X display `display_name`; nothing
// when there is no owner, the owner does not answer in time, offers no text, or more than
// `max_bytes`, or when `stop` is requested. Writes nothing to any stream.
// The name of the display that Qt's X11 connection `xlib_display` (an Xlib Display) opened.
std::string x11_display_name(void* xlib_display);

std::optional<std::string> read_clipboard_text(const std::string& display_name, const SelectionLimits& limits,
                                               std::stop_token stop);

}  // namespace calc
