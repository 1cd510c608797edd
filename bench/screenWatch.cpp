// Watches an X display from outside a program, so that any two programs can
// be timed the same way:
//
//   mivo_bench_screen map TEXT [TIMEOUT_MS]
//       waits until a top-level window whose name contains TEXT is mapped;
//       prints the milliseconds since this tool started.
//   mivo_bench_screen keys TEXT [QUIET_MS] [TIMEOUT_MS]
//       types TEXT (ASCII) and Return into the focused window through XTest,
//       then waits until the screen has not changed for QUIET_MS (a blinking
//       caret aside); prints the milliseconds from Return to the last change.
//
// Exit code 0 with the figure on stdout, 1 on a timeout, 2 on a usage error.

#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string windowName(Display* dpy, Window w)
{
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (name.empty()) {
        char* plain = nullptr;
        if (XFetchName(dpy, w, &plain) && plain) {
            name = plain;
            XFree(plain);
        }
    }
    return name;
}

// Waits up to timeoutMs for the next event; false on timeout.
bool nextEvent(Display* dpy, XEvent& event, double timeoutMs)
{
    while (!XPending(dpy)) {
        if (timeoutMs <= 0)
            return false;
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        const Clock::time_point before = Clock::now();
        poll(&p, 1, int(timeoutMs) + 1);
        timeoutMs -= msSince(before);
        if (!(p.revents & POLLIN) && timeoutMs <= 0)
            return false;
    }
    XNextEvent(dpy, &event);
    return true;
}

int waitForMap(Display* dpy, const std::string& text, double timeoutMs)
{
    const Clock::time_point start = Clock::now();
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    std::printf("ready\n");
    std::fflush(stdout);
    XEvent event;
    while (nextEvent(dpy, event, timeoutMs - msSince(start))) {
        if (event.type != MapNotify)
            continue;
        if (windowName(dpy, event.xmap.window).find(text) != std::string::npos) {
            std::printf("%.1f\n", msSince(start));
            return 0;
        }
    }
    return 1;
}

void tap(Display* dpy, KeySym sym, bool shift)
{
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    const KeyCode shiftCode = XKeysymToKeycode(dpy, XK_Shift_L);
    if (shift)
        XTestFakeKeyEvent(dpy, shiftCode, True, 0);
    XTestFakeKeyEvent(dpy, code, True, 0);
    XTestFakeKeyEvent(dpy, code, False, 0);
    if (shift)
        XTestFakeKeyEvent(dpy, shiftCode, False, 0);
}

int typeAndSettle(Display* dpy, const std::string& text, double quietMs, double timeoutMs)
{
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "no DAMAGE extension\n");
        return 2;
    }
    for (const char c : text) {
        const char name[2] = {c, 0};
        const KeySym sym = c == ' ' ? XK_space : XStringToKeysym(name);
        if (sym != NoSymbol)
            tap(dpy, sym, c >= 'A' && c <= 'Z');
    }
    XSync(dpy, False);
    // Changes from typing are not the page's.
    const Damage damage = XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportRawRectangles);
    XSync(dpy, False);
    XEvent event;
    while (nextEvent(dpy, event, 30)) {
    }
    const Clock::time_point start = Clock::now();
    tap(dpy, XK_Return, false);
    XSync(dpy, False);
    double last = -1;
    while (msSince(start) < timeoutMs) {
        const double quietLeft =
            last < 0 ? timeoutMs - msSince(start) : last + quietMs - msSince(start);
        if (quietLeft <= 0)
            break;
        if (!nextEvent(dpy, event, quietLeft))
            continue;
        // A blinking text caret (a rectangle a few pixels wide) is no change of the page.
        if (event.type == damageEvent + XDamageNotify &&
            reinterpret_cast<const XDamageNotifyEvent&>(event).area.width > 3)
            last = msSince(start);
    }
    XDamageDestroy(dpy, damage);
    if (last < 0)
        return 1;
    std::printf("%.1f\n", last);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "map") != 0 && std::strcmp(argv[1], "keys") != 0)) {
        std::fprintf(stderr,
                     "usage: %s map TEXT [TIMEOUT_MS] | keys TEXT [QUIET_MS] [TIMEOUT_MS]\n",
                     argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    int rc = 0;
    if (std::strcmp(argv[1], "map") == 0)
        rc = waitForMap(dpy, argv[2], argc > 3 ? std::atof(argv[3]) : 10000);
    else
        rc = typeAndSettle(dpy, argv[2], argc > 3 ? std::atof(argv[3]) : 300,
                           argc > 4 ? std::atof(argv[4]) : 10000);
    XCloseDisplay(dpy);
    return rc;
}
