#include "gui/widgets/FixedView.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace quarn {
namespace {

// Turns a close of the watched view into a click of its button. Parented to
// the view, so it lives exactly as long as the view.
class CloseAsButton : public QObject {
public:
    CloseAsButton(QDialog* view, QAbstractButton* button) : QObject(view), button_(button) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        const auto* view = static_cast<const QWidget*>(watched);
        // A hidden view closes as any widget does.
        if (!view->isVisible()) return false;
        // The button decides: its handler hides the view, or keeps it open.
        event->ignore();
        if (button_) button_->click();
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
    if (closeAs) new CloseAsButton(view, closeAs);
}

}  // namespace quarn
