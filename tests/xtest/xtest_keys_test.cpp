// SPDX-License-Identifier: GPL-3.0-or-later
// Real X11 key and pointer events, sent through XTest to the calculator window on an X server
// (run under tests/support/with_xvfb.sh).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "xtest_fixture.h"

namespace calc {
namespace {

using XTestKeys = testing::XTestWindow;
using testing::at;
using testing::capture;

// One running calculation, in which each step waits for its own text before the next key goes out.
// A second operator evaluates what is pending: 7+8 followed by × shows 15×, and 15×2 then gives
// 30.
TEST_F(XTestKeys, KeypadAndMainKeyboardKeys) {
    EXPECT_EQ(key("KP_1", "1"), "1");
    EXPECT_EQ(key("period", "1."), "1.");
    EXPECT_EQ(key("KP_5", "1.5"), "1.5");
    EXPECT_EQ(key("BackSpace", "1."), "1.");
    EXPECT_EQ(key("Escape", "0"), "0");
    EXPECT_EQ(key("7", "7"), "7");
    EXPECT_EQ(key("KP_Add", "7+"), "7+");
    EXPECT_EQ(key("KP_8", "7+8"), "7+8");
    EXPECT_EQ(key("KP_Multiply", "15×"), "15×");
    EXPECT_EQ(key("2", "15×2"), "15×2");
    EXPECT_EQ(key("Return", "30"), "30");
    EXPECT_EQ(key("KP_Divide", "30÷"), "30÷");
    EXPECT_EQ(key("KP_3", "30÷3"), "30÷3");
    EXPECT_EQ(key("KP_Enter", "10"), "10");
    // The main keyboard's "=" is not bound: the display stays as it was.
    send_key("equal");
    send_key("space");
    // The display is meant to stay the same, so there is no new text to wait for; a fixed pause
    // lets both keys arrive, and the absent update job shows that they queued no refresh.
    QTest::qWait(100);
    EXPECT_FALSE(session_->calculator()._update_job);
    EXPECT_EQ(session_->shown(), "10");
}

TEST_F(XTestKeys, TypingAfterAPointerPressOnTheDisplay) {
    Calculator& c = session_->calculator();
    EXPECT_EQ(key("KP_4", "4"), "4");
    pointer_press(session_->root().display());
    // If the display took the focus on a press, the next digit could go into the field itself and
    // look right there without reaching the calculator, which is why current_input is checked as
    // well.
    EXPECT_NE(QApplication::focusWidget(), session_->root().display());
    EXPECT_EQ(key("KP_2", "42"), "42");
    EXPECT_EQ(c.current_input, "42") << "the field was not edited, the calculator was";
    pointer_press(session_->key("+"));
    // The press has already been sent, so this only waits for its result.
    EXPECT_EQ(wait_for("42+"), "42+");
    EXPECT_EQ(key("1", "42+1"), "42+1");
    EXPECT_EQ(key("Return", "43"), "43");
}

TEST_F(XTestKeys, TabToAKeyAndSpacePressesIt) {
    EXPECT_EQ(key("5", "5"), "5");
    // The count depends on the tab order: a key added or moved ahead of x! changes it. The Tabs go
    // out without waiting in between, and the pause after them lets Qt handle them all.
    for (int i = 0; i < 19; ++i) send_key("Tab");
    QTest::qWait(100);
    QPushButton* factorial = session_->key("x!");
    ASSERT_TRUE(factorial->hasFocus());
    // Space presses the focused key, so 5 becomes 5! = 120.
    EXPECT_EQ(key("space", "120"), "120");
    // The ring as the X server shows it: dark around the focused key, grey around the others.
    QWidget& root = session_->root();
    const QImage screen = root.screen()->grabWindow(root.winId()).toImage();
    // A key's own (0, 0) is its top-left pixel, which belongs to the ring, so one pixel of each
    // key is enough to tell a focused ring from a plain one.
    const QPoint focused = factorial->mapTo(&root, QPoint(0, 0));
    const QPoint plain = session_->key("mod")->mapTo(&root, QPoint(0, 0));
    EXPECT_LT(QColor(screen.pixel(focused)).lightness(), 60);
    EXPECT_EQ(QColor(screen.pixel(plain)), QColor("#A9A9A9"));
    EXPECT_EQ(key("Return", "120"), "120") << "Return is =, not a press of the focused key";
    EXPECT_TRUE(factorial->hasFocus());
}

TEST_F(XTestKeys, KeysAndDisplayLookAsTheyShould) {
    CalculatorWindow& root = session_->root();
    // Widget positions are used below directly as pixel positions in the capture, which holds only
    // at a scale of 1.
    ASSERT_EQ(root.size(), QSize(380, 550));
    const QImage shot = capture(root);
    // Keys listed here must have exactly this face colour. For a key not listed, the pixel 3 in
    // from its top-left corner stands as its face, so only the evenness of the face and its
    // contrast with the bevel are checked.
    const std::map<std::string, QColor> faces = {
        {"7", QColor("#FFFFFF")},  {"0", QColor("#FFFFFF")},  {".", QColor("#FFFFFF")},   {"⌫", QColor("#D8D8D8")},
        {"CE", QColor("#D8D8D8")}, {"=", QColor("#C0C0C0")},  {"mod", QColor("#E8E8E8")}, {"÷", QColor("#E8E8E8")},
        {"x²", QColor("#E8E8E8")}, {"ⁿ√", QColor("#E8E8E8")},
    };
    for (QPushButton* key : root.keys()) {
        const std::string label = key->text().toStdString();
        // QRect's right() and bottom() are the last pixels inside. For a key with left 10 and
        // width 60, right is 69: the ring is at 10 and 69, the bevel at 11 and 68, and the face is
        // sampled at 13 and 66.
        const QRect g = key->geometry();
        const QColor face = faces.count(label) ? faces.at(label) : at(shot, g.left() + 3, g.top() + 3);
        const int my = g.center().y();
        const int mx = g.center().x();
        // The ring, grey on all four sides.
        for (const QPoint p :
             {QPoint(mx, g.top()), QPoint(g.left(), my), QPoint(mx, g.bottom()), QPoint(g.right(), my)})
            EXPECT_EQ(at(shot, p.x(), p.y()), QColor("#A9A9A9")) << label;
        // The raised bevel.
        EXPECT_GE(at(shot, g.left() + 1, my).lightness(), face.lightness()) << label;
        EXPECT_GE(at(shot, mx, g.top() + 1).lightness(), face.lightness()) << label;
        // The shaded sides must be strictly darker, while the lit sides may equal the face: a
        // white face already has the highest lightness, 255.
        EXPECT_LT(at(shot, g.right() - 1, my).lightness(), face.lightness()) << label;
        EXPECT_LT(at(shot, mx, g.bottom() - 1).lightness(), face.lightness()) << label;
        // The face, flat, along all four sides of the label.
        for (const QPoint p :
             {QPoint(g.left() + 3, g.top() + 3), QPoint(g.right() - 3, g.top() + 3),
              QPoint(g.left() + 3, g.bottom() - 3), QPoint(g.right() - 3, g.bottom() - 3), QPoint(g.left() + 3, my),
              QPoint(g.right() - 3, my), QPoint(mx, g.top() + 3), QPoint(mx, g.bottom() - 3)})
            EXPECT_EQ(at(shot, p.x(), p.y()), face) << label << " at " << p.x() - g.left() << "," << p.y() - g.top();
    }
    // The display: white inside a 2-pixel sunken edge.
    const QRect d = root.display()->geometry();
    // The edge is judged against the window's colour, not the white field: darker at the left and
    // top, at least as light at the right and bottom, which reads as sunken.
    const QColor window("#E0E0E0");
    const int dy = d.center().y();
    // This column is also sampled at mid-height as plain white, so it has to miss the text on
    // display.
    const int dx = d.right() - 40;
    for (const int i : {0, 1}) {
        EXPECT_LT(at(shot, d.left() + i, dy).lightness(), window.lightness()) << "left edge " << i;
        EXPECT_LT(at(shot, dx, d.top() + i).lightness(), window.lightness()) << "top edge " << i;
        EXPECT_GE(at(shot, d.right() - i, dy).lightness(), window.lightness()) << "right edge " << i;
        EXPECT_GE(at(shot, dx, d.bottom() - i).lightness(), window.lightness()) << "bottom edge " << i;
    }
    // With an edge of pixels 0 and 1, offset 2 is the first one inside. The two opposite corners
    // together touch all four sides, so an edge one pixel too thick on any side fails here.
    for (const QPoint p : {QPoint(d.left() + 2, d.bottom() - 2), QPoint(d.right() - 2, d.top() + 2), QPoint(dx, dy)})
        EXPECT_EQ(at(shot, p.x(), p.y()), QColor("#FFFFFF")) << p.x() << "," << p.y();
}

}  // namespace
}  // namespace calc
