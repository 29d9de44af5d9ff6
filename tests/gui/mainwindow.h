// Driving the main window through its modal step screens from a test: a
// modal screen runs its own event loop, so the test acts on it from a timer
// that fires once the screen shows.
#pragma once

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "gui/widgets/AppState.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/TitleBand.h"
#include "gui/main/frmMain.h"

namespace quarn::test {

// Runs act on the next modal window as soon as it shows. A screen that is
// still open two seconds later (act did not close it) is ended, so a failing
// test reports instead of hanging.
inline void WhenModal(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (++*tries > 500) poll->deleteLater();  // five seconds without a screen
            return;
        }
        poll->stop();
        poll->deleteLater();
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(modal);
        auto ended = std::make_shared<bool>(false);
        if (dialog) QObject::connect(dialog, &QDialog::finished, [ended] { *ended = true; });
        act(modal);
        QTimer::singleShot(2000, [dialog, ended] {
            if (dialog && !*ended && dialog->isVisible()) dialog->done(QDialog::Rejected);
        });
    });
    poll->start(10);
}

inline QPushButton* Button(const QWidget* parent, const char* name) {
    return parent->findChild<QPushButton*>(QString::fromLatin1(name));
}

inline void Click(const QWidget* parent, const char* name) {
    QPushButton* b = Button(parent, name);
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Closes a help viewer the way a user does, by its own "C&lose" button.
inline void CloseViewer(QWidget* viewer) {
    for (QPushButton* b : viewer->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("C&lose")) b->click();
}

// How a step screen looked while its help viewer was open.
struct HelpProbe {
    QColor band;               // the colour of the screen's title band
    QString topic;             // Session.HelpTopic
    QWidget* focus = nullptr;  // the screen's focus widget
};

// Closes the next modal window, the help viewer of screen, as soon as it
// shows, after noting in probe how the screen looked meanwhile.
inline void WhenHelpViewer(const AppState& state, const QWidget* screen, const TitleBand* band, HelpProbe& probe) {
    WhenModal([&state, screen, band, &probe](QWidget* viewer) {
        probe.band = band->colour();
        probe.topic = state.Session.HelpTopic;
        probe.focus = screen->focusWidget();
        CloseViewer(viewer);
    });
}

// Presses a main window button and the given button of the screen it opens.
inline void OpenAndPress(const frmMain& w, const char* mainButton, const char* screenButton) {
    WhenModal([screenButton](QWidget* screen) { Click(screen, screenButton); });
    Click(&w, mainButton);
}

// The four input steps accepted as they come (the chemical step takes the
// first stored chemical), then Compute.
inline void AcceptAllSteps(const frmMain& w) {
    OpenAndPress(w, "cmdSimID", "cmdUseOK");
    OpenAndPress(w, "cmdChemProp", "cmdOK");
    OpenAndPress(w, "cmdEnvProp", "cmdEP_OK");
    OpenAndPress(w, "cmdEmis", "cmdOK");
}

// A session as the program starts it, with its main window on show.
struct Started {
    AppState state;
    std::unique_ptr<frmMain> window;
    Started() {
        InitSession(state, QCoreApplication::applicationDirPath());
        window = std::make_unique<frmMain>(state);
        window->show();
    }
    ~Started() { SetMessageHandler({}); }
};

}  // namespace quarn::test
