// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology sees: the names of the keys, and the display's value and its
// change events.
#include <QtGui/private/qguiapplication_p.h>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "desktop/accessibility/announcer.h"
#include "desktop/accessibility/display_accessible.h"
#include "gui/help.h"
#include "gui/window.h"
#include "session.h"

namespace calc {
namespace {

using testing::Session;

std::string accessible(QObject* o, QAccessible::Text t) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
    return iface != nullptr ? iface->text(t).toStdString() : "<no interface>";
}

TEST(Accessibility, EveryKeySaysWhatItDoes) {
    const std::map<std::string, std::string> names = {
        {"0", "zero"},
        {"1", "one"},
        {"2", "two"},
        {"3", "three"},
        {"4", "four"},
        {"5", "five"},
        {"6", "six"},
        {"7", "seven"},
        {"8", "eight"},
        {"9", "nine"},
        {".", "decimal point"},
        {"⌫", "backspace"},
        {"CE", "clear"},
        {"x²", "square"},
        {"√", "square root"},
        {"x!", "factorial"},
        {"xⁿ", "x to the power n"},
        {"ⁿ√", "nth root of x"},
        {"mod", "modulo"},
        {"÷", "divide"},
        {"×", "multiply"},
        {"-", "minus"},
        {"+", "plus"},
        {"=", "equals"},
        {"?", "help"},
    };
    Session s;
    for (const auto& [label, name] : names) {
        QPushButton* key = s.key(label);
        ASSERT_NE(key, nullptr) << label;
        EXPECT_EQ(accessible(key, QAccessible::Name), name) << label;
        EXPECT_EQ(key->text().toStdString(), label) << "the label stays as it is";
    }
    EXPECT_EQ(s.root().keys().size() + 1, names.size());
}

// What the platform's bridge would receive: the words announced (Qt 6.8), or the names of the
// notifications shown and the objects, whose names a screen reader may read only later.
std::vector<std::string>* announced = nullptr;
std::vector<QAccessible::Id> announced_objects;

void record_update(QAccessibleEvent* event) {
    if (announced == nullptr) return;
#if CALC_QT_HAS_ANNOUNCEMENTS
    if (event->type() == QAccessible::Announcement) {
        announced->push_back(static_cast<QAccessibleAnnouncementEvent*>(event)->message().toStdString());
    }
#else
    QAccessibleInterface* iface = event->accessibleInterface();
    if (event->type() == QAccessible::ObjectShow && iface != nullptr && iface->role() == QAccessible::Notification) {
        announced->push_back(iface->text(QAccessible::Name).toStdString());
        announced_objects.push_back(QAccessible::uniqueId(iface));
    }
#endif
}

// As when a screen reader is running: Qt then sends accessibility events, which the handler
// receives in place of the platform's bridge.
class ScreenReader {
public:
    explicit ScreenReader(std::vector<std::string>& out)
        : platform_(QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        announced = &out;
        announced_objects.clear();
        QAccessible::installUpdateHandler(record_update);
        platform_->setActive(true);
    }
    ~ScreenReader() {
        platform_->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        announced = nullptr;
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

private:
    QPlatformAccessibility* platform_;
};

TEST(Accessibility, EachNewDisplayTextIsAnnouncedOnceAndWhole) {
    Session s;
    QLineEdit* display = s.root().display();
    EXPECT_EQ(accessible(display, QAccessible::Name), "Display");
    std::vector<std::string> heard;
    {
        ScreenReader reader(heard);
#if !CALC_QT_HAS_ANNOUNCEMENTS
        // The status bar, the window's last child, holds nothing before the first answer.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&s.root());
        QAccessibleInterface* status = window->child(window->childCount() - 1);
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->text(QAccessible::Name), "Result");
        EXPECT_EQ(status->childCount(), 0);
        EXPECT_EQ(status->child(0), nullptr);
#endif
        s.type("1 2 × 3 +");
        EXPECT_EQ(accessible(display, QAccessible::Value), "36+");
        s.type("4 = =");  // each "=" is answered, the second with the same text
        s.type("÷ 0 =");
        EXPECT_EQ(s.shown(), "...- divide by zero.");
        EXPECT_EQ(accessible(display, QAccessible::Value), "Error- divide by zero.") << "the whole text";
        s.type("CE 171 x!");
    }
    // In words: a screen reader reads "-" as "dash" and "_" as "line".
    const std::vector<std::string> expected = {
        "1",
        "12",
        "12 times",
        "12 times 3",
        "36 plus",
        "36 plus 4",
        "40",
        "40",
        "40 divided by",
        "40 divided by 0",
        "Error divide by zero",
        "0",
        "1",
        "17",
        "171",
        "Error the key failed",
    };
    EXPECT_EQ(heard, expected);
#if !CALC_QT_HAS_ANNOUNCEMENTS
    // Each answer is an object of its own: read after all the later keys, the last ones kept
    // still say their own key's text, never a later one's.
    ASSERT_EQ(announced_objects.size(), expected.size());
    const std::size_t kept = std::min(expected.size(), Announcer::kKeptAnswers);
    for (std::size_t i = expected.size() - kept; i < expected.size(); ++i) {
        QAccessibleInterface* answer = QAccessible::accessibleInterface(announced_objects[i]);
        ASSERT_NE(answer, nullptr) << i;
        EXPECT_EQ(answer->text(QAccessible::Name).toStdString(), expected[i]) << i;
    }
#endif
    s.type("7");
    EXPECT_EQ(heard, expected) << "nothing is announced without a screen reader";
#if !CALC_QT_HAS_ANNOUNCEMENTS
    // One answer more, and the oldest is gone: the newest 16 are kept.
    const std::vector<QAccessible::Id> first = announced_objects;
    {
        std::vector<std::string> more;
        ScreenReader reader(more);
        s.type("8");
        EXPECT_EQ(more.size(), 1U);
    }
    EXPECT_EQ(QAccessible::accessibleInterface(first.front()), nullptr);
    EXPECT_NE(QAccessible::accessibleInterface(first[1]), nullptr);
#endif
}

TEST(Accessibility, AKeyThatChangesNothingIsAnsweredWithTheTextAsItIs) {
    Session s;
    std::vector<std::string> heard;
    {
        ScreenReader reader(heard);
        s.type("0");    // a digit that leaves the same text
        s.type("5 =");  // "=" with nothing pending
        QGuiApplication::clipboard()->setText(QStringLiteral("not a calculation"));
        s.press("<Control-v>");     // a paste that types nothing
        s.root().resize(500, 600);  // a refresh that no key caused says nothing
        s.shown();
        s.type("CE - 8 x\u207F . 5 =");  // a complex result
        s.type("+");                     // an operator on it is ignored
    }
    ASSERT_GE(heard.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 6),
              (std::vector<std::string>{"0", "5", "5", "5", "0", "minus"}));
    EXPECT_EQ(heard[heard.size() - 1], heard[heard.size() - 2]) << "the ignored operator repeats the complex result";
    EXPECT_NE(heard.back().find(" plus 2.8284271247461903 j"), std::string::npos) << heard.back();
}

TEST(Accessibility, TheDisplayIsReadOnlyStaticTextAndTheAnnouncementsAreNotDrawn) {
    Session s;
    std::vector<std::string> heard;
    ScreenReader reader(heard);
    s.type("4 2");
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(s.root().display());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->role(), QAccessible::StaticText);
    EXPECT_TRUE(display->state().readOnly);
    EXPECT_FALSE(display->state().editable);
    EXPECT_EQ(display->editableTextInterface(), nullptr) << "no other program can write the display";
    ASSERT_NE(display->textInterface(), nullptr);
    EXPECT_EQ(display->textInterface()->text(0, display->textInterface()->characterCount()), "42");
    display->setText(QAccessible::Value, QStringLiteral("HACKED"));
    EXPECT_EQ(s.shown(), "42");

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&s.root());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Calculator");
#if CALC_QT_HAS_ANNOUNCEMENTS
    EXPECT_EQ(window->childCount(), static_cast<int>(s.root().findChildren<QWidget*>().size()))
        << "the announcements are events: no accessible object stands for them";
#else
    // The window's last accessible child is the status bar holding the notification.
    QAccessibleInterface* status = window->child(window->childCount() - 1);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(status->parent(), window);
    EXPECT_EQ(window->indexOfChild(status), window->childCount() - 1);
    ASSERT_EQ(status->childCount(), 1);
    EXPECT_EQ(status->child(0)->role(), QAccessible::Notification);
    EXPECT_EQ(status->child(0)->text(QAccessible::Name), "42");
    EXPECT_EQ(status->child(0)->parent(), status);
    EXPECT_EQ(window->childCount() - 1, static_cast<int>(s.root().findChildren<QWidget*>().size()))
        << "one accessible child more than the window has widgets";
#endif

    // A shortened display: the text is the whole text; only the characters shown have a place,
    // the last ones where the field draws its end.
    s.type("CE 12345678901234567890123456789");
    const std::string shown = s.shown();
    ASSERT_EQ(shown.substr(0, 3), "...");
    QAccessibleTextInterface* text = display->textInterface();
    EXPECT_EQ(text->text(0, text->characterCount()), "12345678901234567890123456789");
    const int hidden = text->characterCount() - static_cast<int>(shown.size() - 3);
    EXPECT_TRUE(text->characterRect(hidden - 1).isEmpty()) << "a hidden character has no place";
    const QRect first_shown = text->characterRect(hidden);
    const QRect last = text->characterRect(text->characterCount() - 1);
    ASSERT_FALSE(first_shown.isEmpty());
    EXPECT_LT(first_shown.right(), last.left());
    const QRect area = display_text_area(*s.root().display());
    EXPECT_EQ(last.right(), s.root().display()->mapToGlobal(area.topRight()).x()) << "the text ends at the field's end";
    EXPECT_EQ(text->offsetAtPoint(last.center()), text->characterCount() - 1);
}

// The help text is static text with a text interface: a screen reader reviews it a line at a
// time, each line with its place, one below the other, inside the label.
TEST(Accessibility, TheHelpTextIsReadLineByLine) {
    Session s;
    std::vector<std::string> lines;
    std::vector<QRect> starts;
    QRect dash;  // the "-" after the second line's indent
    QRect label_rect;
    QTimer::singleShot(0, [&] {
        auto* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QWidget*>("help text");
        ASSERT_NE(label, nullptr);
        label_rect = QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::StaticText);
        // Named by its text, which Orca reads out with the box's title.
        EXPECT_TRUE(iface->text(QAccessible::Name).startsWith("Basic Calculations\n"));
        QAccessibleTextInterface* text = iface->textInterface();
        ASSERT_NE(text, nullptr);
        int start = 0;
        int end = 0;
        QString line = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
        while (start >= 0) {
            lines.push_back(line.toStdString());
            starts.push_back(text->characterRect(start));
            EXPECT_EQ(text->offsetAtPoint(starts.back().center()), start);
            if (lines.size() == 2) dash = text->characterRect(start + 4);
            line = text->textAfterOffset(start, QAccessible::LineBoundary, &start, &end);
        }
        box->close();
    });
    QTest::mouseClick(s.root().help_button(), Qt::LeftButton);
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], "Basic Calculations\n");
    EXPECT_EQ(lines[6], "\n");
    EXPECT_EQ(lines[20], "        and then press the factorial button.");
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_TRUE(label_rect.contains(starts[i])) << "line " << i;
        if (i > 0) {
            EXPECT_GT(starts[i].top(), starts[i - 1].bottom() - 2) << "line " << i << " below the one before";
        }
    }
    EXPECT_GT(dash.left(), starts[0].left() + 2 * dash.width()) << "an indented line's text starts further right";
}

}  // namespace
}  // namespace calc
