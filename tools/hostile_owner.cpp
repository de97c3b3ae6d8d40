// SPDX-License-Identifier: GPL-3.0-or-later
// A clipboard owner that misbehaves, for the tests: it owns the X11 CLIPBOARD and answers a
// request for its content in one of these ways, after DELAY_MS (0 unless given):
//   silent   never answers
//   late     answers "7" after 2.2 s
//   incr     starts an incremental (INCR) transfer and never sends a piece
//   targets  lists 200,000 formats that do not exist, and refuses every other request
//   answer   answers TEXT as UTF8_STRING
//   string   refuses UTF8_STRING and answers TEXT as STRING
//   big      answers "5" and 5,119 spaces: a calculation when whole, too long to read
//   chunks   the same text written in two pieces (4 KiB, then the rest appended)
//   wrong    answers 32-bit numbers, not text
//   dies     ends as soon as a request comes, without answering
//   hostile_owner MODE [DELAY_MS [TEXT]]      prints "ready" once it owns the CLIPBOARD; runs
//                                             until killed (or, dies, until asked)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

void notify(Display* x, const XSelectionRequestEvent& request, Atom property) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(x, request.requestor, False, NoEventMask, &reply);
    XFlush(x);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc >= 2 && argc <= 4 ? argv[1] : "";
    int delay_ms = 0;
    if (argc >= 3) std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), delay_ms);
    const std::string text = argc == 4 ? argv[3] : "7";
    const std::string big = "5" + std::string(5119, ' ');
    constexpr std::string_view modes[] = {"silent", "late", "incr",   "targets", "answer", "string",
                                          "types",  "big",  "chunks", "wrong",   "dies"};
    if (std::find(std::begin(modes), std::end(modes), mode) == std::end(modes)) {
        std::fputs(
            "usage: hostile_owner silent|late|incr|targets|answer|string|types|big|chunks|wrong|dies "
            "[DELAY_MS [TEXT]]\n",
            stderr);
        return 2;
    }
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) return 1;
    const Window w = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(x, "CLIPBOARD", False);
    const Atom targets = XInternAtom(x, "TARGETS", False);
    const Atom incr = XInternAtom(x, "INCR", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    XSetSelectionOwner(x, clipboard, w, CurrentTime);
    XSync(x, False);
    if (XGetSelectionOwner(x, clipboard) != w) return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(x, &e);
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = e.xselectionrequest;
        if (mode == "silent") continue;
        if (mode == "dies") return 0;
        if (delay_ms > 0) usleep(static_cast<useconds_t>(delay_ms) * 1000);
        const auto bytes = [](const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); };
        if (mode == "answer" || mode == "big") {
            const std::string& value = mode == "big" ? big : text;
            XChangeProperty(x, request.requestor, request.property, utf8, 8, PropModeReplace, bytes(value),
                            static_cast<int>(value.size()));
            notify(x, request, request.property);
        } else if (mode == "string") {
            if (request.target != XA_STRING) {
                notify(x, request, None);
                continue;
            }
            XChangeProperty(x, request.requestor, request.property, XA_STRING, 8, PropModeReplace, bytes(text),
                            static_cast<int>(text.size()));
            notify(x, request, request.property);
        } else if (mode == "types") {
            // TEXT in UTF8_STRING; other bytes in every other text type, and a list of them.
            const Atom text_atom = XInternAtom(x, "TEXT", False);
            if (request.target == targets) {
                const long offered[] = {static_cast<long>(targets), static_cast<long>(text_atom),
                                        static_cast<long>(XA_STRING), static_cast<long>(utf8)};
                XChangeProperty(x, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offered), 4);
            } else {
                const std::string& value = request.target == utf8 ? text : std::string("9-9");
                XChangeProperty(x, request.requestor, request.property, request.target == utf8 ? utf8 : XA_STRING, 8,
                                PropModeReplace, bytes(value), static_cast<int>(value.size()));
            }
            notify(x, request, request.property);
        } else if (mode == "chunks") {
            XChangeProperty(x, request.requestor, request.property, utf8, 8, PropModeReplace, bytes(big), 4096);
            XChangeProperty(x, request.requestor, request.property, utf8, 8, PropModeAppend, bytes(big) + 4096,
                            static_cast<int>(big.size()) - 4096);
            notify(x, request, request.property);
        } else if (mode == "wrong") {
            const long numbers[2] = {5, 3};
            XChangeProperty(x, request.requestor, request.property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(numbers), 2);
            notify(x, request, request.property);
        } else if (mode == "late") {
            usleep(2200 * 1000);
            XChangeProperty(x, request.requestor, request.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>("7"), 1);
            notify(x, request, request.property);
        } else if (mode == "incr") {
            const long size = 1 << 20;
            XChangeProperty(x, request.requestor, request.property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            notify(x, request, request.property);
        } else if (request.target == targets) {
            std::vector<long> bogus(200000);
            for (std::size_t i = 0; i < bogus.size(); ++i) bogus[i] = static_cast<long>(0x7FFF0000 + i);
            XChangeProperty(x, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bogus.data()), static_cast<int>(bogus.size()));
            notify(x, request, request.property);
        } else {
            notify(x, request, None);
        }
    }
}
