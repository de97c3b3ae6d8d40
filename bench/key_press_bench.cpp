// SPDX-License-Identifier: GPL-3.0-or-later
// Single key presses: the slowest of the worst sequences and the median of ordinary keys, on
// the engine with the real dispatcher; ordinary keys also through the real window
// (offscreen), from the pointer and the keyboard. The deferred refresh runs after each key,
// untimed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine_session.h"
#include "session.h"

namespace {

using Clock = std::chrono::steady_clock;

// Plays `setup` untimed (or, when `typed` is given, starts as if it had been typed), then
// times each key of `measured`; reports the slowest key in ms and the median in
// microseconds over all iterations.
enum class Refresh { untimed, timed };

template <class Session = calc::testing::EngineSession>
void run(benchmark::State& state, const std::string& setup, const std::string& measured, const std::string& typed = "",
         Refresh refresh = Refresh::untimed) {
    const std::vector<std::string> before = calc::testing::split_keys(setup);
    const std::vector<std::string> keys = calc::testing::split_keys(measured);
    Session session;
    std::vector<double> times;
    for (auto _ : state) {
        session.calculator().clear_all_state();
        session.calculator().current_input = typed;
        session.calculator().expression_string = typed;
        session.shown();
        for (const std::string& k : before) session.press(k);
        session.shown();
        double total = 0;
        for (const std::string& k : keys) {
            const auto start = Clock::now();
            session.press(k);
            if (refresh == Refresh::timed) session.shown();
            const double s = std::chrono::duration<double>(Clock::now() - start).count();
            session.shown();
            times.push_back(s);
            total += s;
        }
        state.SetIterationTime(total);
    }
    std::sort(times.begin(), times.end());
    state.counters["slowest_ms"] = times.back() * 1e3;
    state.counters["median_us"] = times[times.size() / 2] * 1e6;
}

const std::string kTenThousandDigits = std::string(10000, '7');

void BM_PowerJustUnderTheLimit(benchmark::State& s) { run(s, "", "2 xⁿ 1048576 ="); }
void BM_PowerChainJustUnderTheLimit(benchmark::State& s) { run(s, "", "10 xⁿ 315000 +"); }
void BM_LargestFactorial(benchmark::State& s) { run(s, "", "71421 x!"); }
void BM_HugeIntegerChainDividedDown(benchmark::State& s) { run(s, "", "10 xⁿ 315000 mod 97 × 3 ="); }
void BM_HugeIntegerSquaredByEquals(benchmark::State& s) { run(s, "", "2 xⁿ 1048576 × ="); }
// Next to the size limit: a product and a sum over it, and "=" squaring to exactly 2^1048576.
void BM_ProductOverTheLimit(benchmark::State& s) { run(s, "", "2 xⁿ 1048576 × 2 ="); }
void BM_SumOverTheLimit(benchmark::State& s) { run(s, "", "2 xⁿ 1048576 + 2 ="); }
void BM_ProductAtTheLimit(benchmark::State& s) { run(s, "", "2 xⁿ 1048575 × 2 ="); }
void BM_SquareAtTheLimitByEquals(benchmark::State& s) { run(s, "", "2 xⁿ 524288 × ="); }
void BM_TenThousandDigitsThenOperator(benchmark::State& s) { run(s, "", "7 +", kTenThousandDigits); }
void BM_TenThousandBackspaces(benchmark::State& s) {
    std::string backspaces;
    for (int i = 0; i < 10000; ++i) backspaces += i ? " ⌫" : "⌫";
    run(s, "", backspaces, kTenThousandDigits);
}
// A digit and a backspace on an entry of range(0) digits, each with its refresh: the cost
// per key does not depend on the length of the entry.
std::string digits_and_backspaces(const char* digit, const char* backspace) {
    std::string keys;
    for (int i = 0; i < 50; ++i) keys += std::string(i ? " " : "") + digit + " " + backspace;
    return keys;
}
void BM_KeyOnALongEntry(benchmark::State& s) {
    run(s, "", digits_and_backspaces("7", "⌫"), std::string(static_cast<std::size_t>(s.range(0)), '7'), Refresh::timed);
}
void BM_KeyOnALongEntryThroughTheWindow(benchmark::State& s) {
    run<calc::testing::Session>(s, "", digits_and_backspaces("<7>", "<BackSpace>"),
                                std::string(static_cast<std::size_t>(s.range(0)), '7'), Refresh::timed);
}
void BM_OrdinaryKeys(benchmark::State& s) { run(s, "", "1 2 × 3 + 4 ="); }
// The same keys on the window, pressed with the pointer and from the keyboard.
void BM_OrdinaryKeysWithThePointer(benchmark::State& s) { run<calc::testing::Session>(s, "", "1 2 × 3 + 4 ="); }
void BM_OrdinaryKeysFromTheKeyboard(benchmark::State& s) {
    run<calc::testing::Session>(s, "", "<1> <2> <asterisk> <3> <plus> <4> <Return>");
}

BENCHMARK(BM_PowerJustUnderTheLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_PowerChainJustUnderTheLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_LargestFactorial)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_HugeIntegerChainDividedDown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_HugeIntegerSquaredByEquals)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ProductOverTheLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SumOverTheLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ProductAtTheLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SquareAtTheLimitByEquals)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_TenThousandDigitsThenOperator)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_TenThousandBackspaces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KeyOnALongEntry)->Arg(5000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_KeyOnALongEntryThroughTheWindow)
    ->Arg(5000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK(BM_OrdinaryKeys)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_OrdinaryKeysFromTheKeyboard)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_OrdinaryKeysWithThePointer)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
