// The uncertainty window, opened by the main window's "Uncertainty" button
// after a Compute: Monte Carlo sampling of the Level III results around the
// entered inputs, each varied input with its confidence factor, and the
// analytical sensitivity of every output. The main window keeps the window
// from its first opening until New Simulation, so a run's results stay to be
// looked at; a new Compute, or a change of the factors, the sample count or
// the seed, marks them out of date until the next run.
//
// The sampling runs on threads of its own (core/uncertainty), started from a
// worker thread, so the window answers while it runs; Cancel stops it and
// keeps nothing of it.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/uncertainty/Uncertainty.h"
#include "gui/analysis/UncertaintyCharts.h"

class QChartView;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTimer;

namespace quarn {

struct AppState;
class ElidedLabel;
class TitleBand;
class UncertaintyRun;

class frmUncertainty : public QDialog {
    Q_OBJECT
public:
    inline static constexpr long kMinSamples = 100;
    inline static constexpr long kMaxSamples = 1'000'000;
    inline static constexpr long kDefaultSamples = 10'000;

    explicit frmUncertainty(AppState& state, QWidget* parent = nullptr);
    ~frmUncertainty() override;

    // The main window's Compute succeeded: the inputs table takes the new
    // chemical and values (a factor the user set is kept for an input of the
    // same name) and the results on show are out of date.
    void ModelComputed();

    bool Running() const;
    bool OutOfDate() const;
    // The results on show (ok false when there are none).
    const UncertaintyResult& result() const { return result_; }

    // Writes the results on show to path, as a whole or not at all; a
    // failure is told to the user and gives false.
    bool SaveResults(const QString& path);

    // Esc cancels a run; with none running it leaves the window as OK does.
    void reject() override;

signals:
    // A run ended: with results, cancelled or refused.
    void runEnded();

private:
    void FillInputs();
    void FillOutputs();
    void ShowOutput(int index);
    void ShowState();
    void InputChanged(QTableWidgetItem* item);
    void cmdRun_Click();
    void cmdCancel_Click();
    void cmdCopy_Click();
    void cmdSave_Click();
    void cmdOK_Click();
    void cmdHelp_Click();
    void RunFinished();
    void Tell(const QString& text, const QString& title);

    AppState& state_;
    TitleBand* band_ = nullptr;
    ElidedLabel* name_ = nullptr;
    QTableWidget* inputs_ = nullptr;
    QLineEdit* samples_ = nullptr;
    QLineEdit* seed_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* outOfDate_ = nullptr;
    QTableWidget* outputs_ = nullptr;
    QChartView* histogram_ = nullptr;
    QChartView* shares_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* picture_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* ok_ = nullptr;

    // The candidate inputs of the last Compute and the factor of each.
    std::vector<UncertainInput> candidates_;
    std::vector<double> cf_;

    // The results on show, what they were run with, and their histograms.
    UncertaintyResult result_;
    std::string resultChemical_;
    std::uint64_t resultSeed_ = 0;
    std::vector<LogHistogram> histograms_;
    bool computedSince_ = false;  // a Compute came after the run

    // The run under way, if any.
    UncertaintyRun* job_ = nullptr;
    QTimer* poll_ = nullptr;
    bool closeWhenStopped_ = false;
};

}  // namespace quarn
