// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/key_style.h"

#include <QPainter>
#include <QStyleOption>

namespace calc {

KeyStyle::KeyStyle() = default;

void KeyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    if (element != PE_PanelButtonCommand) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Drawn directly, never through the style's pixmap cache: its entries are keyed by
    // palette, and every key has a palette of its own, so each window would add new ones.
    const QRect r = option->rect;
    if (r.width() <= 0 || r.height() <= 0) return;
    const QColor face = option->palette.color(QPalette::Button);
    const bool sunken = (option->state & (State_Sunken | State_On)) != 0;
    const QColor light = face.lighter(150);
    const QColor dark = face.darker(160);
    painter->save();
    painter->fillRect(r, face);
    painter->setPen(sunken ? dark : light);
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->setPen(sunken ? light : dark);
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

}  // namespace calc
