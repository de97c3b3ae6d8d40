// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/paste.h"

#include "engine/utf8.h"
#include "engine/vocabulary.h"

namespace calc {

namespace {

constexpr std::size_t kMaxPaste = 1000;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The key value of one pasted character, or nothing: a character that is itself an entry
// key or a binary operator key (digits, ".", "+", "-", "×", "÷"), or "*" and "/".
std::string_view key_for(std::string_view character) {
    const keys::Key* key = keys::find(keys::alias_of(character));
    if (key == nullptr || (key->kind != keys::Kind::entry && key->kind != keys::Kind::binary)) return {};
    return key->value;
}

}  // namespace

std::vector<std::string_view> keys_for_paste(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    if (utf8::length(text) > kMaxPaste) return {};
    std::vector<std::string_view> keys;
    while (!text.empty()) {
        const std::string_view character = utf8::first(text);
        const std::string_view key = key_for(character);
        if (key.empty()) return {};
        keys.push_back(key);
        text.remove_prefix(character.size());
    }
    return keys;
}

}  // namespace calc
