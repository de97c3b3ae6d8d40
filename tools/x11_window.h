// SPDX-License-Identifier: GPL-3.0-or-later
// Small Xlib helpers shared by the tools: a window's title, and a window manager's close request.
#pragma once

#include <X11/Xlib.h>

namespace calc::tools {

// Whether window `w` is titled `title` (WM_NAME).
bool has_title(Display* x, Window w, const char* title);

// Asks `w` to close as a window manager does: a WM_DELETE_WINDOW client message.
void request_close(Display* x, Window w);

}  // namespace calc::tools
