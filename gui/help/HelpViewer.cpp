/*
 * Stores the topic key in the session, picks the viewer class from the topic table and runs it
 * modally. The key must be stored before the viewer is built, because the viewer takes its topic
 * from the session and not from an argument.
 */
#include "gui/help/HelpViewer.h"

#include <memory>

#include "gui/help/HelpTopics.h"
#include "gui/help/frmHelp2.h"
#include "gui/help/frmHelp3.h"
#include "gui/help/frmHelpMain.h"

namespace quarn {

void OpenHelpTopic(AppState& state, QWidget* caller, TitleBand* callerBand, const QString& topic) {
    state.Session.HelpTopic = topic;
    const HelpTopic* entry = FindHelpTopic(topic);
    // An unknown key opens the large viewer, which then shows no title and no text.
    const HelpViewerKind kind = entry ? entry->viewer : HelpViewerKind::Large;
    std::unique_ptr<HelpWindow> viewer;
    switch (kind) {
        case HelpViewerKind::Small:
            viewer = std::make_unique<frmHelp2>(state, callerBand, caller);
            break;
        case HelpViewerKind::Database:
            viewer = std::make_unique<frmHelpMain>(state, callerBand, caller);
            break;
        case HelpViewerKind::Large:
            viewer = std::make_unique<frmHelp3>(state, callerBand, caller);
            break;
    }
    // Returns only once the viewer has closed, so callerBand must live until then.
    viewer->exec();
}

}  // namespace quarn
