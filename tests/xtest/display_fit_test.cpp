// SPDX-License-Identifier: GPL-3.0-or-later
// Texts too wide for the display, as the X server shows them with the real fonts, at any scale:
// nothing is drawn under or left of the "?" button, and a text that is not shown whole begins
// with three dots; a text is shown whole only with a pixel clear of the button.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "desktop/accessibility/display_accessible.h"
#include "xtest_fixture.h"

namespace calc {
namespace {

using DisplayFit = testing::XTestWindow;

// A run of inked columns of the display's text, and the rows its ink spans.
struct InkRun {
    int left;
    int width;
    int top;
    int bottom;
};

// `d` is the display in device pixels, its bevel `inset` pixels deep.
std::vector<InkRun> ink_runs(const QImage& shot, const QRect& d, int inset, int from_x) {
    std::vector<InkRun> runs;
    bool in_run = false;
    for (int x = from_x; x <= d.right() - inset; ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = d.top() + inset; y <= d.bottom() - inset; ++y) {
            if (QColor(shot.pixel(x, y)).lightness() >= 128) continue;
            if (top < 0) top = y;
            bottom = y;
        }
        if (top < 0) {
            in_run = false;
            continue;
        }
        if (!in_run) runs.push_back({x, 0, top, bottom});
        in_run = true;
        InkRun& r = runs.back();
        ++r.width;
        r.top = std::min(r.top, top);
        r.bottom = std::max(r.bottom, bottom);
    }
    return runs;
}

// A dot's ink is a small fraction of the height of the text's tallest glyph.
bool is_dot(const InkRun& r, int text_height) { return (r.bottom - r.top + 1) * 3 < text_height; }

std::string digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + (i + 1) % 10);
    return s;
}

class Fit : public DisplayFit {
protected:
    void resize_to(int width) {
        CalculatorWindow& root = session_->root();
        root.resize(width, 550);
        for (int i = 0; i < 200 && root.width() != width; ++i) QTest::qWait(10);
        ASSERT_EQ(root.width(), width);
        ASSERT_TRUE(wait_for_composed(session_->calculator().display_text()));
    }

    // Checks the display as the server shows it, in device pixels at any scale: no ink of the
    // text at or left of the "?" button's right edge (compared with `empty`, the same window
    // showing "0"), and, when the text is not shown whole, three dots before the rest.
    void check(const QImage& empty, bool whole, const std::string& what) {
        CalculatorWindow& root = session_->root();
        const QImage shot = testing::capture(root);
        const qreal ratio = root.devicePixelRatioF();
        const auto device = [ratio](const QRect& r) {  // every device pixel the rectangle touches
            return QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio).toAlignedRect();
        };
        const QRect d = device(root.display()->geometry());
        // The bevel's two bands, and a pixel more where the display's edge falls inside one.
        const int inset = 2 * std::max(1, qRound(ratio)) + (qFuzzyCompare(ratio, qRound(ratio)) ? 0 : 1);
        const int help_right = device(root.help_button()->geometry()).right();
        for (int x = d.left() + inset; x <= help_right; ++x)
            for (int y = d.top() + inset; y <= d.bottom() - inset; ++y)
                ASSERT_EQ(shot.pixel(x, y), empty.pixel(x, y)) << what << ": text ink at " << x << "," << y;
        const std::vector<InkRun> runs = ink_runs(shot, d, inset, help_right + 1);
        ASSERT_GE(runs.size(), 4U) << what;
        int height = 0;
        for (const InkRun& r : runs) height = std::max(height, r.bottom - r.top + 1);
        if (whole) {
            EXPECT_FALSE(is_dot(runs[0], height)) << what << ": shown whole, it begins with a dot";
            EXPECT_EQ(root.display()->text().toStdString(), session_->calculator().display_text()) << what;
            return;
        }
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(is_dot(runs[i], height)) << what << ": run " << i << " is no dot";
        // The first character after the dots is no fourth dot (a "-" is as low, but not on the baseline).
        const bool fourth_dot =
            is_dot(runs[3], height) && runs[3].top == runs[0].top && runs[3].bottom == runs[0].bottom;
        EXPECT_FALSE(fourth_dot) << what << ": more than three dots";
        EXPECT_TRUE(root.display()->text().startsWith(QLatin1String("..."))) << what;
    }
};

struct Row {
    int width;
    std::vector<std::string> keys;  // keysyms; a run of digits types each digit
    std::string composed;
    bool whole;
};

TEST_F(Fit, EveryTextFitsRightOfTheHelpButtonOrBeginsWithThreeDots) {
    const std::vector<Row> rows = {
        {380, {digits(16)}, digits(16), true},
        {380, {digits(17)}, digits(17), false},
        {380, {digits(18)}, digits(18), false},
        {380, {digits(20)}, digits(20), false},
        {380, {"0", "period", "1", "KP_Add", "0", "period", "2", "Return"}, "0.30000000000000004", false},
        {350, {"1", "KP_Divide", "3", "Return"}, "0.3333333333333333", false},
        {800, {digits(37)}, digits(37), false},
        {380, {"1", "KP_Divide", "0", "Return"}, "Error- divide by zero.", false},
    };
    for (const Row& row : rows) {
        const std::string what = std::to_string(row.width) + " px, " + row.composed;
        send_key("Escape");
        ASSERT_TRUE(wait_for_composed("0"));
        resize_to(row.width);
        const QImage empty = testing::capture(session_->root());
        for (const std::string& k : row.keys) {
            if (k.size() > 1 && k.find_first_not_of("0123456789") == std::string::npos) {
                for (const char digit : k) send_key(std::string(1, digit).c_str());
            } else {
                send_key(k.c_str());
            }
        }
        ASSERT_TRUE(wait_for_composed(row.composed)) << what;
        check(empty, row.whole, what);
    }
}

TEST_F(Fit, AMarkedTextIsShownWholeWhenTheWindowGrowsAndMarkedAgainWhenItShrinks) {
    const QImage narrow_empty = testing::capture(session_->root());
    for (const char digit : digits(18)) send_key(std::string(1, digit).c_str());
    ASSERT_TRUE(wait_for_composed(digits(18)));
    check(narrow_empty, false, "380 px");
    send_key("Escape");
    ASSERT_TRUE(wait_for_composed("0"));
    resize_to(800);
    const QImage wide_empty = testing::capture(session_->root());
    for (const char digit : digits(18)) send_key(std::string(1, digit).c_str());
    ASSERT_TRUE(wait_for_composed(digits(18)));
    check(wide_empty, true, "800 px");
    resize_to(380);
    check(narrow_empty, false, "380 px again");
}

// Where a run of digits right-aligned in the display would begin, less the "?" button's right
// edge: 1 means the text's first column touches the button.
int columns_clear_of_help(CalculatorWindow& root, int n) {
    const QLineEdit& d = *root.display();
    const int begins =
        display_text_area(d).right() + 1 - d.fontMetrics().horizontalAdvance(QString::fromStdString(digits(n)));
    return begins - (root.help_button()->geometry().right() - d.x());
}

TEST_F(Fit, ATextIsShownWholeOnlyWithAPixelBetweenItAndTheHelpButton) {
    // Widths at which some run of digits would begin right at the button's edge, and a pixel
    // right of it.
    struct Edge {
        int clear;
        int width = 0;
        int n = 0;
    };
    std::vector<Edge> edges = {{1}, {2}};
    for (int width = 380; width < 560; ++width) {
        resize_to(width);
        for (Edge& e : edges)
            for (int n = 1; n <= 40 && e.width == 0; ++n)
                if (columns_clear_of_help(session_->root(), n) == e.clear) e = {e.clear, width, n};
        if (edges[0].width != 0 && edges[1].width != 0) break;
    }
    for (const Edge& e : edges) {
        ASSERT_NE(e.width, 0) << "no width where a text begins " << e.clear << " px right of the button";
        const std::string what = std::to_string(e.width) + " px, " + std::to_string(e.n) + " digits, " +
                                 std::to_string(e.clear - 1) + " px between them and the button";
        send_key("Escape");
        ASSERT_TRUE(wait_for_composed("0"));
        resize_to(e.width);
        ASSERT_EQ(columns_clear_of_help(session_->root(), e.n), e.clear) << what;
        const QImage empty = testing::capture(session_->root());
        for (const char digit : digits(e.n)) send_key(std::string(1, digit).c_str());
        ASSERT_TRUE(wait_for_composed(digits(e.n))) << what;
        ASSERT_LE(e.n, session_->calculator().calculated_max_len) << what << ": the width decides, not the capacity";
        check(empty, e.clear > 1, what);
    }
}

}  // namespace
}  // namespace calc
