/*
 * Builds the printed diagram page as a sheet with a level label on top, sized once to the sheet.
 * The three public loaders pass 0, 1 or 2 to one routine that names the level and refills the same
 * sheet, so one window serves all levels in turn.
 */
#include "gui/graphics/frmDiagramPrint.h"

#include <QLabel>

#include "gui/graphics/DiagramSheet.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {

frmDiagramPrint::frmDiagramPrint(AppState& state, QWidget* parent) : QWidget(parent, kFixedDialogFlags) {
    BusyCursor busy;
    setObjectName(QStringLiteral("frmDiagramPrint"));
    setWindowTitle(QStringLiteral("Diagram"));
    sheet_ = new DiagramSheet(state, DiagramPlaces::Print, this);
    sheet_->move(0, 0);
    setFixedSize(sheet_->size());

    // As a child of the sheet, not of the window, the label is drawn with the sheet.
    lblLevel_ = new QLabel(sheet_);
    lblLevel_->setObjectName(QStringLiteral("lblLevel"));
    QFont f = lblLevel_->font();
    f.setPointSizeF(13.5);
    f.setBold(true);
    lblLevel_->setFont(f);
    sheet_->Place(lblLevel_, QRect(120, 960, 1215, 375), Qt::AlignLeft | Qt::AlignTop);
}

frmDiagramPrint::~frmDiagramPrint() = default;

// The level must be 0 to 2, since it indexes the names unchecked.
void frmDiagramPrint::Load(int level) {
    const QString names[3] = {QStringLiteral("Level I"), QStringLiteral("Level II"), QStringLiteral("Level III")};
    lblLevel_->setText(names[level]);
    // The fill fits every label to its text, the level's name too.
    sheet_->Fill(level);
}

void frmDiagramPrint::LoadL1() { Load(0); }
void frmDiagramPrint::LoadL2() { Load(1); }
void frmDiagramPrint::LoadL3() { Load(2); }

}  // namespace quarn
