// Opens the help topic of a screen: the screen's "&Help" button calls
// OpenHelpTopic with its topic key. The caller has already painted its title
// band grey and moved its focus; the viewer (large, small or database, by the
// topic) shows modally, loads the topic's file from HelpFiles/, and on close
// restores the caller's band where the topic says so and clears
// Session.HelpTopic.
#pragma once

#include <QString>

class QWidget;

namespace quarn {

struct AppState;
class TitleBand;

// callerBand may be null (the main window, the about box and the diagram have
// no band to restore).
void OpenHelpTopic(AppState& state, QWidget* caller, TitleBand* callerBand, const QString& topic);

}  // namespace quarn
