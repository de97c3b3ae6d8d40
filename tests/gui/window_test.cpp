// SPDX-License-Identifier: GPL-3.0-or-later
// The window itself: settings, layout, help, refresh and capacity.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <map>

#include "gui/help.h"
#include "gui/weighted_grid.h"
#include "session.h"

namespace calc {
namespace {

using testing::Session;

// Checks the calculator's window from outside: how its controls look, where they sit and how they
// follow a resize, what help shows, when the display is refreshed and how many characters it
// takes. The tests make a Session of their own, which supplies a window and its calculator, drive
// it with keys, clicks or resizes, and compare what the widgets report; only the test of the size
// arithmetic needs no window. The key table is the expected keypad for the tests of settings and
// cells. Tests that resize let the event loop run before they read sizes.
struct KeyCell {
    const char* label;
    // Key rows start at 1, as the display is above them.
    int row;
    int column;
    // The number of columns covered, counted rightwards from `column`.
    int span;
};

// The order matters: the settings test compares entry i with the window's key i. The 24 keys fill
// 5 rows of 5 cells, because "0" takes two cells.
constexpr KeyCell kKeypad[] = {
    {"7", 1, 0, 1},  {"8", 1, 1, 1},  {"9", 1, 2, 1},  {"⌫", 1, 3, 1}, {"CE", 1, 4, 1}, {"4", 2, 0, 1},
    {"5", 2, 1, 1},  {"6", 2, 2, 1},  {"x²", 2, 3, 1}, {"√", 2, 4, 1}, {"1", 3, 0, 1},  {"2", 3, 1, 1},
    {"3", 3, 2, 1},  {"xⁿ", 3, 3, 1}, {"ⁿ√", 3, 4, 1}, {"0", 4, 0, 2}, {".", 4, 2, 1},  {"mod", 4, 3, 1},
    {"x!", 4, 4, 1}, {"÷", 5, 0, 1},  {"×", 5, 1, 1},  {"-", 5, 2, 1}, {"+", 5, 3, 1},  {"=", 5, 4, 1},
};

TEST(Window, SettingsOfTheWindowAndItsControls) {
    Session s;
    CalculatorWindow& c = s.root();
    QWidget& root = s.root();
    EXPECT_EQ(root.windowTitle(), "Calculator");
    EXPECT_EQ(root.minimumSize(), QSize(350, 400));
    EXPECT_EQ(root.palette().color(QPalette::Window), QColor("#E0E0E0"));
    EXPECT_EQ(c.display()->font().pointSize(), 25);
    EXPECT_EQ(c.display()->font().family(), QApplication::font().family());
    // The mask drops the vertical flags, so only the horizontal alignment is compared.
    EXPECT_EQ(c.display()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(c.display()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(c.display()->palette().color(QPalette::Base), QColor("#FFFFFF"));
    EXPECT_EQ(c.help_button()->text(), "?");
    EXPECT_EQ(c.help_button()->font().pointSize(), 17);
    EXPECT_TRUE(c.help_button()->font().bold());
    EXPECT_EQ(c.help_button()->palette().color(QPalette::Button), QColor("#FFFFFF"));
    EXPECT_EQ(c.display()->text().toStdString(), "") << "nothing is written before the first refresh";
    // Waits longer than the 20 milliseconds of the refresh timer, so the first refresh has written
    // its "0".
    QTest::qWait(40);
    EXPECT_EQ(c.display()->text().toStdString(), "0");

    // Stops the test here if the count differs, since the loop below indexes the keys up to 23.
    ASSERT_EQ(c.keys().size(), 24U);
    // A sample from each shade; a key that is not listed has its other settings checked but not
    // its background.
    const std::map<std::string, QColor> backgrounds = {
        {"7", QColor("#FFFFFF")},  {".", QColor("#FFFFFF")}, {"⌫", QColor("#D8D8D8")},
        {"CE", QColor("#D8D8D8")}, {"=", QColor("#C0C0C0")}, {"mod", QColor("#E8E8E8")},
    };
    for (std::size_t i = 0; i < 24; ++i) {
        QPushButton* key = c.keys()[i];
        EXPECT_EQ(key->text().toStdString(), kKeypad[i].label) << "keys are made in keypad order";
        EXPECT_EQ(key->font().family(), "Arial");
        EXPECT_EQ(key->font().pointSize(), 20);
        EXPECT_TRUE(key->font().bold());
        EXPECT_EQ(key->focusPolicy(), Qt::TabFocus) << "Tab reaches it; a pointer press does not focus it";
        EXPECT_EQ(key->palette().color(QPalette::ButtonText), QColor("#000000"));
        const auto bg = backgrounds.find(kKeypad[i].label);
        if (bg != backgrounds.end()) {
            EXPECT_EQ(key->palette().color(QPalette::Button), bg->second) << kKeypad[i].label;
        }
    }
}

TEST(Window, KeysSitInTheirCellsWithTheirSpans) {
    Session s;
    // try_emplace stores the edge of the first key met in a row or column and leaves it alone
    // afterwards, so each later key is compared with that first one.
    std::map<int, int> row_top;
    std::map<int, int> column_left;
    std::map<int, int> column_right;
    for (const KeyCell& k : kKeypad) {
        const QRect g = s.key(k.label)->geometry();
        // A key over two columns has its right edge in another column, so "0" is kept out of these
        // maps and checked by itself below.
        if (k.span == 1) {
            column_left.try_emplace(k.column, g.left());
            column_right.try_emplace(k.column, g.right());
            EXPECT_EQ(g.left(), column_left[k.column]) << k.label;
            EXPECT_EQ(g.right(), column_right[k.column]) << k.label;
        }
        row_top.try_emplace(k.row, g.top());
        EXPECT_EQ(g.top(), row_top[k.row]) << k.label;
    }
    for (int row = 2; row <= 5; ++row) EXPECT_GT(row_top[row], row_top[row - 1]);
    // Strictly greater means that neighbouring columns never overlap, since right() is the last
    // pixel inside a key.
    for (int col = 1; col < 5; ++col) EXPECT_GT(column_left[col], column_right[col - 1]);
    // "0" covers columns 0 and 1; every key keeps 2 pixels from its cell's edges.
    const QRect zero = s.key("0")->geometry();
    EXPECT_EQ(zero.left(), column_left[0]);
    EXPECT_EQ(zero.right(), column_right[1]);
    // right() is inclusive, so the gap is the difference less 1: 2 pixels from each of the two
    // keys.
    EXPECT_EQ(column_left[1] - column_right[0] - 1, 4);
    EXPECT_EQ(column_left[0], 2);
    // The display spans all columns with 2 pixels at the sides and 10 above.
    const QRect display = s.root().display()->geometry();
    EXPECT_EQ(display.left(), 2);
    EXPECT_EQ(display.top(), 10);
    // The last pixel of the window is at width - 1, and 2 pixels of margin bring the display's
    // edge to width - 3.
    EXPECT_EQ(display.right(), s.root().width() - 3);
    // 10 pixels of margin below the display and 2 above the key make 12.
    EXPECT_EQ(row_top[1] - display.bottom() - 1, 12);
    // At 380 x 550 each row first has what its controls ask for (the display's 25-point line,
    // a key's 20-point label), and the rest is shared 1 to 2: 91 pixels for the display's row
    // (10 pixels of margin above and below the display), 91 or 92 for each key row.
    ASSERT_EQ(s.root().size(), QSize(380, 550));
    EXPECT_EQ(display.height() + 20, 91);
    std::map<int, int> row_height;
    // A cell is the key's height plus 2 pixels above and 2 below. Keys of one row write the same
    // entry, so the last one stands for the row.
    for (const KeyCell& k : kKeypad) row_height[k.row] = s.key(k.label)->height() + 4;
    int keys_height = 0;
    for (const auto& [row, height] : row_height) {
        EXPECT_TRUE(height == 91 || height == 92) << "row " << row << ": " << height;
        keys_height += height;
    }
    // The rows must use up the height with no pixel lost to rounding: 459 over 5 rows is 91.8, so
    // four rows of 92 and one of 91.
    EXPECT_EQ(keys_height, 550 - 91);
}

// The extra 220 pixels are shared over weights of 1 for the display and 2 for each of 5 key rows,
// 11 in all, so one unit is 20: the display gains 20 and a key 40. The extra 100 pixels of width
// give each of the 5 columns 20.
TEST(Window, GrowingTheWindowGrowsKeyRowsTwiceAsMuchAsTheDisplay) {
    Session s(QSize(380, 550));
    const int display_before = s.root().display()->height();
    const int key_before = s.key("7")->height();
    const int width_before = s.key("7")->width();
    s.root().resize(380 + 100, 550 + 220);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.root().display()->height() - display_before, 20);
    EXPECT_EQ(s.key("7")->height() - key_before, 40);
    EXPECT_EQ(s.key("7")->width() - width_before, 20);
    EXPECT_EQ(s.key("=")->width() - width_before, 20);
}

TEST(Window, HelpButtonKeepsItsFractionsOfTheWindow) {
    Session s;
    // The sizes fit 1% and 4% of the window for the position and 5% for both sides, rounded: 3.8
    // gives 4 and 27.5 gives 28. At 600 x 800 the same fractions come out whole.
    EXPECT_EQ(s.root().help_button()->geometry(), QRect(4, 22, 19, 28));  // at 380 x 550
    s.root().resize(600, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.root().help_button()->geometry(), QRect(6, 32, 30, 40));
    // Made after the display and raised, it is drawn above it.
    const QObjectList& children = s.root().children();
    // Qt draws sibling widgets in the order of the parent's child list, so a later place in it
    // means drawn on top.
    EXPECT_GT(children.indexOf(s.root().help_button()), children.indexOf(s.root().display()));
}

TEST(Window, HelpShowsItsTextAndDismissingItChangesNothing) {
    Session s;
    s.type("1 2 × 3");
    QString title;
    QString text;
    bool modal = false;
    QImage sign;
    // The click below does not return while the box is open, so this is queued first and runs
    // inside the box's event loop. It copies what the checks need, as the box is gone afterwards,
    // and closes the box, which lets the click return.
    QTimer::singleShot(0, [&] {
        auto* box = dynamic_cast<HelpBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        modal = box->isModal();
        if (auto* icon = box->findChild<QLabel*>("information")) sign = icon->pixmap().toImage();
        box->done(0);
    });
    QTest::mouseClick(s.root().help_button(), Qt::LeftButton);
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, "Help");
    const QStringList lines = text.split('\n');
    // Guards the indexing of single lines below; the last one used is 20.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[0], "Basic Calculations");
    EXPECT_EQ(lines[1], "    -To perform basic calculations, you can either use the ");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[8], "    - The x² button will raise the number provided to the ");
    EXPECT_EQ(lines[12], "    - To use the xⁿ function, first specify the “x” (the base),");
    EXPECT_EQ(lines[13], "        then press the xⁿ button, input the “n” (exponent) and finally");
    EXPECT_EQ(lines[14], "        press “=” to calculate the result.");
    EXPECT_EQ(lines[15], "    - For the n√x, input the “n” (the degree) first, press ⁿ√, then the “x”.");
    EXPECT_EQ(lines[18], "        “modulo”, type in the denominator and press “=”.");
    EXPECT_EQ(lines[20], "        and then press the factorial button.");
    EXPECT_FALSE(text.endsWith('\n'));
    // The calculator's own information sign, 32 pixels, whatever the Qt and its style.
    EXPECT_EQ(sign.size(), QSize(32, 32));
    // QImage's comparison takes the format into account, so both sides are brought to one format
    // and only the pixels decide.
    EXPECT_EQ(sign.convertToFormat(QImage::Format_ARGB32),
              QImage(":/help/information-32.png", "png").convertToFormat(QImage::Format_ARGB32));

    // The calculation was left halfway, with an operator pending and the second operand begun, so
    // a help box that reset or finished anything would show in these fields. The "=" at the end
    // proves that it can still be completed: 12 × 3 is 36.
    Calculator& c = s.calculator();
    EXPECT_FALSE(c._update_job) << "help requests no refresh";
    EXPECT_FALSE(s.root().refresh_timer()->isActive());
    EXPECT_EQ(c.current_input, "3");
    EXPECT_EQ(c.expression_string, "12×3");
    EXPECT_EQ(c.pending_operator, "×");
    EXPECT_FALSE(c.waiting_for_operand2);
    EXPECT_EQ(s.shown(), "12×3");
    EXPECT_EQ(s.type("="), "36");
}

TEST(Refresh, OneReusableTwentyMillisecondTimerRunsWhileARefreshIsPending) {
    Session s;
    CalculatorWindow& w = s.root();
    Calculator& c = s.calculator();
    const QTimer* timer = w.refresh_timer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    // The pointer is compared after each key to show that the same timer is used again and not
    // replaced. The state is read straight after the press, before the event loop has had the time
    // to carry out the refresh.
    for (const char* key : {"1", "+", "2", "="}) {
        s.press(key);
        EXPECT_EQ(w.refresh_timer(), timer) << key;
        EXPECT_TRUE(c._update_job) << key;
        EXPECT_TRUE(timer->isActive()) << key;
        EXPECT_EQ(timer->interval(), 20) << key;
    }
    // Keeps the event loop running until the refresh is done, for at most 5 seconds, so a slow
    // machine does not fail the test.
    QTRY_VERIFY_WITH_TIMEOUT(!c._update_job, 5000);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(w.display()->text().toStdString(), "3");
}

TEST(Capacity, FollowsTheDisplayWidthOnResize) {
    Session s;
    Calculator& c = s.calculator();
    QLineEdit* display = s.root().display();
    EXPECT_EQ(c.calculated_max_len, 20);
    s.root().resize(1000, 550);
    QCoreApplication::processEvents();
    const int zero = QFontMetrics(display->font()).horizontalAdvance('0');
    // The estimate is worked out from the width of one "0", so a font without a usable width would
    // make the rest meaningless.
    ASSERT_GT(zero, 0);
    EXPECT_EQ(display->width(), 1000 - 4);
    const std::optional<int> expected = estimate_capacity(display->width(), zero);
    ASSERT_TRUE(expected.has_value());
    EXPECT_GT(*expected, 20);
    EXPECT_EQ(c.calculated_max_len, *expected);
    EXPECT_TRUE(c._update_job) << "a resize requests a refresh";
    // The 60 digits have to be more than the widened display takes, or nothing would be shortened.
    // As they are all alike, the check is on how many remain: three dots and capacity - 3 digits.
    const std::string digits(60, '7');
    c.current_input = c.expression_string = digits;
    EXPECT_EQ(s.shown(), "..." + digits.substr(0, static_cast<std::size_t>(*expected - 3)));
    EXPECT_LE(QFontMetrics(display->font()).horizontalAdvance(display->text()), display->width())
        << "the shortened digits fit the field";
    s.root().resize(380, 550);
    QCoreApplication::processEvents();
    // Going back to the first width must bring back the first capacity, so nothing of the wide
    // window is kept.
    EXPECT_EQ(c.calculated_max_len, 20);
}

TEST(Grid, SharesTheSurplusAndTheShortfallByWeightAndNeverGoesBelowZero) {
    // `requests` and `weights` run in parallel, one entry per slot, and `sizes` is the result
    // expected when `total` is shared among them.
    struct Case {
        std::vector<int> requests;
        std::vector<int> weights;
        int total;
        std::vector<int> sizes;
    };
    // The slots start from their requests, and the difference to the total is split by weight.
    // With 100 the surplus of 50 is 10 per unit of weight, which adds 10, 20 and 20; with 40 the
    // shortfall of 10 takes 2, 4 and 4. With 53 the running shares 0.6, 1.8 and 3 cut down to 0, 1
    // and 3 add 0, 1 and 2. If no slot has a weight, the requests stand and the total is not
    // filled.
    const std::vector<Case> cases = {
        {{10, 20, 20}, {1, 2, 2}, 50, {10, 20, 20}},
        {{10, 20, 20}, {1, 2, 2}, 100, {20, 40, 40}},
        {{10, 20, 20}, {1, 2, 2}, 53, {10, 21, 22}},  // shares add up exactly
        {{10, 20, 20}, {1, 2, 2}, 40, {8, 16, 16}},
        {{10, 20, 20}, {1, 1, 1}, 20, {0, 10, 10}},  // a slot at zero drops out, the rest shrink on
        {{10, 20, 20}, {1, 1, 1}, 0, {0, 0, 0}},
        {{10, 20, 20}, {1, 1, 1}, -30, {0, 0, 0}},
        {{10, 20}, {0, 1}, 10, {10, 0}},  // a slot of weight 0 keeps its request
        {{10, 20}, {0, 0}, 100, {10, 20}},
    };
    for (const Case& c : cases) {
        const std::vector<int> sizes = WeightedGridLayout::distribute(c.requests, c.weights, c.total);
        EXPECT_EQ(sizes, c.sizes) << "total " << c.total;
        for (const int size : sizes) EXPECT_GE(size, 0) << "total " << c.total;
    }
}

TEST(Grid, AWindowSmallerThanItsControlsAskForGivesNoControlANegativeSize) {
    Session s;
    // Without this the window's minimum of 350 x 400 would stop it from becoming this small.
    s.root().setMinimumSize(0, 0);
    s.root().resize(60, 60);
    QCoreApplication::processEvents();
    ASSERT_EQ(s.root().size(), QSize(60, 60));
    // Makes sure that the layout really is short of space; otherwise the checks below would pass
    // without testing anything.
    ASSERT_LT(s.root().height(), s.root().layout()->sizeHint().height());
    for (QPushButton* key : s.root().keys()) {
        const QRect g = key->geometry();
        EXPECT_GE(g.width(), 0) << key->text().toStdString();
        EXPECT_GE(g.height(), 0) << key->text().toStdString();
        EXPECT_LE(g.bottom(), 60) << key->text().toStdString();
        EXPECT_LE(g.right(), 60) << key->text().toStdString();
    }
    EXPECT_GE(s.root().display()->height(), 0);
}

TEST(Window, KeysAreFlatFacesOfTheirColourInAOnePixelBevelAndRing) {
    Session s;
    const std::map<std::string, QColor> faces = {
        {"7", QColor("#FFFFFF")}, {".", QColor("#FFFFFF")},   {"⌫", QColor("#D8D8D8")},  {"CE", QColor("#D8D8D8")},
        {"=", QColor("#C0C0C0")}, {"mod", QColor("#E8E8E8")}, {"x²", QColor("#E8E8E8")}, {"+", QColor("#E8E8E8")},
    };
    for (const auto& [label, face] : faces) {
        QPushButton* key = s.key(label);
        ASSERT_NE(key, nullptr) << label;
        const QImage raised = key->grab().toImage();
        const int w = raised.width();
        const int h = raised.height();
        // Leaves room for the sampled points, which lie up to 3 pixels in from an edge.
        ASSERT_GT(w, 10) << label;
        // Away from the label: the face is exactly the key's colour, top to bottom.
        for (const int y : {3, h / 2, h - 4}) EXPECT_EQ(QColor(raised.pixel(3, y)), face) << label << " y " << y;
        // The ring, then the bevel: light at the top and left, dark at the bottom and right.
        for (const QPoint p : {QPoint(0, 0), QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(w - 1, h - 1)})
            EXPECT_EQ(QColor(raised.pixel(p)), QColor("#A9A9A9")) << label << " ring at " << p.x() << "," << p.y();
        // Pixel 0 is the ring, so pixel 1 from either corner is the bevel.
        const QColor top_left(raised.pixel(1, 1));
        const QColor bottom_right(raised.pixel(w - 2, h - 2));
        // Equality is allowed because a white face already has the greatest lightness, so its
        // light edge cannot be lighter. The dark edge has to differ in each case.
        EXPECT_GE(top_left.lightness(), face.lightness()) << label;
        EXPECT_LT(bottom_right.lightness(), face.lightness()) << label;
        // setDown changes only the look and emits no click, so no key is typed into the
        // calculator; it is undone as soon as the picture is taken.
        key->setDown(true);
        const QImage sunken = key->grab().toImage();
        key->setDown(false);
        // The two bevel colours must change places exactly, while the face keeps its colour.
        EXPECT_EQ(QColor(sunken.pixel(1, 1)), bottom_right) << label << ": pressed, the bevel is sunken";
        EXPECT_EQ(QColor(sunken.pixel(w - 2, h - 2)), top_left) << label;
        EXPECT_EQ(QColor(sunken.pixel(3, h / 2)), face) << label;
    }
}

}  // namespace
}  // namespace calc
