// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4 reports the main window active after a menu opened from it. No Qt release is
// known to lift it.
// The first item of a menu opened from the keyboard, selected as the menu shows, before any
// key typed ahead reaches it: Down moves from it, Return chooses it, at every typing speed.
// When the menu's window then takes the keyboard focus from the main window, Qt 6.4 tells
// assistive technology that the main window is active; a screen reader would say the window's
// name ("Calculator frame") after the item, as if the menu were gone. So the selected item is
// said again once the menu's window has the focus, after Qt's word on the main window.
#pragma once

class QAction;
class QMenu;

namespace calc {

void select_when_focused(QMenu& menu, QAction& item);

}  // namespace calc
