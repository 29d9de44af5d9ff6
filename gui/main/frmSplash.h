// The first window of the program: the product icon, name and version,
// shown for three seconds while the busy pointer is up; then the maximised
// main window appears and the splash closes.
#pragma once

#include <QFrame>
#include <memory>

#include "gui/widgets/AppState.h"

class QTimer;

namespace quarn {

class BusyCursor;

class frmSplash : public QFrame {
    Q_OBJECT
public:
    // mainWindow is shown maximised when the splash's time is up; the caller
    // keeps ownership of both windows. The session values (InitSession) must
    // be set before the main window is built, so the application sets them
    // before it builds either window.
    frmSplash(AppState& state, QWidget* mainWindow, QWidget* parent = nullptr);
    ~frmSplash() override;

private slots:
    void SplashTimer_Timer();

private:
    AppState& state_;
    QWidget* mainWindow_;
    QTimer* SplashTimer_ = nullptr;
    std::unique_ptr<BusyCursor> busy_;
};

}  // namespace quarn
