// SPDX-License-Identifier: GPL-3.0-or-later
// The screen reader's words turned back into the display's text, as a listener would: each
// word or phrase stands for one piece of text. Written apart from the speaker, from what the
// words mean, so that two texts said alike are found.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calc::testing {

// The text that `words` say, or nothing when they say no text.
std::optional<std::string> text_of_words(std::string_view words);

// Whether `words` hold only what no screen reader names or skips at any punctuation level:
// letters, digits and single spaces, and points between two digits.
bool plain_words(std::string_view words);

}  // namespace calc::testing
