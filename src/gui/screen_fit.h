// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's size and place as the window system sets them. Inside its screen's free area (the screen less its
// panels), with its frame once the window manager has given it one. Where the usual size does not fit, the window is
// smaller, down to its minimum size; where even that does not fit, its top right corner is on
// the screen: the display's text, right-aligned, ends there.
#pragma once

class QEvent;
class QWidget;

namespace calc {

// Resizes and moves `window` as above; whether it changed it.
bool fit_into_screen(QWidget& window);

// Follows the window's events: fits it into the screen as it opens and once it is framed, and
// asks for its minimum size again after a resize below it, which only the window system can
// make (Qt 6.8 on Wayland takes a compositor's configure as it comes, where Qt 6.4 keeps to the
// minimum it announced).
class ScreenFit {
public:
    void handle(QWidget& window, const QEvent& e);

private:
    bool fitted_ = false;        // as it opened
    bool frame_fitted_ = false;  // with the window manager's frame
};

}  // namespace calc
