// SPDX-License-Identifier: GPL-3.0-or-later
// The debounced refresh, the display capacity and the shortening of long texts.
#include <gtest/gtest.h>

#include "engine_session.h"

namespace calc {
namespace {

using testing::FakeDisplay;

// The constructor starts the 20 ms timer itself but writes nothing; the "0" appears when the timer
// expires.
TEST(Refresh, TheFirstRefreshShowsZeroAndNothingIsWrittenBeforeIt) {
    FakeDisplay display;
    int requests = 0;
    Calculator c(display, [&](const Payload&) { ++requests; });
    // The Calculator needs the display in its constructor, so the link back can be set only
    // afterwards, and before expire() is called.
    display.calculator = &c;
    EXPECT_TRUE(c._update_job);
    EXPECT_TRUE(display.timer_running);
    EXPECT_EQ(display.last_delay_ms, 20);
    EXPECT_TRUE(display.writes.empty());
    EXPECT_EQ(c.calculated_max_len, 20);
    ASSERT_TRUE(display.expire());
    EXPECT_EQ(display.writes, std::vector<std::string>{"0"});
    EXPECT_FALSE(c._update_job);
    EXPECT_EQ(requests, 0) << "the constructor sends no request";
}

TEST(Refresh, TwoRequestsGiveOneWriteOfTheFieldsAsTheyAreWhenTheTimerExpires) {
    testing::EngineSession s;
    FakeDisplay& display = s.display();
    Calculator& c = s.calculator();
    // Drops the session's first "0", so that the writes compared below come from this test's
    // requests.
    display.writes.clear();
    c.expression_string = "first";
    c.update_display();
    c.expression_string = "second";
    c.update_display();
    EXPECT_EQ(display.timer_starts, 3) << "the constructor's and two requests";
    // Changed after the last request and still shown, because the text is read when the timer
    // expires and not when the refresh is requested.
    c.expression_string = "third";
    ASSERT_TRUE(display.expire());
    EXPECT_FALSE(display.expire()) << "one timer, and it has expired";
    EXPECT_EQ(display.writes, std::vector<std::string>{"third"});
    EXPECT_FALSE(c._update_job);
}

// A new request replaces the pending one, and a flush does the pending work at once and stops the
// timer. Otherwise the same refresh would be written a second time on expiry.
TEST(Refresh, ACancelledRefreshNeverWrites) {
    testing::EngineSession s;
    FakeDisplay& display = s.display();
    Calculator& c = s.calculator();
    display.writes.clear();
    c.update_display();
    c.update_display();  // cancels the first
    EXPECT_TRUE(display.timer_running);
    c.flush_display_update();  // runs the second now and stops its timer
    EXPECT_FALSE(display.timer_running);
    EXPECT_FALSE(display.expire());
    EXPECT_EQ(display.writes.size(), 1U);
    c.flush_display_update();  // nothing pending: nothing written
    EXPECT_EQ(display.writes.size(), 1U);
}

// The expected values follow (width - 15) / zero, rounded down and raised to at least 20: 585 px
// gives 570 / 19 = 30, 584 px gives 29, and 376 px gives 19 and so 20. A width of 15 or less gives
// 20 before the width of "0" matters; above that, a zero width gives no estimate instead of a
// division by zero.
TEST(Capacity, EstimateFromWidthAndTheWidthOfZero) {
    const std::vector<std::tuple<int, int, std::optional<int>>> cases = {
        {10, 19, 20},  {15, 0, 20},   {15, 19, 20},  {16, 0, std::nullopt}, {100, 0, std::nullopt},
        {376, 19, 20}, {700, 19, 36}, {585, 19, 30}, {584, 19, 29},         {566, 19, 29},
        {565, 19, 28}, {414, 19, 21}, {413, 19, 20}, {16, 1, 20},           {2000, 1, 1985},
    };
    for (const auto& [width, zero, expected] : cases)
        EXPECT_EQ(estimate_capacity(width, zero), expected) << width << " px, \"0\" " << zero << " px";
}

TEST(Capacity, AnUnmeasurableZeroKeepsTheCapacityAndRequestsNoRefresh) {
    testing::EngineSession s;
    Calculator& c = s.calculator();
    c.characters_based_on_display(700, 19);
    EXPECT_EQ(c.calculated_max_len, 36);
    EXPECT_TRUE(c._update_job) << "a new capacity requests a refresh";
    // Runs the pending refresh first, so that the timer count taken next can change only through
    // the calls that follow.
    s.shown();
    const int starts = s.display().timer_starts;
    c.characters_based_on_display(100, 0);
    EXPECT_EQ(c.calculated_max_len, 36);
    EXPECT_EQ(s.display().timer_starts, starts);
    // At 10 px the width alone decides, so the capacity falls back to 20 even though "0" measures
    // 0.
    c.characters_based_on_display(10, 0);
    EXPECT_EQ(c.calculated_max_len, 20);
}

// A text longer than the capacity becomes three dots and its last capacity - 3 characters: 25
// digits at 20 keep the last 17. At 3 just the dots remain, while 2, too small for the dots, gives
// the same text as 20.
TEST(Refresh, LongTextsAreShortenedToTheCapacity) {
    EXPECT_EQ(shorten_for_display("12345678901234567890", 20), "12345678901234567890");
    EXPECT_EQ(shorten_for_display("1234567890123456789012345", 20), "...90123456789012345");
    EXPECT_EQ(shorten_for_display("1234567890123456789012345", 2), "...90123456789012345");
    EXPECT_EQ(shorten_for_display("1234567890123456789012345", 3), "...");
    EXPECT_EQ(shorten_for_display("", 20), "");
    // Characters, not bytes: "×" is one.
    EXPECT_EQ(shorten_for_display("×××××××××××××××××××××", 20), "...×××××××××××××××××");
    EXPECT_EQ(shorten_for_display("××××××××××××××××××××", 20), "××××××××××××××××××××");
    // A tail never begins with a point: the mark stays three dots.
    const std::string complex = "(1.7319121124709868e-16+2.8284271247461903j)";
    // Capacity 21 leaves 18 characters for the tail. At 22 the 19th would be the point, so it is
    // left out and the result is one character shorter than allowed; at 23 the tail reaches back
    // to "2." and the point is inside it.
    EXPECT_EQ(shorten_for_display(complex, 21), "...8284271247461903j)");
    EXPECT_EQ(shorten_for_display(complex, 22), "...8284271247461903j)") << "not ....8284271247461903j)";
    EXPECT_EQ(shorten_for_display(complex, 23), "...2.8284271247461903j)");
}

// Shortening has two steps: first to the capacity of 20, then to what the display reports as
// fitting. The marker counts towards the fit, so when 12 characters fit, the tail of "Error-
// divide by zero." has 9, its first being a space. If even the marker does not fit, it is shown
// all the same.
TEST(Refresh, ATextThatDoesNotFitIsTheMarkerAndTheLongestTailThatFits) {
    testing::EngineSession s;  // capacity 20
    FakeDisplay& display = s.display();
    Calculator& c = s.calculator();
    const std::string digits25 = "1234567890123456789012345";
    const std::string digits18 = "123456789012345678";
    // text, characters that fit (-1: all), shown
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {digits25, -1, "...90123456789012345"},  // shortened by the capacity, and it fits
        {digits25, 15, "...456789012345"},       // shortened, then only the tail that fits
        {digits25, 2, "..."},                    // never less than the marker
        {digits18, -1, digits18},                // within the capacity and fitting: untouched
        {digits18, 18, digits18},
        {digits18, 17, "...56789012345678"},  // within the capacity but too wide: marked
        {digits18, 10, "...2345678"},
        {"7", 0, "..."},
        {"Error- divide by zero.", 12, "... by zero."},
        {"12×34÷56", 7, "...4÷56"},  // characters, not bytes
        {std::string(12, 'x') + "××××××××××××", 8, "...×××××"},
        {"12345678.9876", 8, "...9876"},  // a tail that would begin with "." starts after it
    };
    for (const auto& [text, fits, expected] : cases) {
        // The fake display takes this as the number of characters that fit, so the cases do not
        // depend on a real font.
        display.fits_characters = fits;
        c.expression_string = text;
        c.update_display();
        EXPECT_EQ(s.shown(), expected) << text << ", " << fits << " characters fit";
        EXPECT_EQ(c.display_text(), text) << "what is stored does not change";
    }
}

// Copying works on the stored text and not on the shortened one. After a failure the stored fields
// are already reset, yet the copy must match the visible "Error: UI" until the next key.
TEST(Refresh, CopyTakesTheWholeTextAndTheFailureTextWhileItIsShown) {
    testing::EngineSession s;
    Calculator& c = s.calculator();
    s.display().fits_characters = 10;
    s.type("123456789012345678");
    EXPECT_EQ(s.shown(), "...2345678");
    EXPECT_EQ(c.text_to_copy(), "123456789012345678") << "a marked text is copied whole";
    s.type("CE 171 x!");
    EXPECT_EQ(s.shown(), "Error: UI");
    EXPECT_EQ(c.text_to_copy(), "Error: UI");
    s.press("7");
    // Checked before shown() runs the refresh: the press itself ends the failure text, even while
    // the display may still show it.
    EXPECT_EQ(c.text_to_copy(), "7") << "before its refresh, too";
    EXPECT_EQ(s.shown(), "7");
}

TEST(Refresh, TheDisplayTextIsTheExpressionElseTheInputElseZero) {
    testing::EngineSession s(25);
    Calculator& c = s.calculator();
    c.current_input = "12";
    EXPECT_EQ(s.shown(), "0") << "fields written without a refresh request show nothing new";
    c.update_display();
    EXPECT_EQ(s.shown(), "12");
    // The expression now takes precedence over the input "12" that is still set. Its 28 digits at
    // capacity 25 leave the last 22, which begin with 7.
    c.expression_string = "1234567890123456789012345678";
    c.update_display();
    EXPECT_EQ(s.shown(), "...7890123456789012345678");
}

}  // namespace
}  // namespace calc
