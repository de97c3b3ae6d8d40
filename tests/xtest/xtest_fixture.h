// SPDX-License-Identifier: GPL-3.0-or-later
// A calculator window on a real X server (under with_xvfb.sh), driven by real X11 key and pointer
// events sent through XTest, and looked at in captures of what the server shows.
#pragma once

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <memory>
#include <string>

#include "session.h"

struct _XDisplay;  // Xlib's Display; its header's macros clash with Qt's names

namespace calc::testing {

class XTestWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void move_pointer_to(QWidget* w);
    void send_key(const char* keysym);
    // Presses and releases the key of a keysym and waits until the display shows `expected`.
    std::string key(const char* keysym, const std::string& expected);
    void pointer_press(QWidget* w);
    // Waits until the display shows `expected`, for at most 2 s; returns what it shows.
    std::string wait_for(const std::string& expected);
    // Waits until the composed display text is `composed` and its refresh has run.
    bool wait_for_composed(const std::string& composed);

    _XDisplay* x_ = nullptr;
    std::unique_ptr<Session> session_;
};

// The window as the X server shows it, once pending paints are done.
QImage capture(QWidget& root);

inline QColor at(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

}  // namespace calc::testing
