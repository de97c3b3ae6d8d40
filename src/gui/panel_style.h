// SPDX-License-Identifier: GPL-3.0-or-later
// The keys' and the display's look. A key: a flat face in its own colour (its palette's
// Button colour) inside a 1-pixel bevel, raised, or sunken while the key is pressed, inside a
// 1-pixel ring: grey without the keyboard focus, black with it. The display: its Base colour
// inside a 2-pixel sunken bevel. A flat button ("?") has a 1-pixel black ring inside its edge
// while it has the focus. The focus ring's colour is the calculator's own, as every other colour
// of the window is, whatever the desktop's palette (a dark one would make it light). The rest
// (labels, the display's text and sizes) is drawn by Fusion, whatever the desktop's style.
#pragma once

#include <QProxyStyle>

namespace calc {

inline constexpr QRgb kKeyRing = 0xFFA9A9A9;    // without the focus
inline constexpr QRgb kFocusRing = 0xFF000000;  // with it: at least 8:1 against the faces and kKeyRing

class PanelStyle final : public QProxyStyle {
public:
    PanelStyle();
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override;
};

}  // namespace calc
