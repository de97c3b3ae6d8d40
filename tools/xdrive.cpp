// SPDX-License-Identifier: GPL-3.0-or-later
// Drives a program's window on an X server with real XTest key events, from outside the
// program, and reports what its top strip shows as a hash of its pixels.
//   xdrive TITLE STEP...
// The steps, in order:
//   wait        wait (up to 15 s) for a viewable top-level window titled TITLE
//   key:NAME    give the window the keyboard focus, then press and release keysym NAME
//   key:NAME*N  the same, N times; NAME may start with "ctrl+" or "shift+"
//   clipboard   print the text that the CLIPBOARD selection holds, after a pause for the
//               program to handle the keys pressed before
//   paste:TEXT  own the CLIPBOARD with TEXT, press ctrl+v and serve the program's request
//   snap        print a hash of the window's top fifth (the calculator's display) once it has
//               stopped changing
//   close       ask the window to close, as a window manager does (WM_DELETE_WINDOW)
//   ping        send the window _NET_WM_PING, as a window manager does to see whether it
//               answers, and fail unless the answer comes within 1 s
// Exits 1 when the window cannot be found or a step fails, 2 on a bad step.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "x11_window.h"

namespace {

Window find_window(Display* x, const char* title) {
    Window root_return = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root_return, &parent, &children, &n) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && found == 0; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(x, children[i], &a) != 0 && a.map_state == IsViewable &&
            calc::tools::has_title(x, children[i], title))
            found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool press_plain(Display* x, Window w, const std::string& name);

bool press(Display* x, Window w, std::string name) {
    std::vector<KeyCode> held;
    for (const auto& [prefix, modifier] : {std::pair{"ctrl+", XK_Control_L}, std::pair{"shift+", XK_Shift_L}}) {
        if (name.rfind(prefix, 0) == 0 && name.size() > std::strlen(prefix)) {
            held.push_back(XKeysymToKeycode(x, modifier));
            name = name.substr(std::strlen(prefix));
        }
    }
    for (const KeyCode m : held) XTestFakeKeyEvent(x, m, True, CurrentTime);
    const bool pressed = press_plain(x, w, name);
    for (const KeyCode m : held) XTestFakeKeyEvent(x, m, False, CurrentTime);
    XSync(x, False);
    return pressed;
}

bool press_plain(Display* x, Window w, const std::string& name) {
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x, sym);
    if (code == 0) return false;
    // A keysym on the shifted level of its key needs Shift held down.
    const bool shifted = XkbKeycodeToKeysym(x, code, 0, 0) != sym && XkbKeycodeToKeysym(x, code, 0, 1) == sym;
    const KeyCode shift = XKeysymToKeycode(x, XK_Shift_L);
    XSetInputFocus(x, w, RevertToPointerRoot, CurrentTime);
    if (shifted) XTestFakeKeyEvent(x, shift, True, CurrentTime);
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(x, shift, False, CurrentTime);
    XSync(x, False);
    return true;
}

// FNV-1a over the pixels of the window's top fifth.
std::uint64_t strip_hash(Display* x, Window w) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(x, w, &a) == 0) return 0;
    XImage* image =
        XGetImage(x, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height / 5), AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    std::uint64_t h = 1469598103934665603ULL;
    for (int py = 0; py < image->height; ++py) {
        for (int px = 0; px < image->width; ++px) {
            h ^= XGetPixel(image, px, py);
            h *= 1099511628211ULL;
        }
    }
    XDestroyImage(image);
    return h;
}

// The hash once two looks 100 ms apart agree, after a first pause for the program's refresh.
std::uint64_t settled_hash(Display* x, Window w) {
    usleep(300000);
    std::uint64_t last = strip_hash(x, w);
    for (int i = 0; i < 50; ++i) {
        usleep(100000);
        const std::uint64_t now = strip_hash(x, w);
        if (now == last) return now;
        last = now;
    }
    return last;
}

// The CLIPBOARD's text, asked for as UTF8_STRING; empty when nobody answers within 2 s.
std::string read_clipboard(Display* x) {
    usleep(300000);  // the program handles the keys pressed before
    const Window me = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(x, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    const Atom property = XInternAtom(x, "XDRIVE_CLIPBOARD", False);
    XConvertSelection(x, clipboard, utf8, property, me, CurrentTime);
    XFlush(x);
    std::string text;
    for (int i = 0; i < 200; ++i) {
        XEvent e;
        if (XCheckTypedWindowEvent(x, me, SelectionNotify, &e)) {
            if (e.xselection.property != None) {
                Atom type = 0;
                int format = 0;
                unsigned long n = 0;
                unsigned long after = 0;
                unsigned char* data = nullptr;
                XGetWindowProperty(x, me, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &n, &after,
                                   &data);
                if (data != nullptr) {
                    text.assign(reinterpret_cast<const char*>(data), n);
                    XFree(data);
                }
            }
            break;
        }
        usleep(10000);
    }
    XDestroyWindow(x, me);
    return text;
}

// Owns the CLIPBOARD with `text`, presses ctrl+v in `w`, and answers requests for 1.5 s.
bool paste(Display* x, Window w, const std::string& text) {
    const Window me = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(x, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    const Atom targets = XInternAtom(x, "TARGETS", False);
    XSetSelectionOwner(x, clipboard, me, CurrentTime);
    if (XGetSelectionOwner(x, clipboard) != me) return false;
    if (!press(x, w, "ctrl+v")) return false;
    for (int i = 0; i < 150; ++i) {
        XEvent e;
        while (XCheckTypedWindowEvent(x, me, SelectionRequest, &e)) {
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.requestor = r.requestor;
            reply.selection = r.selection;
            reply.target = r.target;
            reply.time = r.time;
            reply.property = r.property == None ? r.target : r.property;
            if (r.target == targets) {
                const Atom offered[] = {targets, utf8};
                XChangeProperty(x, r.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offered), 2);
            } else if (r.target == utf8 || r.target == XA_STRING) {
                XChangeProperty(x, r.requestor, reply.property, r.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
            } else {
                reply.property = None;
            }
            XSendEvent(x, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
            XFlush(x);
        }
        usleep(10000);
    }
    XDestroyWindow(x, me);
    XFlush(x);
    return true;
}

// Sends `w` a _NET_WM_PING and waits up to `limit_ms` for the answer, which a client sends to
// the root window; the milliseconds it took, or -1.
long ping(Display* x, Window w, long limit_ms) {
    const Atom protocols = XInternAtom(x, "WM_PROTOCOLS", False);
    const Atom net_wm_ping = XInternAtom(x, "_NET_WM_PING", False);
    XSelectInput(x, DefaultRootWindow(x), StructureNotifyMask | SubstructureNotifyMask);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(net_wm_ping);
    e.xclient.data.l[1] = CurrentTime;
    e.xclient.data.l[2] = static_cast<long>(w);
    XSendEvent(x, w, False, NoEventMask, &e);
    XFlush(x);
    for (long waited = 0; waited <= limit_ms; waited += 5) {
        while (XPending(x) > 0) {
            XEvent answer;
            XNextEvent(x, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                answer.xclient.data.l[0] == static_cast<long>(net_wm_ping) &&
                answer.xclient.data.l[2] == static_cast<long>(w))
                return waited;
        }
        usleep(5000);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: xdrive TITLE wait|key:NAME[*N]|clipboard|paste:TEXT|snap|close|ping...\n", stderr);
        return 2;
    }
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        std::fputs("xdrive: cannot open the display\n", stderr);
        return 1;
    }
    const char* title = argv[1];
    Window w = find_window(x, title);
    for (int i = 2; i < argc; ++i) {
        const std::string_view step = argv[i];
        if (step == "wait") {
            for (int tries = 0; w == 0 && tries < 150; ++tries) {
                usleep(100000);
                w = find_window(x, title);
            }
            continue;
        }
        if (w == 0) {
            std::fprintf(stderr, "xdrive: no window titled '%s'\n", title);
            return 1;
        }
        if (step.starts_with("key:")) {
            std::string_view name = step.substr(4);
            int times = 1;
            if (const auto star = name.find('*'); star != std::string_view::npos) {
                const auto [end, ec] = std::from_chars(name.data() + star + 1, name.data() + name.size(), times);
                if (ec != std::errc{} || end != name.data() + name.size() || times < 1) return 2;
                name = name.substr(0, star);
            }
            for (int n = 0; n < times; ++n) {
                if (!press(x, w, std::string(name))) {
                    std::fprintf(stderr, "xdrive: no key for keysym '%.*s'\n", static_cast<int>(name.size()),
                                 name.data());
                    return 1;
                }
            }
        } else if (step == "clipboard") {
            std::printf("%s\n", read_clipboard(x).c_str());
            std::fflush(stdout);
        } else if (step.starts_with("paste:")) {
            if (!paste(x, w, std::string(step.substr(6)))) {
                std::fputs("xdrive: cannot own the clipboard\n", stderr);
                return 1;
            }
        } else if (step == "snap") {
            std::printf("%016llx\n", static_cast<unsigned long long>(settled_hash(x, w)));
            std::fflush(stdout);
        } else if (step == "close") {
            calc::tools::request_close(x, w);
        } else if (step == "ping") {
            const long ms = ping(x, w, 1000);
            if (ms < 0) {
                std::fputs("xdrive: the window did not answer _NET_WM_PING within 1 s\n", stderr);
                return 1;
            }
            std::printf("ping answered in %ld ms\n", ms);
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "xdrive: unknown step '%s'\n", argv[i]);
            return 2;
        }
    }
    XCloseDisplay(x);
    return 0;
}
