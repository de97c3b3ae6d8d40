// SPDX-License-Identifier: GPL-3.0-or-later
// QT_SCALE_FACTOR as Qt would take it, checked before Qt reads it: zero, a negative or
// infinite value, text that is not a number or a factor beyond any screen would give a window
// that never shows, or one larger than the screen, and a process that never ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calc {

// The factors that work: from half to eight times the normal size.
inline constexpr double kMinScaleFactor = 0.5;
inline constexpr double kMaxScaleFactor = 8.0;

// Whether `text`, the whole of it, is a factor in that range.
bool usable_scale_factor(std::string_view text);

// Where QT_SCALE_FACTOR is set and unusable, removes it from the environment, so that the
// window starts at the scale it would have without it, and returns the line that says so.
std::optional<std::string> drop_unusable_scale_factor();

}  // namespace calc
