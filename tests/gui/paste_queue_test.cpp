// SPDX-License-Identifier: GPL-3.0-or-later
// The paste queue behind a modal box: the text and the keys typed after it wait while the box
// is open, and act, in order, as soon as it closes.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>

#include <string>

#include "desktop/clipboard/paste_queue.h"

namespace calc {
namespace {

TEST(PasteQueue, WhatArrivesBehindAModalBoxActsAsSoonAsTheBoxCloses) {
    // With a key typed while the box is open, and without: a key typed just after the box
    // closed comes after the text that waited for it either way.
    for (const std::string meanwhile : {"4", ""}) {
        std::string typed;
        PasteQueue queue([](std::stop_token) { return std::optional<std::string>(" 12+3 "); },
                         [&typed](std::string_view key) { typed += std::string(key) + " "; }, {});
        QDialog box;
        box.setModal(true);
        box.show();
        for (int i = 0; i < 100 && QApplication::activeModalWidget() != &box; ++i) QTest::qWait(10);
        ASSERT_EQ(QApplication::activeModalWidget(), &box);
        queue.paste();
        if (!meanwhile.empty()) queue.type(meanwhile);
        QTest::qWait(300);
        EXPECT_EQ(typed, "") << "nothing acts behind the box";
        EXPECT_TRUE(queue.pending());

        box.close();
        queue.type("5");
        QElapsedTimer clock;
        clock.start();
        while (queue.pending() && clock.elapsed() < 2000) QTest::qWait(1);
        const qint64 after = clock.elapsed();
        EXPECT_EQ(typed, "1 2 + 3 " + (meanwhile.empty() ? "" : meanwhile + " ") + "5 ")
            << "the text's keys, then the keys typed after it, in order";
        // At once, as a person sees it: within a quarter of a second, not after half a second.
        EXPECT_LT(after, 250) << "ms from the box closing to the keys";
    }
}

// A text that types nothing ("1,5" is no calculation) is answered once, as a key that changes
// nothing is, and the keys after it act.
TEST(PasteQueue, ATextThatTypesNothingIsAnswered) {
    std::string typed;
    int answered = 0;
    PasteQueue queue([](std::stop_token) { return std::optional<std::string>("1,5"); },
                     [&typed](std::string_view key) { typed += std::string(key) + " "; }, [&answered] { ++answered; });
    queue.paste();
    queue.type("7");
    QElapsedTimer clock;
    clock.start();
    while (queue.pending() && clock.elapsed() < 2000) QTest::qWait(1);
    EXPECT_EQ(typed, "7 ");
    EXPECT_EQ(answered, 1);
}

}  // namespace
}  // namespace calc
