// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/spoken.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine_session.h"
#include "words_to_text.h"

namespace calc {
namespace {

using testing::plain_words;
using testing::text_of_words;

// Each text's words, which must say only that text.
TEST(Spoken, TextsAsWords) {
    struct Row {
        const char* text;
        const char* words;
    };
    // The rows fix where one reading gives way to another. A plain whole degree is said as an
    // ordinal, others as "root of degree". An exponent is said as a power of ten when it has the
    // form the calculator writes, with at least two digits and no needless zero: "1e-05"
    // qualifies. "1e-7" and "1e-057" are spelled out instead, because "to the minus 7" turns back
    // into "e-07" and would no longer name the text shown.
    const std::vector<Row> rows = {
        {"0", "0"},
        {"7-9", "7 minus 9"},
        {"-", "minus"},
        {"-2-3", "minus 2 minus 3"},
        {"12+", "12 plus"},
        {"12\u00d73", "12 times 3"},
        {"8\u00f7", "8 divided by"},
        {"7mod2", "7 mod 2"},
        {"2x\u207f70", "2 to the power 70"},
        {"3\u207f\u221a8", "3rd root of 8"},
        {"1\u207f\u221a", "1st root of"},
        {"2\u207f\u221a9", "2nd root of 9"},
        {"11\u207f\u221a9", "11th root of 9"},
        {"12\u207f\u221a9", "12th root of 9"},
        {"13\u207f\u221a9", "13th root of 9"},
        {"22\u207f\u221a9", "22nd root of 9"},
        {"-3\u207f\u221a8", "minus 3rd root of 8"},
        {"2.5\u207f\u221a8", "root of degree 2.5 of 8"},
        {"1e-05\u207f\u221a", "root of degree 1 times 10 to the minus 5 of"},
        {"\u207f\u221a", "root of"},
        {"1.", "1 point"},
        {".", "point"},
        {"1.5", "1.5"},
        {"12+1.", "12 plus 1 point"},
        {"1e-05", "1 times 10 to the minus 5"},
        {"1.5e+300", "1.5 times 10 to the 300"},
        {"2e+16-1", "2 times 10 to the 16 minus 1"},
        {"(1.7319121124709868e-16+2.8284271247461903j)",
         "1.7319121124709868 times 10 to the minus 16 plus 2.8284271247461903 j"},
        {"(1-1e-05j)", "1 minus 1 times 10 to the minus 5 j"},
        {"(-1-2j)", "minus 1 minus 2 j"},
        {"(-0.5+0.3j)-9", "minus 0.5 plus 0.3 j minus 9"},
        {"2j", "2 j"},
        {"(nan+nanj)", "not a number plus not a number j"},
        {"-inf", "minus infinity"},
        {"nan", "not a number"},
        // Texts cut by ⌫ or typed on: said as their characters.
        {"(1.7+2.8j", "open parenthesis 1.7 plus 2.8 j"},
        {"8.2e", "8.2 e"},
        {"8.2e-", "8.2 e minus"},
        {"1e-0", "1 e minus 0"},
        {"1e-7", "1 e minus 7"},
        {"1e-057", "1 e minus 057"},
        {"1e0.", "1 e 0 point"},
        {"4\u207f", "4 superscript n"},
        {"4x", "4 x"},
        {"4mo", "4 m o"},
        // Failure texts, whole, cut and typed on.
        {"Error- divide by zero.", "Error divide by zero"},
        {"Error- divide by zero", "Error divide by zero with its last character removed"},
        {"Error- negative numb", "Error negative number with its last 3 characters removed"},
        {"Error- divide by zero.12", "Error divide by zero followed by 12"},
        {"Error- negative number.0.53", "Error negative number followed by 0.53"},
        {"Error- negative number.-", "Error negative number followed by minus"},
        {"Error- negative number-8", "Error negative number with its last character removed followed by minus 8"},
        {"Error- negative number7.2", "Error negative number with its last character removed followed by 7.2"},
        {"Error- negative number7.", "Error negative number with its last character removed followed by 7 point"},
        {"Error: Factorial requires a non-negative integer", "Error Factorial requires a non negative integer"},
        {"Error: Factorial requires a non-negative integer-9",
         "Error Factorial requires a non negative integer followed by minus 9"},
        {"Error: Factorial requires a non-negative integer0.",
         "Error Factorial requires a non negative integer followed by 0 point"},
        {"Error: Unexpected error in operation_callback (result too large)",
         "Error Unexpected error in operation callback result too large"},
        {"Error: Unexpected error in operation_callback (integer too large to convert to float)\u00d7",
         "Error Unexpected error in operation callback integer too large to convert to float followed by times"},
        {"Error: Unexpected error in operation_callback (integer too large to convert to float)mod",
         "Error Unexpected error in operation callback integer too large to convert to float followed by mod"},
        {"Error: Unexpected error in operation_callback (integer too large to convert to floa-8",
         "Error Unexpected error in operation callback integer too large to convert to float with its last 2 "
         "characters removed followed by minus 8"},
        {"cannot convert float NaN to integer", "cannot convert float NaN to integer"},
        {"Error: UI", "Error the key failed"},
    };
    for (const Row& row : rows) {
        const std::string words = spoken_text(row.text);
        EXPECT_EQ(words, row.words) << row.text;
        // The way back proves that the words lose nothing: two texts with the same words could not
        // both return. A refusal becomes "(no text)", so it shows up as an ordinary mismatch.
        EXPECT_EQ(text_of_words(words).value_or("(no text)"), row.text) << words;
    }
}

// Checks the words alone, without turning them back. Quotes, colons and brackets vanish, while the
// operators inside the quotes are still named: 'x!' is said as "factorial".
TEST(Spoken, FailureTextsOfNoKeyAreSaidWithoutPunctuation) {
    EXPECT_EQ(spoken_text("Error: Unknown binary operator '\u00d7'"), "Error Unknown binary operator times");
    EXPECT_EQ(spoken_text("Error: Unknown operator (binary: '-', unary: 'x!')"),
              "Error Unknown operator binary minus unary factorial");
}

// A thousand digits are far beyond what a double can hold, so any detour through a numeric value
// would show up as a mismatch.
TEST(Spoken, ALongNumberKeepsEveryDigit) {
    const std::string digits(1000, '7');
    EXPECT_EQ(spoken_text(digits + "-" + digits), digits + " minus " + digits);
}

// Key sequences from a printed seed, failures among them followed by signs, points,
// operators and runs of ⌫: after every key the words hold no punctuation and say exactly the
// text shown.
TEST(Spoken, GeneratedDisplaysTurnBackFromTheirWords) {
    const char* given = std::getenv("CALC_WORDS_SEED");
    // A given seed replays a run; without one a fresh seed is drawn. A value that is not a number
    // reads as 0.
    const unsigned long seed = given != nullptr ? std::strtoul(given, nullptr, 10) : std::random_device{}();
    std::printf("seed %lu (CALC_WORDS_SEED)\n", seed);
    // Flushed at once, so the seed is known even if the process dies during the run.
    std::fflush(stdout);
    // Starts, lengths and keys all draw from this one generator, so changing the number or order
    // of the draws changes what a printed seed replays.
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    // What leaves a failure text, a complex or an exponent on the display.
    const std::array<const char*, 9> starts = {
        "2 . 5 x!",
        "- 9 √",
        "1 ÷ 0 =",
        "1 0 xⁿ 4 0 0 +",
        "- 8 xⁿ . 5 =",
        "1 ÷ 1 0 0 0 0 0 = +",
        "2 xⁿ 6 0 =",
        "7 2 9 xⁿ 8 . 9 ×",
        "1 . 5 xⁿ 2 0 0 0 =",
    };
    // Repeated entries raise the odds: ⌫ fills 4 of the 23 places, and the point and the minus 2
    // each, which favours cut and continued texts.
    const std::array<const char*, 23> keys = {
        "1",  "2",  "0",  "9", ".",  ".", "-", "-", "+", "×", "÷",  "mod",
        "xⁿ", "ⁿ√", "x²", "√", "x!", "=", "⌫", "⌫", "⌫", "⌫", "CE",
    };
    // One session serves every sequence and is restarted before each.
    testing::EngineSession s(testing::kWideCapacity);
    int checked = 0;
    int typed_on = 0;  // failure texts with something typed after them
    int cut = 0;       // failure texts cut by ⌫
    for (int sequence = 0; sequence < 3000; ++sequence) {
        s.restart();
        std::string typed = starts[rng() % starts.size()];
        s.type(typed);
        // 0 to 23 further keys; the loop also runs for k = 0, so a sequence makes 1 to 24 checks.
        const int length = static_cast<int>(rng() % 24);
        for (int k = 0; k <= length; ++k) {
            // Drawn for k = 0 as well but not pressed then: that round checks the display left by
            // the start itself.
            const char* key = keys[rng() % keys.size()];
            if (k > 0) {
                s.press(key);
                typed += std::string(" ") + key;
            }
            s.shown();
            const std::string text = s.calculator().text_to_copy();
            const std::string words = spoken_text(text);
            // ASSERT ends the run at the first bad text; the keys typed so far go into the message
            // so that the case can be repeated by hand.
            ASSERT_TRUE(plain_words(words)) << "keys " << typed << "\ntext " << text << "\nwords " << words;
            ASSERT_EQ(text_of_words(words).value_or("(no text)"), text) << "keys " << typed << "\nwords " << words;
            ++checked;
            // The phrases are looked for in the words, not the text. A text that was cut and then
            // typed on counts in both totals.
            typed_on += words.find(" followed by ") != std::string::npos ? 1 : 0;
            cut += words.find(" removed") != std::string::npos ? 1 : 0;
        }
    }
    std::printf("%d texts, %d failure texts typed on, %d cut\n", checked, typed_on, cut);
    // These floors keep the test from passing on too little: if the keys stopped producing failure
    // texts, the checks above would still succeed. About 12.5 checks per sequence give some 37500
    // texts on average, well above the first floor.
    EXPECT_GT(checked, 10000);
    EXPECT_GT(typed_on, 500);
    EXPECT_GT(cut, 300);
}

}  // namespace
}  // namespace calc
