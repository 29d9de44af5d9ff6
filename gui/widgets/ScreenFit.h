// Windows that fit the screen they open on, at any desktop font and with
// names of any length: where the content does not fit, it scrolls inside the
// window rather than growing it past the screen's edge.
#pragma once

#include <QMargins>
#include <QRect>
#include <QScrollArea>
#include <QSize>

class QWidget;

namespace quarn {

// Room left around a window for the window manager's frame: its borders and
// its title bar, which grows with the desktop font.
QMargins FrameAllowance(const QWidget* window);

// The part of the window's screen a window may take, its frame allowed for;
// empty without a screen.
QRect RoomForWindow(const QWidget* window);

// A scroll area that asks for the whole of its content, so the window is as
// large as the content wants where the screen allows it, and asks for
// nothing as its minimum, so it never pushes the window off the screen.
class ContentArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }
};

}  // namespace quarn
