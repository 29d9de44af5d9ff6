// The end of a desktop session with dialogs open: SIGTERM ends a dialog that
// runs inside another one, and the program, within a second; the watch for
// the signal stays armed. A program of its own, since the signal ends its
// event loops for good.
#include "gui/main/SessionEnd.h"

#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QSocketNotifier* watch = quarn::EndSessionOnTerminateSignals();
    if (!watch) {
        std::fprintf(stderr, "FAIL: no watch for the signals\n");
        return 1;
    }

    QDialog outer;
    // A question that would wait for an answer, shown from the dialog.
    QMessageBox inner(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Leave?"),
                      QMessageBox::Ok | QMessageBox::Cancel, &outer);
    int outerResult = -2;
    int innerResult = -2;
    bool innerShown = false;
    QElapsedTimer sent;
    QTimer::singleShot(0, [&] { outerResult = outer.exec(); });
    QTimer::singleShot(100, [&] {
        innerShown = true;
        innerResult = inner.exec();
    });
    QTimer::singleShot(400, [&] {
        sent.start();
        ::kill(::getpid(), SIGTERM);
    });
    // Never more than ten seconds, whatever happens.
    QTimer::singleShot(10000, [] {
        std::fprintf(stderr, "FAIL: still running ten seconds later\n");
        std::_Exit(1);
    });
    app.exec();
    const qint64 took = sent.isValid() ? sent.elapsed() : -1;

    int failures = 0;
    const auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "FAIL: %s\n", what);
            ++failures;
        }
    };
    check(innerShown, "the inner dialog was shown");
    check(took >= 0 && took < 1000, "the program ended within a second of SIGTERM");
    check(innerResult == QMessageBox::Cancel || innerResult == QDialog::Rejected, "the inner dialog was cancelled");
    check(outerResult == QDialog::Rejected, "the outer dialog was cancelled");
    check(!outer.isVisible() && !inner.isVisible(), "both dialogs are closed");
    check(watch->isEnabled(), "the watch stays armed");
    std::printf("ended %lld ms after SIGTERM\n", static_cast<long long>(took));
    return failures == 0 ? 0 : 1;
}
