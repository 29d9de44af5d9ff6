#include "core/uncertainty/Uncertainty.h"

namespace quarn {

std::vector<UncertainInput> UncertainInputs(const Model&) { return {}; }

int FindUncertainInput(const std::vector<UncertainInput>&, const std::string&) { return -1; }

UncertaintyResult RunUncertainty(const Model&, const UncertaintySettings&, const std::atomic<bool>*,
                                 std::atomic<long>*) {
    UncertaintyResult result;
    result.problem = "The uncertainty analysis is not available yet.";
    return result;
}

std::vector<std::string> UncertainOutputNames(bool) { return {}; }

std::vector<UncertaintyField> UncertaintyFields(const UncertaintyResult&, bool) { return {}; }

}  // namespace quarn
