// A label for a name that may be longer than its place: it keeps the whole
// name as its text (what a screen reader reads, and its tooltip) but draws
// only what fits, ending in an ellipsis, so a long name never widens a
// fixed-size window.
#pragma once

#include <QLabel>

namespace quarn {

class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    // Sets the name and its tooltip together.
    void setName(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quarn
