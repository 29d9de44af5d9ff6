/*
 * The viewer for Database topics: HelpWindow builds the window, then LoadFile fills it from the
 * session's topic.
 */
#include "gui/help/frmHelpMain.h"

namespace quarn {

frmHelpMain::frmHelpMain(AppState& state, TitleBand* callerBand, QWidget* parent)
    : HelpWindow(state, callerBand, HelpViewerKind::Database, QStringLiteral("frmHelpMain"), QSize(8895, 6195),
                 QStringLiteral("Command1"), parent) {
    LoadFile();
}

}  // namespace quarn
