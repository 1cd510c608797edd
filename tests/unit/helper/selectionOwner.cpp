// A stand-in for the application the user selects text in, for the X test of
// mivh. It prints "ready" once it owns what it was asked to own, then runs
// until it is terminated.
//   selectionOwner --primary TEXT      owns PRIMARY
//   selectionOwner --clipboard TEXT    owns CLIPBOARD only
//   selectionOwner --window TEXT       a 400x300 window at 0,0 that claims
//                                      PRIMARY with TEXT at every button release,
//                                      as a text view does after a selection
//   selectionOwner --mute              owns PRIMARY and never answers a request
// A TEXT of @PATH stands for the UTF-8 content of that file (texts longer
// than a command line allows).

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <X11/Xlib.h>

#include <X11/Xatom.h>

#include <cstdio>
#include <unistd.h>

namespace {

void sayReady()
{
    std::puts("ready");
    std::fflush(stdout);
}

class SelectingWindow : public QWindow
{
public:
    explicit SelectingWindow(QString text) : m_text(std::move(text)) {}

protected:
    void mouseReleaseEvent(QMouseEvent*) override
    {
        QGuiApplication::clipboard()->setText(m_text, QClipboard::Selection);
    }

private:
    QString m_text;
};

// Owns PRIMARY through a bare connection whose events nobody ever reads.
int ownAndIgnore()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, XA_PRIMARY, window, CurrentTime);
    XSync(display, False);
    if (XGetSelectionOwner(display, XA_PRIMARY) != window)
        return 1;
    sayReady();
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--mute") == 0)
        return ownAndIgnore();
    if (argc != 3)
        return 2;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[1]);
    QString text = QString::fromUtf8(argv[2]);
    if (text.startsWith(u'@')) {
        QFile file(text.mid(1));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        text = QString::fromUtf8(file.readAll());
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    SelectingWindow window(text);

    if (mode == QStringLiteral("--primary")) {
        clipboard->setText(text, QClipboard::Selection);
        QTimer::singleShot(0, &app, sayReady);
    } else if (mode == QStringLiteral("--clipboard")) {
        clipboard->setText(text, QClipboard::Clipboard);
        QTimer::singleShot(0, &app, sayReady);
    } else if (mode == QStringLiteral("--window")) {
        window.setGeometry(0, 0, 400, 300);
        window.show();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            if (window.isExposed()) {
                poll.stop();
                sayReady();
            }
        });
        poll.start(20);
        return QGuiApplication::exec();
    } else {
        return 2;
    }
    return QGuiApplication::exec();
}
