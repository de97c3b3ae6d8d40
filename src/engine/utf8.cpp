// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/utf8.h"

namespace calc::utf8 {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }
}  // namespace

// Counts the bytes that begin a character: "×" has two bytes and counts as one.
std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s)
        if (!is_continuation(c)) ++n;
    return n;
}

std::string_view first(std::string_view s) {
    if (s.empty()) return s;
    // The first byte is taken whatever it is, so a loop removing first() always advances.
    std::size_t n = 1;
    while (n < s.size() && is_continuation(s[n])) ++n;
    return s.substr(0, n);
}

std::string_view last(std::string_view s, std::size_t n) {
    std::size_t i = s.size();
    // Only a byte that begins a character uses up n.
    while (i > 0 && n > 0) {
        --i;
        if (!is_continuation(s[i])) --n;
    }
    return s.substr(i);
}

void drop_last(std::string& s, std::size_t n) { s.resize(s.size() - last(s, n).size()); }

}  // namespace calc::utf8
