// The end of a desktop session: SIGTERM (and SIGINT) end the program cleanly
// whatever window is open. The open dialogs end as if cancelled, innermost
// first, every window closes, and the event loops end. Unsaved entries go as
// they go when the main window is closed. Every later signal is heard as
// well: the watch stays armed.
#pragma once

class QSocketNotifier;

namespace quarn {

// Ends every open dialog and window, and the application's event loops.
void EndSession();

// Whether EndSession has run. A dialog shown before the application's own
// event loop starts (a warning at the start) is ended like any other, but
// ending the event loops cannot stop a loop that has not begun: the start
// asks this before it goes on.
bool SessionEnded();

// Installs the handlers of SIGTERM and SIGINT; each signal calls EndSession
// from the event loop. Returns the notifier that watches for them (owned by
// the application), or nullptr when the watch could not be set up.
QSocketNotifier* EndSessionOnTerminateSignals();

}  // namespace quarn
