// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/x_resources/x_resources.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace calc {

namespace {

// The value of Qt's argument `name` ("-platform", also written "--platform"), if given.
std::optional<std::string_view> argument(int argc, char** argv, std::string_view name) {
    std::optional<std::string_view> value;
    // The search goes on after a match, so the last one given wins. A name that ends the command
    // line has no value and is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == name || (a.size() == name.size() + 1 && a.substr(1) == name)) value = argv[i + 1];
    }
    return value;
}

}  // namespace

// The argument outranks QT_QPA_PLATFORM, and an empty variable counts as unset. With neither,
// anything but a "wayland" session counts as X11, an unset session type included.
bool starts_on_x11(int argc, char** argv) {
    std::string_view platform;
    if (const auto given = argument(argc, argv, "-platform")) {
        platform = *given;
    } else if (const char* variable = std::getenv("QT_QPA_PLATFORM"); variable != nullptr && *variable != '\0') {
        platform = variable;
    } else {
        const char* session = std::getenv("XDG_SESSION_TYPE");
        return session == nullptr || std::string_view(session) != "wayland";
    }
    // The first of a list ("xcb;wayland"), with or without its options ("xcb:...").
    return platform.substr(0, 3) == "xcb";
}

// "Xft.dpi:\t96\n" gives "96". The key must start the line and be followed by a tab; of several
// such lines the last wins.
std::optional<std::string> xft_dpi_in(std::string_view resources) {
    constexpr std::string_view key = "Xft.dpi:\t";
    std::optional<std::string> value;
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        if (line.substr(0, key.size()) == key) value = std::string(line.substr(key.size()));
        // The last line may lack its newline. Without this break, npos + 1 would wrap to 0,
        // nothing would be removed and the loop would not end.
        if (end == std::string_view::npos) break;
        resources.remove_prefix(end + 1);
    }
    return value;
}

std::optional<std::string> read_xft_dpi(int argc, char** argv) {
    const auto display = argument(argc, argv, "-display");
    const std::string name = display ? std::string(*display) : "";
    int screen_number = 0;
    // A null name makes xcb use DISPLAY. xcb_connect returns an object even when it fails, so the
    // error is asked for separately and the object is released either way.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> c(
        xcb_connect(name.empty() ? nullptr : name.c_str(), &screen_number), xcb_disconnect);
    if (xcb_connection_has_error(c.get()) != 0) return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    // Moves to the root of the screen that the display name chose.
    for (int i = 0; i < screen_number && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return std::nullopt;
    // The resources are text of any length: read in pieces of 32 KiB, up to 1 MiB.
    std::string resources;
    // Offset and length count units of 4 bytes: 8192 units are 32 KiB, and 1 << 18 units are 1
    // MiB.
    for (std::uint32_t offset = 0; offset < (1U << 18);) {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(c.get(), 0, screens.data->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, offset, 8192);
        const std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)> reply(
            xcb_get_property_reply(c.get(), cookie, nullptr), std::free);
        // A property that is not set comes back with type and format 0. Whatever was read before
        // the break is still searched.
        if (!reply || reply->format != 8 || reply->type != XCB_ATOM_STRING) break;
        const int length = xcb_get_property_value_length(reply.get());
        resources.append(static_cast<const char*>(xcb_get_property_value(reply.get())),
                         static_cast<std::size_t>(length));
        // A piece with more after it is full, 32768 bytes, so the division is exact and the next
        // offset is 8192 further.
        offset += static_cast<std::uint32_t>(length) / 4;
        if (reply->bytes_after == 0 || length == 0) break;
    }
    return xft_dpi_in(resources);
}

}  // namespace calc
