// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's X11 clock and the clipboard's owner. Qt 6.4 stamps its requests with the latest time
// any event told it, and moves that clock only forward: one message with a time stamp ahead
// of the X server's (a WM_TAKE_FOCUS from a confused window manager or another client) makes
// every copy a request the server ignores, for as long as the stamp stays ahead, while Qt
// believes it owns the clipboard and warns only on standard error. Qt has no way to set its
// clock back nor to ask whether a copy took; these functions do both on Qt's own connection.
// (No Qt release handles a time stamp from the future: the adapter stays.)
#pragma once

#include <optional>

namespace calc {

// Whether this process owns the CLIPBOARD selection on the X server; nothing off X11.
std::optional<bool> x11_owns_clipboard();

// Sets Qt's X11 clock to the server's current time, backwards too; nothing off X11.
void x11_clock_to_server_time();

}  // namespace calc
