// SPDX-License-Identifier: GPL-3.0-or-later
// A display text as a person reads it aloud, for the screen reader's announcement. The words
// hold nothing a screen reader reads as punctuation, at any punctuation level: only letters,
// digits, spaces and a decimal point between two digits. Operators and signs are words
// ("7-9" is "7 minus 9", "8÷" "8 divided by"), a point that is not a decimal point is "point"
// ("1." is "1 point"), exponents and complex parts are words. An error text is said without
// its punctuation ("Error divide by zero"), a cut one with how much was cut, and what was typed
// after it after "followed by". So the words tell every text the display can show from every
// other. The display and its accessible text keep the text itself, which review and Copy read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace calc {

std::string spoken_text(std::string_view text);

// The whole failure texts the keys can leave on the display, which spoken_text names.
const std::vector<std::string>& error_texts();

}  // namespace calc
