/*
 * Turns SIGTERM and SIGHUP into Qt signals through a socket pair. The handler writes the signal
 * number as one byte, and a notifier on the event thread reads it and emits requested().
 */
#include "termination_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Shared by the handler and the object, so only one pair, and one object, works per process.
int pair[2] = {-1, -1}; // [0] written by the handler, [1] read on the event thread

void onSignal(int number) {
    // The handler may interrupt code that is about to read errno, and write can change errno, so
    // it is saved and put back.
    const int saved = errno;
    const char byte = char(number);
    // A full socket drops the byte: a request is already waiting to be read.
    [[maybe_unused]] const ssize_t written = ::write(pair[0], &byte, 1);
    errno = saved;
}

void setAction(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // If the pair cannot be made, no notifier or handler is set up, and both signals keep their
    // default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) return;
    notifier = new QSocketNotifier(pair[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // The socket does not block, so the loop drains every waiting byte, emits once per byte
        // and stops when none is left.
        while (::read(pair[1], &byte, 1) == 1)
            emit requested(int(byte));
    });
    setAction(onSignal);
}

TerminationSignals::~TerminationSignals() {
    // A failed constructor installed nothing, so there is nothing to undo.
    if (notifier == nullptr) return;
    // The default action is restored before the socket closes, so no handler writes to a closed
    // descriptor.
    setAction(SIG_DFL);
    delete notifier;
    ::close(pair[0]);
    ::close(pair[1]);
    pair[0] = pair[1] = -1;
}

} // namespace platform
