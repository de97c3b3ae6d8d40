// SPDX-License-Identifier: GPL-3.0-or-later
// The keys' rings and bevels, the display's bevel and the focus ring of "?", as the X server
// shows them: every edge a whole number of device pixels, the same on all four sides, at the
// scale factor the test runs with (QT_SCALE_FACTOR).
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <string>

#include "capture_checks.h"
#include "xtest_fixture.h"

namespace calc {
namespace {

using Crisp = testing::XTestWindow;

TEST_F(Crisp, EveryKeysRingAndBevelAreWholeDevicePixelsOnAllFourSides) {
    CalculatorWindow& root = session_->root();
    const qreal d = root.devicePixelRatioF();
    const QImage shot = testing::capture(root);
    // The checks find pixels by multiplying logical positions by the scale, so a capture of
    // another size would make them read the wrong places. At scale 1.5 a window 380 wide must give
    // 570 pixels.
    ASSERT_EQ(shot.width(), std::lround(root.width() * d)) << "a capture in device pixels";
    EXPECT_EQ(testing::joined(testing::key_edge_faults(shot, root)), "");
}

TEST_F(Crisp, TheDisplaysBevelIsTwoBandsOfWholeDevicePixelsOnAllFourSides) {
    CalculatorWindow& root = session_->root();
    EXPECT_EQ(testing::joined(testing::display_bevel_faults(testing::capture(root), root)), "");
}

TEST_F(Crisp, TheHelpButtonShowsItsFocusAsARingInsideItsEdge) {
    CalculatorWindow& root = session_->root();
    const qreal d = root.devicePixelRatioF();
    const int band = std::max(1, static_cast<int>(std::lround(d)));
    // Taken while "?" is still without focus; otherwise the two captures would not differ by the
    // ring.
    const QImage before = testing::capture(root);
    // The number of Tabs must bring the focus to "?", so it depends on the window's tab order. The
    // loop after it runs the event loop for about a second at most and ends once the focus
    // arrives.
    for (int i = 0; i < 25; ++i) send_key("Tab");
    for (int i = 0; i < 100 && !root.help_button()->hasFocus(); ++i) QTest::qWait(10);
    ASSERT_TRUE(root.help_button()->hasFocus());
    const QImage focused = testing::capture(root);
    // What changed is a ring `band` pixels wide, dark, inside the button's edge.
    QRect changed;
    // The union grows to the bounding box of all differing pixels, which the loops below take as
    // the ring's outer edge.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != focused.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty()) << "the focus is not visible";
    const QRect g = root.help_button()->geometry();
    // Rounds outwards to whole pixels: at scale 1.5 a left edge at 5 is 7.5 and becomes 7.
    const QRect button = QRectF(g.x() * d, g.y() * d, g.width() * d, g.height() * d).toAlignedRect();
    EXPECT_TRUE(button.adjusted(-1, -1, 1, 1).contains(changed)) << "only the button changes";
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        for (int x = changed.left(); x <= changed.right(); ++x) {
            // QRect's right() and bottom() are inclusive: with right() 20 and a band of 2, columns
            // 19 and 20 are in the ring.
            const bool in_ring = x < changed.left() + band || x > changed.right() - band || y < changed.top() + band ||
                                 y > changed.bottom() - band;
            if (in_ring) {
                ASSERT_LT(QColor(focused.pixel(x, y)).lightness(), 60) << x << "," << y << " at " << d;
            } else {
                // Inside the ring nothing may change, so the focus must neither move nor recolour
                // the glyph.
                ASSERT_EQ(focused.pixel(x, y), before.pixel(x, y)) << x << "," << y << " at " << d;
            }
        }
}

TEST_F(Crisp, TheHelpGlyphIsWholeInsideItsFocusRingAtTheSmallestSize) {
    CalculatorWindow& root = session_->root();
    root.resize(root.minimumSize());
    for (int i = 0; i < 100 && root.size() != root.minimumSize(); ++i) QTest::qWait(10);
    for (int i = 0; i < 25; ++i) send_key("Tab");
    for (int i = 0; i < 100 && !root.help_button()->hasFocus(); ++i) QTest::qWait(10);
    ASSERT_TRUE(root.help_button()->hasFocus());
    // The check finds the ring by its dark rows and reports a fault without one, hence the focus
    // asserted first.
    EXPECT_EQ(testing::joined(testing::help_glyph_faults(testing::capture(root), root)), "")
        << "at " << root.width() << "x" << root.height();
}

}  // namespace
}  // namespace calc
