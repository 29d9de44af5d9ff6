// The database help viewer.
#pragma once

#include "gui/help/HelpWindow.h"

namespace quarn {

class frmHelpMain : public HelpWindow {
    Q_OBJECT
public:
    // Loads the topic in Session.HelpTopic. callerBand (may be null) is the
    // calling screen's title band, given back its colour on close.
    frmHelpMain(AppState& state, TitleBand* callerBand, QWidget* parent = nullptr);

    void LoadFile() { LoadTopic(); }
};

}  // namespace quarn
