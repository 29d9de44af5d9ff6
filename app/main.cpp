// The desktop program: one AppState for the whole run, the splash screen
// first, then the maximised main window. The program ends when the main
// window closes (Quit), or cleanly on SIGTERM/SIGINT, e.g. when the desktop
// session ends, whatever dialogs are open then (gui/main/SessionEnd).
#include <QApplication>
#include <QFont>

#include "core/store/Locations.h"
#include "gui/main/SessionEnd.h"
#include "gui/main/frmMain.h"
#include "gui/main/frmSplash.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/ContextMenu.h"
#include "gui/widgets/General.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QUARN"));
    // Before a screen reader first asks for the application's children.
    quarn::ListPopupMenusAsApplicationChildren();

    // The screens name their fonts as sizes of the desktop's sans-serif face.
    QFont sans = QApplication::font();
    sans.setFamilies({QStringLiteral("Sans Serif")});
    sans.setStyleHint(QFont::SansSerif);
    QApplication::setFont(sans);

    quarn::EndSessionOnTerminateSignals();

    quarn::AppState state;
    quarn::InitSession(state, quarn::ProgramFolder(QCoreApplication::applicationDirPath()));
    // The session ended while a warning of the start was open.
    if (quarn::SessionEnded()) return 0;

    quarn::frmMain mainWindow(state);
    quarn::frmSplash splash(state, &mainWindow);
    splash.show();
    return app.exec();
}
