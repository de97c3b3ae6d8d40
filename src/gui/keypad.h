// SPDX-License-Identifier: GPL-3.0-or-later
// The keypad: 24 keys in their cells, with their colours and fonts, and the "?" button.
#pragma once

#include <vector>

class QPushButton;
class QStyle;
class QWidget;

namespace calc {

class WeightedGridLayout;

// Makes the keys on `root`, in keypad order, drawn by `panel_style`, and places them in `grid`.
std::vector<QPushButton*> make_keypad(QWidget& root, WeightedGridLayout& grid, QStyle& panel_style);

// Makes the "?" button on `root`, above the controls made before it; it is placed by the
// window, not by the grid.
QPushButton* make_help_button(QWidget& root);

}  // namespace calc
