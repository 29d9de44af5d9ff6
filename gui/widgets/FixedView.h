// The window style of every fixed-size view (the parameter and results
// views, the diagram, the charts, Print Simulation, the analysis windows):
// a modal dialog whose title bar offers only a close button.
//
// A window manager is free to add minimise and maximise to a window that does
// not forbid them; minimising a modal view hides the main window with it
// (they are one transient group) and, on a desktop without a task bar, leaves
// nothing to restore. Giving the close button is what tells the window
// manager which functions the window has: close and move, nothing else. A
// window manager that keeps its minimise button anyway (openbox does, on
// every dialog) finds the view undoing the minimise.
#pragma once

#include <Qt>

class QAbstractButton;
class QDialog;

namespace quarn {

// A dialog with a title, a window menu and a close button; no minimise or
// maximise button.
inline constexpr Qt::WindowFlags kFixedViewFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
// The same for a view without border (the diagram): no title bar, and of the
// window manager's functions only close (its close key) and move.
inline constexpr Qt::WindowFlags kFramelessViewFlags = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint;

// Gives view the fixed view's window flags (a frameless view stays without
// border: kFramelessViewFlags) and makes its close (the title bar's button,
// the window manager's close key, close()) do what a click on closeAs does:
// the view's OK, or the button that leaves it. When that button keeps the
// view open (a check failed, or it is disabled) the view stays open. Esc is
// left to the view's own reject(). Without closeAs the close is the dialog's
// reject(). A view that is minimised all the same shows again at once. The
// view keeps the size it fixes for itself.
void MakeFixedView(QDialog* view, QAbstractButton* closeAs);

}  // namespace quarn
