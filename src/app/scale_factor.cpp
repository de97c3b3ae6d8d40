// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/scale_factor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace calc {

namespace {

// The whole of `text` as a finite double.
std::optional<double> whole_double(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars skips no leading space and accepts no plus sign, and it stops at the first
    // character it cannot use, so "2x" fails the end test. It does read "inf" and "nan", which is
    // why the value must also be finite.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool in_range(double factor) { return factor >= kMinScaleFactor && factor <= kMaxScaleFactor; }

// The largest of the screens' factors, each "factor" or "screen-name=factor", separated by
// ';' as Qt reads them (1 when there are none); nothing when one of them is unusable.
std::optional<double> largest_screen_factor(std::string_view list) {
    // Stays empty until an entry has been accepted, which tells a list without factors from one
    // with them.
    std::optional<double> largest;
    while (true) {
        const std::size_t semicolon = list.find(';');
        std::string_view entry = list.substr(0, semicolon);
        // The last '=' counts, so a screen name may itself contain one: "DP-1=2" leaves "2".
        if (const std::size_t equals = entry.rfind('='); equals != std::string_view::npos)
            entry = entry.substr(equals + 1);
        // The test looks at the entry before its name was cut off. "DP-1=" is therefore not passed
        // over: its missing factor makes the whole list unusable.
        if (!list.substr(0, semicolon).empty()) {  // Qt passes over empty entries ("2;")
            const std::optional<double> factor = whole_double(entry);
            if (!factor || !in_range(*factor)) return std::nullopt;
            largest = std::max(largest.value_or(*factor), *factor);
        }
        // Without a further semicolon this was the last entry: "2;1.5" gives 2, and ";" gives 1.
        if (semicolon == std::string_view::npos) return largest.value_or(1.0);
        list.remove_prefix(semicolon + 1);
    }
}

// The font resolution, a whole number of dots per inch as Qt reads it, when usable.
std::optional<int> usable_font_dpi(std::string_view text) {
    int dpi = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, dpi);
    // Parsing as an int stops at a decimal point, so "96.5" is refused rather than rounded.
    if (error != std::errc() || stop != end || dpi < kMinFontDpi || dpi > kMaxFontDpi) return std::nullopt;
    return dpi;
}

// Xft.dpi as Qt's X11 platform reads it: a whole number, else a number rounded (a desktop once
// wrote it with a fraction); zero, a negative value and text leave the resolution as it is.
std::optional<double> xft_resolution(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    const std::optional<double> value = whole_double(text);
    if (!value || std::round(*value) <= 0) return std::nullopt;
    return std::round(*value);
}

std::string apart_line(const std::string& name, const std::string& value) {
    return "calculator: " + name + "=" + value +
           " is not a usable setting here (it would scale the fonts apart from the window); scaling both by the "
           "screen's factor\n";
}

// The line carries its own newline, as the caller writes it out unchanged.
std::string factor_line(const std::string& name, const std::string& value, const char* what) {
    return "calculator: " + name + "=" + value + " is not " + what + "; starting at the normal scale\n";
}

}  // namespace

bool usable_scale_factor(std::string_view text) {
    const std::optional<double> factor = whole_double(text);
    return factor && in_range(*factor);
}

std::vector<DroppedSetting> unusable_scale_settings(const ScaleSettings& settings) {
    std::vector<DroppedSetting> dropped;
    double product = 1.0;
    if (const auto& value = settings.scale_factor) {
        if (usable_scale_factor(*value)) {
            product = *whole_double(*value);
        } else {
            dropped.push_back(
                {"QT_SCALE_FACTOR", factor_line("QT_SCALE_FACTOR", *value, "a usable scale factor (1 to 8)")});
        }
    }
    if (const auto& value = settings.screen_scale_factors) {
        const std::optional<double> largest = largest_screen_factor(*value);
        if (largest && product * *largest <= kMaxScaleFactor) {
            product *= *largest;
        } else {
            dropped.push_back({"QT_SCREEN_SCALE_FACTORS",
                               factor_line("QT_SCREEN_SCALE_FACTORS", *value,
                                           "a usable list of screen scale factors (1 to 8 each, and 8 at most "
                                           "with QT_SCALE_FACTOR)")});
        }
    }
    // Fonts grow with the resolution beyond the normal 96 and with the scale factors.
    const auto usable_dpi = [product](double dpi) {
        return dpi >= kMinFontDpi && dpi <= kMaxFontDpi && product * std::max(1.0, dpi / 96.0) <= kMaxScaleFactor;
    };
    const char* const dpi_bound =
        " is not a usable font resolution (48 to 768, and 8 times the normal size at most with the scale factors); "
        "starting with the normal fonts\n";
    bool font_dpi_kept = false;
    if (const auto& value = settings.font_dpi) {
        const std::optional<int> dpi = usable_font_dpi(*value);
        font_dpi_kept = dpi && usable_dpi(*dpi);
        if (!font_dpi_kept) dropped.push_back({"QT_FONT_DPI", "calculator: QT_FONT_DPI=" + *value + dpi_bound, {}});
    }
    // QT_FONT_DPI, where it is kept, wins over the X resource.
    if (const auto& value = settings.xft_dpi; value && !font_dpi_kept) {
        if (const std::optional<double> dpi = xft_resolution(*value); dpi && !usable_dpi(*dpi))
            dropped.push_back({"QT_FONT_DPI", "calculator: the X resource Xft.dpi=" + *value + dpi_bound, "96"});
    }
    if (const auto& value = settings.rounding_policy; value && *value != "PassThrough")
        dropped.push_back(
            {"QT_SCALE_FACTOR_ROUNDING_POLICY", apart_line("QT_SCALE_FACTOR_ROUNDING_POLICY", *value), {}});
    // Qt reads the switch as a number, off at zero or below; other text leaves scaling on.
    if (const auto& value = settings.high_dpi_scaling) {
        int on = 1;
        const char* end = value->data() + value->size();
        if (const auto [stop, error] = std::from_chars(value->data(), end, on);
            error == std::errc() && stop == end && on <= 0)
            dropped.push_back({"QT_ENABLE_HIGHDPI_SCALING", apart_line("QT_ENABLE_HIGHDPI_SCALING", *value), {}});
    }
    return dropped;
}

std::vector<std::string> drop_unusable_scale_settings(const std::optional<std::string>& xft_dpi) {
    const auto read = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value == nullptr ? std::nullopt : std::optional<std::string>(value);
    };
    const ScaleSettings settings{read("QT_SCALE_FACTOR"),
                                 read("QT_SCREEN_SCALE_FACTORS"),
                                 read("QT_FONT_DPI"),
                                 xft_dpi,
                                 read("QT_SCALE_FACTOR_ROUNDING_POLICY"),
                                 read("QT_ENABLE_HIGHDPI_SCALING")};
    std::vector<std::string> lines;
    for (DroppedSetting& setting : unusable_scale_settings(settings)) {
        if (setting.replacement) {
            setenv(setting.name.c_str(), setting.replacement->c_str(), 1);
        } else {
            unsetenv(setting.name.c_str());
        }
        lines.push_back(std::move(setting.line));
    }
    return lines;
}

}  // namespace calc
