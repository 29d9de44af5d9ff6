// The printable charts window, never shown: the print command loads it,
// fills all six charts with one result (a bar and a pie chart per level, one
// level per row), prints its image as a page, and repeats this for each of the
// four results.
#pragma once

#include <QWidget>

class QLabel;

namespace quarn {

struct AppState;
class CompartmentChart;

class frmChartsPrint : public QWidget {
    Q_OBJECT
public:
    explicit frmChartsPrint(AppState& state, QWidget* parent = nullptr);
    ~frmChartsPrint() override;

    // Fill all six charts with one result and set the three page labels.
    void LoadFug();
    void LoadConc();
    void LoadAmount();
    void LoadPercent();

    CompartmentChart* chart(int level, int style) const { return charts_[level][style]; }

private:
    void Load(int result);

    AppState& state_;
    CompartmentChart* charts_[3][2] = {};
    QLabel* labels_[3] = {};
};

}  // namespace quarn
