/*
 * A label that paints its own background through its palette. active_ remembers the colour to
 * return to and current_ the one showing, so setGrey() can be undone by restore() without the
 * caller keeping the colour.
 */
#include "gui/widgets/TitleBand.h"

#include <QFont>

namespace quarn {

TitleBand::TitleBand(const QString& text, QWidget* parent, QColor colour)
    : QLabel(text, parent), active_(colour) {
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(9.75);
    setFont(f);
    setMinimumHeight(20);
    paintWith(active_);
}

// Repaints at once, so calling it while the band is grey also ends the grey.
void TitleBand::setActiveColour(QColor colour) {
    active_ = colour;
    paintWith(active_);
}

void TitleBand::setGrey() { paintWith(GreyColour()); }
void TitleBand::restore() { paintWith(active_); }

void TitleBand::paintWith(QColor colour) {
    current_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
}

}  // namespace quarn
