// Start-up values shared by every screen, and small helpers of the window layout.
#pragma once

#include <QString>

#include "gui/widgets/AppState.h"

namespace quarn {

// The database path below the program directory, the unit symbols and the
// validation catalogue. Runs once at start-up.
void InitSession(AppState& state, const QString& programDir);

// The desktop's size in pixels as "WIDTHxHEIGHT", e.g. "1024x768".
QString ScreenResolutionText();

// Positions are given in twips (1/1440 inch); at 96 dots per inch 15 twips
// make one pixel.
constexpr int Twips(int twips) { return (twips + 7) / 15; }

}  // namespace quarn
