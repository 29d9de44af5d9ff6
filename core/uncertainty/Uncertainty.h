// Monte Carlo uncertainty and sensitivity of the Level III results of one
// chemical.
//
// Each varied input is drawn from a log-normal distribution around the value
// entered, with a confidence factor Cf: 95 % of the draws lie between
// value/Cf and value*Cf.
//     X = x * exp(sigma * z),  sigma = ln(Cf) / 1.96,  z standard normal;
//     log Kow is drawn additively: logKow + sigma * z / ln(10).
// x is the entered value as the model holds it; the draw is computed in
// double precision and stored in single precision, as the model stores an
// input. The inputs are independent. An input with Cf = 1 is held at its
// value and takes no random number. A draw the chemical properties screen's
// input rules would refuse (core/rules, on the stored value) is drawn again
// with the next normal number of the sample; the redraws are counted. After
// 1000 refusals in a row the sample counts as faulted.
//
// Each sample recomputes only the Level III chain (partitioning, rate
// constants, Z values, Level III, its display concentrations; Levels I and
// II are not needed) and, when asked, the screening, with the engine's own
// steps, so that its outputs equal those of a whole ComputeModel of the same
// inputs bit for bit. A sample whose computation faults there is left out
// and counted. The outputs of a sample are kept in single precision (Pov and
// CTD rounded to it).
//
// Random numbers, exactly (so a run can be reproduced anywhere). All
// arithmetic on 64-bit unsigned integers is modulo 2^64.
//   mix(z):  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
//            z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
//            return z ^ (z >> 31).
//   gamma  = 0x9E3779B97F4A7C15.
//   The chemical's stream number: the 64-bit FNV-1a hash of its name, blanks
//   trimmed and ASCII letters in lower case (offset 0xCBF29CE484222325,
//   prime 0x100000001B3, one byte at a time: h = (h ^ byte) * prime).
//   The chemical's key:  K = mix(mix(seed) + stream * gamma).
//   A chemical thus draws the same numbers wherever it is computed (the
//   Uncertainty window, one chemical or a whole run of the batch tool), and
//   whatever its place in a run.
//   Sample s (counted from 0) runs its own SplitMix64 generator: its state
//   starts at mix(K + (s + 1) * gamma), and each 64-bit word w it gives is
//   state = state + gamma; w = mix(state).
//   A uniform number from a word: u = (w >> 11) * 2^-53, in [0, 1).
//   Normal numbers by the Marsaglia polar method: take two words, a = 2u1 - 1
//   and b = 2u2 - 1 (in double precision); q = a*a + b*b; if q >= 1 or
//   q == 0 take the next two words; else r = sqrt(-2 ln(q) / q) and the two
//   normal numbers are a*r, then b*r. The sample uses its normal numbers in
//   that order: the varied inputs take one each in the order of
//   UncertainInputs, and a redrawn input takes the next unused one.
//
// Statistics of each output over the samples that did not fault: the mean
// (double-precision sums over blocks of kUncertaintyBlock samples, added in
// block order), percentiles 2.5, 5, 50, 95 and 97.5 by linear interpolation
// between order statistics ("type 7": h = (n - 1) p, x[floor h] + (h - floor
// h)(x[floor h + 1] - x[floor h]) over the sorted values), and
// Cf_out = sqrt(P97.5 / P2.5). The results do not depend on the number of
// threads or on other chemicals of the same run.
//
// Sensitivity coefficients S = d ln Y / d ln X at the entered values, by
// central difference at X * 1.001 and X * 0.999 (log Kow: Kow times these),
// for every candidate input whatever its Cf:
// S = (ln Y+ - ln Y-) / (ln X+ - ln X-) with X+ and X- as stored in single
// precision (log Kow: (logKow+ - logKow-) ln 10). S is 0 for an input whose
// value is 0, and NaN when Y+ or Y- is not positive or faults. The
// analytical confidence factor exp(sqrt(sum S_i^2 (ln Cf_i)^2)) and the
// share of input i, S_i^2 (ln Cf_i)^2 / sum (0 for all when the sum is 0),
// run over the inputs whose Cf is above 1.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine/Model.h"

namespace quarn {

// One candidate input of a chemical.
struct UncertainInput {
    // The chemical column name: "WatSol_g", "VapPress", "LogKow",
    // "K_Air_Water", "K_Soil_Water (L/kg)", ..., "K_Water_Air", ...,
    // "HL_h Air", "HL_h Water", "HL_h Soil", "HL_h Sed", or
    // "Emission Air", "Emission Water", "Emission Soil", "Emission Sediment".
    std::string name;
    std::string label;         // in words with the unit: "Water solubility (g/m³)"
    double value = 0;          // as entered (log Kow as its logarithm)
    double defaultCf = 1;      // 3 for the chemical's properties and half-lives, 1 for emissions
    bool logarithmic = false;  // log Kow: the value is a decimal logarithm
};

// The candidate inputs of the model's chemical, in the order the sampling
// uses them: the chemical's properties of its type (type 1: WatSol_g,
// VapPress, LogKow; type 2: the six coefficients relative to water; type 3:
// the six relative to air), the four half-lives, the four Level III emissions.
// Empty for a chemical of no known type.
std::vector<UncertainInput> UncertainInputs(const Model& model);

// Every name an input can have, over the three chemical types: the chemical
// columns of types 1, 2 and 3 that are varied, the four half-lives, the four
// emissions.
std::vector<std::string> UncertainInputNames();

// The confidence factors of inputs: each input's default, or the factor
// given for its name (letter case ignored). Names of no input of this
// chemical are passed over (a factor for another type's coefficient).
std::vector<double> ConfidenceFactors(const std::vector<UncertainInput>& inputs,
                                      const std::vector<std::pair<std::string, double>>& named);

// Why a confidence factor given by name for a run of many chemicals cannot
// be used: no input of any type has that name (letter case and surrounding
// blanks ignored), or the factor is not a number from 1 to
// kMaxConfidenceFactor. Empty
// when it can be used. `factorText` is the factor as the user wrote it.
std::string NamedFactorProblem(const std::string& name, double factor, const std::string& factorText);

// The input of that name (letter case ignored) among inputs, or -1.
int FindUncertainInput(const std::vector<UncertainInput>& inputs, const std::string& name);

struct UncertaintySettings {
    long samples = 10000;  // 1 to kMaxUncertaintySamples
    std::uint64_t seed = 1;
    std::uint64_t stream = 1;  // the chemical's stream number: UncertaintyStream(its name)
    std::vector<double> cf;    // one per UncertainInputs entry, each >= 1; empty: the defaults
    bool screening = false;    // also Pov and CTD (core/screening)
    bool keepSamples = false;  // hand back every output's samples
    int threads = 0;           // 0: the hardware's concurrency
    // In an environment with a temperature of its own: the chemical as
    // stored (the inputs that are varied, with their values and factors) and
    // the re-expression applied to every draw of it before it is computed.
    // The model handed to RunUncertainty is then the one computed with the
    // re-expressed chemical. Empty: the model's chemical is varied as it is.
    const Chemical* asGiven = nullptr;
    std::function<void(Chemical&)> reexpress;
    // When set, told the samples drawn so far and the samples asked for
    // after each block of kUncertaintyBlock samples, one call at a time,
    // from whichever of the run's threads drew it: for a front end that
    // cannot look at samplesDone while the run goes on (the web page's
    // worker runs it on its one thread).
    std::function<void(long done, long total)> progress;
};

// The stream number of a chemical of this name (see above): the same name,
// whatever its letter case or surrounding blanks, the same random numbers.
std::uint64_t UncertaintyStream(std::string_view chemicalName);

// The largest confidence factor taken anywhere: 95 % of the draws within a
// factor of 100 of the entered value is already four orders of magnitude.
inline constexpr double kMaxConfidenceFactor = 100;

inline constexpr long kMaxUncertaintySamples = 10'000'000;
// Samples per block: the unit of work of a thread and of the mean's sums.
inline constexpr long kUncertaintyBlock = 4096;

struct UncertainOutput {
    // As the columns of the batch tool's CSV file: L3_Amount_Air_kg, ...,
    // L3_TotalAmount_kg, L3_Conc_Air_ng_m3, L3_Conc_Water_ng_L,
    // L3_Conc_Soil_ng_g, L3_Conc_Sediment_ng_g, L3_Fugacity_Air_Pa, ...,
    // L3_ResTimeOverall_h, L3_ResTimeReaction_h, and with screening Pov_d,
    // CTD_km.
    std::string name;
    std::string label;  // in words: "Amount in air, Level III"
    std::string unit;   // "kg", "ng/m³", "Pa", "h", "d", "km"
    double value = 0;   // at the entered inputs
    double mean = 0;
    double p2_5 = 0, p5 = 0, p50 = 0, p95 = 0, p97_5 = 0;
    double cf = 0;                    // sqrt(P97.5 / P2.5); NaN when P2.5 is not positive
    double cfAnalytic = 1;            // exp(sqrt(sum S^2 (ln Cf)^2)); NaN when an S is
    std::vector<double> sensitivity;  // S per input (NaN when not defined)
    std::vector<double> share;        // share of variance per input, 0..1
    std::vector<float> samples;       // with keepSamples: the values of the samples that did not fault, in sample order
};

struct UncertaintyResult {
    bool ok = false;  // false: nothing was sampled (see problem) or the run was cancelled
    bool cancelled = false;
    std::string problem;  // in plain words, when not ok and not cancelled
    std::vector<UncertainInput> inputs;
    std::vector<double> cf;  // the factors used, one per input
    long samples = 0;        // asked for
    long used = 0;           // that did not fault
    long faulted = 0;        // left out
    long redrawn = 0;        // draws refused by the input rules and drawn again
    std::vector<UncertainOutput> outputs;
};

// Runs the Monte Carlo sampling and the sensitivity analysis for a model whose
// ComputeModel succeeded (its environment, chemical and emissions are the
// entered values). Threads of its own; cancel is looked at every block
// (a cancelled run keeps nothing and says cancelled); samplesDone counts the
// samples drawn so far, for a progress bar. Never throws for bad settings:
// they come back as a problem.
UncertaintyResult RunUncertainty(const Model& computed, const UncertaintySettings& settings,
                                 const std::atomic<bool>* cancel = nullptr, std::atomic<long>* samplesDone = nullptr);

// The names of the summarised outputs, in the order of
// UncertaintyResult::outputs.
std::vector<std::string> UncertainOutputNames(bool screening);

// One column of a table of many chemicals: for each output Y,
// Y_P2.5, Y_P50, Y_P97.5 and Y_Cf, in the order of the outputs; then the
// counts Uncertainty_Used, Uncertainty_Faulted and Uncertainty_Redrawn (the
// samples that went into the statistics, those left out because their
// computation faulted, and the draws the input rules refused and drew again),
// so that a table shows how far its statistics can be trusted.
struct UncertaintyField {
    std::string name;
    double value;
};
// The columns with their values (NaN for all when the result is not ok).
std::vector<UncertaintyField> UncertaintyFields(const UncertaintyResult& result, bool screening);

}  // namespace quarn
