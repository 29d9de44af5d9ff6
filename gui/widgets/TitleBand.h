// The band across the top of every dialog: white bold text, centred, on dark
// teal; grey while a help topic or a child dialog opened from the screen shows.
#pragma once

#include <QColor>
#include <QLabel>

namespace quarn {

class TitleBand : public QLabel {
    Q_OBJECT
public:
    static QColor ActiveColour() { return QColor(0, 64, 64); }
    static QColor GreyColour() { return QColor(128, 128, 128); }

    explicit TitleBand(const QString& text, QWidget* parent = nullptr, QColor colour = ActiveColour());

    // The band's colour when no child is open (dark teal, or dark grey on a few screens).
    void setActiveColour(QColor colour);
    void setGrey();      // a child dialog or help topic is showing
    void restore();      // back to the active colour
    QColor colour() const { return current_; }

private:
    void paintWith(QColor colour);
    QColor active_;
    QColor current_;
};

}  // namespace quarn
