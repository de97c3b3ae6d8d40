// SPDX-License-Identifier: GPL-3.0-or-later
// A calculator window on a real Wayland compositor (under with_sway.sh), driven by keys from
// wtype (a virtual keyboard, as the compositor's own input) and looked at in captures from grim
// (what the compositor shows), the clipboard read and written with wl-paste and wl-copy.
#pragma once

#include <gtest/gtest.h>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

#include "session.h"

namespace calc::testing {

class WaylandWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Types with wtype's arguments ("1", "-k", "Tab", "-M", "ctrl", ...), the event loop running.
    void type(const QStringList& arguments);
    // Waits until the display's whole text is `expected`, for at most `ms`; returns what it is.
    std::string wait_for(const std::string& expected, int ms = 2000);
    // The window as the compositor shows it, in device pixels.
    QImage capture();
    // Where the compositor shows the process's window titled TITLE (or its only one).
    std::optional<QRect> compositor_rect(const QString& title = {});
    // An area of the compositor's layout (logical pixels) as it shows it, in device pixels.
    QImage capture_area(const QRect& area);

    std::unique_ptr<Session> session_;
};

// Runs a program to its end with the event loop running; its standard output.
QByteArray run(const QString& program, const QStringList& arguments, int timeout_ms = 10000);

}  // namespace calc::testing
