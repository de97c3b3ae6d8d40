// SPDX-License-Identifier: GPL-3.0-or-later
// A display text as a person reads it aloud, for the screen reader's announcement: operators
// and signs as words ("7-9" is "7 minus 9", "8÷" "8 divided by"), a trailing point said
// ("1." is "1 point"), exponents and complex parts as words, error texts without their
// punctuation marks and underscores. A screen reader would otherwise read "-" as "dash", "."
// at the end not at all and "_" as "line", at its default punctuation level. The display and
// its accessible text keep the text itself, which review and Copy read.
#pragma once

#include <string>
#include <string_view>

namespace calc {

std::string spoken_text(std::string_view text);

}  // namespace calc
