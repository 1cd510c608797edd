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
//   mivo_bench_screen ctrl2 [QUIET_MS] [TIMEOUT_MS]
//       presses Ctrl twice (a quick-lookup gesture) through XTest and prints
//       the milliseconds from the second release to the last change.
//   mivo_bench_screen select TEXT [QUIET_MS] [TIMEOUT_MS]
//       takes the PRIMARY selection with TEXT (answering requests for it) and
//       prints the milliseconds from taking it to the last change: the
//       command of a program that looks up every new selection.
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

// Waits until the screen has not changed for quietMs; prints the time of the
// last change since start.
// Hands text to whoever asks for the selection this tool owns.
struct SelectionAnswer
{
    Window owner = None;
    std::string text;
};

void answer(Display* dpy, const XSelectionRequestEvent& request, const SelectionAnswer& offer)
{
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    const Atom targets = XInternAtom(dpy, "TARGETS", False);
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = dpy;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = request.property == None ? request.target : request.property;
    if (request.target == targets) {
        const Atom offered[] = {targets, utf8, XA_STRING};
        XChangeProperty(dpy, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 3);
    } else if (request.target == utf8 || request.target == XA_STRING) {
        XChangeProperty(dpy, request.requestor, reply.property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offer.text.data()),
                        int(offer.text.size()));
    } else {
        reply.property = None;
    }
    XSendEvent(dpy, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(dpy);
}

int settle(Display* dpy, int damageEvent, Damage damage, Clock::time_point start, double quietMs,
           double timeoutMs, const SelectionAnswer* offer = nullptr)
{
    XEvent event;
    double last = -1;
    while (msSince(start) < timeoutMs) {
        const double quietLeft =
            last < 0 ? timeoutMs - msSince(start) : last + quietMs - msSince(start);
        if (quietLeft <= 0)
            break;
        if (!nextEvent(dpy, event, quietLeft))
            continue;
        if (offer && event.type == SelectionRequest) {
            answer(dpy, event.xselectionrequest, *offer);
            continue;
        }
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
    return settle(dpy, damageEvent, damage, start, quietMs, timeoutMs);
}

int ctrlTwiceAndSettle(Display* dpy, double quietMs, double timeoutMs)
{
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "no DAMAGE extension\n");
        return 2;
    }
    const Damage damage = XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportRawRectangles);
    XSync(dpy, False);
    const KeyCode ctrl = XKeysymToKeycode(dpy, XK_Control_L);
    auto key = [&](bool down, int pauseMs) {
        XTestFakeKeyEvent(dpy, ctrl, down, 0);
        XSync(dpy, False);
        if (pauseMs > 0)
            poll(nullptr, 0, pauseMs);
    };
    key(true, 60);
    key(false, 120);
    key(true, 60);
    XEvent event;
    while (nextEvent(dpy, event, 0)) {
    }
    const Clock::time_point start = Clock::now();
    key(false, 0);
    return settle(dpy, damageEvent, damage, start, quietMs, timeoutMs);
}

int selectAndSettle(Display* dpy, const std::string& text, double quietMs, double timeoutMs)
{
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "no DAMAGE extension\n");
        return 2;
    }
    SelectionAnswer offer{XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0),
                          text};
    const Damage damage = XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportRawRectangles);
    XSync(dpy, False);
    const Clock::time_point start = Clock::now();
    XSetSelectionOwner(dpy, XA_PRIMARY, offer.owner, CurrentTime);
    XSync(dpy, False);
    const int rc = settle(dpy, damageEvent, damage, start, quietMs, timeoutMs, &offer);
    XDestroyWindow(dpy, offer.owner);
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    const bool ctrl2 = argc >= 2 && std::strcmp(argv[1], "ctrl2") == 0;
    if (!ctrl2 &&
        (argc < 3 || (std::strcmp(argv[1], "map") != 0 && std::strcmp(argv[1], "keys") != 0 &&
                      std::strcmp(argv[1], "select") != 0))) {
        std::fprintf(stderr,
                     "usage: %s map TEXT [TIMEOUT_MS] | keys TEXT [QUIET_MS] [TIMEOUT_MS] | "
                     "ctrl2 [QUIET_MS] [TIMEOUT_MS] | select TEXT [QUIET_MS] [TIMEOUT_MS]\n",
                     argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    int rc = 0;
    if (ctrl2)
        rc = ctrlTwiceAndSettle(dpy, argc > 2 ? std::atof(argv[2]) : 300,
                                argc > 3 ? std::atof(argv[3]) : 10000);
    else if (std::strcmp(argv[1], "select") == 0)
        rc = selectAndSettle(dpy, argv[2], argc > 3 ? std::atof(argv[3]) : 300,
                             argc > 4 ? std::atof(argv[4]) : 10000);
    else if (std::strcmp(argv[1], "map") == 0)
        rc = waitForMap(dpy, argv[2], argc > 3 ? std::atof(argv[3]) : 10000);
    else
        rc = typeAndSettle(dpy, argv[2], argc > 3 ? std::atof(argv[3]) : 300,
                           argc > 4 ? std::atof(argv[4]) : 10000);
    XCloseDisplay(dpy);
    return rc;
}
