// SPDX-License-Identifier: GPL-3.0-or-later
// Pasted text as the key values that typing it would press.
#pragma once

#include <string_view>
#include <vector>

namespace calc {

// The key values for `text` with its surrounding white space trimmed: one a character,
// "*" as "×" and "/" as "÷". Nothing at all unless the text has at most 1,000 characters
// and every one of them is a digit, ".", "+", "-", "*", "/", "×" or "÷": a paste never
// types half a number.
std::vector<std::string_view> keys_for_paste(std::string_view text);

}  // namespace calc
