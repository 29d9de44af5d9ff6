#pragma once

#include <QLabel>

namespace quarn {

// A label of fixed width for a name of any length: a name wider than the
// label is drawn cut short with an ellipsis, the whole name is in the
// tooltip, and text() (what a screen reader reads) stays the whole name. Its
// size hint never grows with the text, so a long name cannot widen a
// fixed-size window.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QString& text, QWidget* parent);

    // The whole text, shown cut short when it does not fit.
    void setFullText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quarn
