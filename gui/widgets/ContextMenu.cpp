#include "gui/widgets/ContextMenu.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace quarn {
namespace {

// Watches the target for the keys and the context menu events that open its
// menu, and opens it.
class ContextMenuHook : public QObject {
public:
    ContextMenuHook(QWidget* target, std::function<void(QMenu*)> fill, std::function<QPoint()> keyboardPoint)
        : QObject(target), target_(target), fill_(std::move(fill)), keyboardPoint_(std::move(keyboardPoint)) {}

    // Opens the menu at global position at.
    void Open(QPoint at) {
        // A second request while the menu shows (some window systems send a
        // context menu event and the Menu key both) opens no second menu.
        if (open_ && open_->isVisible()) return;
        auto* menu = new QMenu(target_->window());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        fill_(menu);
        open_ = menu;
        menu->popup(at);
    }

    void OpenFromKeyboard() {
        const QPoint local = keyboardPoint_ ? keyboardPoint_() : target_->rect().center();
        Open(target_->mapToGlobal(local));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != target_) return false;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            const bool menuKey = key->key() == Qt::Key_Menu && mods == Qt::NoModifier;
            const bool shiftF10 = key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier;
            if (menuKey || shiftF10) {
                OpenFromKeyboard();
                return true;
            }
        } else if (event->type() == QEvent::ContextMenu) {
            // A context menu event that the keyboard caused carries the
            // pointer's place; the menu goes where the keyboard is instead.
            const auto* request = static_cast<QContextMenuEvent*>(event);
            if (request->reason() == QContextMenuEvent::Keyboard) {
                OpenFromKeyboard();
                return true;
            }
        }
        return false;
    }

private:
    QWidget* target_;
    std::function<void(QMenu*)> fill_;
    std::function<QPoint()> keyboardPoint_;
    QPointer<QMenu> open_;
};

// The application as a screen reader sees it: its windows, then the popup
// menus open at the moment.
class AccessibleApplication : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + int(OpenMenus().size()); }

    QAccessibleInterface* child(int index) const override {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows) return QAccessibleApplication::child(index);
        const QList<QMenu*> menus = OpenMenus();
        if (index - windows >= menus.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(menus.at(index - windows));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const int index = QAccessibleApplication::indexOfChild(child);
        if (index >= 0 || !child) return index;
        const int at = int(OpenMenus().indexOf(qobject_cast<QMenu*>(child->object())));
        return at < 0 ? -1 : QAccessibleApplication::childCount() + at;
    }

private:
    static QList<QMenu*> OpenMenus() {
        QList<QMenu*> menus;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) menus.append(menu);
        return menus;
    }
};

QAccessibleInterface* MakeAccessibleApplication(const QString& className, QObject* object) {
    if (object && object == QCoreApplication::instance() && className == QLatin1String("QApplication"))
        return new AccessibleApplication;
    return nullptr;
}

}  // namespace

void ListPopupMenusAsApplicationChildren() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(MakeAccessibleApplication);
}

void AttachContextMenu(QWidget* target, std::function<void(QMenu*)> fill, std::function<QPoint()> keyboardPoint) {
    ListPopupMenusAsApplicationChildren();
    auto* hook = new ContextMenuHook(target, std::move(fill), std::move(keyboardPoint));
    target->installEventFilter(hook);
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(target, &QWidget::customContextMenuRequested, hook, [target, hook](QPoint at) {
        // A scroll area (a grid, a chart) reports the place on its viewport.
        const auto* area = qobject_cast<QAbstractScrollArea*>(target);
        const QWidget* surface = area ? area->viewport() : target;
        hook->Open(surface->mapToGlobal(at));
    });
}

}  // namespace quarn
