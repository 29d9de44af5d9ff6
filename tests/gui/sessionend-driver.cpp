// Loaded into the real program by the session-end test (LD_PRELOAD): once the
// main window is up, it opens the Simulation ID dialog by its button, types
// an unsaved entry there, and says so on stderr. The test then sends SIGTERM.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

void Drive() {
    auto* poll = new QTimer(qApp);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            if (auto* entry = modal->findChild<QLineEdit*>()) entry->setText(QStringLiteral("Unsaved entry"));
            std::fprintf(stderr, "driver: modal dialog open (%s)\n", qPrintable(modal->windowTitle()));
            std::fflush(stderr);
            poll->stop();
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* button = w->findChild<QPushButton*>(QStringLiteral("cmdSimID"));
            if (button && button->isVisible() && button->isEnabled()) {
                // Clicked from the event loop: the dialog's own loop runs
                // inside this one, as after a user's click.
                QTimer::singleShot(0, button, &QPushButton::click);
                return;
            }
        }
    });
    poll->start();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Drive)
