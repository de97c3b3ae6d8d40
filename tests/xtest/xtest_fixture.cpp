// SPDX-License-Identifier: GPL-3.0-or-later
#include "xtest_fixture.h"

#include <QLineEdit>
#include <QScreen>
#include <QTest>

// Xlib's macros (Complex, None, KeyPress, ...) clash with names above, so it comes last.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace calc::testing {

// The fixture holds its own X connection, x_, beside the one Qt uses: events injected through x_
// reach the window only when Qt's event loop next runs, so the helpers sync x_ and the tests then
// wait. The window must be exposed and active before any key is sent, because the server delivers
// keys to whatever has the focus.
void XTestWindow::SetUp() {
    x_ = XOpenDisplay(nullptr);
    ASSERT_NE(x_, nullptr) << "no X display";
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    ASSERT_TRUE(XTestQueryExtension(x_, &event_base, &error_base, &major, &minor));
    // Keypad digits need Num Lock.
    const unsigned int num_lock = XkbKeysymToModifiers(x_, XK_Num_Lock);
    // Num Lock is both the mask and the value, so that one modifier is switched on and the others
    // are left as they are.
    XkbLockModifiers(x_, XkbUseCoreKbd, num_lock, num_lock);
    XSync(x_, False);

    session_ = std::make_unique<Session>();
    QWidget& root = session_->root();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    root.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    move_pointer_to(session_->root().display());
}

void XTestWindow::TearDown() {
    session_.reset();
    // TearDown runs even when SetUp failed, so x_ can still be null here.
    if (x_ != nullptr) XCloseDisplay(x_);
}

void XTestWindow::move_pointer_to(QWidget* w) {
    // The X server's pixels are device pixels: at a scale, logical positions are multiplied.
    const QPointF p = QPointF(w->mapToGlobal(w->rect().center())) * w->devicePixelRatioF();
    // Screen -1 is the one the pointer is on. At a scale of 2, a logical centre of (190, 40) is
    // sent as (380, 80).
    XTestFakeMotionEvent(x_, -1, static_cast<int>(p.x()), static_cast<int>(p.y()), CurrentTime);
    XSync(x_, False);
    QTest::qWait(20);
}

// No modifier is held, so a keysym that needs Shift on the current layout would type the unshifted
// character. It returns before Qt has seen the key.
void XTestWindow::send_key(const char* keysym) {
    const KeyCode code = XKeysymToKeycode(x_, XStringToKeysym(keysym));
    EXPECT_NE(code, 0) << keysym;
    XTestFakeKeyEvent(x_, code, True, CurrentTime);
    XTestFakeKeyEvent(x_, code, False, CurrentTime);
    XSync(x_, False);
}

std::string XTestWindow::key(const char* keysym, const std::string& expected) {
    send_key(keysym);
    return wait_for(expected);
}

void XTestWindow::pointer_press(QWidget* w) {
    move_pointer_to(w);
    XTestFakeButtonEvent(x_, 1, True, CurrentTime);
    XTestFakeButtonEvent(x_, 1, False, CurrentTime);
    XSync(x_, False);
    QTest::qWait(50);
}

std::string XTestWindow::wait_for(const std::string& expected) {
    QLineEdit* display = session_->root().display();
    for (int i = 0; i < 200 && display->text().toStdString() != expected; ++i) QTest::qWait(10);
    return display->text().toStdString();
}

bool XTestWindow::wait_for_composed(const std::string& composed) {
    Calculator& c = session_->calculator();
    // Both conditions are needed: the text can match while the refresh that shows it is still
    // queued. Gives up after 300 waits of 10 ms, 3 s.
    for (int i = 0; i < 300 && (c.display_text() != composed || c._update_job); ++i) QTest::qWait(10);
    return c.display_text() == composed && !c._update_job;
}

QImage capture(QWidget& root) {
    QTest::qWait(100);
    return root.screen()->grabWindow(root.winId()).toImage();
}

}  // namespace calc::testing
