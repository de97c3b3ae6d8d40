// SPDX-License-Identifier: GPL-3.0-or-later
// The keys' press action, as assistive technology calls it: one press at once, in order,
// nothing behind the help box; and the keypad's order whatever the application's direction.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "gui/help.h"
#include "gui/window.h"
#include "session.h"

namespace calc {
namespace {

using testing::Session;

void press(QPushButton* key) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(key);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->actionInterface(), nullptr);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// The presses run once the caller has had its answer, as the event loop goes on.
void settle() { QCoreApplication::processEvents(); }

TEST(Accessibility, EachPressActionIsOnePressAtOnceAndNothingActsBehindTheHelpBox) {
    Session s;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(s.key("7"))->role(), QAccessible::Button);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(s.key("7"))
                    ->actionInterface()
                    ->actionNames()
                    .contains(QAccessibleActionInterface::pressAction()));
    press(s.key("1"));
    press(s.key("1"));
    settle();
    EXPECT_EQ(s.shown(), "11") << "two presses with no gap are two presses";
    for (const char* k : {"CE", "2", "×", "3", "×", "2", "="}) press(s.key(k));
    settle();
    EXPECT_EQ(s.shown(), "12") << "in the order they come";

    // While the help box is open, pressing "?" again or a key behind it does nothing.
    int boxes = 0;
    std::string behind;
    // Acts from inside the box's event loop as soon as it is shown (before the test session's
    // own filter dismisses it: a filter installed later runs first).
    class OnShow final : public QObject {
    public:
        explicit OnShow(std::function<void(HelpBox*)> act) : act_(std::move(act)) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show) {
                if (auto* box = dynamic_cast<HelpBox*>(watched)) QTimer::singleShot(0, box, [this, box] { act_(box); });
            }
            return false;
        }

    private:
        std::function<void(HelpBox*)> act_;
    } on_show([&](HelpBox* box) {
        ++boxes;
        press(s.key("?"));
        press(s.key("7"));
        settle();
        behind = s.shown();
        box->done(0);
    });
    QCoreApplication::instance()->installEventFilter(&on_show);
    press(s.key("?"));
    press(s.key("?"));  // before the first box is shown
    settle();
    QCoreApplication::instance()->removeEventFilter(&on_show);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(behind, "12") << "a key behind the help box did not act";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    press(s.key("7"));
    settle();
    EXPECT_EQ(s.shown(), "7") << "after the box, keys act again";
}

TEST(Accessibility, TheKeypadReadsLeftToRightWhateverTheApplicationsDirection) {
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);  // as Qt's -reverse or an RTL locale
    Session s;
    EXPECT_LT(s.key("7")->x(), s.key("8")->x());
    EXPECT_EQ(s.root().layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(s.key("x!")->layoutDirection(), Qt::LeftToRight);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

}  // namespace
}  // namespace calc
