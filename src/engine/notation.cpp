// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/notation.h"

#include "engine/vocabulary.h"
#include "numbers/text.h"

namespace calc {

namespace {

std::size_t skip_digits(std::string_view s, std::size_t i) {
    while (i < s.size() && is_digit(s[i])) ++i;
    return i;
}

// The end of the longest number (digits, then optionally "." and digits) starting at i,
// which holds a digit. `dot` receives the position of its ".", or npos.
std::size_t number_end(std::string_view s, std::size_t i, std::size_t& dot) {
    i = skip_digits(s, i);
    dot = std::string_view::npos;
    if (i < s.size() && s[i] == '.') {
        dot = i;
        i = skip_digits(s, i + 1);
    }
    return i;
}

// Step 1: number ⁿ√ number  ->  sqrt(number, number). Leftmost, non-overlapping matches.
std::string rewrite_roots(std::string_view s) {
    std::string out;
    std::size_t copied = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (!is_digit(s[i])) {
            ++i;
            continue;
        }
        std::size_t dot = 0;
        const std::size_t first_end = number_end(s, i, dot);
        const std::size_t second = first_end + keys::kRoot.size();
        if (s.substr(first_end, keys::kRoot.size()) == keys::kRoot && second < s.size() && is_digit(s[second])) {
            std::size_t unused = 0;
            const std::size_t second_end = number_end(s, second, unused);
            out.append(s, copied, i - copied);
            out += "sqrt(";
            out.append(s, i, first_end - i);
            out += ", ";
            out.append(s, second, second_end - second);
            out += ')';
            copied = i = second_end;
            continue;
        }
        // Every later start inside the same digit run ends at the same place and fails too;
        // only the digits behind the "." can begin a different number.
        i = dot != std::string_view::npos ? dot + 1 : first_end;
    }
    out.append(s, copied);
    return out;
}

// Step 2: √ number  ->  sqrt(number).
std::string rewrite_square_roots(std::string_view s) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t i = s.find(keys::kSquareRoot); i != std::string_view::npos; i = s.find(keys::kSquareRoot, i)) {
        const std::size_t start = i + keys::kSquareRoot.size();
        if (start < s.size() && is_digit(s[start])) {
            std::size_t unused = 0;
            const std::size_t end = number_end(s, start, unused);
            out.append(s, copied, i - copied);
            out += "sqrt(";
            out.append(s, start, end - start);
            out += ')';
            copied = i = end;
        } else {
            i = start;
        }
    }
    out.append(s, copied);
    return out;
}

void replace_all(std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t i = s.find(from); i != std::string::npos; i = s.find(from, copied)) {
        out.append(s, copied, i - copied);
        out += to;
        copied = i + from.size();
    }
    if (copied == 0) return;
    out.append(s, copied);
    s = std::move(out);
}

}  // namespace

std::string convert_display_to_calc(std::string_view display) {
    std::string s = rewrite_square_roots(rewrite_roots(display));
    replace_all(s, "\u00B2", "^2");  // the ² of x²
    replace_all(s, "\u207F", "^");   // the ⁿ of xⁿ and ⁿ√
    for (const std::string_view op : {keys::kTimes, keys::kDivide, keys::kModulo})
        replace_all(s, op, keys::find(op)->calc);
    return s;
}

}  // namespace calc
