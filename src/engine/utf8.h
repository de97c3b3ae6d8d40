// SPDX-License-Identifier: GPL-3.0-or-later
// Character-wise (code point) operations on UTF-8 text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace calc::utf8 {

std::size_t length(std::string_view s);
// The first character of s (empty when s is).
std::string_view first(std::string_view s);
// The last n characters of s (all of s when it has fewer).
std::string_view last(std::string_view s, std::size_t n);
// Removes the last n characters (all of them when s has fewer).
void drop_last(std::string& s, std::size_t n = 1);

}  // namespace calc::utf8
