/*
 * The viewer for Large topics, also used for unknown keys; it calls SetFile once built.
 */
#include "gui/help/frmHelp3.h"

namespace quarn {

frmHelp3::frmHelp3(AppState& state, TitleBand* callerBand, QWidget* parent)
    : HelpWindow(state, callerBand, HelpViewerKind::Large, QStringLiteral("frmHelp3"), QSize(9030, 6360),
                 QStringLiteral("cmdClose"), parent) {
    SetFile();
}

}  // namespace quarn
