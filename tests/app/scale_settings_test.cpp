// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scale_factor.h"

namespace calc {
namespace {

// The names of the variables removed from `settings`, joined by spaces.
std::string dropped(const ScaleSettings& settings) {
    // The names keep the order in which unusable_scale_settings returns them, so an expected text
    // such as "QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI" checks that order as well as
    // the set.
    std::string names;
    for (const DroppedSetting& setting : unusable_scale_settings(settings))
        names += (names.empty() ? "" : " ") + setting.name;
    return names;
}

// In a row, {} leaves a variable unset, which is accepted, while "" is a variable set to an empty
// text, which is dropped.
TEST(ScaleSettings, EachVariableAloneAndTogether) {
    struct Row {
        const char* name;
        ScaleSettings settings;
        const char* dropped;
    };
    // The limit of 8 holds for the product of the factors, with the font counted as its DPI over
    // 96. So 4 by 2 is kept and 4 by 2.5, which is 10, drops the screens; 192 at scale 4 is 4 × 2
    // = 8 and kept, 193 is just over. The later variable of a product is the one dropped, and a
    // dropped scale no longer counts: "0" with screens "8" loses the scale alone.
    const std::vector<Row> rows = {
        {"none", {}, ""},
        {"the normal scale", {"1", "1", "96"}, ""},
        {"scale 8", {"8", {}, {}}, ""},
        {"scale 1.5", {"1.5", {}, {}}, ""},
        {"scale just past 8", {"8.5", {}, {}}, "QT_SCALE_FACTOR"},
        {"scale below 1", {"0.75", {}, {}}, "QT_SCALE_FACTOR"},
        {"scale 0.5", {"0.5", {}, {}}, "QT_SCALE_FACTOR"},
        {"trailing text", {"2x", {}, {}}, "QT_SCALE_FACTOR"},
        {"not a number", {"nan", {}, {}}, "QT_SCALE_FACTOR"},
        {"empty", {"", {}, {}}, "QT_SCALE_FACTOR"},
        {"screens 2 and 1.5", {{}, "2;1.5", {}}, ""},
        {"named screens", {{}, "DP-1=2;HDMI-1=1", {}}, ""},
        {"a trailing semicolon", {{}, "2;", {}}, ""},
        {"a screen at 100", {{}, "100", {}}, "QT_SCREEN_SCALE_FACTORS"},
        {"a named screen below 1", {{}, "DP-1=0.5", {}}, "QT_SCREEN_SCALE_FACTORS"},
        {"a screen's text", {{}, "DP-1=two", {}}, "QT_SCREEN_SCALE_FACTORS"},
        {"8 by 8", {"8", "8", {}}, "QT_SCREEN_SCALE_FACTORS"},
        {"4 by 2", {"4", "2", {}}, ""},
        {"4 by 2.5", {"4", "1;2.5", {}}, "QT_SCREEN_SCALE_FACTORS"},
        {"an unusable scale leaves the screens' own", {"0", "8", {}}, "QT_SCALE_FACTOR"},
        {"font 100000", {{}, {}, "100000"}, "QT_FONT_DPI"},
        {"font 768", {{}, {}, "768"}, ""},
        {"font 769", {{}, {}, "769"}, "QT_FONT_DPI"},
        {"font 48", {{}, {}, "48"}, ""},
        {"font 47", {{}, {}, "47"}, "QT_FONT_DPI"},
        {"font 144.5", {{}, {}, "144.5"}, "QT_FONT_DPI"},
        {"font 192 at scale 4", {"4", {}, "192"}, ""},
        {"font 193 at scale 4", {"4", {}, "193"}, "QT_FONT_DPI"},
        {"font 192 at 2 by 4", {"2", "4", "192"}, "QT_FONT_DPI"},
        {"all three unusable", {"-1", "x", "0"}, "QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI"},
    };
    for (const Row& row : rows) EXPECT_EQ(dropped(row.settings), row.dropped) << row.name;
}

TEST(ScaleSettings, EachLineNamesItsVariableAndValue) {
    const auto settings = unusable_scale_settings({"0.75", "100", "100000"});
    // Stops the test here if an entry is absent, because the lines below index all three.
    ASSERT_EQ(settings.size(), 3U);
    EXPECT_EQ(settings[0].line,
              "calculator: QT_SCALE_FACTOR=0.75 is not a usable scale factor (1 to 8); starting at the normal scale\n");
    EXPECT_NE(settings[1].line.find("QT_SCREEN_SCALE_FACTORS=100 is not"), std::string::npos);
    EXPECT_NE(settings[2].line.find("QT_FONT_DPI=100000 is not"), std::string::npos);
}

}  // namespace
}  // namespace calc
