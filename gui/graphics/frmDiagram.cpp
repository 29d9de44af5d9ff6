#include "gui/graphics/frmDiagram.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/graphics/DiagramSheet.h"
#include "gui/graphics/PictureMenu.h"
#include "gui/help/HelpViewer.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/FixedView.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {

frmDiagram::frmDiagram(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    BusyCursor busy;
    setObjectName(QStringLiteral("frmDiagram"));
    // White, without border or control box, not in the task bar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setWindowTitle(QStringLiteral("Diagram"));

    sheet_ = new DiagramSheet(state_, DiagramPlaces::Screen, this);
    sheet_->move(0, 0);
    AddPictureMenu(sheet_, QStringLiteral("Diagram"));

    // The level options lie over the drawing's upper left corner.
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("FrameLevel"));
    frame->setAccessibleName(QStringLiteral("Level"));
    frame->setGeometry(DiagramRect(240, 720, 1215, 1335));
    auto* column = new QVBoxLayout(frame);
    const QString captions[3] = {QStringLiteral("Level I"), QStringLiteral("Level II"), QStringLiteral("Level III")};
    QRadioButton* options[3];
    for (int i = 0; i < 3; ++i) {
        options[i] = new QRadioButton(captions[i], frame);
        options[i]->setObjectName(QStringLiteral("OptLevel_%1").arg(i));
        column->addWidget(options[i]);
    }

    QPushButton* ok = NewDialogButton(this, QStringLiteral("cmdDiag_OK"), QStringLiteral("O&K"), DiagramPx(1095));
    QPushButton* help = NewDialogButton(this, QStringLiteral("cmdDiag_Help"), QStringLiteral("&Help"), DiagramPx(1095));
    for (QPushButton* b : {ok, help}) b->resize(b->sizeHint().expandedTo(QSize(DiagramPx(1095), DiagramPx(375))));
    ok->move(DiagramPx(6480), DiagramPx(5880));
    help->move(DiagramPx(7680), DiagramPx(5880));
    ok->setDefault(true);
    // The buttons keep clear of the window's lower edge in any font.
    const int bottom = std::max(ok->geometry().bottom(), help->geometry().bottom()) + 4;
    setFixedSize(sheet_->width(), std::max(sheet_->height(), bottom));

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    MakeFixedView(this, ok);
    connect(help, &QPushButton::clicked, this, &frmDiagram::cmdDiag_Help_Click);

    // Load: Level I selected, the window centred, the Level I diagram shown.
    options[0]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        connect(options[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) OptLevel_Click(i);
        });
    CentreOnScreen(this);
    sheet_->Fill(0);
    ok->setFocus();
}

frmDiagram::~frmDiagram() = default;

void frmDiagram::reject() {
    // No Cancel button: Esc leaves the diagram open.
}

void frmDiagram::OptLevel_Click(int index) { sheet_->Fill(index); }

void frmDiagram::cmdDiag_Help_Click() {
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("cmdDiag_OK"))) ok->setFocus();
    // The diagram has no title band to grey.
    OpenHelpTopic(state_, this, nullptr, QStringLiteral("DIAG"));
}

}  // namespace quarn
