// SPDX-License-Identifier: GPL-3.0-or-later
// The keypad: 24 keys in their cells, with their colours and fonts, and the "?" button.
#pragma once

#include <QtGlobal>
#include <cstddef>
#include <string_view>
#include <vector>

class QPushButton;
class QStyle;
class QWidget;

namespace calc {

class WeightedGridLayout;

// Makes the keys on `root`, in keypad order, drawn by `panel_style`, and places them in `grid`.
std::vector<QPushButton*> make_keypad(QWidget& root, WeightedGridLayout& grid, QStyle& panel_style);

// The object names of the keys, of "?" and of the display, given before anything else, so
// that their accessible objects are made right however early Qt asks for them.
inline constexpr const char* kKeyObjectName = "key";
inline constexpr const char* kHelpObjectName = "help";
inline constexpr const char* kDisplayObjectName = "display";

// The key value of the key at `index` in keypad order, as the calculator takes it.
std::string_view keypad_value(std::size_t index);

enum class Direction { up, down, left, right };

// The key next to the key at `index` (in keypad order) on the keypad's grid: in the same
// column for up and down, in the same row for left and right; `index` itself at an edge.
std::size_t keypad_neighbour(std::size_t index, Direction direction);

// Makes the "?" button on `root`, above the controls made before it, drawn by `panel_style`;
// it is placed by the window, not by the grid.
QPushButton* make_help_button(QWidget& root, QStyle& panel_style);
// Gives "?" the largest bold size up to 17 points whose glyph, centred as the style draws it,
// leaves a device pixel of face inside its focus ring (`ring` device pixels wide) on every
// side of a button of its present size, at `device_ratio` device pixels to the pixel.
void fit_help_glyph(QPushButton& help, qreal device_ratio, int ring);

}  // namespace calc
