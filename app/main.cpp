// The desktop program: one AppState for the whole run, the splash screen
// first, then the maximised main window. The program ends when the main
// window closes (Quit), or cleanly on SIGTERM/SIGINT, e.g. when the desktop
// session ends.
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QSocketNotifier>
#include <csignal>

#include "core/store/Locations.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/General.h"
#include "gui/main/frmMain.h"
#include "gui/main/frmSplash.h"

namespace {

// A signal handler may only do async-signal-safe work: it writes one byte
// into a socket pair, and the event loop reads it and quits.
int signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &byte, 1);
}

void QuitOnTerminateSignals(QApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QUARN"));

    // The screens name their fonts as sizes of the desktop's sans-serif face.
    QFont sans = QApplication::font();
    sans.setFamilies({QStringLiteral("Sans Serif")});
    sans.setStyleHint(QFont::SansSerif);
    QApplication::setFont(sans);

    QuitOnTerminateSignals(app);

    quarn::AppState state;
    quarn::InitSession(state, quarn::ProgramFolder(QCoreApplication::applicationDirPath()));

    quarn::frmMain mainWindow(state);
    quarn::frmSplash splash(state, &mainWindow);
    splash.show();
    return app.exec();
}
