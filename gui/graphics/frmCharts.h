// The charts window, opened by the main window's "Charts" button after a
// Compute: one chart at a time of the four compartments, for the chosen
// level, result and plot style. Built afresh at every opening (Level I,
// Fugacity, Bar Graph) and discarded by OK.
#pragma once

#include <QDialog>

namespace quarn {

struct AppState;
class CompartmentChart;
class TitleBand;

class frmCharts : public QDialog {
    Q_OBJECT
public:
    explicit frmCharts(AppState& state, QWidget* parent = nullptr);
    ~frmCharts() override;

    // Shows the chart of the selected level and plot style, alone, filled
    // with the selected result.
    void ShowSelectedChart();
    // Fill the bar and the pie chart of one level with the selected result.
    void LoadChartsL1();
    void LoadChartsL2();
    void LoadChartsL3();

    // The chart of level 0-2 and style 0 (bar) or 1 (pie).
    CompartmentChart* chart(int level, int style) const { return charts_[level][style]; }

    // The window has no Cancel button: Esc leaves it open.
    void reject() override;

private:
    void LoadCharts(int level);
    void Option_Click();
    void cmd_Help_Click();

    AppState& state_;
    TitleBand* band_ = nullptr;
    CompartmentChart* charts_[3][2] = {};
};

}  // namespace quarn
