// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/key_style.h"

#include <QPainter>
#include <QStyleOption>

namespace calc {

KeyStyle::KeyStyle() = default;

void KeyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    if (element == PE_FrameFocusRect) return;  // the ring shows the focus
    if (element != PE_PanelButtonCommand) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Drawn directly, never through the style's pixmap cache: its entries are keyed by
    // palette, and every key has a palette of its own, so each window would add new ones.
    const QRect ring = option->rect;
    if (ring.width() < 4 || ring.height() < 4) return;
    const QRect bevel = ring.adjusted(1, 1, -1, -1);
    const QColor face = option->palette.color(QPalette::Button);
    const bool sunken = (option->state & (State_Sunken | State_On)) != 0;
    const bool focused = (option->state & State_HasFocus) != 0;
    const QColor light = face.lighter(150);
    const QColor dark = face.darker(160);
    painter->save();
    painter->fillRect(bevel, face);
    painter->setPen(focused ? option->palette.color(QPalette::WindowText) : QColor::fromRgb(kKeyRing));
    painter->drawRect(ring.adjusted(0, 0, -1, -1));
    painter->setPen(sunken ? dark : light);
    painter->drawLine(bevel.topLeft(), bevel.topRight());
    painter->drawLine(bevel.topLeft(), bevel.bottomLeft());
    painter->setPen(sunken ? light : dark);
    painter->drawLine(bevel.bottomLeft(), bevel.bottomRight());
    painter->drawLine(bevel.topRight(), bevel.bottomRight());
    painter->restore();
}

}  // namespace calc
