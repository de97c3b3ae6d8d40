// SPDX-License-Identifier: GPL-3.0-or-later
// The Xft.dpi X resource, read as Qt's X11 platform will read it, before Qt starts: Qt applies
// no bound of its own to it, so the start-up checks it with the scale variables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calc {

// The platform Qt will start on is X11: the -platform argument, else QT_QPA_PLATFORM, else
// X11 unless the session is Wayland's.
bool starts_on_x11(int argc, char** argv);

// The value of the last "Xft.dpi:\t" line of `resources`, the RESOURCE_MANAGER text.
std::optional<std::string> xft_dpi_in(std::string_view resources);

// Xft.dpi as the X server holds it on the default screen's root window (the -display
// argument's server, else DISPLAY's): nothing where there is none, or no server answers.
std::optional<std::string> read_xft_dpi(int argc, char** argv);

}  // namespace calc
