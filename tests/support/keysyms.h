// SPDX-License-Identifier: GPL-3.0-or-later
// X11 keysym names as the Qt key presses that they produce.
#pragma once

#include <Qt>
#include <optional>
#include <string_view>

namespace calc::testing {

struct QtKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// A keysym name, optionally after "Control-" or "Shift-" prefixes.
std::optional<QtKey> qt_key_for_keysym(std::string_view name);

}  // namespace calc::testing
