// SPDX-License-Identifier: GPL-3.0-or-later
// The keys' look: a flat face in the key's own colour (its palette's Button colour) inside
// a 1-pixel bevel, raised, or sunken while the key is pressed. Everything else is drawn by
// the application's style.
#pragma once

#include <QProxyStyle>

namespace calc {

class KeyStyle final : public QProxyStyle {
public:
    KeyStyle();
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

}  // namespace calc
