// The flow diagram itself, shared by the diagram window and its printable
// twin: the level's drawing of the four compartments and their arrows, and
// over it the labels that give the amounts, concentrations, emissions,
// transfer and loss rates and the system totals of the last Compute.
//
// Places are given in twips on the window (8985 x 6375); the drawings
// Images/L1diag.svg, L2diag.svg and L3diag.svg are drawn on the same grid, so
// every label sits on its box or beside its arrow at any size.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QLabel;
class QSvgRenderer;

namespace quarn {

struct AppState;
class ElidedLabel;

// The screen window and the printable window put a few labels in different places.
enum class DiagramPlaces { Screen, Print };

// The window's size in twips.
inline constexpr int kDiagramWidthTwips = 8985;
inline constexpr int kDiagramHeightTwips = 6375;

// Pixels of a length in twips on the diagram. The diagram is drawn a little
// larger than one pixel per 15 twips, so that its numbers keep their room in
// the desktop's font.
int DiagramPx(int twips);
QRect DiagramRect(int left, int top, int width, int height);

class DiagramSheet : public QWidget {
    Q_OBJECT
public:
    DiagramSheet(AppState& state, DiagramPlaces places, QWidget* parent);
    ~DiagramSheet() override;

    // The fill operation for level 0 (Level I), 1 or 2: clears the rate
    // labels, loads the level's drawing and writes every label from the
    // result records.
    void Fill(int level);

    // Whether the level's drawing could be read; without it the labels show
    // on white.
    bool hasPicture() const;

    // Puts an extra label of the window on the sheet (the printable window's
    // level name), at its place in twips.
    void Place(QLabel* label, QRect twips, Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placed {
        QLabel* label;
        QRect home;  // pixels
        Qt::Alignment alignment;
    };

    QLabel* NewLabel(const QString& name, QRect twips, Qt::Alignment alignment, qreal pointSize = 8.25,
                     bool bold = false);
    void LoadPicture(int level);
    void FitLabels();
    void Describe(int level);
    void NameRates();

    AppState& state_;
    std::vector<Placed> placed_;
    // The emission, transfer and loss labels and the flow each shows.
    std::vector<std::pair<QLabel*, QString>> rates_;
    QSvgRenderer* picture_ = nullptr;

    ElidedLabel* Label1_ = nullptr;
    QLabel* lblMedium_[4] = {};
    QLabel* lblEmis_[4] = {};
    QLabel* lblTransRateK_[7] = {};
    QLabel* Label10_ = nullptr;
    QLabel* Label11_ = nullptr;
    QLabel* Label12_ = nullptr;
    QLabel* Label13_ = nullptr;
    QLabel* Label14_ = nullptr;
    QLabel* Label16_ = nullptr;
    QLabel* Label17_ = nullptr;
    QLabel* Label8_ = nullptr;
};

}  // namespace quarn
