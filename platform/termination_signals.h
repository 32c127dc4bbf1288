#pragma once

// The signals a desktop session ends its programs with (SIGTERM at log-out or from a task
// manager, SIGHUP when its terminal goes), delivered as a Qt signal on the event thread, where a
// program can end as its own "Quit" does instead of dying with its temporary files left behind.

#include <QObject>

class QSocketNotifier;

namespace platform {

// While one lives, SIGTERM and SIGHUP no longer end the process: each emits requested() once the
// event loop runs. The signal handler only writes the number to a socket pair (the one thing a
// handler may safely do); the rest happens on the event thread. One at a time per process; its
// end gives both signals their default action back.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void requested(int signalNumber);

private:
    QSocketNotifier* notifier = nullptr;
};

} // namespace platform
