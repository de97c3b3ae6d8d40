// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4 reports the main window active after a menu opened from it. No Qt release is
// known to lift it.
// The first item of a menu opened from the keyboard, selected so that a screen reader says it
// last. When a menu's window takes the keyboard focus from the main window, Qt 6.4 tells
// assistive technology that the main window is active, a moment after the menu is shown; a
// screen reader then says the window's name ("Calculator frame") after the item, as if the
// menu were gone. So the item is selected once the menu's window has the focus, after Qt's
// word on the main window, or said again if it was selected before; and after 100 ms at the
// latest, where the menu never gets the focus window.
#pragma once

class QAction;
class QMenu;

namespace calc {

void select_when_focused(QMenu& menu, QAction& item);

}  // namespace calc
