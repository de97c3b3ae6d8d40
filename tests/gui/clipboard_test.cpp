// SPDX-License-Identifier: GPL-3.0-or-later
// Copy and paste through the clipboard, from the keyboard and the display's menu; the
// display's text is never selected.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "session.h"

namespace calc {
namespace {

using testing::make_active;
using testing::Session;

std::string clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }
void set_clipboard(const char* text) { QGuiApplication::clipboard()->setText(QString::fromUtf8(text)); }

TEST(Clipboard, CopyTakesTheWholeDisplayTextAndPasteTypesWholeCalculations) {
    Session s;
    s.type("1 2 × 3 +");
    set_clipboard("");
    s.press("<Control-c>");
    EXPECT_EQ(clipboard(), "36+");
    s.type("123456789012345678901234");
    set_clipboard("");
    s.press("<Control-Insert>");
    EXPECT_EQ(clipboard(), "36+123456789012345678901234") << "the composed text, not the shortened one";
    const std::string shown = s.shown();
    ASSERT_TRUE(shown.starts_with("...")) << shown;
    EXPECT_TRUE(std::string("36+123456789012345678901234").ends_with(shown.substr(3))) << shown;

    s.restart();
    set_clipboard(" 12.5 ");
    EXPECT_EQ(s.type("<Control-v>"), "12.5");
    set_clipboard("*2");
    EXPECT_EQ(s.type("<Shift-Insert>"), "12.5×2");
    for (const char* rejected : {"1,5", "1e5", "(1+2j)", "12 apples"}) {
        set_clipboard(rejected);
        EXPECT_EQ(s.type("<Control-v>"), "12.5×2") << rejected;
    }
    EXPECT_EQ(s.type("<Return>"), "25");
    set_clipboard("7");
    EXPECT_EQ(s.type("<Control-v>"), "7") << "after a result, as typing does";

    s.type("÷ 0 =");
    set_clipboard("");
    s.press("<Control-c>");
    EXPECT_EQ(clipboard(), "Error- divide by zero.");
    // A failed key's text is what is shown, and so what is copied, until the next key.
    EXPECT_EQ(s.type("CE 171 x!"), "0 | 1 | 17 | 171 | Error: UI");
    s.press("<Control-c>");
    EXPECT_EQ(clipboard(), "Error: UI");
    // Only the exact combinations copy: Ctrl+Shift+C changes neither the clipboard nor the display.
    set_clipboard("kept");
    s.press("<Control-Shift-c>");
    EXPECT_EQ(clipboard(), "kept");
    EXPECT_EQ(s.shown(), "Error: UI");
    // The next key starts afresh, and a copy then takes what it shows.
    EXPECT_EQ(s.type("5"), "5");
    s.press("<Control-c>");
    EXPECT_EQ(clipboard(), "5") << "the failure's text is copied only while it is shown";
    // Other modifier combinations do what the plain key does.
    EXPECT_EQ(s.type("<Control-5> <Shift-Escape>"), "55 | 0");
}

// Opens the display's menu with `open` (by default button 3 on the display) and chooses
// `item` from it.
void choose_from_display_menu(Session& s, const char* item, const std::function<void()>& open = {}) {
    bool chosen = false;
    // Acts once the menu is open: `open` may run the event loop before it opens the menu.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        watch.stop();
        QStringList items;
        for (QAction* a : menu->actions()) items << a->text() + " " + a->shortcut().toString();
        EXPECT_EQ(items, QStringList({"Copy Ctrl+C", "Paste Ctrl+V"})) << "its items name their shortcuts";
        const QRect display(s.root().display()->mapToGlobal(QPoint(0, 0)), s.root().display()->size());
        EXPECT_TRUE(display.contains(menu->geometry().topLeft())) << "opened at the display";
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String(item)) {
                a->trigger();
                chosen = true;
            }
        menu->close();
    });
    watch.start(5);
    if (open) {
        open();
    } else {
        QTest::mouseClick(s.root().display(), Qt::RightButton);
    }
    EXPECT_TRUE(chosen) << item;
}

TEST(Clipboard, TheDisplaysMenuCopiesAndPastes) {
    Session s;
    s.type("1 2 × 3 +");
    set_clipboard("");
    choose_from_display_menu(s, "Copy");
    EXPECT_EQ(clipboard(), "36+");
    set_clipboard("4=");
    choose_from_display_menu(s, "Paste");
    EXPECT_EQ(s.shown(), "36+") << "'=' is not a character that a paste types";
    set_clipboard("4");
    choose_from_display_menu(s, "Paste");
    EXPECT_EQ(s.shown(), "36+4");
}

TEST(Clipboard, TheMenuKeyAndShiftF10OpenTheDisplaysMenu) {
    Session s;
    s.type("4 2");
    for (const char* key : {"<Menu>", "<Shift-F10>"}) {
        set_clipboard("");
        choose_from_display_menu(s, "Copy", [&] { s.press(key); });
        EXPECT_EQ(clipboard(), "42") << key;
    }
    // Also while a key has the keyboard focus.
    make_active(s.root());
    s.press("<Tab>");
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(s.key("7")));
    set_clipboard("");
    choose_from_display_menu(s, "Copy", [&] { s.press("<Menu>"); });
    EXPECT_EQ(clipboard(), "42");
    EXPECT_EQ(s.type("<F10> <Control-F10>"), "42 | 42") << "F10 alone or with Ctrl does nothing";
}

TEST(Clipboard, AMenuOpenedFromTheKeyboardHasItsFirstItemSelected) {
    for (const char* how : {"<Menu>", "<Shift-F10>", "pointer"}) {
        Session s;
        QString active = "(the menu never opened)";
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr || !menu->isVisible()) return;
            QTest::qWait(50);  // whatever the menu does once shown
            active = menu->activeAction() != nullptr ? menu->activeAction()->text() : QString("(none)");
            watch.stop();
            menu->close();
        });
        watch.start(5);
        if (std::string_view(how) == "pointer") {
            QTest::mouseClick(s.root().display(), Qt::RightButton);
        } else {
            s.press(how);
        }
        EXPECT_EQ(active, std::string_view(how) == "pointer" ? "(none)" : "Copy") << how;
    }
}

TEST(Clipboard, TheDisplaysTextIsNeverSelected) {
    Session s;
    s.type("1 2 3 4 5");
    QLineEdit* display = s.root().display();
    QTest::mouseDClick(display, Qt::LeftButton);
    EXPECT_FALSE(display->hasSelectedText());
    const QPoint from = display->rect().center() + QPoint(40, 0);
    QTest::mousePress(display, Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, QPointF(from - QPoint(80, 0)), display->mapToGlobal(from - QPoint(80, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(display, &drag);
    QTest::mouseRelease(display, Qt::LeftButton, {}, from - QPoint(80, 0));
    EXPECT_FALSE(display->hasSelectedText());
    EXPECT_EQ(s.type("6"), "123456");
}

}  // namespace
}  // namespace calc
