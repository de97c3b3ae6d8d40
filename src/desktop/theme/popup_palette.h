// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the windows that keep the desktop's look, the menu and the help box, made
// readable where Qt's own are not:
// - A selected item's text against its highlight at 4.5:1 at least: Qt's themes select in
//   #308CC6, 3.7:1 under white text, 3.2:1 under the dark theme's #F0F0F0.
// - GTK 3's high-contrast themes, which Qt's GTK 3 theme does not follow (it gives Fusion's
//   light palette under HighContrast and HighContrastInverse alike): their own colours.
#pragma once

#include <QPalette>
#include <string_view>

namespace calc {

enum class HighContrast { none, light, inverse };

// Which high-contrast theme a GTK theme name names: "HighContrast", "HighContrastInverse",
// either with GTK_THEME's ":dark" variant (the inverse).
HighContrast high_contrast_of(std::string_view gtk_theme);

// The desktop's: GTK_THEME, which GTK itself takes over its settings, else the theme GTK runs
// with where Qt's GTK 3 theme has loaded it.
HighContrast desktop_high_contrast();

// The contrast ratio of two colours, from 1 to 21.
double contrast_ratio(const QColor& a, const QColor& b);

// `palette` with each group's highlight darkened, or lightened under dark text, until the
// highlighted text stands at 4.5:1 against it.
QPalette with_readable_selection(QPalette palette);

// The palette of a high-contrast theme, GTK 3's own colours.
QPalette high_contrast_palette(HighContrast theme);

// What a menu or the help box shows: the desktop's high-contrast palette where it has one,
// else `given` (the desktop's own), in either case with a readable selection.
QPalette popup_palette(const QPalette& given);

}  // namespace calc
