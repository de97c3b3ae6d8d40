// SPDX-License-Identifier: GPL-3.0-or-later
// Makes and destroys 2,000 calculator windows (offscreen, each shown and painted) and reports
// the heap bytes that each one leaves behind, and the time each one takes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>

#include "session.h"

namespace {

constexpr int kCalculators = 2000;

std::size_t heap_in_use() { return mallinfo2().uordblks; }

void BM_MakeAndDestroyCalculators(benchmark::State& state) {
    calc::testing::Session session;
    for (int i = 0; i < 50; ++i) session.restart();  // caches and pools settle first
    for (auto _ : state) {
        const std::size_t before = heap_in_use();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalculators; ++i) session.restart();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::size_t after = heap_in_use();
        state.SetIterationTime(seconds);
        state.counters["bytes_kept_per_calculator"] =
            (static_cast<double>(after) - static_cast<double>(before)) / kCalculators;
        state.counters["ms_per_calculator"] = seconds * 1e3 / kCalculators;
    }
}

BENCHMARK(BM_MakeAndDestroyCalculators)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
