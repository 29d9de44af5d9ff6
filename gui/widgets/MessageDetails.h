// A message box with details behind its "Show Details..." button: long file
// paths, say, that would stretch the box across the screen. A message
// handler (SetMessageHandler) gets the details after the text and an empty
// line.
#pragma once

#include <QString>

class QWidget;

namespace quarn {

int ShowMessageWithDetails(QWidget* parent, const QString& text, const QString& title, int style,
                           const QString& details);

}  // namespace quarn
