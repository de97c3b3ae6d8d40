// SPDX-License-Identifier: GPL-3.0-or-later
// The keys' rings and bevels, the display's bevel and the focus ring of "?", as the X server
// shows them: every edge a whole number of device pixels, the same on all four sides, at the
// scale factor the test runs with (QT_SCALE_FACTOR).
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <string>

#include "xtest_fixture.h"

namespace calc {
namespace {

using Crisp = testing::XTestWindow;

const QColor kWindow("#E0E0E0");
const QColor kRing("#A9A9A9");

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
    const char* name;
    QPoint start;  // outside the key, in the gap around it (device pixels)
    QPoint step;   // inwards
};

// The four edges of logical rectangle `g`, walked inwards along its middle lines, from
// `gap` logical pixels outside it.
std::vector<Edge> edges_of(const QRect& g, qreal d, int gap) {
    const auto px = [d](qreal logical) { return static_cast<int>(std::floor(logical * d)); };
    const int my = px(g.top() + g.height() / 2.0);
    const int mx = px(g.left() + g.width() / 2.0);
    return {{"left", {px(g.left() - gap), my}, {1, 0}},
            {"top", {mx, px(g.top() - gap)}, {0, 1}},
            {"right", {px(g.left() + g.width() + gap) - 1, my}, {-1, 0}},
            {"bottom", {mx, px(g.top() + g.height() + gap) - 1}, {0, -1}}};
}

TEST_F(Crisp, EveryKeysRingAndBevelAreWholeDevicePixelsOnAllFourSides) {
    CalculatorWindow& root = session_->root();
    const qreal d = root.devicePixelRatioF();
    const int band = std::max(1, static_cast<int>(std::lround(d)));
    const QImage shot = testing::capture(root);
    ASSERT_EQ(shot.width(), std::lround(root.width() * d)) << "a capture in device pixels";
    for (QPushButton* key : root.keys()) {
        const std::string label = key->text().toStdString();
        const QColor face = key->palette().color(QPalette::Button);
        for (const Edge& e : edges_of(key->geometry(), d, 1)) {
            QPoint p = e.start;
            run_of(shot, p, e.step, kWindow);
            const int ring = run_of(shot, p, e.step, kRing);
            EXPECT_EQ(ring, band) << label << ", " << e.name << " ring, at scale " << d;
            // A white key's light bevel is as white as its face: only the dark one is measured.
            const int bevel = run_unlike(shot, p, e.step, face);
            const bool dark_side = e.step.x() < 0 || e.step.y() < 0;
            if (dark_side || face != Qt::white) {
                EXPECT_EQ(bevel, band) << label << ", " << e.name << " bevel, at scale " << d;
            }
            EXPECT_EQ(QColor(shot.pixel(p)), face) << label << ", " << e.name << ": the face is exact";
        }
    }
}

TEST_F(Crisp, TheDisplaysBevelIsTwoBandsOfWholeDevicePixelsOnAllFourSides) {
    CalculatorWindow& root = session_->root();
    const qreal d = root.devicePixelRatioF();
    const int band = std::max(1, static_cast<int>(std::lround(d)));
    const QImage shot = testing::capture(root);
    const QRect g = root.display()->geometry();
    const auto px = [d](qreal logical) { return static_cast<int>(std::floor(logical * d)); };
    // Above "?" and beside it for the left edge; between "?" and the text and above "?" for the
    // top; between "?" and the text for the bottom.
    const int left_row = px((g.top() + root.help_button()->geometry().top()) / 2.0);
    const int column = px(g.left() + g.width() * 0.6);
    const QColor base = Qt::white;
    const QColor dark = kWindow.darker(150);
    const QColor darker = kWindow.darker(300);
    // Walked inwards from the window around the field: the outer band, the inner one, the field.
    const std::vector<std::tuple<Edge, QColor, QColor>> edges = {
        {{"left", {px(g.left() - 1), left_row}, {1, 0}}, dark, darker},
        // Beside "?", whose face lies inside the bevel, never on it.
        {{"left beside ?", {px(g.left() - 1), px(root.help_button()->geometry().center().y())}, {1, 0}}, dark, darker},
        {{"top above ?", {px(root.help_button()->geometry().center().x()), px(g.top() - 5)}, {0, 1}}, dark, darker},
        {{"top", {column, px(g.top() - 5)}, {0, 1}}, dark, darker},
        {{"right", {px(g.left() + g.width() + 1) - 1, px(g.center().y())}, {-1, 0}}, base, kWindow},
        {{"bottom", {column, px(g.top() + g.height() + 5) - 1}, {0, -1}}, base, kWindow},
    };
    for (const auto& [e, outer, inner] : edges) {
        QPoint p = e.start;
        ASSERT_GT(run_of(shot, p, e.step, kWindow), 0) << e.name << ": starts outside the field";
        EXPECT_EQ(run_of(shot, p, e.step, outer), band) << e.name << " outer band at " << d;
        EXPECT_EQ(run_of(shot, p, e.step, inner), band) << e.name << " inner band at " << d;
        EXPECT_EQ(QColor(shot.pixel(p)).rgb(), base.rgb()) << e.name << ": then the field";
    }
}

TEST_F(Crisp, TheHelpButtonShowsItsFocusAsARingInsideItsEdge) {
    CalculatorWindow& root = session_->root();
    const qreal d = root.devicePixelRatioF();
    const int band = std::max(1, static_cast<int>(std::lround(d)));
    const QImage before = testing::capture(root);
    for (int i = 0; i < 25; ++i) send_key("Tab");
    for (int i = 0; i < 100 && !root.help_button()->hasFocus(); ++i) QTest::qWait(10);
    ASSERT_TRUE(root.help_button()->hasFocus());
    const QImage focused = testing::capture(root);
    // What changed is a ring `band` pixels wide, dark, inside the button's edge.
    QRect changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != focused.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty()) << "the focus is not visible";
    const QRect g = root.help_button()->geometry();
    const QRect button = QRectF(g.x() * d, g.y() * d, g.width() * d, g.height() * d).toAlignedRect();
    EXPECT_TRUE(button.adjusted(-1, -1, 1, 1).contains(changed)) << "only the button changes";
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        for (int x = changed.left(); x <= changed.right(); ++x) {
            const bool in_ring = x < changed.left() + band || x > changed.right() - band || y < changed.top() + band ||
                                 y > changed.bottom() - band;
            if (in_ring) {
                ASSERT_LT(QColor(focused.pixel(x, y)).lightness(), 60) << x << "," << y << " at " << d;
            } else {
                ASSERT_EQ(focused.pixel(x, y), before.pixel(x, y)) << x << "," << y << " at " << d;
            }
        }
}

}  // namespace
}  // namespace calc
