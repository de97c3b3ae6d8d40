// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard and pointer bindings through key presses delivered to the main window.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string_view>
#include <vector>

#include "gui/bindings.h"
#include "gui/window.h"
#include "session.h"

namespace calc {
namespace {

using testing::make_active;
using testing::Session;

TEST(Bindings, KeysOfBothKeyboardsDriveTheCalculator) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"<1> <2> <asterisk> <3> <Return>", "1 | 12 | 12× | 12×3 | 36"},
        {"<KP_1> <KP_2> <KP_Multiply> <KP_3> <KP_Enter>", "1 | 12 | 12× | 12×3 | 36"},
        {"<8> <slash> <2> <Return>", "8 | 8÷ | 8÷2 | 4"},
        {"<KP_8> <KP_Divide> <KP_4> <KP_Enter>", "8 | 8÷ | 8÷4 | 2"},
        {"<minus> <KP_5> <plus> <KP_7> <KP_Add> <9> <KP_Subtract> <1> <Return>",
         "- | -5 | -5+ | -5+7 | 2+ | 2+9 | 11- | 11-1 | 10"},
        {"<1> <period> <5> <KP_Decimal> <KP_0>", "1 | 1. | 1.5 | 1.5 | 1.50"},
        {"<1> <KP_Separator> <5> <comma> <2>", "1 | 1. | 1.5 | 1.5 | 1.52"},
        {"<0> <KP_9> <KP_6> <KP_4> <KP_2> <KP_3> <KP_5> <KP_7>", "0 | 9 | 96 | 964 | 9642 | 96423 | 964235 | 9642357"},
        {"<5> <equal> <space> <Tab> <KP_Equal> <comma> <x> <Delete> <KP_Home>", "5 | 5 | 5 | 5 | 5 | 5 | 5 | 5 | 5"},
        {"<7> <8> <BackSpace> <Escape>", "7 | 78 | 7 | 0"},
        {"<2> <plus> <3> <Return> <Return>", "2 | 2+ | 2+3 | 5 | 5"},
    };
    for (const auto& [keys, displays] : cases) {
        Session s;
        EXPECT_EQ(s.type(keys), displays) << keys;
    }
}

// The keypad's decimal key as each layout has it type, and the main keyboard's comma beside it.
TEST(Bindings, TheKeypadsDecimalKeyTypesThePointOnEveryLayout) {
    struct Row {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        quint32 key_code;
        const char* text;
        std::optional<std::string_view> value;
    };
    const std::vector<Row> rows = {
        {"KP_Decimal (us)", Qt::Key_Period, Qt::KeypadModifier, 91, ".", "."},
        {"KP_Separator (de)", Qt::Key_Comma, Qt::KeypadModifier, 91, ",", "."},
        {"comma from the keypad (de, kpdl:comma)", Qt::Key_Comma, Qt::NoModifier, 91, ",", "."},
        {"period from the keypad (de, kpdl:dot)", Qt::Key_Period, Qt::NoModifier, 91, ".", "."},
        {"the main keyboard's comma", Qt::Key_Comma, Qt::NoModifier, 59, ",", std::nullopt},
        {"the main keyboard's period", Qt::Key_Period, Qt::NoModifier, 60, ".", "."},
        {"KP_Delete, NumLock off", Qt::Key_Delete, Qt::KeypadModifier, 91, "", std::nullopt},
    };
    for (const Row& row : rows) {
        const QKeyEvent e(QEvent::KeyPress, row.key, row.modifiers, row.key_code, 0, 0, QString::fromLatin1(row.text));
        EXPECT_EQ(key_value(e), row.value) << row.what;
    }
}

TEST(Bindings, UnboundKeysRequestNoRefresh) {
    Session s;
    s.type("<5>");
    for (const char* key : {"<equal>", "<space>", "<Tab>", "<x>", "<F1>", "<Up>"}) {
        s.press(key);
        EXPECT_FALSE(s.calculator()._update_job) << key;
    }
}

TEST(Bindings, PointerPressesLeaveTheKeyboardFocusOffTheDisplay) {
    Session s;
    QWidget& root = s.root();
    make_active(root);
    QTest::mouseClick(s.root().display(), Qt::LeftButton);
    EXPECT_NE(QApplication::focusWidget(), s.root().display());
    s.root().display()->setFocus();  // even when something gives it the focus
    EXPECT_NE(QApplication::focusWidget(), s.root().display());
    EXPECT_EQ(s.type("<4> <2>"), "4 | 42");
    EXPECT_EQ(s.root().display()->text(), "42");
    // A key pressed with the pointer acts, and the keyboard works afterwards.
    EXPECT_EQ(s.type("+ <1> <Return>"), "42+ | 42+1 | 43");
}

// The label of the widget with the keyboard focus, "window" for the main window.
std::string focused(Session& s) {
    QWidget* w = QApplication::focusWidget();
    if (w == &s.root()) return "window";
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->text().toStdString();
    return w == nullptr ? "nothing" : "other";
}

TEST(Bindings, TabMovesTheFocusThroughTheKeysAndSpacePressesTheFocusedKey) {
    Session s;
    QWidget& root = s.root();
    make_active(root);
    EXPECT_EQ(focused(s), "window") << "at start no key has the focus";
    EXPECT_EQ(s.type("<space> <5>"), "0 | 5") << "with no key focused, Space does nothing";

    std::string order;
    for (int i = 0; i < 19; ++i) {
        s.press("<Tab>");
        order += focused(s) + " ";
    }
    EXPECT_EQ(order, "7 8 9 ⌫ CE 4 5 6 x² √ 1 2 3 xⁿ ⁿ√ 0 . mod x! ");
    EXPECT_EQ(s.type("<space>"), "120") << "Space presses the focused key";

    // The focused key shows a dark ring, the others the grey one.
    const QImage ring_focused = s.key("x!")->grab().toImage();
    const QImage ring_plain = s.key("mod")->grab().toImage();
    EXPECT_EQ(QColor(ring_plain.pixel(0, 0)), QColor("#A9A9A9"));
    EXPECT_LT(QColor(ring_focused.pixel(0, 0)).lightness(), 60);

    // Every binding works whichever key has the focus; Return is "=", never the focused key.
    EXPECT_EQ(s.type("<Escape> <2> <plus> <3> <Return>"), "0 | 2 | 2+ | 2+3 | 5");
    EXPECT_EQ(focused(s), "x!");
    order.clear();
    for (int i = 0; i < 7; ++i) {
        s.press("<Tab>");
        order += focused(s) + " ";
    }
    EXPECT_EQ(order, "÷ × - + = ? 7 ") << "then the help button, and round again";
    s.press("<ISO_Left_Tab>");
    s.press("<ISO_Left_Tab>");
    EXPECT_EQ(focused(s), "=");
    EXPECT_EQ(s.type("<space>"), "5");

    // A pointer press gives the focus back to the window.
    QTest::mouseClick(s.root().display(), Qt::LeftButton);
    EXPECT_EQ(focused(s), "window");
    EXPECT_EQ(s.type("<space> <7>"), "5 | 7");
}

// The help box opened with the pointer over a focused key: once it closes the key has the
// focus again, as after opening it with Space, and Space presses it.
TEST(Bindings, TheHelpBoxOpenedWithThePointerGivesTheFocusBackToTheKey) {
    Session s;
    make_active(s.root());
    s.press("<Tab>");
    ASSERT_EQ(focused(s), "7");
    std::string inside;
    QTimer::singleShot(0, [&] {
        inside = QApplication::activeModalWidget() != nullptr ? "box" : "no box";
        if (QApplication::activeModalWidget() != nullptr) QApplication::activeModalWidget()->close();
    });
    QTest::mouseClick(s.root().help_button(), Qt::LeftButton);
    EXPECT_EQ(inside, "box");
    make_active(s.root());
    EXPECT_EQ(focused(s), "7");
    EXPECT_EQ(s.type("<space>"), "7");
    // A press on a key or the display still gives the focus to the window, and "?" pressed
    // then leaves it there.
    s.press("<Tab>");
    QTest::mouseClick(s.key("2"), Qt::LeftButton);
    EXPECT_EQ(focused(s), "window");
    QTimer::singleShot(0, [&] {
        if (QApplication::activeModalWidget() != nullptr) QApplication::activeModalWidget()->close();
    });
    QTest::mouseClick(s.root().help_button(), Qt::LeftButton);
    make_active(s.root());
    EXPECT_EQ(focused(s), "window");
}

TEST(Bindings, ArrowsMoveTheFocusOnTheKeypadsGrid) {
    // Keys typed from a new window, with no key focused; the key that has the focus then.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"<Tab> <Down>", "4"},
        {"<Tab> <Right> <Right> <Down>", "6"},
        {"<Tab> <Down> <Down> <Down>", "0"},
        {"<Tab> <Right> <Down> <Down> <Down>", "0"},  // "0" spans the first two columns
        {"<Tab> <Down> <Down> <Down> <Up>", "1"},
        {"<Tab> <Down> <Down> <Down> <Right>", "."},
        {"<Tab> <Right> <Right> <Down> <Down> <Down> <Left>", "0"},
        {"<Tab> <Up> <Left>", "7"},  // stopping at the edges
        // Up from every key of the second row reaches the first.
        {"<Tab> <Down> <Up>", "7"},
        {"<Tab> <Right> <Down> <Up>", "8"},
        {"<Tab> <Right> <Right> <Down> <Up>", "9"},
        {"<Tab> <Right> <Right> <Right> <Down> <Up>", "\u232B"},
        {"<Tab> <Right> <Right> <Right> <Right> <Down> <Up>", "CE"},
        {"<Tab> <Right> <Right> <Right> <Right> <Right>", "CE"},
        {"<Tab> <Right> <Right> <Right> <Right> <Down> <Down> <Down> <Down> <Down>", "="},
        // The keypad's arrows (NumLock off) alike: on the grid, not along the tab order.
        {"<Tab> <KP_Down> <KP_Right>", "5"},
        {"<Tab> <KP_Right> <KP_Right> <KP_Down> <KP_Up> <KP_Left>", "8"},
        {"<Up> <Down> <Left> <Right>", "window"},  // with no key focused they do nothing
        {"<ISO_Left_Tab>", "?"},                   // Shift+Tab from the window: the last in the order
    };
    for (const auto& [keys, key] : cases) {
        Session s;
        make_active(s.root());
        s.type(keys);
        EXPECT_EQ(focused(s), key) << keys;
        EXPECT_EQ(s.shown(), "0") << keys;
        EXPECT_FALSE(s.calculator()._update_job) << keys << ": no refresh requested";
    }
    for (const auto& [keys, shown] : std::vector<std::pair<const char*, const char*>>{
             {"<Tab> <Down> <space>", "4"}, {"<Tab> <Right> <Right> <Down> <space>", "6"}}) {
        Session s;
        make_active(s.root());
        s.type(keys);
        EXPECT_EQ(s.shown(), shown) << keys;
    }
}

}  // namespace
}  // namespace calc
