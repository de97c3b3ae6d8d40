// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_window.h"

#include <X11/Xutil.h>

#include <cstring>

namespace calc::tools {

bool has_title(Display* x, Window w, const char* title) {
    char* name = nullptr;
    // A window with no WM_NAME matches no title.
    if (XFetchName(x, w, &name) == 0 || name == nullptr) return false;
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

void request_close(Display* x, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // An empty event mask makes the server deliver this to the client that created the window,
    // whatever events it selected.
    XSendEvent(x, w, False, NoEventMask, &e);
    // XSendEvent only queues the request, which could otherwise sit in Xlib's buffer.
    XFlush(x);
}

}  // namespace calc::tools
