// A calculator window wide enough to show every text whole.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session.h"

namespace calc::testing {

inline constexpr QSize kWide{2600, 550};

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
        Session s(kWide);
        ASSERT_GT(s.calculator().calculated_max_len, 120);
        const std::string shown = s.type(c.keys);
        EXPECT_EQ(only_last ? last_display(shown) : shown, c.displays) << "keys: " << c.keys;
    }
}

}  // namespace calc::testing
