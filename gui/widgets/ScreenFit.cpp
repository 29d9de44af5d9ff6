/*
 * Works out how much of a screen a window may take and how large a scroll area would like to be.
 */
#include "gui/widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace quarn {

QMargins FrameAllowance(const QWidget* window) {
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const int line = window->fontMetrics().height();
    // The title bar's side takes the largest of three guesses: a style height of 24 with a text
    // line of 20 gives max(24, 32, 30) = 32.
    return {6, std::max({title, line + 12, 30}), 6, 6};
}

QRect RoomForWindow(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {};
    return screen->availableGeometry() - FrameAllowance(window);
}

QSize ContentArea::sizeHint() const {
    const QWidget* content = widget();
    if (!content) return QScrollArea::sizeHint();
    // The frame is drawn on both sides, so its width counts twice in each direction.
    const int frame = 2 * frameWidth();
    QSize hint = content->sizeHint().expandedTo(content->minimumSizeHint());
    // Wrapped text takes the lines it needs at that width.
    if (content->hasHeightForWidth()) hint.setHeight(std::max(hint.height(), content->heightForWidth(hint.width())));
    return hint + QSize(frame, frame);
}

}  // namespace quarn
