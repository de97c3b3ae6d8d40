// SPDX-License-Identifier: GPL-3.0-or-later
// A clipboard owner that misbehaves, for the tests: it owns the X11 CLIPBOARD and answers a
// request for its content in one of these ways:
//   silent   never answers
//   late     answers "7" after 2.2 s
//   incr     starts an incremental (INCR) transfer and never sends a piece
//   targets  lists 200,000 formats that do not exist, and refuses every other request
//   hostile_owner MODE      prints "ready" once it owns the CLIPBOARD; runs until killed
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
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
    const std::string_view mode = argc == 2 ? argv[1] : "";
    if (mode != "silent" && mode != "late" && mode != "incr" && mode != "targets") {
        std::fputs("usage: hostile_owner silent|late|incr|targets\n", stderr);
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
        if (mode == "late") {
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
