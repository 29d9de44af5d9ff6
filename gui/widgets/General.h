// Start-up values shared by every screen, and small helpers of the window layout.
#pragma once

#include <QString>

#include "core/store/ChemicalStore.h"
#include "gui/widgets/AppState.h"

namespace quarn {

// The chemical database (LocateDatabase: the program folder's, or the user's
// own copy when the program folder is read-only, a failed copy told in a
// message box), the unit symbols and the validation catalogue. Runs once at
// start-up; programDir is the folder holding the data folders (ProgramFolder).
void InitSession(AppState& state, const QString& programDir);

// The session's chemical store: its database, how long it waits for another
// program's lock, and whether it may be written.
ChemicalStore SessionStore(const AppState& state);

// The desktop's size in pixels as "WIDTHxHEIGHT", e.g. "1024x768".
QString ScreenResolutionText();

// Positions are given in twips (1/1440 inch); at 96 dots per inch 15 twips
// make one pixel.
constexpr int Twips(int twips) { return (twips + 7) / 15; }

}  // namespace quarn
