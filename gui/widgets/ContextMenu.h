// The context menu of a grid or a picture, for the mouse and the keyboard
// alike. The right button opens it at the pointer; the Menu key and
// Shift+F10 open it at the place the keyboard is at (the current cell of a
// grid, the middle of a picture). Each opening makes a fresh QMenu whose
// parent is the target's window, so that assistive technologies announce it
// as a popup menu of that window; it is deleted when it closes.
#pragma once

#include <QPoint>
#include <functional>

class QMenu;
class QWidget;

namespace quarn {

// fill adds the menu's actions. keyboardPoint gives, in the target's own
// coordinates, where a menu opened from the keyboard appears; without it the
// menu appears at the middle of the target.
void AttachContextMenu(QWidget* target, std::function<void(QMenu*)> fill, std::function<QPoint()> keyboardPoint = {});

// Lists every open popup menu among the application's accessible children,
// beside its windows, so that a screen reader walking the tree from the
// application finds the menu while it is open (Qt's own application node
// lists the windows only). Takes effect when called before anything asks for
// the application's accessible interface: at the start of the program.
// AttachContextMenu calls it too; calling it again does nothing.
void ListPopupMenusAsApplicationChildren();

}  // namespace quarn
