// SPDX-License-Identifier: GPL-3.0-or-later
// A burst of key presses through XTest, at RATE keys a second (20,000 unless told: a key held
// down repeats at 30, a fast typist types 15), to whatever has the keyboard focus: keys drawn from a seed among those
// the calculator binds on the main keyboard and the keypad's operators (none needs Shift on a US layout). Prints the
// calculator's key value of each key, one a line, so that a test can replay them on a model; --list prints them without
// pressing any, so that the model can run while the keys are pressed.
//   xburst [--list] COUNT SEED [RATE]
// Exits 1 when the display cannot be opened or a key has no key code, 2 on bad arguments.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>

namespace {

struct Key {
    const char* keysym;
    const char* value;
    int weight;
};

// Digits most often, so that numbers have a few digits; a clear now and then, so that no
// number grows for long.
constexpr std::array<Key, 19> kKeys = {{
    {"0", "0", 4},
    {"1", "1", 4},
    {"2", "2", 4},
    {"3", "3", 4},
    {"4", "4", 4},
    {"5", "5", 4},
    {"6", "6", 4},
    {"7", "7", 4},
    {"8", "8", 4},
    {"9", "9", 4},
    {"period", ".", 2},
    {"minus", "-", 3},
    {"slash", "\u00f7", 2},
    {"KP_Add", "+", 3},
    {"KP_Multiply", "\u00d7", 3},
    {"Return", "=", 3},
    {"BackSpace", "\u232b", 2},
    {"Escape", "CE", 1},
    {"KP_Subtract", "-", 1},
}};

bool parse(const char* text, std::uint64_t& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc() && stop == end;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t count = 0;
    std::uint64_t seed = 0;
    std::uint64_t rate = 20000;
    const bool list = argc > 1 && std::strcmp(argv[1], "--list") == 0;
    const int first = list ? 2 : 1;
    if (argc < first + 2 || argc > first + 3 || !parse(argv[first], count) || !parse(argv[first + 1], seed) ||
        (argc == first + 3 && (!parse(argv[first + 2], rate) || rate == 0))) {
        std::fputs("usage: xburst [--list] COUNT SEED [RATE]\n", stderr);
        return 2;
    }
    std::mt19937_64 rng(seed);
    std::array<int, kKeys.size()> weights{};
    for (std::size_t i = 0; i < kKeys.size(); ++i) weights[i] = kKeys[i].weight;
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    if (list) {
        std::string values;
        for (std::uint64_t n = 0; n < count; ++n) values += std::string(kKeys[pick(rng)].value) + '\n';
        std::fwrite(values.data(), 1, values.size(), stdout);
        return 0;
    }
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        std::fputs("xburst: cannot open the display\n", stderr);
        return 1;
    }
    std::array<KeyCode, kKeys.size()> codes{};
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        codes[i] = XKeysymToKeycode(x, XStringToKeysym(kKeys[i].keysym));
        if (codes[i] == 0) {
            std::fprintf(stderr, "xburst: no key code for %s\n", kKeys[i].keysym);
            return 1;
        }
    }
    std::string values;
    const auto started = std::chrono::steady_clock::now();
    for (std::uint64_t n = 0; n < count; ++n) {
        const std::size_t i = pick(rng);
        XTestFakeKeyEvent(x, codes[i], True, CurrentTime);
        XTestFakeKeyEvent(x, codes[i], False, CurrentTime);
        if (n % 64 == 63) {
            XFlush(x);
            std::this_thread::sleep_until(started + std::chrono::microseconds((n + 1) * 1000000 / rate));
        }
        values += kKeys[i].value;
        values += '\n';
    }
    XSync(x, False);
    XCloseDisplay(x);
    std::fwrite(values.data(), 1, values.size(), stdout);
    return 0;
}
