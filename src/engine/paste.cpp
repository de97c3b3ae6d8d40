// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/paste.h"

#include <array>

#include "engine/utf8.h"
#include "engine/vocabulary.h"

namespace calc {

namespace {

constexpr std::size_t kMaxPaste = 1000;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The key value of one pasted character, or nothing.
std::string_view key_for(std::string_view character) {
    static constexpr std::array<std::string_view, 10> digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (character.size() == 1) {
        const char c = character[0];
        if (c >= '0' && c <= '9') return digits[static_cast<std::size_t>(c - '0')];
        if (c == '.') return keys::kPoint;
        if (c == '+') return keys::kPlus;
        if (c == '-') return keys::kMinus;
        if (c == '*') return keys::kTimes;
        if (c == '/') return keys::kDivide;
        return {};
    }
    if (character == keys::kTimes) return keys::kTimes;
    if (character == keys::kDivide) return keys::kDivide;
    return {};
}

}  // namespace

std::vector<std::string_view> keys_for_paste(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    if (utf8::length(text) > kMaxPaste) return {};
    std::vector<std::string_view> keys;
    while (!text.empty()) {
        // One character: its lead byte and its continuation bytes.
        std::size_t n = 1;
        while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0U) == 0x80U) ++n;
        const std::string_view key = key_for(text.substr(0, n));
        if (key.empty()) return {};
        keys.push_back(key);
        text.remove_prefix(n);
    }
    return keys;
}

}  // namespace calc
