// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture_checks.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <tuple>

#include "gui/panel_style.h"

namespace calc::testing {

namespace {

const QColor kWindow("#E0E0E0");
const QColor kRing = QColor::fromRgb(kKeyRing);
const QColor kFocus = QColor::fromRgb(kFocusRing);

int band_of(const CalculatorWindow& root) {
    return std::max(1, static_cast<int>(std::lround(root.devicePixelRatioF())));
}

int device(qreal logical, qreal d) { return static_cast<int>(std::floor(logical * d)); }

// Walks from device pixel `from` in steps of `step` while the pixels have colour `c`.
int run_of(const QImage& shot, QPoint& from, QPoint step, const QColor& c) {
    int n = 0;
    while (shot.rect().contains(from) && QColor(shot.pixel(from)).rgb() == c.rgb()) {
        from += step;
        ++n;
    }
    return n;
}

int run_unlike(const QImage& shot, QPoint& from, QPoint step, const QColor& c) {
    int n = 0;
    while (shot.rect().contains(from) && QColor(shot.pixel(from)).rgb() != c.rgb()) {
        from += step;
        ++n;
    }
    return n;
}

struct Edge {
    std::string name;
    QPoint start;  // outside the rectangle (device pixels)
    QPoint step;   // inwards
};

// The four edges of logical rectangle `g`, walked inwards along its middle lines, from
// `gap` logical pixels outside it.
std::vector<Edge> edges_of(const QRect& g, qreal d, int gap) {
    const int my = device(g.top() + g.height() / 2.0, d);
    const int mx = device(g.left() + g.width() / 2.0, d);
    return {{"left", {device(g.left() - gap, d), my}, {1, 0}},
            {"top", {mx, device(g.top() - gap, d)}, {0, 1}},
            {"right", {device(g.left() + g.width() + gap, d) - 1, my}, {-1, 0}},
            {"bottom", {mx, device(g.top() + g.height() + gap, d) - 1}, {0, -1}}};
}

std::string at_scale(qreal d) { return " at scale " + std::to_string(d); }

}  // namespace

std::string joined(const Faults& faults) {
    std::string out;
    for (const std::string& f : faults) out += f + "\n";
    return out;
}

Faults key_edge_faults(const QImage& shot, const CalculatorWindow& root) {
    Faults faults;
    const qreal d = root.devicePixelRatioF();
    const int band = band_of(root);
    for (QPushButton* key : root.keys()) {
        const std::string label = key->text().toStdString();
        const QColor face = key->palette().color(QPalette::Button);
        const QColor ring = key->hasFocus() ? kFocus : kRing;
        for (const Edge& e : edges_of(key->geometry(), d, 1)) {
            QPoint p = e.start;
            run_of(shot, p, e.step, kWindow);
            const int ring_width = run_of(shot, p, e.step, ring);
            if (ring_width != band)
                faults.push_back(label + ": " + e.name + " ring " + std::to_string(ring_width) + " px of " +
                                 (key->hasFocus() ? "the focus colour" : "grey") + at_scale(d));
            // A white key's light bevel is as white as its face: only the dark one is measured.
            const int bevel = run_unlike(shot, p, e.step, face);
            const bool dark_side = e.step.x() < 0 || e.step.y() < 0;
            if ((dark_side || face != Qt::white) && bevel != band)
                faults.push_back(label + ": " + e.name + " bevel " + std::to_string(bevel) + " px" + at_scale(d));
            if (QColor(shot.pixel(p)).rgb() != face.rgb()) faults.push_back(label + ": " + e.name + ": face not exact");
        }
    }
    return faults;
}

Faults display_bevel_faults(const QImage& shot, const CalculatorWindow& root) {
    Faults faults;
    const qreal d = root.devicePixelRatioF();
    const int band = band_of(root);
    const QRect g = root.display()->geometry();
    const QRect help = root.help_button()->geometry();
    // Above "?" and beside it for the left edge; above "?" and between it and the text for the
    // top; between "?" and the text for the bottom.
    const int left_row = device((g.top() + help.top()) / 2.0, d);
    const int column = device(g.left() + g.width() * 0.6, d);
    const QColor base = Qt::white;
    const QColor dark = kWindow.darker(150);
    const QColor darker = kWindow.darker(300);
    // Walked inwards from the window around the field: the outer band, the inner one, the field.
    const std::vector<std::tuple<Edge, QColor, QColor>> edges = {
        {{"left", {device(g.left() - 1, d), left_row}, {1, 0}}, dark, darker},
        {{"left beside ?", {device(g.left() - 1, d), device(help.center().y(), d)}, {1, 0}}, dark, darker},
        {{"top", {column, device(g.top() - 5, d)}, {0, 1}}, dark, darker},
        {{"top above ?", {device(help.center().x(), d), device(g.top() - 5, d)}, {0, 1}}, dark, darker},
        {{"right", {device(g.left() + g.width() + 1, d) - 1, device(g.center().y(), d)}, {-1, 0}}, base, kWindow},
        {{"bottom", {column, device(g.top() + g.height() + 5, d) - 1}, {0, -1}}, base, kWindow},
    };
    for (const auto& [e, outer, inner] : edges) {
        QPoint p = e.start;
        if (run_of(shot, p, e.step, kWindow) == 0) faults.push_back(e.name + ": does not start outside the field");
        const int outer_width = run_of(shot, p, e.step, outer);
        const int inner_width = run_of(shot, p, e.step, inner);
        if (outer_width != band || inner_width != band)
            faults.push_back("display " + e.name + ": bands " + std::to_string(outer_width) + " and " +
                             std::to_string(inner_width) + " px" + at_scale(d));
        // The field, or "?" whose face is as white, comes next.
        if (QColor(shot.pixel(p)).rgb() != base.rgb())
            faults.push_back("display " + e.name + ": no field after the bevel");
    }
    return faults;
}

Faults display_text_faults(const QImage& shot, const CalculatorWindow& root, bool shortened) {
    Faults faults;
    const qreal d = root.devicePixelRatioF();
    const int band = band_of(root);
    const QRect g = root.display()->geometry();
    const QRect help = root.help_button()->geometry();
    // Device pixels inside the bevel, and the button's, which the text may not reach.
    const QRect field(
        QPoint(device(g.left(), d) + 2 * band + 1, device(g.top(), d) + 2 * band + 1),
        QPoint(device(g.left() + g.width(), d) - 2 * band - 2, device(g.top() + g.height(), d) - 2 * band - 2));
    const QRect button(QPoint(device(help.left(), d), device(help.top(), d)),
                       QPoint(device(help.left() + help.width(), d) - 1, device(help.top() + help.height(), d) - 1));
    const int button_end = button.right() + 1;
    // The text's ink, column by column.
    std::vector<std::pair<int, int>> ink(static_cast<std::size_t>(shot.width()), {-1, -1});  // top, bottom
    int top = field.bottom();
    int bottom = field.top();
    for (int y = field.top(); y <= field.bottom(); ++y)
        for (int x = field.left(); x <= field.right(); ++x) {
            if (button.contains(x, y) || QColor(shot.pixel(x, y)).rgb() == QColor(Qt::white).rgb()) continue;
            if (x < button_end) {
                faults.push_back("ink at " + std::to_string(x) + "," + std::to_string(y) +
                                 ", left of \"?\"'s edge at " + std::to_string(button_end) + at_scale(d));
                return faults;
            }
            auto& column = ink[static_cast<std::size_t>(x)];
            column.first = column.first < 0 ? y : std::min(column.first, y);
            column.second = std::max(column.second, y);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // Glyphs: runs of columns with ink. A dot is short and about as wide as it is high.
    struct Glyph {
        int width = 0;
        int top = 0;
        int bottom = 0;
    };
    std::vector<Glyph> glyphs;
    for (int x = field.left(); x <= field.right(); ++x) {
        const auto [t, b] = ink[static_cast<std::size_t>(x)];
        if (t < 0) continue;
        if (x == field.left() || ink[static_cast<std::size_t>(x - 1)].first < 0) glyphs.push_back({0, t, b});
        Glyph& glyph = glyphs.back();
        ++glyph.width;
        glyph.top = std::min(glyph.top, t);
        glyph.bottom = std::max(glyph.bottom, b);
    }
    if (glyphs.empty()) {
        faults.push_back("no text on the display");
        return faults;
    }
    const int text_height = bottom - top + 1;
    const auto is_dot = [text_height](const Glyph& glyph) {
        const int h = glyph.bottom - glyph.top + 1;
        return h * 10 <= text_height * 3 && glyph.width <= 2 * h + 1;
    };
    std::size_t dots = 0;
    while (dots < glyphs.size() && is_dot(glyphs[dots])) ++dots;
    const bool only_mark = shortened && glyphs.size() == 3;  // "..." alone, nothing else fits
    if (shortened && dots != 3 && !only_mark)
        faults.push_back("a shortened text begins with " + std::to_string(dots) + " dots, not 3" + at_scale(d));
    if (!shortened && dots != 0)
        faults.push_back("a whole text begins with " + std::to_string(dots) + " dots" + at_scale(d));
    return faults;
}

Faults help_glyph_faults(const QImage& shot, const CalculatorWindow& root) {
    Faults faults;
    const qreal d = root.devicePixelRatioF();
    const int band = band_of(root);
    const QPushButton* help = root.help_button();
    const QRect g = help->geometry();
    const QRect button(QPoint(device(g.left(), d), device(g.top(), d)),
                       QPoint(device(g.left() + g.width(), d) - 1, device(g.top() + g.height(), d) - 1));
    // The ring: the dark rows and columns at the button's edges (at fractional scales one side
    // may be a pixel wider than another). Inside it, the glyph's ink: the dark pixels.
    const auto dark = [&shot](int x, int y) { return QColor(shot.pixel(x, y)).lightness() < 128; };
    const auto dark_row = [&](int y) {
        int n = 0;
        for (int x = button.left(); x <= button.right(); ++x) n += dark(x, y);
        return n * 10 >= button.width() * 8;
    };
    const auto dark_column = [&](int x) {
        int n = 0;
        for (int y = button.top(); y <= button.bottom(); ++y) n += dark(x, y);
        return n * 10 >= button.height() * 8;
    };
    // (The button's edge, rounded to device pixels, may lie a pixel off the ring's: a pixel of
    // face outside the ring is passed over.)
    QRect inside = button;
    int ring_rows = 0;
    for (int step = 0; step < 2; ++step) {
        const bool ring = step == 1;
        while (inside.height() > 0 && dark_row(inside.top()) == ring)
            inside.setTop(inside.top() + 1), ring_rows += ring;
        while (inside.height() > 0 && dark_row(inside.bottom()) == ring) inside.setBottom(inside.bottom() - 1);
        while (inside.width() > 0 && dark_column(inside.left()) == ring) inside.setLeft(inside.left() + 1);
        while (inside.width() > 0 && dark_column(inside.right()) == ring) inside.setRight(inside.right() - 1);
    }
    if (ring_rows < band) faults.push_back("\"?\" has no focus ring" + at_scale(d));
    QRect ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (dark(x, y)) ink |= QRect(x, y, 1, 1);
    if (ink.isEmpty()) return {"\"?\" has no ink" + at_scale(d)};
    // At least one device pixel of the face between the ink and the ring, on every side.
    if (!inside.adjusted(1, 1, -1, -1).contains(ink))
        faults.push_back("\"?\" ink touches its ring: ink " + std::to_string(ink.top()) + "-" +
                         std::to_string(ink.bottom()) + ", inside the ring " + std::to_string(inside.top()) + "-" +
                         std::to_string(inside.bottom()) + at_scale(d));
    // Whole: as tall as the glyph of its font (within a pixel of anti-aliasing).
    const qreal glyph = QFontMetricsF(help->font()).tightBoundingRect(QStringLiteral("?")).height() * d;
    if (ink.height() < glyph - 1.5)
        faults.push_back("\"?\" is cut: " + std::to_string(ink.height()) + " px of ink, the glyph is " +
                         std::to_string(glyph) + at_scale(d));
    return faults;
}

}  // namespace calc::testing
