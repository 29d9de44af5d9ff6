// The two charts of the uncertainty window: the histogram of one output's
// samples on a logarithmic value axis, with the value at the entered inputs
// as a line, and the bars of the inputs' shares of its variance. Each comes
// with its description in words, for a screen reader.
#pragma once

#include <QString>
#include <vector>

#include "core/uncertainty/Uncertainty.h"

class QChart;

namespace quarn {

// The counts of an output's samples in bins of equal width in log10. Only
// positive samples can be placed on a logarithmic axis; the others are
// counted apart.
struct LogHistogram {
    std::vector<double> edges;  // bins + 1 bin edges, ascending
    std::vector<long> counts;   // one per bin
    long notPositive = 0;       // samples left out: zero, negative or not a number
};

inline constexpr int kHistogramBins = 30;

// The samples binned between the smallest and the largest positive one;
// samples all of one value take one bin a little wider than that value.
LogHistogram BinSamples(const std::vector<float>& samples, int bins = kHistogramBins);

// A new chart of the histogram of output; its description in *words.
QChart* NewHistogramChart(const UncertainOutput& output, const LogHistogram& histogram, QString* words);

// A new chart of the shares of variance of output by input; its description
// in *words.
QChart* NewSharesChart(const UncertaintyResult& result, const UncertainOutput& output, QString* words);

// "Amount in air, Level III (kg)".
QString OutputCaption(const UncertainOutput& output);

}  // namespace quarn
