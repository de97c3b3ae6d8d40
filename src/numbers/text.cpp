// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "numbers/messages.h"

namespace calc {

namespace {

// [-]digits[.digits][e(+|-)digits]
bool is_number_form(std::string_view t) {
    std::size_t i = 0;
    const std::size_t n = t.size();
    if (i < n && t[i] == '-') ++i;
    const std::size_t int_start = i;
    while (i < n && is_digit(t[i])) ++i;
    // A digit must come before any point or exponent, so "-" and ".5" are refused.
    if (i == int_start) return false;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && is_digit(t[i])) ++i;
    }
    if (i < n && t[i] == 'e') {
        ++i;
        // The sign is required: "1e+5" passes and "1e5" does not, although from_chars would read
        // both.
        if (i >= n || (t[i] != '+' && t[i] != '-')) return false;
        ++i;
        const std::size_t exp_start = i;
        while (i < n && is_digit(t[i])) ++i;
        if (i == exp_start) return false;
    }
    return i == n;
}

// For a number-form text that from_chars found out of range: true when it is too large
// (its leading non-zero digit lies at a decimal position of 0 or more), false when too small.
bool is_too_large(std::string_view t) {
    std::size_t i = t.empty() || t[0] != '-' ? 0 : 1;
    std::size_t digits = 0;
    for (std::size_t j = i; j < t.size() && is_digit(t[j]); ++j) ++digits;
    // For "0.004" the walk starts at position 0 and passes three zeros, which puts the 4 at -3;
    // for "123" the 1 is found at once at position 2.
    long long position = static_cast<long long>(digits) - 1;  // decimal exponent of t[j]
    bool found = false;
    long long lead = 0;
    for (std::size_t j = i; j < t.size() && t[j] != 'e'; ++j) {
        if (t[j] == '.') continue;
        if (t[j] != '0') {
            lead = position;
            found = true;
            break;
        }
        --position;
    }
    // Zeros alone make the value zero, whatever the exponent says.
    if (!found) return false;
    const std::size_t e = t.find('e');
    if (e == std::string_view::npos) return lead >= 0;
    // An exponent long enough to overflow long long decides by its sign alone.
    const std::string_view exp_text = t.substr(e + 1);
    long long exp = 0;
    // from_chars takes a minus sign but not a plus, so a plus is stepped over.
    const char* first = exp_text.data() + (exp_text[0] == '+' ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(first, exp_text.data() + exp_text.size(), exp);
    (void)ptr;
    if (ec != std::errc{}) return exp_text[0] == '+';
    // "1e+400" gives 0 + 400 and is too large; "0.001e-400" gives -3 - 400 and is too small.
    return lead + exp >= 0;
}

}  // namespace

std::optional<Number> to_number(std::string_view text) {
    if (text.empty()) return Number{Integer(0)};
    if (!is_number_form(text)) return std::nullopt;
    double d = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves d untouched when out of range and uses one error for both directions,
        // so the text itself has to tell overflow from underflow.
        d = is_too_large(text) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc{} || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    if (std::isinf(d)) throw UnexpectedError(messages::kNumberTooLarge);
    // "2.0" becomes the integer 2. A value too small for a double was set to 0.0 above and becomes
    // the integer 0, and so does "-0", which loses its sign here.
    if (std::trunc(d) == d) return Number{to_integer(d)};
    return Number{d};
}

std::string shortest_text(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    std::array<char, 32> buf{};
    // Without a precision, to_chars writes the fewest digits that read back as d. Its scientific
    // form is then taken apart: 1234.5 comes as "1.2345e+03", giving the digits "12345" and the
    // exponent 3.
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), d, std::chars_format::scientific);
    const std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));

    const bool negative = sci[0] == '-';
    const std::size_t e_pos = sci.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e_pos; ++i)
        if (sci[i] != '.') digits += sci[i];
    int exponent = 0;
    const char* exp_first = sci.data() + e_pos + 1;
    if (*exp_first == '+') ++exp_first;
    std::from_chars(exp_first, sci.data() + sci.size(), exponent);

    if (exponent < -4 || exponent > 15) return std::string(sci);

    std::string out = negative ? "-" : "";
    const auto n = static_cast<int>(digits.size());
    if (exponent < 0) {
        out += "0.";
        // The exponent counts the first digit's place after the point: 2.5e-03 needs two zeros,
        // giving "0.0025".
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else if (n <= exponent + 1) {
        out += digits;
        // The digits end before the units place, so zeros fill up to it: "12" with exponent 3
        // becomes "1200", without a point.
        out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
    } else {
        // One digit more than the exponent stands before the point: "12345" with exponent 3 splits
        // into "1234" and "2345" less its first three, that is "1234.5".
        out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
        out += '.';
        out.append(digits, static_cast<std::size_t>(exponent + 1));
    }
    return out;
}

std::string complex_text(const Complex& c) {
    const double r = c.real();
    const double i = c.imag();
    // 0.0 and -0.0 compare equal, so the sign bit decides: a negative zero keeps its place in the
    // brackets.
    if (r == 0.0 && !std::signbit(r)) return shortest_text(i) + "j";
    // The sign of the imaginary part serves as the joining sign, so its size is written without
    // one. A NaN is joined by a plus whatever its sign bit.
    const bool minus = !std::isnan(i) && std::signbit(i);
    return "(" + shortest_text(r) + (minus ? "-" : "+") + shortest_text(std::fabs(i)) + "j)";
}

double round_to_places(double d, int places) {
    if (!std::isfinite(d)) return d;
    std::array<char, 400> buf{};  // 309 integer digits, sign, point and the places fit
    // The decimal text is made from the exact binary value: 2.675 is stored slightly below that,
    // so two places give 2.67.
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), d, std::chars_format::fixed, places);
    double rounded = 0.0;
    std::from_chars(buf.data(), res.ptr, rounded);
    return rounded;
}

std::string format_number_for_display(const Number& value) {
    if (const auto* c = std::get_if<Complex>(&value)) return complex_text(*c);
    // Integers pass through a double too, so past 2^53 the display can differ from the stored
    // value: 9007199254740993 shows as 9007199254740992.
    const double d = is_integer(value) ? to_double(std::get<Integer>(value)) : std::get<double>(value);
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) throw UnexpectedError(messages::kInfiniteDisplay);
    if (std::trunc(d) == d) return to_integer(d).get_str();

    std::string s = shortest_text(d);
    // Whole values have already returned, so an exponent here means a magnitude below 0.0001.
    if (s.find('e') != std::string::npos) return s;
    std::size_t significant = 0;
    for (const char ch : s)
        if (ch != '.' && ch != '-') ++significant;
    // Leading zeros were counted as well: 0.0025 counts as five digits.
    if (significant > 10) return s;

    std::array<char, 64> buf{};  // |d| < 2^52 here, so the fixed form is short
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), d, std::chars_format::fixed, 10);
    std::string fixed(buf.data(), res.ptr);
    while (fixed.back() == '0') fixed.pop_back();
    // The point stops the loop above, so zeros of the whole part are kept.
    if (fixed.back() == '.') fixed.pop_back();
    return fixed;
}

}  // namespace calc
