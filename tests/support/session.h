// SPDX-License-Identifier: GPL-3.0-or-later
// A real calculator window on the offscreen platform, driven by key lines:
//   a keypad label ("7", "xⁿ", "CE", "?")  presses that button with the pointer
//   <KEYSYM>                              a key press delivered to the main window
//   click:TEXT                            calls click with TEXT
//   clipboard:TEXT                        puts TEXT on the clipboard, as another program's copy
#pragma once

#include <QSize>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine_session.h"
#include "gui/window.h"

class QObject;
class QPushButton;

namespace calc {
class HelpBox;
}

namespace calc::testing {

inline constexpr QSize kInitialSize{380, 550};

// Makes `window` the active window, as the one a person types into, before returning.
void make_active(QWidget& window);

class Session {
public:
    // Without a handler, requests go to the real dispatcher.
    explicit Session(QSize size = kInitialSize, RequestHandler handler = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Performs one key line; false when the line names no key or keysym.
    bool press(std::string_view line);
    // Presses each line of `keys` (separated by single spaces) and returns the displays after
    // each key, joined by " | ". A token of several digits is typed digit by digit.
    std::string type(std::string_view keys);
    // The display as the refresh shows it, the pending refresh run at once.
    std::string shown();
    // The accessible name of the key with the keyboard focus; empty when none has it.
    std::string focused_key();
    // Discards the calculator and makes a fresh one.
    void restart();
    // From now on the help box stays open until the test closes it.
    void keep_help_open();
    // Opens the help box with `open` ("?" pressed as the test likes) and runs `inspect` inside
    // the box's own event loop once it is shown, then closes it; false if no box opened
    // within 5 s. The help box stays open from then on, as with keep_help_open().
    bool inspect_help_box(const std::function<void()>& open, const std::function<void(HelpBox&)>& inspect);

    Calculator& calculator() { return *parts_.calculator; }
    CalculatorWindow& root() { return *parts_.root; }
    QPushButton* key(std::string_view label);

private:
    void make();

    QSize size_;
    RequestHandler handler_;
    std::unique_ptr<QObject> dismisser_;  // closes the help box whenever it opens
    CalculatorParts parts_;
};

}  // namespace calc::testing
