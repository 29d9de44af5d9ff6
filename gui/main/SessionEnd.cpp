#include "gui/main/SessionEnd.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>

namespace quarn {
namespace {

// A signal handler may only do async-signal-safe work: it writes one byte
// into a socket pair, and the event loop reads it.
int signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &byte, 1);
}

bool ended = false;

}  // namespace

bool SessionEnded() { return ended; }

void EndSession() {
    ended = true;
    // A modal dialog runs an event loop of its own that quitting the
    // application does not end: each is ended, innermost first, as if
    // cancelled (not by its own Cancel, which may ask a question).
    for (int guard = 0; guard < 100; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->QDialog::done(QDialog::Rejected);
        else
            modal->hide();
    }
    // Popups (an open menu) and the remaining windows.
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QApplication::closeAllWindows();
    // Ends every event loop still running, and any a returning dialog's
    // caller starts before the stack unwinds ends at once.
    QCoreApplication::exit(0);
}

QSocketNotifier* EndSessionOnTerminateSignals() {
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return nullptr;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[64];
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], bytes, sizeof bytes);
        EndSession();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return notifier;
}

}  // namespace quarn
