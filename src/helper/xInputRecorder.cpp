#include "helper/xInputRecorder.h"

#include <QSocketNotifier>

// Xlib first: the extension headers build on its types.
#include <X11/Xlib.h>

#include <X11/extensions/record.h>
#include <X11/Xproto.h>

#include <cstring>

namespace mivo {

struct XInputRecorder::Callback
{
    static void intercepted(XPointer closure, XRecordInterceptData* data);
};

XInputRecorder::XInputRecorder(QObject* parent) : QObject(parent) {}

XInputRecorder::~XInputRecorder()
{
    stop();
}

XInputRecorder::StartResult XInputRecorder::start()
{
    // Two connections: the data connection is busy for as long as the context
    // is enabled, so creating and ending it needs the other one.
    m_control = XOpenDisplay(nullptr);
    m_data = m_control ? XOpenDisplay(nullptr) : nullptr;
    if (!m_data) {
        stop();
        return StartResult::NoDisplay;
    }
    int major = 0;
    int minor = 0;
    if (!XRecordQueryVersion(m_control, &major, &minor)) {
        stop();
        return StartResult::NoRecordExtension;
    }
    loadKeymap();
    XRecordRange* range = XRecordAllocRange();
    if (!range) {
        stop();
        return StartResult::NoRecordExtension;
    }
    // Keys and buttons only; pointer motion would wake the helper at every pixel.
    range->device_events.first = KeyPress;
    range->device_events.last = ButtonRelease;
    XRecordClientSpec clients = XRecordAllClients;
    m_context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
    XFree(range);
    XSync(m_control, False);
    if (m_context == 0 || !XRecordEnableContextAsync(m_data, m_context, &Callback::intercepted,
                                                     reinterpret_cast<XPointer>(this))) {
        stop();
        return StartResult::NoRecordExtension;
    }
    m_notifier = new QSocketNotifier(ConnectionNumber(m_data), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &XInputRecorder::processReplies);
    // Keyboard mapping changes arrive on the control connection; reading them
    // keeps Xlib's keycode-to-keysym table current.
    m_controlNotifier =
        new QSocketNotifier(ConnectionNumber(m_control), QSocketNotifier::Read, this);
    connect(m_controlNotifier, &QSocketNotifier::activated, this,
            &XInputRecorder::readControlEvents);
    // Replies Xlib already read while enabling would not wake the notifier.
    processReplies();
    readControlEvents();
    return StartResult::Recording;
}

void XInputRecorder::Callback::intercepted(XPointer closure, XRecordInterceptData* data)
{
    auto* self = reinterpret_cast<XInputRecorder*>(closure);
    if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof(xEvent)) {
        xEvent raw;
        std::memcpy(&raw, data->data, sizeof raw);
        InputEvent event;
        event.time = raw.u.keyButtonPointer.time;
        event.x = raw.u.keyButtonPointer.rootX;
        event.y = raw.u.keyButtonPointer.rootY;
        const int type = raw.u.u.type & 0x7f;
        const unsigned char detail = raw.u.u.detail;
        bool known = true;
        switch (type) {
        case KeyPress:
        case KeyRelease:
            event.kind = type == KeyPress ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            // The unshifted symbol of the key: Ctrl+` stays grave whatever else is held.
            event.code = detail < self->m_keysyms.size() ? self->m_keysyms[detail] : 0;
            break;
        case ButtonPress:
        case ButtonRelease:
            event.kind =
                type == ButtonPress ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
            event.code = detail;
            break;
        default:
            known = false;
        }
        if (known)
            self->m_pending.push_back(event);
    }
    XRecordFreeData(data);
}

void XInputRecorder::processReplies()
{
    if (!m_data)
        return;
    XRecordProcessReplies(m_data);
    // Sent outside the callback: a receiver may talk to the X server.
    std::vector<InputEvent> events;
    events.swap(m_pending);
    for (const InputEvent& event : events)
        emit inputEvent(event);
}

void XInputRecorder::readControlEvents()
{
    while (m_control && XPending(m_control) > 0) {
        XEvent event;
        XNextEvent(m_control, &event);
        if (event.type == MappingNotify && event.xmapping.request == MappingKeyboard)
            loadKeymap();
    }
}

void XInputRecorder::loadKeymap()
{
    int first = 0;
    int last = 0;
    XDisplayKeycodes(m_control, &first, &last);
    int perKeycode = 0;
    KeySym* table =
        XGetKeyboardMapping(m_control, static_cast<KeyCode>(first), last - first + 1, &perKeycode);
    m_keysyms.assign(static_cast<size_t>(last) + 1, 0);
    if (!table)
        return;
    for (int code = first; code <= last && perKeycode > 0; ++code)
        m_keysyms[static_cast<size_t>(code)] =
            static_cast<quint32>(table[(code - first) * perKeycode]);
    XFree(table);
}

void XInputRecorder::stop()
{
    delete m_notifier;
    m_notifier = nullptr;
    delete m_controlNotifier;
    m_controlNotifier = nullptr;
    if (m_context != 0 && m_control) {
        XRecordDisableContext(m_control, m_context);
        XRecordFreeContext(m_control, m_context);
        XSync(m_control, False);
    }
    m_context = 0;
    if (m_data)
        XCloseDisplay(m_data);
    if (m_control)
        XCloseDisplay(m_control);
    m_data = nullptr;
    m_control = nullptr;
}

} // namespace mivo
