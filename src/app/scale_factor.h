// SPDX-License-Identifier: GPL-3.0-or-later
// The settings by which Qt scales a window, checked before Qt reads them: QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS, QT_FONT_DPI and the X resource Xft.dpi. Zero, a negative or infinite value, text that is
// not a number, or factors that together pass eight times the normal size would give a window
// that never shows, one many times larger than any screen (gigabytes of pixels, a window that
// stops answering) or a process that never ends; below the normal size, Qt 6.4's X11 platform
// draws the window broken (no key rings, no display text). A rounding policy other than
// PassThrough (QT_SCALE_FACTOR_ROUNDING_POLICY) or QT_ENABLE_HIGHDPI_SCALING=0 would put the
// part of the resolution that the window's scale leaves out into the fonts alone, which then
// cover the keys' bevels and run out of the display: the window is scaled by the screen's own
// factor instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calc {

// The factors that work: from the normal size to eight times it, for each variable alone and
// for their product.
inline constexpr double kMinScaleFactor = 1.0;
inline constexpr double kMaxScaleFactor = 8.0;
// The font resolutions that work: from half the normal 96 dots per inch to eight times it.
inline constexpr int kMinFontDpi = 48;
inline constexpr int kMaxFontDpi = 768;

// Whether `text`, the whole of it, is a factor in that range.
bool usable_scale_factor(std::string_view text);

// The variables as the environment holds them; absent where unset.
struct ScaleSettings {
    std::optional<std::string> scale_factor;            // QT_SCALE_FACTOR: "2"
    std::optional<std::string> screen_scale_factors;    // QT_SCREEN_SCALE_FACTORS: "2;1.5" or "DP-1=2;HDMI-1=1"
    std::optional<std::string> font_dpi;                // QT_FONT_DPI: "144"
    std::optional<std::string> xft_dpi = std::nullopt;  // the X resource Xft.dpi: "144", which QT_FONT_DPI overrides
    std::optional<std::string> rounding_policy = std::nullopt;   // QT_SCALE_FACTOR_ROUNDING_POLICY: "Floor"
    std::optional<std::string> high_dpi_scaling = std::nullopt;  // QT_ENABLE_HIGHDPI_SCALING: "0"
};

// A variable to remove, or to set to `replacement` where the setting is not a variable (an
// unusable Xft.dpi gives way to QT_FONT_DPI=96), and the line that says so.
struct DroppedSetting {
    std::string name;
    std::string line;
    std::optional<std::string> replacement = std::nullopt;
};

// The variables of `settings` to remove, in the order above: each unusable alone, and then
// those that take the product of the factors past the largest (the screens' factors, then the
// font resolution), then the rounding policy and the switch that scale fonts apart.
std::vector<DroppedSetting> unusable_scale_settings(const ScaleSettings& settings);

// Removes the unusable ones from the environment, so that the window starts at the scale it
// would have without them, and returns their lines. `xft_dpi` is the X resource as the X11
// platform will read it.
std::vector<std::string> drop_unusable_scale_settings(const std::optional<std::string>& xft_dpi);

}  // namespace calc
