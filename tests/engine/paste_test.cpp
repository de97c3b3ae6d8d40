// SPDX-License-Identifier: GPL-3.0-or-later
// Pasted text as key values, and what the pasted keys then show.
#include <gtest/gtest.h>

#include "engine/paste.h"
#include "engine_session.h"

namespace calc {
namespace {

// An empty list gives "", so an expected "" in the cases below means that no key is pressed.
std::string joined(const std::vector<std::string_view>& keys) {
    std::string out;
    for (const std::string_view k : keys) out += (out.empty() ? "" : " ") + std::string(k);
    return out;
}

// One character that is no key rejects the whole text, so "12 apples" does not type 12. The limit
// is 1000 characters after the outer white space is removed: 999 sevens and "×" are accepted
// although they take 1001 bytes in UTF-8.
TEST(Paste, OnlyWholeTextsOfKeyCharactersAreTyped) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12.5", "1 2 . 5"},
        {" 12.5 \n", "1 2 . 5"},
        {"\t-3*4/2+1", "- 3 × 4 ÷ 2 + 1"},
        {"6×7÷2", "6 × 7 ÷ 2"},
        {"", ""},
        {"   ", ""},
        {"1,5", ""},
        {"1e5", ""},
        {"(1+2j)", ""},
        {"12 apples", ""},
        {"1 2", ""},  // white space inside is no key
        {"√9", ""},
        {"x²", ""},
        {"=", ""},
        {"\xC3", ""},  // a broken character
        {std::string(1001, '7'), ""},
        {" " + std::string(1000, '7') + " ", joined(std::vector<std::string_view>(1000, "7"))},
        {std::string(999, '7') + "×", joined(std::vector<std::string_view>(999, "7")) + " ×"},
        {std::string(1000, '7') + "×", ""},  // characters, not bytes, are counted
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(joined(keys_for_paste(text)), expected) << "'" << text.substr(0, 20) << "'";
}

TEST(Paste, PastedKeysActAsTypedOnes) {
    // A rejected text yields no keys, so the lambda then returns the display as it stood.
    const auto paste = [](testing::EngineSession& s, std::string_view text) {
        for (const std::string_view key : keys_for_paste(text)) s.press(key);
        return s.shown();
    };
    // One session runs through the first steps, so "*2" continues the pasted 12.5 and "=" gives
    // 25.
    testing::EngineSession s(testing::kWideCapacity);
    EXPECT_EQ(paste(s, " 12.5 "), "12.5");
    EXPECT_EQ(paste(s, "*2"), "12.5×2");
    EXPECT_EQ(paste(s, "1,5"), "12.5×2") << "a rejected paste changes nothing";
    s.press("=");
    EXPECT_EQ(s.shown(), "25");
    EXPECT_EQ(paste(s, "7"), "7") << "after a result, as typing does";
    s.restart();
    s.type("5 ÷ 0 +");
    // The error text is still the expression, so a pasted digit is appended to it just as a typed
    // one is.
    EXPECT_EQ(paste(s, "3"), "Error- divide by zero.3");
}

}  // namespace
}  // namespace calc
