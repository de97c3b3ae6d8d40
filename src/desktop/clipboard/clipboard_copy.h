// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's X11 clock never goes back. No Qt release is known to lift it.
// A copy that takes. Qt 6.4 stamps its requests with the latest time
// any event told it, and moves that clock only forward: one message with a time stamp ahead
// of the X server's (a WM_TAKE_FOCUS from a confused window manager or another client) makes
// every copy a request the server ignores, for as long as the stamp stays ahead, while Qt
// believes it owns the clipboard and warns only on standard error. Qt has no way to set its
// clock back nor to ask whether a copy took; this adapter does both on Qt's own connection.
// It can go when Qt checks that a copy took.
#pragma once

class QString;

namespace calc {

// Puts `text` on the clipboard. On X11, a copy the server ignored is made again with Qt's clock
// at the server's time; false when that fails too. Elsewhere Qt's own copy is trusted.
bool copy_text(const QString& text);

}  // namespace calc
