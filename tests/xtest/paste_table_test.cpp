// SPDX-License-Identifier: GPL-3.0-or-later
// Pasting from clipboard owners that misbehave, on a real X server (run under
// tests/support/with_xvfb.sh): every owner mode of tools/hostile_owner, at several moments,
// times the keys typed while the paste is pending (a second Ctrl+V and the help box among
// them). Each row's display is the engine's for the keys that should act, in their order:
// the pasted keys first, then the keys typed meanwhile as typed, a second paste reading the
// clipboard again in its place; nothing acts while the help box is open. Throughout, the
// window's thread never stops for a second.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/paste.h"
#include "engine_session.h"
#include "evaluation/evaluation.h"
#include "gui/window.h"

namespace calc::testing {
namespace {

struct Owner {
    const char* mode;
    int delay_ms;
    const char* text;  // what it offers, for the modes that offer one
    bool types;        // whether a paste from it types its text
    const char* why;
};

// The largest paste that is read, and one byte more: a digit and spaces.
const std::string kLargest = "5" + std::string(4095, ' ');
const std::string kTooLarge = "6" + std::string(4096, ' ');

const std::vector<Owner> owners = {
    {"answer", 0, "12+3", true, "at once"},
    {"answer", 300, "4\u00D75", true, "after 0.3 s"},
    {"answer", 1000, "7-2", true, "after 1 s, within the 2-s deadline"},
    {"string", 300, "6/2", true, "as STRING only"},
    {"answer", 2600, "9", false, "after the deadline"},
    {"silent", 0, "", false, "never"},
    {"types", 0, "8\u00F72", true, "other bytes as STRING and TEXT than as UTF8_STRING"},
    {"answer", 0, kLargest.c_str(), true, "exactly 4 KiB"},
    {"answer", 0, kTooLarge.c_str(), false, "4 KiB and one byte"},
    {"big", 0, "", false, "5 KiB, whose first 4 KiB would be a calculation"},
    {"chunks", 0, "", false, "5 KiB in two pieces (more after the first 4 KiB)"},
    {"wrong", 0, "", false, "numbers, not text"},
    {"dies", 0, "", false, "by dying"},
};

// Keys typed 100 ms after Ctrl+V; "^V" is a second Ctrl+V, "?" opens the help box and closes
// it once the owner has answered (or given up).
const std::vector<std::vector<std::string>> meanwhile = {
    {}, {"8"}, {"+", "6"}, {"<Escape>", "3"}, {"^V", "2"}, {"?"},
};

std::string key_value_of(const std::string& key) { return key == "<Escape>" ? "CE" : key; }

void send(QWidget& window, const std::string& key) {
    if (key == "^V") {
        QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    } else if (key == "<Escape>") {
        QTest::keyClick(&window, Qt::Key_Escape);
    } else {
        QTest::keyClicks(&window, QString::fromStdString(key));
    }
}

struct Row {
    Owner owner;
    std::vector<std::string> keys;
};

std::vector<Row> rows() {
    std::vector<Row> all;
    for (const Owner& owner : owners)
        for (const std::vector<std::string>& keys : meanwhile) all.push_back({owner, keys});
    return all;
}

class PasteTable : public ::testing::TestWithParam<Row> {};

TEST_P(PasteTable, PastedKeysActFirstThenTheKeysTypedMeanwhileAndNothingBehindTheHelpBox) {
    const Owner& owner = GetParam().owner;
    const std::vector<std::string>& keys = GetParam().keys;
    const QString owner_path = qEnvironmentVariable("CALC_HOSTILE_OWNER");
    ASSERT_FALSE(owner_path.isEmpty()) << "CALC_HOSTILE_OWNER names tools/hostile_owner";
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));

    QProcess server;
    server.start(owner_path,
                 {QString::fromLatin1(owner.mode), QString::number(owner.delay_ms), QString::fromUtf8(owner.text)});
    ASSERT_TRUE(server.waitForReadyRead(5000));
    ASSERT_EQ(server.readLine().trimmed(), "ready");

    Calculator* calculator = nullptr;
    CalculatorParts parts = create_calculator([&calculator](const Payload& p) { operation_callback(p, *calculator); });
    calculator = parts.calculator.get();
    CalculatorWindow& window = *parts.root;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The window's thread answers throughout: the longest gap between 20-ms ticks.
    QElapsedTimer since_tick;
    qint64 longest_gap = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { longest_gap = std::max(longest_gap, since_tick.restart()); });
    since_tick.start();
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.start(20);

    const bool help = keys == std::vector<std::string>{"?"};
    std::string shown_while_open = "(the box never opened)";
    bool closed = !help;
    if (help) {
        const int close_at = owner.types ? owner.delay_ms + 600 : 2600;
        QTimer::singleShot(100, Qt::PreciseTimer, &window, [&] { window.help_button()->click(); });
        QTimer::singleShot(close_at - 50, Qt::PreciseTimer, &window, [&] {
            if (QApplication::activeModalWidget() != nullptr) shown_while_open = calculator->display_text();
        });
        QTimer::singleShot(close_at, Qt::PreciseTimer, &window, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
            closed = true;
        });
    }
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    QTest::qWait(100);
    if (!help)
        for (const std::string& k : keys) send(window, k);

    QElapsedTimer waited;
    waited.start();
    while ((!closed || window.paste_pending() || QApplication::activeModalWidget() != nullptr ||
            calculator->_update_job) &&
           waited.elapsed() < 8000)
        QTest::qWait(20);
    EXPECT_FALSE(window.paste_pending()) << "the paste never ended";

    // The engine's display for what should act, in order.
    EngineSession expected;
    const auto paste_keys = [&] {
        if (owner.types)
            for (const std::string_view k : keys_for_paste(owner.text)) expected.press(k);
    };
    paste_keys();
    for (const std::string& k : keys) {
        if (k == "^V") {
            paste_keys();
        } else if (k != "?") {
            expected.press(key_value_of(k));
        }
    }
    EXPECT_EQ(calculator->display_text(), expected.calculator().display_text());
    if (help) {
        // An answer at once comes before "?", 100 ms later; any other waits for the box.
        EngineSession before_box;
        if (owner.types && owner.delay_ms < 100)
            for (const std::string_view k : keys_for_paste(owner.text)) before_box.press(k);
        EXPECT_EQ(shown_while_open, before_box.calculator().display_text()) << "a paste acted behind the help box";
    }
    EXPECT_LT(longest_gap, 1000) << "the window's thread stopped for " << longest_gap << " ms";
    server.kill();
    server.waitForFinished(2000);
}

std::string row_name(const ::testing::TestParamInfo<Row>& info) {
    std::string name = std::string(info.param.owner.mode) + "_" + std::to_string(info.param.owner.delay_ms) + "ms";
    if (const std::size_t size = std::strlen(info.param.owner.text); size >= 4096)
        name += "_" + std::to_string(size) + "B";
    if (info.param.keys.empty()) name += "_alone";
    for (const std::string& k : info.param.keys) {
        if (k == "^V")
            name += "_CtrlV";
        else if (k == "?")
            name += "_help";
        else if (k == "<Escape>")
            name += "_Escape";
        else if (k == "+")
            name += "_plus";
        else
            name += "_" + k;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(OwnersTimesKeys, PasteTable, ::testing::ValuesIn(rows()), row_name);

}  // namespace
}  // namespace calc::testing
