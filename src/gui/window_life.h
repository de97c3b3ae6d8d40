// SPDX-License-Identifier: GPL-3.0-or-later
// The window's life is the process's: when another X client destroys the main window
// (xdotool windowclose, XDestroyWindow), the event loop ends with status 0, as when the window
// is closed. Qt 6.4's X11 platform ignores DestroyNotify for its own windows and would run on
// with no window.
#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;

namespace calc {

class EndWithWindow final : public QAbstractNativeEventFilter {
public:
    // Watches `window` on X11, from now until this object goes; elsewhere it does nothing.
    explicit EndWithWindow(const QWidget& window);
    ~EndWithWindow() override;
    EndWithWindow(const EndWithWindow&) = delete;
    EndWithWindow& operator=(const EndWithWindow&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    const QWidget& window_;
    bool installed_ = false;
};

}  // namespace calc
