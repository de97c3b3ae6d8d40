// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing rules a capture of the window (device pixels, as the X server shows it) must
// hold. Each check returns what breaks them, one line each, and nothing when the capture holds
// them.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "gui/window.h"

namespace calc::testing {

using Faults = std::vector<std::string>;

// Every key's ring and bevel are round(scale) device pixels on all four sides, the ring grey,
// or the fixed focus colour on the key with the keyboard focus, and the face is exact.
Faults key_edge_faults(const QImage& shot, const CalculatorWindow& root);
// The display's bevel is two bands of round(scale) device pixels on all four sides, beside
// "?" too.
Faults display_bevel_faults(const QImage& shot, const CalculatorWindow& root);
// The "?" glyph is whole, with at least one device pixel between it and its focus ring.
Faults help_glyph_faults(const QImage& shot, const CalculatorWindow& root);
// The faults, a line each: empty when there are none.
std::string joined(const Faults& faults);
// The display's text has no ink left of "?"'s right edge; it begins with exactly three dots
// when `shortened`, and with none otherwise.
Faults display_text_faults(const QImage& shot, const CalculatorWindow& root, bool shortened);

}  // namespace calc::testing
