/*
 * The viewer for Small topics: passes its size and names to HelpWindow, then calls SetFile.
 */
#include "gui/help/frmHelp2.h"

namespace quarn {

frmHelp2::frmHelp2(AppState& state, TitleBand* callerBand, QWidget* parent)
    : HelpWindow(state, callerBand, HelpViewerKind::Small, QStringLiteral("frmHelp2"), QSize(6405, 4710),
                 QStringLiteral("Command1"), parent) {
    SetFile();
}

}  // namespace quarn
