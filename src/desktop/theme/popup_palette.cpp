// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/theme/popup_palette.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace calc {

namespace {

// Works out which colours a popup shows. The GTK theme name comes from GTK_THEME or, failing that,
// from the GTK library already loaded in the process, and is sorted into a high-contrast kind.
// That kind picks between the caller's palette and a fixed one, and either passes through the
// selection step last. That step measures contrast from relative luminance, for which each sRGB
// channel is first made linear here: 0 to 255 becomes 0 to 1.
double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1.
double luminance(const QColor& c) {
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// GTK's own theme name, asked of GTK through the symbols of the library Qt's GTK 3 theme has
// loaded: the calculator does not link GTK, and without that theme there is none to ask.
std::string loaded_gtk_theme() {
    using Settings = void* (*)();
    using Get = void (*)(void*, const char*, ...);
    using Free = void (*)(void*);
    // Only where it is loaded already (the theme's plugin loads it for itself alone).
    void* gtk = dlopen("libgtk-3.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (gtk == nullptr) return {};
    const auto settings = reinterpret_cast<Settings>(dlsym(gtk, "gtk_settings_get_default"));
    // g_object_get and g_free belong to GLib's libraries; dlsym finds them through the GTK handle
    // because it also searches that library's dependencies.
    const auto get = reinterpret_cast<Get>(dlsym(gtk, "g_object_get"));
    const auto release = reinterpret_cast<Free>(dlsym(gtk, "g_free"));
    dlclose(gtk);  // the plugin's own reference keeps it loaded
    if (settings == nullptr || get == nullptr || release == nullptr) return {};
    void* object = settings();
    if (object == nullptr) return {};
    char* name = nullptr;
    get(object, "gtk-theme-name", &name, nullptr);
    // g_object_get hands over a string the caller must free, so it is copied before the release;
    // g_free accepts null.
    std::string theme = name != nullptr ? name : "";
    release(name);
    return theme;
}

}  // namespace

// "HighContrast:dark" splits into "HighContrast" and "dark" and gives inverse. Without a colon the
// whole text is the name. The match is exact, and "Adwaita:dark" gives none.
HighContrast high_contrast_of(std::string_view gtk_theme) {
    const std::size_t colon = gtk_theme.find(':');
    const std::string_view name = gtk_theme.substr(0, colon);
    const bool dark = colon != std::string_view::npos && gtk_theme.substr(colon + 1) == "dark";
    if (name == "HighContrastInverse") return HighContrast::inverse;
    if (name == "HighContrast") return dark ? HighContrast::inverse : HighContrast::light;
    return HighContrast::none;
}

HighContrast desktop_high_contrast() {
    // An empty GTK_THEME counts as unset. Any other value decides alone, even one that names no
    // high-contrast theme.
    if (const char* theme = std::getenv("GTK_THEME"); theme != nullptr && *theme != '\0')
        return high_contrast_of(theme);
    return high_contrast_of(loaded_gtk_theme());
}

// The order of the colours does not matter. White and black give 1.05 / 0.05 = 21, equal colours
// 1.
double contrast_ratio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette with_readable_selection(QPalette palette) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = palette.color(group, QPalette::HighlightedText);
        QColor highlight = palette.color(group, QPalette::Highlight);
        // At a luminance of 0.18 the text has 0.23 / 0.05 = 4.6 against black and 1.05 / 0.23 =
        // 4.57 against white. Lighter text therefore reaches 4.5 on black and darker text on
        // white, so the last resort below cannot miss.
        const bool light_text = luminance(text) > 0.18;
        // In steps of 5 %, keeping the hue; black or white end it within 60 steps.
        for (int i = 0; i < 60 && contrast_ratio(text, highlight) < 4.5; ++i)
            highlight = light_text ? highlight.darker(105) : highlight.lighter(105);
        // Needed where the steps get nowhere: lighter() scales the brightness, so a black
        // highlight under dark text would stay black.
        if (contrast_ratio(text, highlight) < 4.5) highlight = light_text ? Qt::black : Qt::white;
        palette.setColor(group, QPalette::Highlight, highlight);
    }
    return palette;
}

QPalette high_contrast_palette(HighContrast theme) {
    // GTK 3's HighContrast and its inverse (theme_bg, theme_fg, theme_base, theme_text,
    // theme_selected_bg and _fg, borders).
    const bool inverse = theme == HighContrast::inverse;
    const QColor background = QColor::fromRgb(inverse ? 0x303030 : 0xFDFDFC);
    const QColor foreground = QColor::fromRgb(inverse ? 0xF3F3F1 : 0x272C2E);
    const QColor base = QColor::fromRgb(inverse ? 0x2D2D2D : 0xFFFFFF);
    const QColor text = QColor::fromRgb(inverse ? 0xFFFFFF : 0x000000);
    QPalette palette(background, background);
    for (const auto& [role, colour] : {std::pair{QPalette::WindowText, foreground},
                                       {QPalette::ButtonText, foreground},
                                       {QPalette::Base, base},
                                       {QPalette::AlternateBase, base},
                                       {QPalette::Text, text},
                                       {QPalette::ToolTipBase, base},
                                       {QPalette::ToolTipText, text},
                                       {QPalette::BrightText, text},
                                       {QPalette::Highlight, QColor::fromRgb(inverse ? 0x0F3B71 : 0x1B6ACB)},
                                       {QPalette::HighlightedText, QColor::fromRgb(0xFFFFFF)},
                                       {QPalette::Mid, QColor::fromRgb(inverse ? 0x686868 : 0x877B6E)}})
        palette.setColor(role, colour);
    // These follow the loop because setColor without a group writes the role in all groups, and
    // would overwrite the disabled greys.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgb(inverse ? 0x919191 : 0x929495));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor::fromRgb(inverse ? 0x919191 : 0x929495));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgb(inverse ? 0x919191 : 0x929495));
    return palette;
}

QPalette popup_palette(const QPalette& given) {
    const HighContrast theme = desktop_high_contrast();
    // A highlight already at 4.5:1 passes unchanged, as does the light theme's #1B6ACB under
    // white, at about 5.3:1.
    return with_readable_selection(theme == HighContrast::none ? given : high_contrast_palette(theme));
}

}  // namespace calc
