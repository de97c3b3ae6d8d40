// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <string>
#include <string_view>
#include <vector>

#include "../support/number_matchers.h"

namespace calc {
namespace {

using testing::describe;
using testing::pow_int;

// Checks number text in both directions: values formatted for display or as shortest text, texts
// read back into numbers, and doubles rounded to a number of places. Two tables carry most of the
// cases, and the format, parse, read-back and locale tests loop over them, so a new row has to
// hold in several tests at once. The locale test changes process-wide state and puts it back at
// its end.
double parse(const char* text) {
    double d = 0;
    // from_chars ignores the locale, so expected values stay right while the German locale is
    // active. A text it cannot read leaves d at 0.
    std::from_chars(text, text + std::char_traits<char>::length(text), d);
    return d;
}

struct FormatCase {
    Number value;
    const char* text;
};

// A fractional double whose shortest form has at most ten significant digits is expected with ten
// places, trailing zeros dropped: 100000000.1 is stored as 100000000.09999999403..., which gives
// 100000000.0999999940 and then 100000000.099999994. More digits, or a magnitude below 0.0001,
// call for the shortest form. In complex rows a real part of +0 is left out, but -0 is kept.
std::vector<FormatCase> format_cases() {
    // The product is exact, 15511210043330985984000000, yet its row ends in ...6055303168:
    // integers too are shown with the digits of the nearest double.
    Integer f25 = 1;
    for (int i = 2; i <= 25; ++i) f25 *= i;
    return {
        {Integer(36), "36"},
        {Integer(-12), "-12"},
        {pow_int(2, 70), "1180591620717411303424"},
        {pow_int(2, 53) + 1, "9007199254740992"},
        {f25, "15511210043330986055303168"},
        {36.0, "36"},
        {-0.0, "0"},
        {1e22, "10000000000000000000000"},
        {1e23, "99999999999999991611392"},
        {0.5, "0.5"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.0001, "0.0001"},
        {std::nextafter(0.0001, 0.0), "9.999999999999999e-05"},
        {0.00001, "1e-05"},
        {-0.000012345, "-1.2345e-05"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {0.123456789, "0.123456789"},
        {3.14159265359, "3.14159265359"},
        {524287.9999, "524287.9999"},
        {524288.0001, "524288.0000999999"},
        {524288.1, "524288.1"},
        {536870912.1, "536870912.1000000238"},
        {536870912.12, "536870912.12"},  // 11 significant digits: the shortest form
        {536870912.125, "536870912.125"},
        {53687091.21, "53687091.2100000009"},  // 10: the fixed form with 10 places
        {100000000.1, "100000000.099999994"},
        {1234567.891, "1234567.8910000001"},
        {123456789.5, "123456789.5"},
        {999999999.9, "999999999.8999999762"},
        {std::sqrt(2.0), "1.4142135623730951"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {Complex(0.0, 2.0), "2j"},
        {Complex(1.0, -2.0), "(1-2j)"},
        {Complex(-0.0, 2.0), "(-0+2j)"},
        {Complex(2.5, 0.0), "(2.5+0j)"},
        {Complex(1e16, 1e-05), "(1e+16+1e-05j)"},
        {Complex(1.7319121124709868e-16, 2.8284271247461903), "(1.7319121124709868e-16+2.8284271247461903j)"},
        {Complex(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()), "(inf+nanj)"},
        {Complex(0.0, -1.5), "-1.5j"},
        {Complex(0.0, 0.0), "0j"},
    };
}

struct ParseCase {
    const char* text;
    const char* number;  // describe() of the result, or "absent"
};

// The value, not the spelling, picks the type: "12." and "1e+16" are whole and give an Integer,
// and "1e-400" underflows to a whole 0. Long integers pass through double precision: doubles
// between 2^63 and 2^64 are 2048 apart, so 12345678901234567891 becomes ...7168. An exponent needs
// a lowercase e and a sign, hence "1e5" is absent.
std::vector<ParseCase> parse_cases() {
    return {
        {"", "int:0"},
        {"-", "absent"},
        {"7", "int:7"},
        {"-7", "int:-7"},
        {"-0", "int:0"},
        {"-00", "int:0"},
        {"0.", "int:0"},
        {"-0.", "int:0"},
        {"12.", "int:12"},
        {"0.50", "double:0.5"},
        {"-3.5", "double:-3.5"},
        {"1e-05", "double:1e-05"},
        {"-1.5e-07", "double:-1.5e-07"},
        {"1e+16", "int:10000000000000000"},
        {"536870912.1000000238", "double:536870912.1"},
        {"0.3333333333333333", "double:0.3333333333333333"},
        {"12345678901234567891", "int:12345678901234567168"},
        {"99999999999999999999", "int:100000000000000000000"},
        {"1180591620717411303424", "int:1180591620717411303424"},
        {"nan", "absent"},
        {"2j", "absent"},
        {"(1.7319121124709868e-16+2.8284271247461903j)", "absent"},
        {"inf", "absent"},
        {"+5", "absent"},
        {" 5", "absent"},
        {"1,5", "absent"},
        {"1E5", "absent"},
        {"1e5", "absent"},
        {".5", "absent"},
        {"5e-324", "double:5e-324"},
        {"1e-400", "int:0"},
        {"-1e-400", "int:0"},
    };
}

// Puts the type into the compared text, so a double 12 where Integer 12 is expected fails the row.
std::string parsed(const char* text) {
    const auto n = to_number(text);
    return n ? describe(*n) : "absent";
}

void check_all_texts() {
    for (const auto& c : format_cases()) EXPECT_EQ(format_number_for_display(c.value), c.text) << c.text;
    for (const auto& c : parse_cases()) EXPECT_EQ(parsed(c.text), c.number) << '"' << c.text << '"';
}

TEST(Format, EveryRowOfTheTable) {
    for (const auto& c : format_cases()) EXPECT_EQ(format_number_for_display(c.value), c.text) << c.text;
}

TEST(Format, FailsForValuesWithoutDisplayText) {
    Integer f171 = 1;
    for (int i = 2; i <= 171; ++i) f171 *= i;
    // The division is exact. 170! is about 7.3e306, hence 307 digits, while 171! is about 1.2e309
    // and exceeds the largest double, about 1.8e308.
    Integer f170 = f171 / 171;
    EXPECT_EQ(format_number_for_display(f170).size(), 307U);
    EXPECT_THROW(format_number_for_display(f171), UnexpectedError);
    EXPECT_THROW(format_number_for_display(pow_int(2, 1024) - pow_int(2, 970)), UnexpectedError);
    EXPECT_THROW(format_number_for_display(std::numeric_limits<double>::infinity()), UnexpectedError);
    EXPECT_THROW(format_number_for_display(-std::numeric_limits<double>::infinity()), UnexpectedError);
}

TEST(ShortestText, PositionalFromMinus4To15ScientificOutside) {
    // Unlike the display text, this form keeps the sign of -0.0 and accepts infinities; a NaN
    // loses its sign.
    const std::vector<std::pair<double, const char*>> cases = {
        {0.0, "0"},
        {-0.0, "-0"},
        {2.0, "2"},
        {1000.0, "1000"},
        {123.25, "123.25"},
        {0.00123, "0.00123"},
        {1e15, "1000000000000000"},
        {1e16, "1e+16"},
        {1.5e300, "1.5e+300"},
        {-1.5e-07, "-1.5e-07"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(shortest_text(value), text);
}

TEST(Parse, NumberFormAndValues) {
    for (const auto& c : parse_cases()) EXPECT_EQ(parsed(c.text), c.number) << '"' << c.text << '"';
    // This is 1e-401, far below the smallest subnormal double, so it reads as zero.
    EXPECT_EQ(parsed(("0." + std::string(400, '0') + "1").c_str()), "int:0");
    // Correct rounding from the whole text: the last digit decides between two doubles.
    EXPECT_EQ(parsed(("9007199254740993" + std::string(".") + std::string(300, '0') + "1").c_str()),
              "int:9007199254740994");
}

TEST(Parse, FailsFromTheTopOfTheDoubleRange) {
    EXPECT_THROW(to_number(std::string(309, '9')), UnexpectedError);
    EXPECT_THROW(to_number("-" + std::string(309, '9')), UnexpectedError);
    EXPECT_THROW(to_number("1e+400"), UnexpectedError);
    // Also 309 digits long, like the nines above, but 1e308 is in range: the size of the value
    // decides, not the length of the text.
    const auto big = to_number("1" + std::string(308, '0'));
    ASSERT_TRUE(big.has_value());
    // The result is the exact value of the double nearest to 10^308, not 10^308 itself.
    EXPECT_EQ(std::get<Integer>(*big), to_integer(1e308));
}

TEST(ReadBack, FormattedTextsReadBackToTheSameText) {
    for (const auto& c : format_cases()) {
        const auto again = to_number(c.text);
        if (is_complex(c.value) || c.text == std::string("nan")) {
            EXPECT_FALSE(again.has_value()) << c.text;
        } else {
            ASSERT_TRUE(again.has_value()) << c.text;
            // Only the text has to survive, not the type: the double 36.0 reads back as Integer 36
            // and still prints "36".
            EXPECT_EQ(format_number_for_display(*again), c.text);
        }
    }
}

TEST(RoundToPlaces, RoundsTheExactValueTiesToEven) {
    EXPECT_EQ(round_to_places(std::sqrt(2.0), 14), parse("1.4142135623731"));
    EXPECT_EQ(round_to_places(4.999999999999999, 14), 5.0);
    // 2^-15 = 0.000030517578125 is a tie at 14 places and keeps its even digit.
    EXPECT_EQ(round_to_places(std::ldexp(1.0, -15), 14), parse("0.00003051757812"));
    // 0.000091552734375 is a tie as well, but here the even digit lies above, so ...437|5 goes up
    // to ...438.
    EXPECT_EQ(round_to_places(3 * std::ldexp(1.0, -15), 14), parse("0.00009155273438"));
    EXPECT_EQ(round_to_places(4e-15, 14), 0.0);
    // Scaling by 10^14 would overflow to infinity, so this row rules out a plain multiply, round
    // and divide.
    EXPECT_EQ(round_to_places(1e300, 14), 1e300);
    EXPECT_TRUE(std::isnan(round_to_places(std::numeric_limits<double>::quiet_NaN(), 14)));
}

TEST(Locale, GermanLocaleChangesNoText) {
    // With nullptr setlocale only queries. The name is copied because later setlocale calls may
    // overwrite the returned string.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        // A packager's machine may lack it; the README's test command, which generates it,
        // sets CALC_REQUIRE_ALL and so never skips.
        const char* require_all = std::getenv("CALC_REQUIRE_ALL");
        ASSERT_FALSE(require_all != nullptr && std::string_view(require_all) == "1")
            << "the de_DE.UTF-8 locale is missing";
        GTEST_SKIP() << "this test needs the de_DE.UTF-8 locale (package locales)";
    }
    // Installing a named global locale also sets the C locale, so streams and C functions both
    // switch to the decimal comma. For the same reason the saved C locale is restored last, after
    // the classic locale has set it to "C".
    std::locale::global(std::locale("de_DE.UTF-8"));
    check_all_texts();
    EXPECT_EQ(round_to_places(std::sqrt(2.0), 14), parse("1.4142135623731"));
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace calc
