// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the input is key lines played on the calculator engine with the real
// dispatcher and a fake display, with the engine's invariants checked after every key.
//   a key value or any other text (handed to click as it is), click:TEXT (the same),
//   an empty line (a fresh calculator), and repeat:N:LINE, which plays LINE N times
//   (N up to 20000).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine_session.h"
#include "mathlib/mathlib.h"

namespace {

constexpr double kSlowKeyMs = 50.0;
constexpr long kMaxRepeat = 20000;

// libFuzzer calls in with no context of its own: the session and the run's figures live
// here for the life of the process.
struct FuzzState {
    std::unique_ptr<calc::testing::EngineSession> session;
    // The key lines played on this calculator, as runs of one line.
    std::vector<std::pair<std::string, long>> since_fresh_start;
    unsigned long long keys = 0;
    unsigned long long retimed = 0;
    double slowest_ms = 0.0;
    std::string slowest_key;
};
FuzzState* state = nullptr;

[[noreturn]] void fail(const std::string& what, std::string_view key) {
    std::fprintf(stderr, "invariant broken after key '%.*s': %s\n", static_cast<int>(key.size()), key.data(),
                 what.c_str());
    std::fflush(stderr);
    __builtin_trap();
}

bool is_equals(std::string_view key) { return key == "=" || key == "click:="; }

void check(calc::testing::EngineSession& s, std::string_view key) {
    calc::Calculator& c = s.calculator();
    calc::testing::FakeDisplay& display = s.display();
    if (c.waiting_for_operand2 && !c.pending_operator) fail("waiting for an operand with no operator pending", key);
    if (c.current_input == "-" && (c.pending_operator || c.waiting_for_operand2 || c.result_displayed))
        fail("a lone minus with an operator pending or a result shown", key);
    if (is_equals(key) && (c.operand1 || c.pending_operator)) fail("an operand or operator stored after '='", key);
    if (c.operand1 && calc::is_integer(*c.operand1) &&
        !calc::mathlib::within_size_limit(std::get<calc::Integer>(*c.operand1)))
        fail("a stored integer beyond the size limit", key);
    if (c._update_job != display.timer_running) fail("a pending refresh without a running timer, or the reverse", key);
    const std::string expected = calc::shorten_for_display(c.display_text(), c.calculated_max_len);
    const bool pending = c._update_job;
    const std::size_t writes = display.writes.size();
    display.expire();
    if (pending && (display.writes.size() != writes + 1 || display.writes.back() != expected))
        fail("the refresh did not write the composed text once", key);
    if (!pending && display.writes.size() != writes) fail("a write without a pending refresh", key);
    if (display.writes.size() > 1) display.writes.erase(display.writes.begin(), display.writes.end() - 1);
    display.diagnostics.clear();
}

// CPU time of this thread, so that other processes on the machine do not count.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void press_line(std::string_view line) { state->session->press(line.starts_with("click:") ? line.substr(6) : line); }

double timed_press(std::string_view line) {
    const double start = thread_cpu_ms();
    press_line(line);
    return thread_cpu_ms() - start;
}

void fresh_start() {
    state->session->restart();
    state->since_fresh_start.clear();
}

// A key over the limit is timed again from the same state, replayed on a fresh calculator:
// the sanitizers' own bookkeeping (draining the allocator's quarantine, for one) can stall
// any key once, while a key whose work is slow is slow every time.
double confirmed_ms(std::string_view line, double ms) {
    if (ms <= kSlowKeyMs) return ms;
    ++state->retimed;
    auto keys = std::move(state->since_fresh_start);
    fresh_start();
    --keys.back().second;  // all but the key being timed
    for (const auto& [key, count] : keys)
        for (long i = 0; i < count; ++i) press_line(key);
    const double again = timed_press(line);
    ++keys.back().second;
    state->since_fresh_start = std::move(keys);
    return again;
}

void press(std::string_view line) {
    calc::testing::EngineSession& s = *state->session;
    auto& played = state->since_fresh_start;
    if (!played.empty() && played.back().first == line) {
        ++played.back().second;
    } else {
        played.emplace_back(std::string(line), 1);
    }
    const double ms = confirmed_ms(line, timed_press(line));
    if (ms > kSlowKeyMs) fail("the key took " + std::to_string(ms) + " ms, twice", line);
    ++state->keys;
    if (ms > state->slowest_ms) {
        state->slowest_ms = ms;
        const calc::Calculator& c = s.calculator();
        state->slowest_key = std::string(line) + "' with " + std::to_string(c.current_input.size()) +
                             " bytes of input and " + std::to_string(c.expression_string.size()) +
                             " of expression, key " + std::to_string(state->keys) + " of the run";
    }
    check(s, line);
}

void play(std::string_view line) {
    if (line.empty()) {
        fresh_start();
        return;
    }
    if (line.starts_with("repeat:")) {
        const std::string_view rest = line.substr(7);
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos || colon == 0 || colon > 5) return;
        long n = 0;
        for (const char ch : rest.substr(0, colon)) {
            if (ch < '0' || ch > '9') return;
            n = n * 10 + (ch - '0');
        }
        const std::string_view key = rest.substr(colon + 1);
        if (key.empty() || key.starts_with("repeat:")) return;
        for (long i = 0; i < std::min(n, kMaxRepeat); ++i) press(key);
        return;
    }
    press(line);
}

void report() {
    if (state == nullptr) return;
    std::fprintf(stderr, "calculator_fuzzer: %llu keys, slowest %.2f ms ('%s), %llu keys timed again\n", state->keys,
                 state->slowest_ms, state->slowest_key.c_str(), state->retimed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc;
    (void)argv;
    state = new FuzzState();
    state->session = std::make_unique<calc::testing::EngineSession>();
    std::atexit(report);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fresh_start();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        play(input.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
