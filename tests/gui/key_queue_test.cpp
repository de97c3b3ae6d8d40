// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/key_queue.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QObject>
#include <string>

namespace calc {
namespace {

std::unique_ptr<QEvent> key(char c) {
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(QLatin1Char(c)));
}

// The texts of the keys ready now, in order.
std::string take_all(KeyQueue& queue) {
    std::string out;
    while (auto ready = queue.take_ready()) out += static_cast<QKeyEvent&>(*ready->event).text().toStdString();
    return out;
}

TEST(KeyQueue, KeysLeaveInTypedOrderWhateverTheOrderOfTheAnswers) {
    QObject receiver;
    KeyQueue queue;
    const auto a = queue.wait(&receiver, key('a'));
    const auto b = queue.wait(&receiver, key('b'));
    queue.pass(&receiver, key('c'));  // needs no answer, but comes after a and b
    const auto d = queue.wait(&receiver, key('d'));
    EXPECT_EQ(queue.unanswered(), 3U);
    queue.answer(d, false);
    queue.answer(b, true);  // consumed by the screen reader: never delivered
    EXPECT_EQ(take_all(queue), "");
    queue.answer(a, false);
    EXPECT_EQ(take_all(queue), "acd");
    EXPECT_EQ(queue.size(), 0U);
    EXPECT_EQ(queue.unanswered(), 0U);
    // Answers for keys that have gone, repeated or never given change nothing, nor the count.
    queue.answer(a, false);
    queue.answer(d + 100, false);
    EXPECT_EQ(queue.unanswered(), 0U);
    const auto e = queue.wait(&receiver, key('e'));
    const auto f = queue.wait(&receiver, key('f'));
    queue.answer(f + 1, false);
    EXPECT_EQ(queue.unanswered(), 2U);
    EXPECT_EQ(take_all(queue), "");
    queue.answer(e, false);
    queue.answer(e, true);
    EXPECT_EQ(queue.unanswered(), 1U);
    EXPECT_EQ(take_all(queue), "e");
    queue.answer(f, false);
    EXPECT_EQ(take_all(queue), "f");
}

TEST(KeyQueue, AnAnswerFindsItsKeyAmongManyWaiting) {
    QObject receiver;
    KeyQueue queue;
    constexpr int kKeys = 100000;
    std::uint64_t first = 0;
    for (int i = 0; i < kKeys; ++i) {
        const auto id = queue.wait(&receiver, key(static_cast<char>('a' + i % 26)));
        if (i == 0) first = id;
    }
    // Answered from the newest to the oldest: nothing goes until the oldest is answered.
    for (int i = kKeys - 1; i > 0; --i) queue.answer(first + static_cast<std::uint64_t>(i), i % 2 == 0);
    EXPECT_EQ(queue.unanswered(), 1U);
    EXPECT_FALSE(queue.take_ready());
    queue.answer(first, false);
    const std::string delivered = take_all(queue);
    ASSERT_EQ(delivered.size(), static_cast<std::size_t>(kKeys / 2 + 1));  // 0 and the odd ones
    EXPECT_EQ(delivered.substr(0, 4), "abdf");
}

TEST(KeyQueue, AKeyWhoseReceiverWentIsDropped) {
    KeyQueue queue;
    auto receiver = std::make_unique<QObject>();
    const auto a = queue.wait(receiver.get(), key('a'));
    QObject other;
    queue.pass(&other, key('b'));
    receiver.reset();
    queue.answer(a, false);
    EXPECT_EQ(take_all(queue), "b");
}

}  // namespace
}  // namespace calc
