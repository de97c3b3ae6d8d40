// SPDX-License-Identifier: GPL-3.0-or-later
// Real X11 key and pointer events, sent through XTest to the calculator window on an X server
// (run under xvfb-run).
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "session.h"

// Xlib's macros (Complex, None, KeyPress, ...) clash with names above, so it comes last.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace calc {
namespace {

class XTestKeys : public ::testing::Test {
protected:
    void SetUp() override {
        x_ = XOpenDisplay(nullptr);
        ASSERT_NE(x_, nullptr) << "no X display";
        int event_base = 0;
        int error_base = 0;
        int major = 0;
        int minor = 0;
        ASSERT_TRUE(XTestQueryExtension(x_, &event_base, &error_base, &major, &minor));
        // Keypad digits need Num Lock.
        const unsigned int num_lock = XkbKeysymToModifiers(x_, XK_Num_Lock);
        XkbLockModifiers(x_, XkbUseCoreKbd, num_lock, num_lock);
        XSync(x_, False);

        session_ = std::make_unique<testing::Session>();
        QWidget& root = session_->root();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        root.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
        move_pointer_to(session_->root().display());
    }

    void TearDown() override {
        session_.reset();
        if (x_ != nullptr) XCloseDisplay(x_);
    }

    void move_pointer_to(QWidget* w) {
        const QPoint p = w->mapToGlobal(w->rect().center());
        XTestFakeMotionEvent(x_, -1, p.x(), p.y(), CurrentTime);
        XSync(x_, False);
        QTest::qWait(20);
    }

    void send_key(const char* keysym) {
        const KeyCode code = XKeysymToKeycode(x_, XStringToKeysym(keysym));
        EXPECT_NE(code, 0) << keysym;
        XTestFakeKeyEvent(x_, code, True, CurrentTime);
        XTestFakeKeyEvent(x_, code, False, CurrentTime);
        XSync(x_, False);
    }

    // Presses and releases the key of a keysym and waits until the display shows `expected`.
    std::string key(const char* keysym, const std::string& expected) {
        send_key(keysym);
        return wait_for(expected);
    }

    void pointer_press(QWidget* w) {
        move_pointer_to(w);
        XTestFakeButtonEvent(x_, 1, True, CurrentTime);
        XTestFakeButtonEvent(x_, 1, False, CurrentTime);
        XSync(x_, False);
        QTest::qWait(50);
    }

    std::string wait_for(const std::string& expected) {
        QLineEdit* display = session_->root().display();
        for (int i = 0; i < 200 && display->text().toStdString() != expected; ++i) QTest::qWait(10);
        return display->text().toStdString();
    }

    Display* x_ = nullptr;
    std::unique_ptr<testing::Session> session_;
};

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
    QTest::qWait(100);
    EXPECT_FALSE(session_->calculator()._update_job);
    EXPECT_EQ(session_->shown(), "10");
}

TEST_F(XTestKeys, TypingAfterAPointerPressOnTheDisplay) {
    Calculator& c = session_->calculator();
    EXPECT_EQ(key("KP_4", "4"), "4");
    pointer_press(session_->root().display());
    EXPECT_NE(QApplication::focusWidget(), session_->root().display());
    EXPECT_EQ(key("KP_2", "42"), "42");
    EXPECT_EQ(c.current_input, "42") << "the field was not edited, the calculator was";
    pointer_press(session_->key("+"));
    EXPECT_EQ(wait_for("42+"), "42+");
    EXPECT_EQ(key("1", "42+1"), "42+1");
    EXPECT_EQ(key("Return", "43"), "43");
}

TEST_F(XTestKeys, TabToAKeyAndSpacePressesIt) {
    EXPECT_EQ(key("5", "5"), "5");
    for (int i = 0; i < 19; ++i) send_key("Tab");
    QTest::qWait(100);
    QPushButton* factorial = session_->key("x!");
    ASSERT_TRUE(factorial->hasFocus());
    EXPECT_EQ(key("space", "120"), "120");
    // The ring as the X server shows it: dark around the focused key, grey around the others.
    QWidget& root = session_->root();
    const QImage screen = root.screen()->grabWindow(root.winId()).toImage();
    const QPoint focused = factorial->mapTo(&root, QPoint(0, 0));
    const QPoint plain = session_->key("mod")->mapTo(&root, QPoint(0, 0));
    EXPECT_LT(QColor(screen.pixel(focused)).lightness(), 60);
    EXPECT_EQ(QColor(screen.pixel(plain)), QColor("#A9A9A9"));
    EXPECT_EQ(key("Return", "120"), "120") << "Return is =, not a press of the focused key";
    EXPECT_TRUE(factorial->hasFocus());
}

// The window as the X server shows it.
QImage capture(QWidget& root) {
    QTest::qWait(100);
    return root.screen()->grabWindow(root.winId()).toImage();
}

QColor at(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

TEST_F(XTestKeys, KeysAndDisplayLookAsTheyShould) {
    CalculatorWindow& root = session_->root();
    ASSERT_EQ(root.size(), QSize(380, 550));
    const QImage shot = capture(root);
    const std::map<std::string, QColor> faces = {
        {"7", QColor("#FFFFFF")},  {"0", QColor("#FFFFFF")},  {".", QColor("#FFFFFF")},   {"⌫", QColor("#D8D8D8")},
        {"CE", QColor("#D8D8D8")}, {"=", QColor("#C0C0C0")},  {"mod", QColor("#E8E8E8")}, {"÷", QColor("#E8E8E8")},
        {"x²", QColor("#E8E8E8")}, {"ⁿ√", QColor("#E8E8E8")},
    };
    for (QPushButton* key : root.keys()) {
        const std::string label = key->text().toStdString();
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
    const QColor window("#E0E0E0");
    const int dy = d.center().y();
    const int dx = d.right() - 40;
    for (const int i : {0, 1}) {
        EXPECT_LT(at(shot, d.left() + i, dy).lightness(), window.lightness()) << "left edge " << i;
        EXPECT_LT(at(shot, dx, d.top() + i).lightness(), window.lightness()) << "top edge " << i;
        EXPECT_GE(at(shot, d.right() - i, dy).lightness(), window.lightness()) << "right edge " << i;
        EXPECT_GE(at(shot, dx, d.bottom() - i).lightness(), window.lightness()) << "bottom edge " << i;
    }
    for (const QPoint p : {QPoint(d.left() + 2, d.bottom() - 2), QPoint(d.right() - 2, d.top() + 2), QPoint(dx, dy)})
        EXPECT_EQ(at(shot, p.x(), p.y()), QColor("#FFFFFF")) << p.x() << "," << p.y();
}

TEST_F(XTestKeys, AShortenedTextKeepsItsThreeDotsRightOfTheHelpButton) {
    CalculatorWindow& root = session_->root();
    const QImage empty = capture(root);
    const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    for (int i = 0; i < 40; ++i) send_key(digits[i % 10]);
    for (int i = 0; i < 200 && session_->calculator().current_input.size() < 40; ++i) QTest::qWait(10);
    ASSERT_EQ(session_->calculator().current_input.size(), 40U);
    const QImage full = capture(root);
    ASSERT_TRUE(root.display()->text().startsWith(QLatin1String("...")));

    const QRect d = root.display()->geometry();
    const int help_right = root.help_button()->geometry().right();
    // Left of the "?" button's right edge the field looks as it does with "0": no ink of the text.
    for (int x = d.left() + 2; x <= help_right; ++x)
        for (int y = d.top() + 2; y <= d.bottom() - 2; ++y)
            ASSERT_EQ(full.pixel(x, y), empty.pixel(x, y)) << "text ink at " << x << "," << y;
    // Right of it the text begins with three whole dots: three runs of inked columns of one width.
    const auto inked = [&](int x) {
        for (int y = d.top() + 2; y <= d.bottom() - 2; ++y)
            if (QColor(full.pixel(x, y)).lightness() < 128) return true;
        return false;
    };
    std::vector<int> runs;
    int x = help_right + 1;
    while (x < d.right() && runs.size() < 3) {
        while (x < d.right() && !inked(x)) ++x;
        const int start = x;
        while (x < d.right() && inked(x)) ++x;
        if (x > start) runs.push_back(x - start);
    }
    // Antialiasing at fractional positions makes a dot 3 or 4 columns wide here.
    ASSERT_EQ(runs.size(), 3U);
    const auto [narrowest, widest] = std::minmax({runs[0], runs[1], runs[2]});
    EXPECT_LE(widest - narrowest, 1) << "a dot is cut: " << runs[0] << " " << runs[1] << " " << runs[2];
    EXPECT_GE(narrowest, 2);
    EXPECT_LE(widest, 6) << "dots, not digits";
}

}  // namespace
}  // namespace calc
