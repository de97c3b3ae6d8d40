// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panel_style.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace calc {

PanelStyle::PanelStyle() = default;

namespace {

// A field's Base colour inside a 2-pixel sunken bevel: dark, then darker along the top and
// left; light, then lighter along the bottom and right.
void draw_sunken_field(const QStyleOption* option, QPainter* painter) {
    const QRect outer = option->rect;
    if (outer.width() < 4 || outer.height() < 4) return;
    const QColor window = option->palette.color(QPalette::Window);
    painter->save();
    painter->fillRect(outer, option->palette.color(QPalette::Base));
    const auto ring = [painter](const QRect& r, const QColor& top_left, const QColor& bottom_right) {
        painter->setPen(top_left);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->setPen(bottom_right);
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
    };
    ring(outer, window.darker(150), Qt::white);
    ring(outer.adjusted(1, 1, -1, -1), window.darker(300), window);
    painter->restore();
}

}  // namespace

void PanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element == PE_FrameFocusRect) {
        // A key's ring shows its focus; a flat button ("?") gets a ring inside its edge.
        const auto* button = qobject_cast<const QPushButton*>(widget);
        if (button != nullptr && button->isFlat()) {
            painter->save();
            painter->setPen(option->palette.color(QPalette::WindowText));
            painter->drawRect(button->rect().adjusted(0, 0, -1, -1));
            painter->restore();
        }
        return;
    }
    if (element == PE_FrameLineEdit) return;  // drawn with the panel
    if (element == PE_PanelLineEdit) {
        draw_sunken_field(option, painter);
        return;
    }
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
