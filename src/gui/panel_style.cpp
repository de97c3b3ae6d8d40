// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panel_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtMath>

namespace calc {

// Over Fusion, Qt's own style, whatever style the desktop or -style chooses: the keys' and
// the display's sizes and labels are then the same everywhere.
PanelStyle::PanelStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

namespace {

// Draws on whole device pixels. At a fractional scale a 1-pixel line would cover one device
// pixel on some sides and two on others, or none; here the widget's rectangle is rounded
// inwards to device pixels and every band is the same whole number of them.
class DevicePixels {
public:
    DevicePixels(QPainter* painter, const QRect& logical)
        : painter_(painter), to_device_(painter->deviceTransform()), to_logical_(to_device_.inverted()) {
        const QRectF r = to_device_.mapRect(QRectF(logical));
        rect_ = QRect(QPoint(qCeil(r.left() - 1e-6), qCeil(r.top() - 1e-6)),
                      QPoint(qFloor(r.right() + 1e-6) - 1, qFloor(r.bottom() + 1e-6) - 1));
        const qreal scale = std::max(to_device_.m11(), to_device_.m22());
        band_ = std::max(1, qRound(scale));
    }

    // The rectangle in device pixels, and the width of one logical pixel's band there.
    QRect rect() const { return rect_; }
    int band() const { return band_; }

    void fill(const QRect& device, const QColor& colour) const {
        if (device.isEmpty()) return;
        painter_->fillRect(to_logical_.mapRect(QRectF(device)), colour);
    }

    // A ring `band()` pixels wide just inside `outer`, in one colour at the top and left and
    // another at the bottom and right.
    void ring(const QRect& outer, const QColor& top_left, const QColor& bottom_right) const {
        const int b = band_;
        fill(QRect(outer.left(), outer.top(), outer.width(), b), top_left);
        fill(QRect(outer.left(), outer.top() + b, b, outer.height() - b), top_left);
        fill(QRect(outer.left() + b, outer.bottom() - b + 1, outer.width() - b, b), bottom_right);
        fill(QRect(outer.right() - b + 1, outer.top() + b, b, outer.height() - 2 * b), bottom_right);
    }

    QRect inside(const QRect& outer) const { return outer.adjusted(band_, band_, -band_, -band_); }

private:
    QPainter* painter_;
    QTransform to_device_;
    QTransform to_logical_;
    QRect rect_;
    int band_ = 1;
};

// A field's Base colour inside a 2-pixel sunken bevel: dark, then darker along the top and
// left; light, then lighter along the bottom and right.
void draw_sunken_field(const QStyleOption* option, QPainter* painter) {
    if (option->rect.width() < 4 || option->rect.height() < 4) return;
    const QColor window = option->palette.color(QPalette::Window);
    painter->save();
    const DevicePixels device(painter, option->rect);
    const QRect outer = device.rect();
    device.fill(outer, option->palette.color(QPalette::Base));
    device.ring(outer, window.darker(150), Qt::white);
    device.ring(device.inside(outer), window.darker(300), window);
    painter->restore();
}

}  // namespace

void PanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element == PE_FrameFocusRect) return;  // the rings show the focus
    if (element == PE_FrameLineEdit) return;   // drawn with the panel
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
    if (option->rect.width() < 4 || option->rect.height() < 4) return;
    const QColor face = option->palette.color(QPalette::Button);
    const bool sunken = (option->state & (State_Sunken | State_On)) != 0;
    const bool focused = (option->state & State_HasFocus) != 0;
    const QColor light = face.lighter(150);
    const QColor dark = face.darker(160);
    const QColor ring = QColor::fromRgb(focused ? kFocusRing : kKeyRing);
    painter->save();
    const DevicePixels device(painter, option->rect);
    const QRect outer = device.rect();
    device.ring(outer, ring, ring);
    const QRect bevel = device.inside(outer);
    device.ring(bevel, sunken ? dark : light, sunken ? light : dark);
    device.fill(device.inside(bevel), face);
    painter->restore();
}

void PanelStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    // A flat button ("?") shows its keyboard focus as a 1-pixel ring inside its edge.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || button == nullptr || (button->features & QStyleOptionButton::Flat) == 0 ||
        (option->state & State_HasFocus) == 0)
        return;
    painter->save();
    const DevicePixels device(painter, option->rect);
    const QColor ink = QColor::fromRgb(kFocusRing);
    device.ring(device.rect(), ink, ink);
    painter->restore();
}

void PanelStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                              const QString& text, QPalette::ColorRole role) const {
    // The labels are formulas read left to right ("ⁿ√", "x!"): a right-to-left desktop
    // (Qt's -reverse, or an RTL language) must not turn them into "√ⁿ" and "!x".
    QProxyStyle::drawItemText(painter, rect, flags | Qt::TextForceLeftToRight, palette, enabled, text, role);
}

}  // namespace calc
