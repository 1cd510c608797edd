/*
 * Turns SIGTERM, SIGINT and SIGHUP into the terminationRequested Qt signal. The constructor opens
 * a socket pair and installs a handler that writes the signal number as one byte to one end. A
 * QSocketNotifier on the other end runs readSignal on the event loop. The descriptors are
 * file-scope state: while a pair is open, a second instance installs nothing and installed() is
 * false. The destructor restores the default actions before closing the pair.
 */
#include "platform/terminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mivo {
namespace {

// The handler may only write: the signal number goes through a socket pair
// to the notifier, which reads it on the event loop.
int g_fds[2] = {-1, -1};

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onTerminationSignal(int number)
{
    // Only the low byte of the signal number is sent; SIGTERM, SIGINT and SIGHUP all fit in it.
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_fds[0], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    // An open pair means another instance owns the handlers, so this one returns without a
    // notifier.
    if (g_fds[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0)
        return;
    ::fcntl(g_fds[0], F_SETFL, O_NONBLOCK);
    struct sigaction action
    {
    };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal restart instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals)
        ::sigaction(number, &action, nullptr);
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : kSignals)
        ::sigaction(number, &action, nullptr);
    // The notifier is deleted while its descriptor is still open, and the handlers are reset
    // before the write end closes.
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    // One byte is read per activation; bytes still queued keep the socket readable, so the
    // notifier fires again for each one.
    if (::read(g_fds[1], &byte, 1) == 1)
        emit terminationRequested(byte);
}

} // namespace mivo
