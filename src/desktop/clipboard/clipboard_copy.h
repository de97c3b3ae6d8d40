// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's X11 clock never goes back. No Qt release is known to lift it.
// A copy that takes. Qt 6.4 stamps its requests with the latest time
// any event told it, and moves that clock only forward: one message with a time stamp ahead
// of the X server's (a WM_TAKE_FOCUS from a confused window manager or another client) makes
// every copy a request the server ignores, for as long as the stamp stays ahead, while Qt
// believes it owns the clipboard and warns only on standard error. Qt has no way to set its
// clock back nor to ask whether a copy took; this adapter does both. It can go when Qt checks
// that a copy took.
#pragma once

// Whether a copy took is told by the server itself: the calculator may own the clipboard
// already, from an earlier copy, when the server ignores a new one, so the owner alone does not
// tell. A connection of the adapter's own hears of every change of the clipboard's owner that
// the server makes (XFixes), and a copy took when the server made the calculator the owner
// after it, whatever the time stamp it recorded.
#include <memory>

class QString;

namespace calc {

class ClipboardCopy {
public:
    ClipboardCopy();
    ~ClipboardCopy();
    ClipboardCopy(const ClipboardCopy&) = delete;
    ClipboardCopy& operator=(const ClipboardCopy&) = delete;

    // Puts `text` on the clipboard. On X11, a copy the server ignored is made again with Qt's
    // clock at the server's time; false when that fails too. Elsewhere Qt's own copy is trusted.
    bool copy(const QString& text);

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;  // on X11, once the first copy needs it
};

}  // namespace calc
