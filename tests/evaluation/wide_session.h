// SPDX-License-Identifier: GPL-3.0-or-later
// Key tables on a calculator whose display shows every text whole.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_session.h"

namespace calc::testing {

struct Sequence {
    const char* keys;
    std::string displays;  // the display after each key, joined by " | "
};

// Only the display after the last key.
inline std::string last_display(const std::string& displays) {
    const auto bar = displays.rfind(" | ");
    return bar == std::string::npos ? displays : displays.substr(bar + 3);
}

inline void expect_displays(const std::vector<Sequence>& cases, bool only_last = false) {
    for (const Sequence& c : cases) {
        EngineSession s(kWideCapacity);
        const std::string shown = s.type(c.keys);
        EXPECT_EQ(only_last ? last_display(shown) : shown, c.displays) << "keys: " << c.keys;
    }
}

}  // namespace calc::testing
