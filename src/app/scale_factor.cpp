// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/scale_factor.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace calc {

bool usable_scale_factor(std::string_view text) {
    double factor = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, factor);
    return error == std::errc() && stop == end && std::isfinite(factor) && factor >= kMinScaleFactor &&
           factor <= kMaxScaleFactor;
}

std::optional<std::string> drop_unusable_scale_factor() {
    const char* value = std::getenv("QT_SCALE_FACTOR");
    if (value == nullptr || usable_scale_factor(value)) return std::nullopt;
    std::string line = "calculator: QT_SCALE_FACTOR=" + std::string(value) +
                       " is not a usable scale factor (0.5 to 8); starting at the normal scale\n";
    unsetenv("QT_SCALE_FACTOR");
    return line;
}

}  // namespace calc
