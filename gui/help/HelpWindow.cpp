/*
 * Builds the common help window and carries a topic from the session key to the screen and back.
 * The constructor only lays out the empty window; a derived viewer then has LoadTopic look the key
 * up and fill in title and text. The close button and Esc both end in CloseViewer, which needs the
 * key still in the session to decide about the caller's band and clears it afterwards.
 */
#include "gui/help/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/General.h"
#include "gui/widgets/TitleBand.h"

namespace quarn {

// Uses the dialog's current size, so call it after the size is set. On a free area of 1920 by 1040
// at 0,0 the centre is 959,519, and a 400 by 300 dialog goes to 759,369.
void CentreDialog(QWidget* dialog) {
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

bool LoadHelpText(QTextBrowser* view, const QString& programDir, const QString& file) {
    // The parts are joined as they are, so the file must bring its own leading slash. The message
    // below drops it again: "/HelpFiles/Diag.html" is shown as "HelpFiles/Diag.html".
    const QString path = programDir + file;
    QFile f(path);
    QByteArray bytes;
    bool read = f.open(QIODevice::ReadOnly);
    if (read) {
        bytes = f.readAll();
        // A file that opens but fails while being read counts as unreadable too, so no half text
        // is shown.
        read = f.error() == QFileDevice::NoError;
    }
    if (!read) {
        QString shown = file;
        if (shown.startsWith(QLatin1Char('/'))) shown.remove(0, 1);
        view->setPlainText(QStringLiteral("The help file %1 could not be read.").arg(shown));
        return false;
    }
    // Links between help pages and pictures resolve inside the help folder.
    view->setSearchPaths({QFileInfo(path).absolutePath()});
    view->setHtml(QString::fromUtf8(bytes));
    return true;
}

HelpWindow::HelpWindow(AppState& state, TitleBand* callerBand, HelpViewerKind kind, const QString& name,
                       QSize sizeTwips, const QString& closeName, QWidget* parent)
    : QDialog(parent), state_(state), callerBand_(callerBand), kind_(kind) {
    BusyCursor busy;
    setObjectName(name);
    // These flags give a title bar without a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);

    label1_ = new TitleBand(QString(), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label1_);

    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("RichTextBox1"));
    text_->setAccessibleName(QStringLiteral("Help text"));
    text_->setOpenExternalLinks(false);
    QPalette p = text_->palette();
    // The text area takes the window background, as the help was designed for.
    p.setColor(QPalette::Base, palette().color(QPalette::Window));
    text_->setPalette(p);
    layout->addWidget(text_, 1);
    layout->addSpacing(6);

    close_ = new QPushButton(QStringLiteral("C&lose"), this);
    close_->setObjectName(closeName);
    close_->setAccessibleName(QStringLiteral("Close"));
    close_->setDefault(true);
    close_->setAutoDefault(true);
    layout->addWidget(close_, 0, Qt::AlignHCenter);
    connect(close_, &QPushButton::clicked, this, &HelpWindow::CloseViewer);

    setFixedSize(Twips(sizeTwips.width()), Twips(sizeTwips.height()));
    CentreDialog(this);
    close_->setFocus();
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::LoadTopic() {
    BusyCursor busy;
    // Only this viewer's own topics count here; a key of another viewer leaves the window blank.
    const HelpTopic* topic = FindHelpTopic(state_.Session.HelpTopic, kind_);
    if (!topic) {
        label1_->clear();
        text_->clear();
        setWindowTitle(QStringLiteral("Help"));
        return;
    }
    const QString title = QString::fromLatin1(topic->title);
    label1_->setText(title);
    label1_->setAccessibleName(title);
    setWindowTitle(title);
    LoadHelpText(text_, state_.ProgramDir, QString::fromLatin1(topic->file));
}

void HelpWindow::CloseViewer() {
    // A second call would find the key already cleared and restore the band again.
    if (closed_) return;
    closed_ = true;
    // The caller painted its band grey before opening the help; the topics of
    // the main window, the about box and the diagram have no band to restore.
    const HelpTopic* topic = FindHelpTopic(state_.Session.HelpTopic);
    // An unknown key still gives the band back, so the caller is not left grey.
    const bool restore = topic ? topic->restoresBand : true;
    if (restore && callerBand_) {
        BusyCursor busy;
        callerBand_->restore();
    }
    state_.Session.HelpTopic.clear();
    accept();
}

void HelpWindow::reject() { CloseViewer(); }

}  // namespace quarn
