// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's X11 platform ignores DestroyNotify for its own windows. No Qt release is
// known to lift it.
// What another X client does to the calculator's windows (xdotool windowclose or
// windowunmap, XDestroyWindow, XUnmapWindow). Qt 6.4's X11 platform ignores DestroyNotify for
// its own windows and runs on as if they were there: a help box whose window was destroyed
// never ends its modal loop, and the calculator would take no key for ever.
// - The main window destroyed: the event loop ends with status 0, as when the window is closed.
// - Another of its windows (the help box, the display's menu) destroyed, or unmapped while
//   Qt still shows it, unless a window manager runs or reparented it with the unmap (a
//   manager that starts or restarts frames the windows already shown, which unmaps them) and
//   it is mapped again within 200 ms, or it was made an icon: it is closed, as if by Escape,
//   so that its modal loop ends and the focus goes back to the main window. The X errors
//   that Qt's later requests for a destroyed window bring are dropped.
// The main window unmapped is left as it is: a window manager unmaps it to make it an icon.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <unordered_set>

class QWidget;

namespace calc {

class EndWithWindow final : public QAbstractNativeEventFilter {
public:
    // Watches `window` and the others on X11, from now until this object goes; elsewhere it
    // does nothing.
    explicit EndWithWindow(const QWidget& window);
    ~EndWithWindow() override;
    EndWithWindow(const EndWithWindow&) = delete;
    EndWithWindow& operator=(const EndWithWindow&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    // Closes the shown top-level widget of X window `id` unless it is the main window.
    void close_other(std::uint32_t id);
    // Whether a window manager has made X window `id` an icon (ICCCM WM_STATE).
    bool iconic(std::uint32_t id);
    // Whether X window `id` is mapped now.
    bool mapped(std::uint32_t id);
    // Whether a window manager runs on the screen now.
    bool manager_running();

    const QWidget& window_;
    bool installed_ = false;
    std::unordered_set<std::uint32_t> destroyed_;
    std::unordered_set<std::uint32_t> unmapped_;    // by another client, and not mapped again
    std::unordered_set<std::uint32_t> reparented_;  // since the last unmap
    std::uint32_t wm_state_ = 0;                    // the WM_STATE atom, once asked for
};

}  // namespace calc
