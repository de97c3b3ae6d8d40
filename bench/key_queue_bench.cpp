// SPDX-License-Identifier: GPL-3.0-or-later
// The key forwarder's cost per key with 10, 1,000 and 100,000 keys already waiting for the
// screen reader (the oldest unanswered, so none leaves): each step adds a key and answers it,
// the answer finding the newest key behind all the others. The cost must not grow with them.
#include <benchmark/benchmark.h>

#include <QKeyEvent>
#include <QObject>

#include "desktop/accessibility/key_queue.h"

namespace {

std::unique_ptr<QEvent> key() {
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
}

void BM_KeyBehindOutstanding(benchmark::State& state) {
    QObject receiver;
    calc::KeyQueue queue;
    for (std::int64_t i = 0; i < state.range(0); ++i) queue.wait(&receiver, key());
    for (auto _ : state) {
        const std::uint64_t id = queue.wait(&receiver, key());
        queue.answer(id, false);
        benchmark::DoNotOptimize(queue.take_ready());  // nothing: the oldest is still unanswered
    }
    state.counters["outstanding"] = static_cast<double>(state.range(0));
}
// A fixed count of steps, as every step leaves its key in the queue.
BENCHMARK(BM_KeyBehindOutstanding)->Arg(10)->Arg(1000)->Arg(100000)->Iterations(200000);

}  // namespace

BENCHMARK_MAIN();
