/*
 * Builds the about box from centred labels inside a frame, with a button that opens the new
 * features topic over it. The box keeps the application state for two things: the program
 * directory where the icon lies, and the help call. Both ways of closing it, the button and Esc,
 * end in accept.
 */
#include "gui/help/frmAbout.h"

#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/General.h"
#include "gui/help/HelpViewer.h"
#include "gui/help/HelpWindow.h"

namespace quarn {
namespace {

// Makes a label in the frame's style. A size of 0 keeps the default font size, so only the
// headings pass one. The accessible name is the text with line breaks turned into spaces, so
// "Fate\nModel" is read as "Fate Model"; the replacement works on a copy, since it would otherwise
// change the string in place.
QLabel* CentredLabel(const QString& name, const QString& text, QWidget* parent, qreal points = 0, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAccessibleName(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont f = label->font();
    if (points > 0) f.setPointSizeF(points);
    f.setBold(bold);
    label->setFont(f);
    return label;
}

}  // namespace

frmAbout::frmAbout(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setWindowTitle(QStringLiteral("About QUARN"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(Twips(480), Twips(240), Twips(480), Twips(240));

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setAccessibleName(QStringLiteral("About QUARN"));
    auto* inner = new QVBoxLayout(frame);
    inner->setSpacing(8);

    // The product's icon and name side by side; a missing icon leaves its place empty.
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(frame);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setAccessibleName(QStringLiteral("QUARN icon"));
    // The fixed size holds the icon's place even when no picture is set, so the name beside it
    // does not shift.
    icon->setFixedSize(32, 32);
    const QPixmap picture(state_.ProgramDir + QStringLiteral("/Images/Quarn.ico"));
    // Scaling keeps the proportions: a 64 by 32 picture becomes 32 by 16.
    if (!picture.isNull()) icon->setPixmap(picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* name = CentredLabel(QStringLiteral("lblProductName"), QStringLiteral("QUARN"), frame, 24, true);
    // The helper turns wrapping on; the product name has to stay on one line beside the icon.
    name->setWordWrap(false);
    head->addStretch(1);
    head->addWidget(icon);
    head->addSpacing(12);
    head->addWidget(name);
    head->addStretch(1);
    inner->addLayout(head);

    inner->addWidget(CentredLabel(QStringLiteral("lblFullTitle"),
                                  QStringLiteral("Fugacity-Based\nEnvironmental Fate\nModel"), frame, 9.75, true));
    inner->addWidget(CentredLabel(QStringLiteral("lblVersion"),
                                  QStringLiteral("Steady-state multimedia model, Levels I, II and III\nVersion 2.02"),
                                  frame));

    auto* newFeats = new QPushButton(QStringLiteral("&New Features"), frame);
    newFeats->setObjectName(QStringLiteral("cmdNewFeats"));
    newFeats->setAccessibleName(QStringLiteral("New Features"));
    // Without this the button would become the default while it has the focus, and Enter would
    // open the topic instead of closing the box.
    newFeats->setAutoDefault(false);
    inner->addWidget(newFeats, 0, Qt::AlignHCenter);

    inner->addSpacing(8);
    inner->addWidget(CentredLabel(QStringLiteral("lblCredit_0"),
                                  QStringLiteral("Built on the fugacity approach to multimedia environmental fate "
                                                 "described in the published literature"),
                                  frame));
    inner->addSpacing(8);
    inner->addWidget(CentredLabel(QStringLiteral("lblCredit_1"), QStringLiteral("QUARN development team"), frame));
    // Spare height gathers here, below the credits, and does not spread the labels apart.
    inner->addStretch(1);
    outer->addWidget(frame, 1);

    close_ = new QPushButton(QStringLiteral("C&lose"), this);
    close_->setObjectName(QStringLiteral("cmdClose"));
    close_->setAccessibleName(QStringLiteral("Close"));
    close_->setDefault(true);
    outer->addSpacing(6);
    outer->addWidget(close_, 0, Qt::AlignHCenter);

    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(newFeats, &QPushButton::clicked, this, [this] {
        // Moves the focus before the modal help opens, so that Close has it when the user returns.
        close_->setFocus();
        // The about box has no band of its own to grey.
        OpenHelpTopic(state_, this, nullptr, QStringLiteral("NEWFEATS"));
    });

    // About 4.8 by 4.25 inches, at 1440 twips to the inch. The size comes before the centring,
    // which reads it.
    setFixedSize(Twips(6915), Twips(6120));
    CentreDialog(this);
    close_->setFocus();
}

frmAbout::~frmAbout() = default;

// The box has nothing to cancel, so Esc gives the same result code as Close.
void frmAbout::reject() { accept(); }

}  // namespace quarn
