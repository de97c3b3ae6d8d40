// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests need from a program's window on an X server that xdotool and xclip do not
// do: a hash of what its top strip shows, a window manager's close request and its ping.
//   xdrive TITLE STEP...
// The steps, in order:
//   snap        print a hash of the window's top fifth (the calculator's display) once it has
//               stopped changing
//   whole       the same for the whole window
//   ppm         write the window's pixels as a binary PPM on standard output
//   close       ask the window to close, as a window manager does (WM_DELETE_WINDOW)
//   ping        send the window _NET_WM_PING, as a window manager does to see whether it
//               answers, and fail unless the answer comes within 1 s
//   take-focus-ahead[:MS]
//               send the window WM_TAKE_FOCUS stamped 5 s (or MS milliseconds, negative for
//               behind) ahead of the server's clock, as a confused window manager may
// Exits 1 when the window cannot be found or a step fails, 2 on a bad step.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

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

// FNV-1a over the pixels of the window's top fifth, or all of it.
std::uint64_t strip_hash(Display* x, Window w, bool whole) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(x, w, &a) == 0) return 0;
    XImage* image = XGetImage(x, w, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(whole ? a.height : a.height / 5), AllPlanes, ZPixmap);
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

// The window's pixels as a binary PPM on standard output (24-bit TrueColor).
bool write_ppm(Display* x, Window w) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(x, w, &a) == 0) return false;
    XImage* image =
        XGetImage(x, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    std::printf("P6\n%d %d\n255\n", image->width, image->height);
    for (int py = 0; py < image->height; ++py) {
        for (int px = 0; px < image->width; ++px) {
            const unsigned long pixel = XGetPixel(image, px, py);
            std::putchar(static_cast<int>((pixel >> 16) & 0xFF));
            std::putchar(static_cast<int>((pixel >> 8) & 0xFF));
            std::putchar(static_cast<int>(pixel & 0xFF));
        }
    }
    std::fflush(stdout);
    XDestroyImage(image);
    return true;
}

// The hash once two looks 100 ms apart agree, after a first pause for the program's refresh.
std::uint64_t settled_hash(Display* x, Window w, bool whole) {
    usleep(300000);
    std::uint64_t last = strip_hash(x, w, whole);
    for (int i = 0; i < 50; ++i) {
        usleep(100000);
        const std::uint64_t now = strip_hash(x, w, whole);
        if (now == last) return now;
        last = now;
    }
    return last;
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

// The server's current time: the stamp of a property change on a window of our own.
Time server_time(Display* x) {
    const Window own = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(x, own, PropertyChangeMask);
    const Atom atom = XInternAtom(x, "XDRIVE_TIME", False);
    XChangeProperty(x, own, atom, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e{};
    XWindowEvent(x, own, PropertyChangeMask, &e);
    XDestroyWindow(x, own);
    return e.xproperty.time;
}

void take_focus_ahead(Display* x, Window w, long ahead_ms) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_TAKE_FOCUS", False));
    e.xclient.data.l[1] = static_cast<long>(server_time(x) + static_cast<Time>(ahead_ms));
    XSendEvent(x, w, False, NoEventMask, &e);
    XFlush(x);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: xdrive TITLE snap|whole|close|ping|take-focus-ahead...\n", stderr);
        return 2;
    }
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        std::fputs("xdrive: cannot open the display\n", stderr);
        return 1;
    }
    const char* title = argv[1];
    Window w = 0;
    for (int tries = 0; w == 0 && tries < 150; ++tries) {
        w = find_window(x, title);
        if (w == 0) usleep(100000);
    }
    if (w == 0) {
        std::fprintf(stderr, "xdrive: no window titled '%s'\n", title);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string_view step = argv[i];
        if (step == "snap" || step == "whole") {
            std::printf("%016llx\n", static_cast<unsigned long long>(settled_hash(x, w, step == "whole")));
            std::fflush(stdout);
        } else if (step == "ppm") {
            if (!write_ppm(x, w)) return 1;
        } else if (step == "close") {
            calc::tools::request_close(x, w);
        } else if (step == "take-focus-ahead") {
            take_focus_ahead(x, w, 5000);
        } else if (step.substr(0, 17) == "take-focus-ahead:") {
            take_focus_ahead(x, w, std::strtol(argv[i] + 17, nullptr, 10));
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
