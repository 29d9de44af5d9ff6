/*
 * Carries a run through one worker thread: Start copies the inputs and clears the outputs before
 * the thread starts, the worker writes result_ and histograms_, and WorkerEnded joins it before
 * finished is emitted. Meanwhile the atomics stop_ and done_ carry the messages across. A non-null
 * worker_ is what marks a run as going.
 */
#include "gui/analysis/UncertaintyRun.h"

#include <QThread>
#include <utility>

namespace quarn {

UncertaintyRun::UncertaintyRun(QObject* parent) : QObject(parent) {}

UncertaintyRun::~UncertaintyRun() {
    if (!worker_) return;
    stop_ = true;
    worker_->wait();
    delete worker_;
}

bool UncertaintyRun::Start(const Model& model, const UncertaintySettings& settings) {
    if (worker_) return false;
    model_ = model;
    settings_ = settings;
    if (settings.asGiven) {
        asGiven_ = *settings.asGiven;
        // The copied settings still point at the caller's Chemical, which may change or die during
        // the run, so the pointer is turned to the member copy.
        settings_.asGiven = &asGiven_;
    }
    stop_ = false;
    done_ = 0;
    result_ = UncertaintyResult{};
    histograms_.clear();
    worker_ = QThread::create([this] {
        result_ = RunUncertainty(model_, settings_, &stop_, &done_);
        // The histograms are all the window shows of the samples: bin them
        // here and let the samples go.
        if (settings_.keepSamples) {
            for (UncertainOutput& out : result_.outputs) {
                histograms_.push_back(BinSamples(out.samples));
                // Swapping with an empty vector frees the memory; clear() would keep the capacity.
                std::vector<float>().swap(out.samples);
            }
        }
    });
    worker_->setObjectName(QStringLiteral("UncertaintyRun"));
    connect(worker_, &QThread::finished, this, &UncertaintyRun::WorkerEnded);
    worker_->start();
    return true;
}

void UncertaintyRun::WorkerEnded() {
    if (!worker_) return;
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    if (stop_.load()) {
        // Cancelled: nothing of the run is kept, even when it had just ended.
        result_ = UncertaintyResult{};
        result_.cancelled = true;
        histograms_.clear();
    }
    emit finished();
}

UncertaintyResult UncertaintyRun::TakeResult() {
    UncertaintyResult taken = std::move(result_);
    result_ = UncertaintyResult{};
    return taken;
}

std::vector<LogHistogram> UncertaintyRun::TakeHistograms() { return std::exchange(histograms_, {}); }

}  // namespace quarn
