// SPDX-License-Identifier: GPL-3.0-or-later
// Replays key lines from standard input on a real calculator window (offscreen platform)
// and prints the display after each line; an empty line starts a fresh calculator.
//   calculator_replay [--size WxH] [--whole | --spoken] [--focus] < keys.txt
// --whole prints the whole text, as Copy gives it; --spoken the words a screen reader is given
// for it; --focus adds a tab and the accessible name of
// the key with the keyboard focus.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/spoken.h"
#include "session.h"

namespace {

constexpr int kMaxSide = 16384;

bool parse_size(const char* text, QSize& size) {
    int w = 0;
    int h = 0;
    const char* x = std::strchr(text, 'x');
    if (x == nullptr) return false;
    const std::string ws(text, x);
    const std::string hs(x + 1);
    for (const char c : ws + hs)
        if (c < '0' || c > '9') return false;
    if (ws.empty() || hs.empty() || ws.size() > 5 || hs.size() > 5) return false;
    w = std::stoi(ws);
    h = std::stoi(hs);
    size = QSize(w, h);
    // Larger windows would need gigabytes for the offscreen window's pixels.
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
}

void print_line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QSize size = calc::testing::kInitialSize;
    bool whole = false;   // the whole text, as Copy gives it, in place of what the field shows
    bool spoken = false;  // the whole text in words, as the screen reader is given it
    bool focus = false;   // a tab and the focused key's accessible name after the text
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc && parse_size(argv[i + 1], size)) {
            ++i;
        } else if (std::strcmp(argv[i], "--whole") == 0) {
            whole = true;
        } else if (std::strcmp(argv[i], "--spoken") == 0) {
            spoken = true;
        } else if (std::strcmp(argv[i], "--focus") == 0) {
            focus = true;
        } else {
            std::fputs("usage: calculator_replay [--size WxH] [--whole | --spoken] [--focus] < key-lines\n", stderr);
            return 2;
        }
    }
    // Line by line: the diagnostic line of a failed key is written straight to the descriptor.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QApplication app(qt_argc, argv);

    calc::testing::Session session(size);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            session.restart();
            print_line("");
            continue;
        }
        if (!session.press(line)) std::fprintf(stderr, "calculator_replay: no key or keysym '%s'\n", line.c_str());
        const std::string shown = session.shown();
        std::string out = spoken  ? calc::spoken_text(session.calculator().text_to_copy())
                          : whole ? session.calculator().text_to_copy()
                                  : shown;
        if (focus) out += '\t' + session.focused_key();
        print_line(out);
    }
    std::fflush(stdout);
    return 0;
}
