// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scale_factor.h"
#include "desktop/x_resources/x_resources.h"

namespace calc {
namespace {

// The names of the variables removed from `settings`, joined by spaces; "NAME=VALUE" for one
// set instead.
std::string dropped(const ScaleSettings& settings) {
    std::string names;
    // The order of the list is kept, so an expected text checks the order of the reports too. One
    // variable can stand twice, first as removed and then as set: "QT_FONT_DPI QT_FONT_DPI=96".
    for (const DroppedSetting& setting : unusable_scale_settings(settings))
        names += (names.empty() ? "" : " ") + setting.name + (setting.replacement ? "=" + *setting.replacement : "");
    return names;
}

// Runs a table of settings through dropped() and compares the names. The rows cover each variable
// at and just past its bounds, then the combinations, where a value that is usable alone can be
// too much together with another.
TEST(ScaleSettings, EachVariableAloneAndTogether) {
    struct Row {
        const char* name;
        // Filled by position: scale factor, screen factors, font DPI, Xft.dpi, rounding policy,
        // scaling switch. {} leaves a variable unset, which differs from "": an empty scale factor
        // is reported, an unset one is not.
        ScaleSettings settings;
        // In the form dropped() gives; "" means that every setting is kept.
        const char* dropped;
    };
    // The factors multiply, and the product may reach 8: 4 by 2 passes, 4 by 2.5 makes 10 and
    // costs the screens' factors. Fonts join in as DPI / 96: 192 at scale 4 is 2 times 4 and
    // passes, 193 goes over, and 192 at 2 by 4 makes 16. A factor that is itself dropped no longer
    // counts, so screens at 8 stay beside a scale of 0. Xft.dpi is rounded before the test: 768.4
    // becomes 768 and passes, 768.5 becomes 769 and does not.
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
        {"no screens", {{}, "", {}}, ""},
        {"only a semicolon", {{}, ";", {}}, ""},
        {"an empty named factor", {{}, "DP-1=;HDMI-1=2", {}}, "QT_SCREEN_SCALE_FACTORS"},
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
        // The X resource: bounded as QT_FONT_DPI is, and given way to the normal resolution.
        {"Xft.dpi 144", {{}, {}, {}, "144"}, ""},
        {"Xft.dpi 768", {{}, {}, {}, "768"}, ""},
        {"Xft.dpi 769", {{}, {}, {}, "769"}, "QT_FONT_DPI=96"},
        {"Xft.dpi 1536", {{}, {}, {}, "1536"}, "QT_FONT_DPI=96"},
        {"Xft.dpi 1e9", {{}, {}, {}, "1e9"}, "QT_FONT_DPI=96"},
        {"Xft.dpi 47", {{}, {}, {}, "47"}, "QT_FONT_DPI=96"},
        {"Xft.dpi with a fraction, rounded", {{}, {}, {}, "768.5"}, "QT_FONT_DPI=96"},
        {"Xft.dpi with a fraction, rounded into the range", {{}, {}, {}, "768.4"}, ""},
        {"Xft.dpi in spaces", {{}, {}, {}, " 5000 "}, "QT_FONT_DPI=96"},
        {"Xft.dpi 0, which Qt passes over", {{}, {}, {}, "0"}, ""},
        {"Xft.dpi text, which Qt passes over", {{}, {}, {}, "large"}, ""},
        {"Xft.dpi 768 at scale 8", {"8", {}, {}, "768"}, "QT_FONT_DPI=96"},
        {"Xft.dpi 192 at scale 4", {"4", {}, {}, "192"}, ""},
        {"Xft.dpi 1536 under a usable QT_FONT_DPI", {{}, {}, "144", "1536"}, ""},
        {"Xft.dpi 1536 under an unusable QT_FONT_DPI", {{}, {}, "0", "1536"}, "QT_FONT_DPI QT_FONT_DPI=96"},
        // Settings that scale the fonts apart from the window.
        {"rounding passed through", {{}, {}, {}, {}, "PassThrough"}, ""},
        {"rounding down", {{}, {}, {}, {}, "Floor"}, "QT_SCALE_FACTOR_ROUNDING_POLICY"},
        {"rounding to the nearest", {{}, {}, {}, {}, "Round"}, "QT_SCALE_FACTOR_ROUNDING_POLICY"},
        {"scaling off", {{}, {}, {}, {}, {}, "0"}, "QT_ENABLE_HIGHDPI_SCALING"},
        {"scaling off, negative", {{}, {}, {}, {}, {}, "-1"}, "QT_ENABLE_HIGHDPI_SCALING"},
        {"scaling on", {{}, {}, {}, {}, {}, "1"}, ""},
        {"scaling switch as text, which Qt takes as on", {{}, {}, {}, {}, {}, "no"}, ""},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which one
    // failed.
    for (const Row& row : rows) EXPECT_EQ(dropped(row.settings), row.dropped) << row.name;
}

TEST(ScaleSettings, EachLineNamesItsVariableAndValue) {
    // Three values that are each out of range alone, so each must give its own line, in the order
    // of the fields.
    const auto settings = unusable_scale_settings({"0.75", "100", "100000"});
    // ASSERT, because the indexing below would run past a shorter list.
    ASSERT_EQ(settings.size(), 3U);
    // The first line is compared whole, including its newline; for the next two the part with the
    // variable and its value is enough.
    EXPECT_EQ(settings[0].line,
              "calculator: QT_SCALE_FACTOR=0.75 is not a usable scale factor (1 to 8); starting at the normal scale\n");
    EXPECT_NE(settings[1].line.find("QT_SCREEN_SCALE_FACTORS=100 is not"), std::string::npos);
    EXPECT_NE(settings[2].line.find("QT_FONT_DPI=100000 is not"), std::string::npos);
    // The line for the X resource names Xft.dpi and its value, although the variable set in its
    // place is QT_FONT_DPI.
    const auto xft = unusable_scale_settings({{}, {}, {}, "1536", "Floor", "0"});
    ASSERT_EQ(xft.size(), 3U);
    EXPECT_EQ(xft[0].line,
              "calculator: the X resource Xft.dpi=1536 is not a usable font resolution (48 to 768, and 8 times the "
              "normal size at most with the scale factors); starting with the normal fonts\n");
    EXPECT_EQ(xft[1].line,
              "calculator: QT_SCALE_FACTOR_ROUNDING_POLICY=Floor is not a usable setting here (it would scale the "
              "fonts apart from the window); scaling both by the screen's factor\n");
    EXPECT_NE(xft[2].line.find("QT_ENABLE_HIGHDPI_SCALING=0 is not"), std::string::npos);
}

// Feeds resource text straight to the parser, so no X server is needed.
TEST(XResources, TheLastXftDpiLineAsTheX11PlatformReadsIt) {
    EXPECT_EQ(xft_dpi_in("Xft.dpi:\t144\n"), "144");
    // The later of two Xft.dpi lines wins, even with another resource after it.
    EXPECT_EQ(xft_dpi_in("Xft.antialias:\t1\nXft.dpi:\t120\nXft.dpi:\t192\nXft.hinting:\t1"), "192");
    EXPECT_EQ(xft_dpi_in("Xft.dpi:\t1536"), "1536");  // no newline after the last
    // Three near misses: a wildcard name, a space where the tab belongs, and a longer name that
    // begins the same way. None may count as a value.
    EXPECT_EQ(xft_dpi_in("*dpi:\t144\nXft.dpi: 144\nXft.dpix:\t144\n"), std::nullopt);
    EXPECT_EQ(xft_dpi_in(""), std::nullopt);
}

}  // namespace
}  // namespace calc
