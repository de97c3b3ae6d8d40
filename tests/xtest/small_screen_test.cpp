// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen shorter or narrower than its usual size (small_screens_test.sh runs it
// on 800x480, 640x480 and 320x240, with a window manager and without): it opens inside the
// screen's free area where its minimum size fits, and else with its top right corner on the
// screen. What the screen shows, from the root window, is checked against what the window
// draws: the keys' bottom row whole, or the display's right end with a long text's last
// characters.
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <string>

#include "xtest_fixture.h"

namespace calc {
namespace {

using SmallScreens = testing::XTestWindow;

// The pixels of `area` (global, logical) that differ between the screen and the window's own
// drawing, the count.
int unlike_on_screen(CalculatorWindow& root, const QRect& area) {
    const qreal d = root.devicePixelRatioF();
    const QImage screen = root.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = root.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = root.mapToGlobal(QPoint(0, 0));
    int unlike = 0;
    for (int y = static_cast<int>(area.top() * d); y < static_cast<int>((area.bottom() + 1) * d); ++y)
        for (int x = static_cast<int>(area.left() * d); x < static_cast<int>((area.right() + 1) * d); ++x) {
            const QPoint own(x - static_cast<int>(origin.x() * d), y - static_cast<int>(origin.y() * d));
            if (!screen.rect().contains(x, y) || !drawn.rect().contains(own) || screen.pixel(x, y) != drawn.pixel(own))
                ++unlike;
        }
    return unlike;
}

QRect global(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

TEST_F(SmallScreens, TheWindowOpensInsideTheScreenOrWithTheDisplaysEndOnIt) {
    CalculatorWindow& root = session_->root();
    const bool managed = !qgetenv("CALC_WINDOW_MANAGER").isEmpty();
    // A window manager frames the window a moment after it shows.
    for (int i = 0; i < 200 && managed && root.frameGeometry() == root.geometry(); ++i) QTest::qWait(10);
    ASSERT_TRUE(!managed || root.frameGeometry() != root.geometry()) << "no frame from the window manager";
    // A long result, shortened at its start: its end must be on the screen.
    for (const char* k : {"-", "8", "xⁿ", "0", ".", "5", "="}) session_->calculator().click(k);
    ASSERT_TRUE(wait_for_composed(session_->calculator().display_text()));
    QTest::qWait(300);  // the window manager's last move and the fit after it
    const QRect free = root.screen()->availableGeometry();
    const QRect frame = root.frameGeometry();
    const QSize edges = frame.size() - root.size();
    const std::string where = std::to_string(root.width()) + "x" + std::to_string(root.height()) + " at " +
                              std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " on " +
                              std::to_string(free.width()) + "x" + std::to_string(free.height());
    const QSize smallest = root.minimumSize() + edges;
    if (smallest.width() <= free.width() && smallest.height() <= free.height()) {
        EXPECT_TRUE(free.contains(frame)) << "the window passes the screen: " << where;
        if (!managed) {  // a window manager may make it larger (matchbox fills the screen)
            EXPECT_LE(root.width(), 380) << where;
            EXPECT_LE(root.height(), 550) << where;
        }
        for (const char* label : {"÷", "×", "-", "+", "="}) {
            const QPushButton* key = session_->key(label);
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(unlike_on_screen(root, global(*key)), 0) << label << " is not whole on the screen: " << where;
        }
    } else if (managed) {
        // matchbox keeps a window wider than the screen at its left edge, whatever the
        // window asks: it can only be as small as it may be.
        EXPECT_EQ(root.size(), root.minimumSize()) << where;
    } else {
        EXPECT_EQ(frame.right(), free.right()) << "the window's right edge is not the screen's: " << where;
        EXPECT_EQ(frame.top(), free.top()) << where;
        // The display's right half, where the text ends, bevel and all.
        QRect end = global(*root.display());
        end.setLeft(end.center().x());
        EXPECT_EQ(unlike_on_screen(root, end), 0) << "the display's end is not on the screen: " << where;
        EXPECT_TRUE(root.display()->text().endsWith(QStringLiteral("j)"))) << root.display()->text().toStdString();
    }
}

}  // namespace
}  // namespace calc
