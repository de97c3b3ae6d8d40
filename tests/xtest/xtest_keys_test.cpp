// SPDX-License-Identifier: GPL-3.0-or-later
// Real X11 key and pointer events, sent through XTest to the calculator window on an X server
// (run under xvfb-run).
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <string>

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

}  // namespace
}  // namespace calc
