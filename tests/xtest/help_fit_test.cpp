// SPDX-License-Identifier: GPL-3.0-or-later
// The help box on a real X server fits the screen under the process's theme, font and scale
// (help_fit_test.sh runs it under several): it lies inside the screen's available area, its
// OK button is on the screen as it draws itself, and each line of the text is one line.
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "gui/help.h"
#include "xtest_fixture.h"

namespace calc {
namespace {

using HelpFits = testing::XTestWindow;

// Where the device pixels of A and B differ, as a count.
int differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

TEST_F(HelpFits, TheHelpBoxIsOnTheScreenWithEveryLineWhole) {
    const bool opened = session_->inspect_help_box(
        [&] { pointer_press(session_->root().help_button()); },
        [&](HelpBox& shown_box) {
            HelpBox* box = &shown_box;
            QTest::qWait(200);
            const QRect free = box->screen()->availableGeometry();
            const QRect placed = box->frameGeometry();
            std::printf("screen %dx%d, scale %.2f, font %s %d pt: box %dx%d at %d,%d\n", free.width(), free.height(),
                        box->devicePixelRatioF(), qPrintable(box->font().family()), box->font().pointSize(),
                        placed.width(), placed.height(), placed.x(), placed.y());
            EXPECT_TRUE(free.contains(placed)) << "the box is not inside the screen's available area";

            // The text keeps its own breaks: no line is wrapped, the label is as wide as the
            // longest line and as tall as its own lines laid out without wrapping.
            const QLabel* text = box->text_label();
            const QFontMetrics metrics = text->fontMetrics();
            const QStringList lines = box->text().split('\n');
            int widest = 0;
            for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
            EXPECT_FALSE(text->wordWrap());
            EXPECT_GE(text->width(), widest);
            const QRect unwrapped =
                metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop, box->text());
            EXPECT_LE(text->sizeHint().height(), unwrapped.height() + 2) << "the text takes more lines than its own";

            // What scrolls, scrolls: the text the area cannot show can be reached.
            const QScrollArea* area = box->text_area();
            if (text->width() > area->viewport()->width()) {
                EXPECT_TRUE(area->horizontalScrollBar()->isVisible()) << "text cut off on the right, no scroll bar";
            }
            if (text->height() > area->viewport()->height()) {
                EXPECT_TRUE(area->verticalScrollBar()->isVisible()) << "text cut off below, no scroll bar";
            }

            // OK, as the X server shows it on the screen, is the button as it draws itself.
            QPushButton* ok = box->ok_button();
            const QRect ok_on_screen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            EXPECT_TRUE(free.contains(ok_on_screen)) << "OK is not on the screen";
            const QImage drawn = ok->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage shown =
                box->screen()
                    ->grabWindow(0, ok_on_screen.x(), ok_on_screen.y(), ok_on_screen.width(), ok_on_screen.height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(differing(drawn, shown), 0) << "OK on the screen is not OK as drawn";
            EXPECT_TRUE(ok->hasFocus()) << "OK has the focus, so that Return or Space closes the box";
        });
    EXPECT_TRUE(opened) << "\"?\" opened no help box";
}

}  // namespace
}  // namespace calc
