// One Monte Carlo run of the uncertainty window, away from the window's
// thread: the sampling (which spreads over threads of its own) is started
// from a worker thread, so the window keeps answering. The run works on its
// own copy of the model and settings; the window polls how many samples are
// drawn, and may cancel. Once the run has ended (finished), its result and
// the histograms of its samples are taken from it; a cancelled run hands
// back nothing.
#pragma once

#include <QObject>
#include <atomic>
#include <vector>

#include "core/engine/Model.h"
#include "core/uncertainty/Uncertainty.h"
#include "gui/analysis/UncertaintyCharts.h"

class QThread;

namespace quarn {

class UncertaintyRun : public QObject {
    Q_OBJECT
public:
    explicit UncertaintyRun(QObject* parent = nullptr);
    // Stops a run still going and waits for its threads.
    ~UncertaintyRun() override;

    // Starts a run; false (and nothing started) while one is going.
    bool Start(const Model& model, const UncertaintySettings& settings);
    // Asks the run to stop; it ends within one block of samples.
    void Cancel() { stop_ = true; }

    bool Running() const { return worker_ != nullptr; }
    bool Cancelling() const { return Running() && stop_.load(); }
    long SamplesDone() const { return done_.load(); }
    const Model& model() const { return model_; }
    const UncertaintySettings& settings() const { return settings_; }

    // After finished: the result (cancelled, or not ok with its problem, or
    // ok) and one histogram per output; the samples themselves are let go.
    UncertaintyResult TakeResult();
    std::vector<LogHistogram> TakeHistograms();

signals:
    void finished();

private:
    void WorkerEnded();

    QThread* worker_ = nullptr;
    std::atomic<bool> stop_{false};
    std::atomic<long> done_{0};
    Model model_;
    UncertaintySettings settings_;
    Chemical asGiven_;  // settings_.asGiven points here while a run lasts
    UncertaintyResult result_;
    std::vector<LogHistogram> histograms_;
};

}  // namespace quarn
