#include "gui/widgets/FixedView.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace quarn {
namespace {

// Watches a fixed view: its close becomes a click of its button, and a
// minimise is undone. Parented to the view, so it lives exactly as long as
// the view.
class FixedViewGuard : public QObject {
public:
    FixedViewGuard(QDialog* view, QAbstractButton* button) : QObject(view), button_(button) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* view = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::WindowStateChange) {
            // Some window managers (openbox) offer minimise whatever the
            // window asks, and minimise the main window with it; with no
            // task bar nothing would bring them back. The view shows again
            // at once, and the main window with it.
            if (view->isMinimized())
                QTimer::singleShot(0, view,
                                   [view] { view->setWindowState(view->windowState() & ~Qt::WindowMinimized); });
            return false;
        }
        if (event->type() != QEvent::Close || !button_) return false;
        // A hidden view closes as any widget does.
        if (!view->isVisible()) return false;
        // The button decides: its handler hides the view, or keeps it open.
        event->ignore();
        button_->click();
        return true;
    }

private:
    QPointer<QAbstractButton> button_;
};

}  // namespace

void MakeFixedView(QDialog* view, QAbstractButton* closeAs) {
    // A title hint would bring the border back; the close hint alone still
    // tells the window manager that close is all it may offer.
    const bool frameless = view->windowFlags().testFlag(Qt::FramelessWindowHint);
    view->setWindowFlags(frameless ? kFramelessViewFlags : kFixedViewFlags);
    new FixedViewGuard(view, closeAs);
}

}  // namespace quarn
