// What the three help viewers share: the title band Label1, the text area
// RichTextBox1 and the close button. Each viewer gives its size, the name of
// its close button and the topics it knows.
#pragma once

#include <QDialog>
#include <QString>

#include "gui/widgets/AppState.h"
#include "gui/help/HelpTopics.h"

class QPushButton;
class QTextBrowser;

namespace quarn {

class TitleBand;

// Loads an HTML file below the program directory into the text area; a
// missing or unreadable file shows a line that says so. Returns whether the
// file was read.
bool LoadHelpText(QTextBrowser* view, const QString& programDir, const QString& file);

// Places a window in the middle of its screen.
void CentreDialog(QWidget* dialog);

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    ~HelpWindow() override;

    // Esc closes the viewer like its close button.
    void reject() override;

    // The close button: gives the caller its band colour back where the
    // topic says so, clears the topic and closes.
    void CloseViewer();

protected:
    HelpWindow(AppState& state, TitleBand* callerBand, HelpViewerKind kind, const QString& name, QSize sizeTwips,
               const QString& closeName, QWidget* parent);

    // Looks the session's topic up among this viewer's keys; a match sets
    // the title and loads the file, no match leaves both blank.
    void LoadTopic();

private:
    AppState& state_;
    TitleBand* callerBand_;
    HelpViewerKind kind_;
    TitleBand* label1_ = nullptr;
    QTextBrowser* text_ = nullptr;
    QPushButton* close_ = nullptr;
    bool closed_ = false;
};

}  // namespace quarn
