// The printable flow diagram: the same drawing and labels as the diagram
// window, without the level options and buttons, with the level's name at the
// upper left. The print dialog loads it, fills it once per level and prints
// its image as a page.
#pragma once

#include <QWidget>

class QLabel;

namespace quarn {

struct AppState;
class DiagramSheet;

class frmDiagramPrint : public QWidget {
    Q_OBJECT
public:
    explicit frmDiagramPrint(AppState& state, QWidget* parent = nullptr);
    ~frmDiagramPrint() override;

    // The fill operation of Level I, II or III, naming the level in lblLevel.
    void LoadL1();
    void LoadL2();
    void LoadL3();

    DiagramSheet* sheet() const { return sheet_; }

private:
    void Load(int level);

    DiagramSheet* sheet_ = nullptr;
    QLabel* lblLevel_ = nullptr;
};

}  // namespace quarn
