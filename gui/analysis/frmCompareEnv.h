// Compare Environments: the current chemical, with the simulation's
// emissions, in every environment the user ticks, side by side: fugacities,
// the percentage distribution, the Level III amounts and concentrations,
// the residence times, and Pov and CTD. The numbers come from
// CompareEnvironments (core/screening); the window only lays them out.
#pragma once

#include <QDialog>
#include <vector>

#include "gui/widgets/AppState.h"
#include "gui/widgets/EnvironmentCatalog.h"

class QListWidget;
class QTableWidget;

namespace quarn {

class TitleBand;

class frmCompareEnv : public QDialog {
    Q_OBJECT
public:
    explicit frmCompareEnv(AppState& state, QWidget* parent = nullptr);
    ~frmCompareEnv() override;

    // The table's text as Copy puts it on the clipboard: a header line of the
    // environments, then one tab-separated line per quantity.
    QString CopyText() const;

private:
    void Recompute();

    AppState& state_;
    TitleBand* band_ = nullptr;
    QListWidget* lstEnvironments_ = nullptr;
    QTableWidget* grid_ = nullptr;
    std::vector<EnvironmentEntry> entries_;
};

}  // namespace quarn
