// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4 names its Wayland connection only by a resource name. Lifted in Qt 6.5
// (QNativeInterface::QWaylandApplication): there the Wayland reader takes its connection from
// it. The readers themselves stand in for what no Qt has (x11_selection.h).
// The clipboard's reader for the platform the application runs on: on X11 a connection of its
// own, on Wayland a data device of its own, each read off the window's thread with a deadline
// and a size bound (x11_selection.h, wayland_selection.h). Elsewhere (the offscreen platform,
// whose clipboard is Qt's own) there is no reader, and a paste reads Qt's clipboard.
#pragma once

#include <memory>

#include "desktop/clipboard/paste_queue.h"

namespace calc {

class WaylandSelection;

class PlatformClipboard {
public:
    // Made on the window's thread, once the application runs.
    PlatformClipboard();
    ~PlatformClipboard();
    PlatformClipboard(const PlatformClipboard&) = delete;
    PlatformClipboard& operator=(const PlatformClipboard&) = delete;

    // Empty where the platform has no reader of its own; valid while this object lives.
    PasteQueue::Reader reader() const { return reader_; }

private:
    std::unique_ptr<WaylandSelection> wayland_;
    PasteQueue::Reader reader_;
};

}  // namespace calc
