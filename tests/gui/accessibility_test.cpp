// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology sees: the names of the keys, and the display's value and its
// change events.
#include <QtGui/private/qguiapplication_p.h>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <vector>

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
        {"0", "zero"},          {"1", "one"},       {"2", "two"},    {"3", "three"},    {"4", "four"},
        {"5", "five"},          {"6", "six"},       {"7", "seven"},  {"8", "eight"},    {"9", "nine"},
        {".", "decimal point"}, {"⌫", "backspace"}, {"CE", "clear"}, {"x²", "square"},  {"√", "square root"},
        {"x!", "factorial"},    {"xⁿ", "power"},    {"ⁿ√", "root"},  {"mod", "modulo"}, {"÷", "divide"},
        {"×", "multiply"},      {"-", "minus"},     {"+", "plus"},   {"=", "equals"},   {"?", "help"},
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

std::vector<std::string>* value_changes = nullptr;

void record_update(QAccessibleEvent* event) {
    if (event->type() == QAccessible::ValueChanged && value_changes != nullptr)
        value_changes->push_back(static_cast<QAccessibleValueChangeEvent*>(event)->value().toString().toStdString());
}

TEST(Accessibility, TheDisplayAnnouncesItsValue) {
    Session s;
    QLineEdit* display = s.root().display();
    EXPECT_EQ(accessible(display, QAccessible::Name), "Display");

    // As when a screen reader is running: Qt then sends accessibility events, which the
    // handler receives in place of the platform's bridge.
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(platform, nullptr);
    std::vector<std::string> changes;
    value_changes = &changes;
    QAccessible::installUpdateHandler(record_update);
    platform->setActive(true);
    s.type("1 2 × 3 +");
    EXPECT_EQ(accessible(display, QAccessible::Value), "36+");
    s.type("4 =");
    EXPECT_EQ(accessible(display, QAccessible::Value), "40");
    s.type("÷ 0 =");
    EXPECT_EQ(accessible(display, QAccessible::Value), "...- divide by zero.");
    platform->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    value_changes = nullptr;

    const std::vector<std::string> expected = {"1",    "12", "12×", "12×3", "36+",
                                               "36+4", "40", "40÷", "40÷0", "...- divide by zero."};
    EXPECT_EQ(changes, expected);
}

}  // namespace
}  // namespace calc
