/*
 * Estimates how uncertain inputs spread into the Level III and screening outputs, by random
 * sampling and by a first-order formula from sensitivities. Candidates lists the inputs for the
 * chemical's type, and that order is shared by the confidence factors, sensitivities and shares.
 * RunUncertainty checks the settings, takes the sensitivities, then lets threads in Work claim
 * blocks of samples from one shared Run; after they are joined, a second set of threads summarises
 * the outputs. Each sample's random numbers follow from the key and its own index, and sums are
 * kept by block, so the thread count alters neither the draws nor the order of summation.
 */
#include "core/uncertainty/Uncertainty.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>

#include "core/engine/Engine.h"
#include "core/rules/FieldRules.h"
#include "core/screening/Screening.h"
#include "core/store/ChemicalColumns.h"

namespace quarn {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Odd, so repeated adding takes a 64-bit state through every value before one recurs.
constexpr std::uint64_t kGamma = 0x9E3779B97F4A7C15ULL;

// A draw the input rules refuse this many times in a row (an entered value
// far outside what the rules accept) faults its sample instead of looping.
constexpr int kMaxDrawAttempts = 1000;

// The 95 % range of a standard normal number, z = ±1.96.
constexpr double kZ95 = 1.96;

// The relative step of the central differences.
constexpr double kStep = 0.001;

// Both xor-shifts and multiplications by an odd number can be undone modulo 2^64, so different
// inputs give different outputs; Mix scatters neighbouring keys without merging them.
std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// One sample's random numbers: a SplitMix64 stream and the polar method.
class SampleRandom {
public:
    // The start is mixed because Uniform also steps by kGamma: unmixed, sample 1 would replay
    // sample 0's numbers one step late. As only the key and the index enter, a thread can begin at
    // any sample.
    SampleRandom(std::uint64_t key, std::uint64_t sample) : state_(Mix(key + (sample + 1) * kGamma)) {}

    // The polar method yields two independent normals at a time; the second is kept for the next
    // call. The spare belongs to this object, so a fresh object for each sample keeps it from
    // reaching the next one.
    double Normal() {
        if (haveSpare_) {
            haveSpare_ = false;
            return spare_;
        }
        for (;;) {
            const double a = 2 * Uniform() - 1;
            const double b = 2 * Uniform() - 1;
            const double q = a * a + b * b;
            // Points outside the unit circle are rejected, as the method needs a uniform point
            // inside it, and q = 0 would give log(0) and a division by zero.
            if (q >= 1 || q == 0) continue;
            const double r = std::sqrt(-2 * std::log(q) / q);
            spare_ = b * r;
            haveSpare_ = true;
            return a * r;
        }
    }

private:
    double Uniform() {
        state_ += kGamma;
        // The top 53 bits times 2^-53 give a multiple of 2^-53 from 0 up to but not including 1,
        // each exact in a double.
        return static_cast<double>(Mix(state_) >> 11) * 0x1.0p-53;
    }

    std::uint64_t state_;
    double spare_ = 0;
    bool haveSpare_ = false;
};

// Where an input lives in the model and which box's rules it keeps to.
struct InputPlace {
    enum Kind { Property, HalfLife, Emission } kind = Property;
    // Set for a Property alone; Slot uses it unchecked for that kind, so a Property without a
    // member must not be made.
    float Chemical::*member = nullptr;
    // The compartment of a half-life or emission: 0 air, 1 water, 2 soil, 3 sediment.
    int index = 0;
    ValueBox box = ValueBox::HalfLife;
};

// Gives the input itself, not a copy, so that a draw or a difference step writes straight into the
// model. The model's results stay those of the old input until Evaluate is run.
float& Slot(Model& m, const InputPlace& p) {
    switch (p.kind) {
        case InputPlace::HalfLife:
            return m.Chemical.HalfLifeH[static_cast<std::size_t>(p.index)];
        case InputPlace::Emission:
            return m.Emissions.RateL3KgH[static_cast<std::size_t>(p.index)];
        case InputPlace::Property:
            break;
    }
    return m.Chemical.*(p.member);
}

// A row of the tables below. The column supplies the input's public name, the member its value,
// and the box the rules that a drawn value must pass.
struct VariedProperty {
    int column;  // in kChemicalColumns, or -1 for an emission
    const char* label;
    float Chemical::*member;
    ValueBox box;
};

// The order of the rows is more than presentation: it fixes which confidence factor belongs to
// which input and which random numbers each input takes, so moving a row changes the samples of a
// given seed.
constexpr VariedProperty kType1[] = {
    {4, "Water solubility (g/m³)", &Chemical::WatSol_g, ValueBox::WaterSolubility},
    {5, "Vapour pressure (Pa)", &Chemical::VapPress, ValueBox::VapourPressure},
    {6, "log Kow", &Chemical::LogKow, ValueBox::LogKow},
};
constexpr VariedProperty kType2[] = {
    {8, "Air-water partition coefficient", &Chemical::K_Air_Water, ValueBox::Type2AirWater},
    {9, "Soil-water partition coefficient (L/kg)", &Chemical::K_Soil_Water_Lkg, ValueBox::Type2Coeff},
    {10, "Sediment-water partition coefficient (L/kg)", &Chemical::K_Sed_Water_Lkg, ValueBox::Type2Coeff},
    {11, "Suspended particles-water partition coefficient (L/kg)", &Chemical::K_SusSed_Water_Lkg, ValueBox::Type2Coeff},
    {12, "Fish-water partition coefficient (L/kg)", &Chemical::K_Fish_Water_Lkg, ValueBox::Type2Coeff},
    {13, "Aerosol-water partition coefficient", &Chemical::K_Aerosol_Water, ValueBox::Type2Coeff},
};
constexpr VariedProperty kType3[] = {
    {14, "Water-air partition coefficient", &Chemical::K_Water_Air, ValueBox::Type3Coeff},
    {15, "Soil-air partition coefficient", &Chemical::K_Soil_Air, ValueBox::Type3Coeff},
    {16, "Sediment-air partition coefficient", &Chemical::K_Sed_Air, ValueBox::Type3Coeff},
    {17, "Suspended particles-air partition coefficient", &Chemical::K_SusSed_Air, ValueBox::Type3Coeff},
    {18, "Fish-air partition coefficient", &Chemical::K_Fish_Air, ValueBox::Type3Coeff},
    {19, "Aerosol-air partition coefficient", &Chemical::K_Aerosol_Air, ValueBox::Type3Coeff},
};
constexpr int kHalfLifeColumn = 20;  // "HL_h Air", then water, soil, sediment
// Both word lists follow the compartment index of HalfLifeH and RateL3KgH, as Candidates reads all
// of them with the same k.
constexpr const char* kCompartmentWords[4] = {"air", "water", "soil", "sediment"};
constexpr const char* kCompartmentNames[4] = {"Air", "Water", "Soil", "Sediment"};

// The default confidence factor of the chemical's properties and half-lives;
// the emissions are the user's scenario and stay fixed by default.
constexpr double kPropertyCf = 3;

// Joins what a caller sees of an input to the place where the sampling writes it, so that the two
// cannot fall out of step.
struct Candidate {
    UncertainInput input;
    InputPlace place;
};

// The chemical's own properties come first, then four half-lives, then four emissions: 3 + 4 + 4 =
// 11 inputs for type 1 and 6 + 4 + 4 = 14 for types 2 and 3. Another type gives an empty list,
// which RunUncertainty reports as a problem.
std::vector<Candidate> Candidates(const Model& model) {
    std::vector<Candidate> list;
    const VariedProperty* properties = nullptr;
    std::size_t count = 0;
    switch (model.Chemical.ChemType) {
        case 1:
            properties = kType1;
            count = std::size(kType1);
            break;
        case 2:
            properties = kType2;
            count = std::size(kType2);
            break;
        case 3:
            properties = kType3;
            count = std::size(kType3);
            break;
        default:
            return list;
    }
    for (std::size_t i = 0; i < count; ++i) {
        Candidate c;
        c.place = {InputPlace::Property, properties[i].member, 0, properties[i].box};
        c.input.name = std::string(kChemicalColumns[static_cast<std::size_t>(properties[i].column)]);
        c.input.label = properties[i].label;
        c.input.value = static_cast<double>(model.Chemical.*(properties[i].member));
        c.input.defaultCf = kPropertyCf;
        // log Kow is entered as a logarithm already, so it is varied by adding to it where the
        // other inputs are multiplied.
        c.input.logarithmic = properties[i].box == ValueBox::LogKow;
        list.push_back(std::move(c));
    }
    for (int k = 0; k < 4; ++k) {
        Candidate c;
        c.place = {InputPlace::HalfLife, nullptr, k, ValueBox::HalfLife};
        c.input.name = std::string(kChemicalColumns[static_cast<std::size_t>(kHalfLifeColumn + k)]);
        c.input.label = std::string("Half-life in ") + kCompartmentWords[k] + " (h)";
        c.input.value = static_cast<double>(model.Chemical.HalfLifeH[static_cast<std::size_t>(k)]);
        c.input.defaultCf = kPropertyCf;
        list.push_back(std::move(c));
    }
    for (int k = 0; k < 4; ++k) {
        Candidate c;
        c.place = {InputPlace::Emission, nullptr, k, ValueBox::Emission};
        c.input.name = std::string("Emission ") + kCompartmentNames[k];
        c.input.label = std::string("Emission into ") + kCompartmentWords[k] + " (kg/h)";
        c.input.value = static_cast<double>(model.Emissions.RateL3KgH[static_cast<std::size_t>(k)]);
        // A factor of 1 means no spread, and RunUncertainty leaves such an input out of the draws.
        c.input.defaultCf = 1;
        list.push_back(std::move(c));
    }
    return list;
}

// ------------------------------------------------------------------ outputs

struct SummarisedOutput {
    const char* name;
    const char* label;
    const char* unit;
};

// The row number is the output's index everywhere: ReadOutputs fills its array by position, and
// the names, sums and sensitivities follow. A new row needs its place in ReadOutputs, and the two
// screening rows must stay last because OutputCount drops them by shortening the list.
constexpr SummarisedOutput kOutputs[] = {
    {"L3_Amount_Air_kg", "Amount in air", "kg"},
    {"L3_Amount_Water_kg", "Amount in water", "kg"},
    {"L3_Amount_Soil_kg", "Amount in soil", "kg"},
    {"L3_Amount_Sediment_kg", "Amount in sediment", "kg"},
    {"L3_TotalAmount_kg", "Total amount", "kg"},
    {"L3_Conc_Air_ng_m3", "Concentration in air", "ng/m³"},
    {"L3_Conc_Water_ng_L", "Concentration in water", "ng/L"},
    {"L3_Conc_Soil_ng_g", "Concentration in soil", "ng/g"},
    {"L3_Conc_Sediment_ng_g", "Concentration in sediment", "ng/g"},
    {"L3_Fugacity_Air_Pa", "Fugacity in air", "Pa"},
    {"L3_Fugacity_Water_Pa", "Fugacity in water", "Pa"},
    {"L3_Fugacity_Soil_Pa", "Fugacity in soil", "Pa"},
    {"L3_Fugacity_Sediment_Pa", "Fugacity in sediment", "Pa"},
    {"L3_ResTimeOverall_h", "Overall residence time", "h"},
    {"L3_ResTimeReaction_h", "Reaction residence time", "h"},
    {"Pov_d", "Overall persistence (Pov)", "d"},
    {"CTD_km", "Characteristic travel distance (CTD)", "km"},
};
constexpr int kModelOutputs = 15;  // those before the screening's two

int OutputCount(bool screening) { return screening ? static_cast<int>(std::size(kOutputs)) : kModelOutputs; }

// A double as T; beyond the range of a float, an infinity of its sign (a
// plain conversion of such a value is undefined).
template <typename T>
T Narrowed(double x) {
    // A NaN fails the comparison and passes through the plain conversion, so it stays a NaN. With
    // T = double nothing is tested, as no range is lost.
    if constexpr (std::is_same_v<T, float>) {
        if (std::fabs(x) > static_cast<double>(std::numeric_limits<float>::max())) {
            return x > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        }
    }
    return static_cast<T>(x);
}

// The outputs of a computed model, in the order of kOutputs.
template <typename T>
void ReadOutputs(const Model& m, const ScreeningResult* s, T* out) {
    // `out` must have room for 15 values, or 17 when a screening result is given. Without one,
    // places 15 and 16 are not touched.
    const LevelIIIResult& r = m.LevelIIIResult;
    for (int i = 0; i < 4; ++i) out[i] = static_cast<T>(r.AmountKg[static_cast<std::size_t>(i)]);
    out[4] = static_cast<T>(r.TotalAmountKg);
    for (int i = 0; i < 4; ++i) out[5 + i] = static_cast<T>(r.ConcDisplay[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i) out[9 + i] = static_cast<T>(r.Fugacity[static_cast<std::size_t>(i)]);
    out[13] = static_cast<T>(r.ResTimeOverallH);
    out[14] = static_cast<T>(r.ResTimeReactH);
    if (s) {
        out[15] = Narrowed<T>(s->PovD);
        out[16] = Narrowed<T>(s->CtdKm);
    }
}

// Recomputes the Level III results (and the screening) of a model whose
// inputs were changed; false on a fault or a result a sample cannot hold.
template <typename T>
bool Evaluate(Model& m, bool screening, T* out) {
    // The summary scope is asked for because only the outputs read by ReadOutputs are wanted from
    // each evaluation.
    if (!ComputeLevelIII(m, LevelIIIScope::Summary)) return false;
    if (!screening) {
        ReadOutputs<T>(m, nullptr, out);
        return true;
    }
    const ScreeningOutcome s = ComputeScreening(m);
    if (!s) return false;
    ReadOutputs<T>(m, &s.result, out);
    // With T = float, a persistence or travel distance beyond the float range has become infinite
    // in Narrowed, so the sample counts as faulted. With T = double, as in the sensitivities, the
    // same value is still finite and is kept.
    return std::isfinite(out[15]) && std::isfinite(out[16]);
}

// The order of floats as unsigned integers: the sign bit flipped for a
// positive number, every bit for a negative one.
std::uint32_t OrderKey(float f) {
    // Inverting a negative number's bits turns its growing magnitude into a falling key: -2 gives
    // 0x3FFFFFFF, -1 gives 0x407FFFFF and 1 gives 0xBF800000. Zero with a minus sign comes just
    // before plain zero.
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

// The order statistics at the sorted positions pos[0..count) of the n values
// at data, which stay as they are. One pass counts the values by the top
// bits of their order key; a second gathers the values of the few buckets the
// positions fall in, and a selection within each bucket finds them.
void OrderStatistics(const float* data, std::size_t n, const std::size_t* pos, std::size_t count, float* found) {
    // Buckets of the top 16 bits (sign, exponent, 7 bits of the mantissa):
    // fine enough that the few buckets wanted hold few values, so that the
    // second pass seldom gathers one.
    constexpr int kShift = 16;
    constexpr std::size_t kBuckets = std::size_t{1} << (32 - kShift);
    // Kept from call to call so that a thread summarising several outputs allocates the tables
    // once. The assigns below must clear them, since they still hold the previous output's counts.
    thread_local std::vector<std::uint32_t> histogram;
    // The index into `gathered` of a wanted bucket, or -1. A signed byte is enough, as at most ten
    // positions are asked for.
    thread_local std::vector<std::int8_t> slot;
    histogram.assign(kBuckets, 0);
    slot.assign(kBuckets, -1);
    for (std::size_t i = 0; i < n; ++i) ++histogram[OrderKey(data[i]) >> kShift];
    // Each position's bucket and its rank within the bucket.
    std::size_t bucketOf[10], rank[10];
    std::vector<std::vector<float>> gathered;
    std::size_t below = 0, b = 0;
    // The positions must ascend and lie below n: `b` and `below` only move forward, and a position
    // past the last value would run off the histogram. With counts 3, 0, 4, position 3 skips the
    // first two buckets and gets the third with rank 0.
    for (std::size_t j = 0; j < count; ++j) {
        while (below + histogram[b] <= pos[j]) below += histogram[b++];
        bucketOf[j] = b;
        rank[j] = pos[j] - below;
        // Positions that fall in the same bucket share one gathered list, so its values are
        // collected once.
        if (slot[b] < 0) {
            slot[b] = static_cast<std::int8_t>(gathered.size());
            gathered.emplace_back();
            gathered.back().reserve(histogram[b]);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int k = slot[OrderKey(data[i]) >> kShift];
        if (k >= 0) [[unlikely]] {
            gathered[static_cast<std::size_t>(k)].push_back(data[i]);
        }
    }
    for (std::size_t j = 0; j < count; ++j) {
        std::vector<float>& values = gathered[static_cast<std::size_t>(slot[bucketOf[j]])];
        // The comparison uses the same key as the buckets, otherwise the ranks would not fit. A
        // selection reorders the list but keeps its contents, so a later position in the same
        // bucket can select from it again.
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank[j]), values.end(),
                         [](float x, float y) { return OrderKey(x) < OrderKey(y); });
        found[j] = values[rank[j]];
    }
}

// The five percentiles of type 7 of the n values at data.
struct Percentiles {
    double p[5];
};
// Ascending, which TypeSeven relies on when it builds its positions. RunUncertainty reads the
// results by these indices.
constexpr double kLevels[5] = {0.025, 0.05, 0.5, 0.95, 0.975};

// With n = 1000 the 2.5 % level has h = 999 × 0.025 = 24.975, so the result is x[24] + 0.975 ×
// (x[25] - x[24]), counting from 0. n must be at least 1, since n - 1 is unsigned; with n = 1 the
// five percentiles are that one value.
Percentiles TypeSeven(const float* data, std::size_t n) {
    // h = (n - 1) p; the value lies between the order statistics floor(h)
    // and the next one.
    double h[5];
    std::size_t pos[10];
    std::size_t count = 0;
    for (int l = 0; l < 5; ++l) {
        h[l] = static_cast<double>(n - 1) * kLevels[l];
        const auto lo = static_cast<std::size_t>(std::floor(h[l]));
        for (std::size_t k : {lo, std::min(lo + 1, n - 1)}) {
            // Keeps the positions ascending and without repeats, as OrderStatistics needs. A
            // position skipped here is already in the list: for n = 2, every level asks for 0 and
            // 1, and the list stays {0, 1}.
            if (count == 0 || pos[count - 1] < k) pos[count++] = k;
        }
    }
    float found[10];
    OrderStatistics(data, n, pos, count, found);
    auto at = [&](std::size_t k) { return static_cast<double>(found[std::find(pos, pos + count, k) - pos]); };
    Percentiles out{};
    for (int l = 0; l < 5; ++l) {
        const auto lo = static_cast<std::size_t>(std::floor(h[l]));
        const double xlo = at(lo);
        // At the last value there is no next one, so the upper neighbour is the value itself and
        // the interpolation adds nothing.
        const double xhi = at(std::min(lo + 1, n - 1));
        out.p[l] = xlo + (h[l] - static_cast<double>(lo)) * (xhi - xlo);
    }
    return out;
}

// The casts matter: std::tolower is undefined for a negative char other than EOF, which a byte of
// a non-ASCII name can be.
bool SameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// One varied input as the sampling uses it.
struct Varied {
    // Copied from the candidate, so the threads need only the Run to find each input.
    InputPlace place;
    double value;  // entered
    double sigma;  // of ln X (log Kow: of ln Kow)
    bool logarithmic;
};

// The work shared by the threads of one run.
struct Run {
    // The pointers here are borrowed from RunUncertainty and its caller; they hold because the
    // threads are joined before that function returns.
    const Model* base = nullptr;
    // With a re-expression: each draw is made on `given` (base with the
    // chemical as stored) and re-expressed into the model computed.
    const Model* given = nullptr;
    const std::function<void(Chemical&)>* reexpress = nullptr;
    std::vector<Varied> varied;
    bool screening = false;
    int outputs = 0;
    long samples = 0;
    long blocks = 0;
    std::uint64_t key = 0;
    std::unique_ptr<float[]> values;     // [output][sample]; a faulted sample's are never written
    // Bytes rather than bool: a std::vector<bool> packs its elements, and threads marking
    // neighbouring samples would then write the same memory.
    std::vector<unsigned char> faulted;  // [sample]
    // Kept apart by block, so threads never add to a common sum and the final addition can run in
    // block order.
    std::vector<double> blockSums;       // [block][output]
    std::vector<long> blockRedrawn;      // [block]
    // Handed out by fetch_add, so no block goes to two threads and a quick thread simply takes
    // more of them.
    std::atomic<long> nextBlock{0};
    const std::atomic<bool>* cancel = nullptr;
    std::atomic<long>* samplesDone = nullptr;
    const std::function<void(long, long)>* progress = nullptr;
    std::mutex progressLock;
    long drawn = 0;  // for progress, under progressLock
    // Tells RunUncertainty that a thread left before the blocks ran out, so the buffers may be
    // incomplete.
    std::atomic<bool> stopped{false};
};

// Without a flag a run cannot be cancelled. Relaxed loading is enough, as the flag announces no
// other data.
bool Cancelled(const Run& run) { return run.cancel != nullptr && run.cancel->load(std::memory_order_relaxed); }

// Draws the varied inputs of one sample into m; false when a draw could not be
// made acceptable.
bool Draw(const Run& run, SampleRandom& random, Model& m, long& redrawn) {
    // Each varied input is written afresh from its entered value, so nothing the previous sample
    // left in those places carries over. Redraws use up more of this sample's own stream and leave
    // the other samples' numbers alone.
    for (const Varied& v : run.varied) {
        float stored = 0;
        int attempt = 0;
        for (;; ++attempt) {
            if (attempt == kMaxDrawAttempts) return false;
            const double z = random.Normal();
            // Sigma is in natural-log units, so log Kow divides by ln 10. With a factor of 3,
            // sigma is 0.5605 and z = 1.96 adds 0.477, which is log10 3; another input is
            // multiplied by 3 at the same z.
            const double x = v.logarithmic ? v.value + v.sigma * z / std::log(10.0) : v.value * std::exp(v.sigma * z);
            stored = Narrowed<float>(x);
            // The rules are applied to the rounded float, the value the model will hold, not to
            // the double it came from.
            if (ChemPropAcceptsValue(v.place.box, stored)) break;
            ++redrawn;
        }
        Slot(m, v.place) = stored;
    }
    return true;
}

// The body of each sampling thread, the calling one included. A thread computes on its own models
// and writes to the Run only in the ranges of the blocks it has claimed, so the results need no
// lock.
void Work(Run& run) {
    Model m = *run.base;
    // The model the draws go into: the computed one itself, or with a
    // re-expression one holding the chemical as stored.
    Model given = run.given ? *run.given : Model{};
    Model& drawn = run.given ? given : m;
    const auto outputs = static_cast<std::size_t>(run.outputs);
    const auto n = static_cast<std::size_t>(run.samples);
    constexpr auto kBlock = static_cast<std::size_t>(kUncertaintyBlock);
    // A block's outputs gathered output by output here and then copied into
    // place whole: written straight into the run's buffer, each sample would
    // touch as many distant pages as there are outputs.
    std::vector<float> local(outputs * kBlock);
    std::vector<float> out(outputs);
    for (;;) {
        // Looked at between blocks only, so a cancelled run still finishes the block each thread
        // has begun.
        if (Cancelled(run)) {
            run.stopped = true;
            return;
        }
        const long block = run.nextBlock.fetch_add(1);
        if (block >= run.blocks) return;
        const auto first = static_cast<std::size_t>(block) * kBlock;
        // The last block may be shorter than the rest.
        const std::size_t count = std::min(n - first, kBlock);
        long redrawn = 0;
        for (std::size_t k = 0; k < count; ++k) {
            SampleRandom random(run.key, first + k);
            bool drawnOk = Draw(run, random, drawn, redrawn);
            if (drawnOk && run.given) {
                m.Chemical = given.Chemical;
                (*run.reexpress)(m.Chemical);
            }
            if (!drawnOk || !Evaluate(m, run.screening, out.data())) {
                run.faulted[first + k] = 1;
                // The next sample overwrites only the varied inputs, so whatever else the failed
                // calculation disturbed has to be put back from the base.
                m = *run.base;  // a fault leaves the model part-way
                continue;
            }
            for (std::size_t o = 0; o < outputs; ++o) local[o * kBlock + k] = out[o];
        }
        // Blocks are claimed once each, so this row of sums has a single writer.
        double* sums = &run.blockSums[static_cast<std::size_t>(block) * outputs];
        const unsigned char* faulted = &run.faulted[first];
        for (std::size_t o = 0; o < outputs; ++o) {
            const float* values = &local[o * kBlock];
            double sum = 0;
            for (std::size_t k = 0; k < count; ++k) {
                if (!faulted[k]) sum += static_cast<double>(values[k]);
            }
            sums[o] = sum;
            // The copy covers the places of faulted samples too, with whatever the local buffer
            // holds there. Their values mean nothing, and readers have to consult `faulted` first.
            std::copy(values, values + count, &run.values[o * n + first]);
        }
        run.blockRedrawn[static_cast<std::size_t>(block)] = redrawn;
        // Counts faulted samples as well: it measures progress, not usable results.
        if (run.samplesDone) run.samplesDone->fetch_add(static_cast<long>(count), std::memory_order_relaxed);
        if (run.progress) {
            // The lock covers the callback too, so it is called by one thread at a time and sees a
            // count that only grows. It may run on any sampling thread, and a slow callback holds
            // up the others.
            const std::lock_guard<std::mutex> lock(run.progressLock);
            run.drawn += static_cast<long>(count);
            (*run.progress)(run.drawn, run.samples);
        }
    }
}

// The relative change of an input for a central difference: the stored
// values one step either side, and ln of their ratio.
struct Step {
    float up, down;
    double lnRatio;
};

// The ratio is taken from the two stored floats, not from the nominal step, so their rounding does
// not distort the quotient. Nominally it is ln(1.001 / 0.999), about 0.002; for log Kow the step
// is an addition of about 0.000434, the same change in Kow itself.
Step Steps(double value, bool logarithmic) {
    Step s{};
    if (logarithmic) {
        s.up = Narrowed<float>(value + std::log10(1 + kStep));
        s.down = Narrowed<float>(value + std::log10(1 - kStep));
        s.lnRatio = (static_cast<double>(s.up) - static_cast<double>(s.down)) * std::log(10.0);
    } else {
        s.up = Narrowed<float>(value * (1 + kStep));
        s.down = Narrowed<float>(value * (1 - kStep));
        s.lnRatio = std::log(static_cast<double>(s.up)) - std::log(static_cast<double>(s.down));
    }
    return s;
}

// S = d ln Y / d ln X of every output for one input.
std::vector<double> Sensitivities(const Model& base, const Candidate& c, bool screening, int outputs,
                                  const std::function<void(Chemical&)>& reexpress) {
    // Starts as NaN, so that a calculation that fails on either side gives "unknown" rather than a
    // false zero.
    std::vector<double> s(static_cast<std::size_t>(outputs), kNaN);
    // A log Kow of 0 is not excepted: it stands for Kow = 1, which can be varied like any other
    // value.
    if (!c.input.logarithmic && c.input.value == 0) {
        // Y does not change with ln X where X is nothing at all.
        std::fill(s.begin(), s.end(), 0.0);
        return s;
    }
    const Step step = Steps(c.input.value, c.input.logarithmic);
    // Written as a negation so that a NaN is refused too. Equal floats on both sides give a ratio
    // of 0, by which nothing can be divided.
    if (!(step.lnRatio > 0) || !std::isfinite(step.lnRatio)) return s;
    std::vector<double> up(s.size()), down(s.size());
    Model m = base;
    Slot(m, c.place) = step.up;
    if (reexpress) reexpress(m.Chemical);
    if (!Evaluate(m, screening, up.data())) return s;
    // Starts again from the base, so that neither the upper step nor its re-expression is carried
    // into the lower one.
    m = base;
    Slot(m, c.place) = step.down;
    if (reexpress) reexpress(m.Chemical);
    if (!Evaluate(m, screening, down.data())) return s;
    for (std::size_t o = 0; o < s.size(); ++o) {
        // An output proportional to the input gives 1, one inversely proportional gives -1. A
        // logarithm needs a positive value on both sides, so other outputs keep their NaN.
        if (up[o] > 0 && down[o] > 0) s[o] = (std::log(up[o]) - std::log(down[o])) / step.lnRatio;
    }
    return s;
}

}  // namespace

// The public half of Candidates, in the same order. The list is empty for an unknown chemical
// type.
std::vector<UncertainInput> UncertainInputs(const Model& model) {
    std::vector<UncertainInput> inputs;
    for (Candidate& c : Candidates(model)) inputs.push_back(std::move(c.input));
    return inputs;
}

// Covers the three chemical types at once and needs no model, so a name can be checked before any
// chemical is known.
std::vector<std::string> UncertainInputNames() {
    std::vector<std::string> names;
    auto add = [&names](const auto& properties) {
        for (const VariedProperty& property : properties)
            names.emplace_back(kChemicalColumns[static_cast<std::size_t>(property.column)]);
    };
    add(kType1);
    add(kType2);
    add(kType3);
    for (int k = 0; k < 4; ++k) {
        names.emplace_back(kChemicalColumns[static_cast<std::size_t>(kHalfLifeColumn + k)]);
    }
    for (const char* compartment : kCompartmentNames) names.push_back(std::string("Emission ") + compartment);
    return names;
}

// Starts from the defaults and overwrites by name. A name this chemical's inputs do not have is
// passed over, since it may belong to another type, and when a name is repeated the last factor
// stands. The factors are not range-checked here.
std::vector<double> ConfidenceFactors(const std::vector<UncertainInput>& inputs,
                                      const std::vector<std::pair<std::string, double>>& named) {
    std::vector<double> cf;
    for (const UncertainInput& input : inputs) cf.push_back(input.defaultCf);
    for (const auto& [name, factor] : named) {
        const int i = FindUncertainInput(inputs, name);
        if (i >= 0) cf[static_cast<std::size_t>(i)] = factor;
    }
    return cf;
}

// An empty answer means no problem. The name is checked before the factor, so an unknown name is
// what gets reported when both are wrong.
std::string NamedFactorProblem(const std::string& name, double factor, const std::string& factorText) {
    const std::size_t first = name.find_first_not_of(" \t");
    const std::string bare =
        first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(" \t") - first + 1);
    const std::vector<std::string> names = UncertainInputNames();
    const bool known =
        std::any_of(names.begin(), names.end(), [&bare](const std::string& n) { return SameLetters(n, bare); });
    if (!known) {
        std::string list;
        for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
        return "no input is named \"" + bare + "\" (the inputs: " + list + ")";
    }
    // The message spells the limits out itself, so a change of kMaxConfidenceFactor must be made
    // in the text as well.
    if (!std::isfinite(factor) || !(factor >= 1) || factor > kMaxConfidenceFactor) {
        return "the factor of \"" + bare + "\" must be a number from 1 to 100, not \"" + factorText + "\"";
    }
    return {};
}

// A 64-bit FNV-1a hash of the trimmed, lower-cased name, so " Benzene" and "benzene" draw the same
// samples whatever their place in a list. A blank name gives the hash's starting value.
std::uint64_t UncertaintyStream(std::string_view chemicalName) {
    const std::size_t first = chemicalName.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos)
        chemicalName = {};
    else
        chemicalName = chemicalName.substr(first, chemicalName.find_last_not_of(" \t\r\n\v\f") - first + 1);
    std::uint64_t h = 0xCBF29CE484222325u;
    for (const char ch : chemicalName) {
        auto byte = static_cast<unsigned char>(ch);
        // Folded by hand to stay independent of the locale, which would otherwise change the
        // samples. Only A to Z are folded; other bytes are hashed as they are.
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte - 'A' + 'a');
        h = (h ^ byte) * 0x100000001B3u;
    }
    return h;
}

// Ignores case but not blanks, and returns -1 when nothing matches.
int FindUncertainInput(const std::vector<UncertainInput>& inputs, const std::string& name) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (SameLetters(inputs[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> UncertainOutputNames(bool screening) {
    std::vector<std::string> names;
    for (int o = 0; o < OutputCount(screening); ++o) names.emplace_back(kOutputs[o].name);
    return names;
}

// `computed` must already hold its Level III results, as they are read without being recomputed.
// An early return leaves either a problem text or `cancelled`, and the inputs are filled in before
// the first check so that a caller can still list them.
UncertaintyResult RunUncertainty(const Model& computed, const UncertaintySettings& settings,
                                 const std::atomic<bool>* cancel, std::atomic<long>* samplesDone) {
    UncertaintyResult result;
    // With a re-expression, the inputs varied are the chemical as stored.
    const bool reexpressing = settings.asGiven && settings.reexpress;
    Model given;
    if (reexpressing) {
        given = computed;
        given.Chemical = *settings.asGiven;
    }
    const std::vector<Candidate> candidates = Candidates(reexpressing ? given : computed);
    for (const Candidate& c : candidates) result.inputs.push_back(c.input);
    result.samples = settings.samples;
    if (candidates.empty()) {
        result.problem = "The chemical has no type the uncertainty analysis knows (1, 2 or 3).";
        return result;
    }
    if (settings.samples < 1 || settings.samples > kMaxUncertaintySamples) {
        result.problem = "The number of samples must lie between 1 and " + std::to_string(kMaxUncertaintySamples) + ".";
        return result;
    }
    if (!settings.cf.empty() && settings.cf.size() != candidates.size()) {
        result.problem = "There must be one confidence factor for each input.";
        return result;
    }
    // An empty list of factors means the defaults. The comparisons are negated so that a NaN is
    // refused as well.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const double cf = settings.cf.empty() ? candidates[i].input.defaultCf : settings.cf[i];
        if (!(cf >= 1) || !(cf <= kMaxConfidenceFactor)) {
            result.problem = "The confidence factor of " + candidates[i].input.name + " must lie between 1 and 100.";
            return result;
        }
        result.cf.push_back(cf);
    }

    const bool screening = settings.screening;
    const int nOut = OutputCount(screening);

    // The outputs at the entered inputs, and the sensitivities around them.
    std::vector<double> atEntered(static_cast<std::size_t>(nOut));
    ScreeningResult enteredScreening;
    if (screening) {
        const ScreeningOutcome s = ComputeScreening(computed);
        if (!s) {
            result.problem = DescribeScreeningFault(s.fault);
            return result;
        }
        enteredScreening = s.result;
    }
    ReadOutputs<double>(computed, screening ? &enteredScreening : nullptr, atEntered.data());
    std::vector<std::vector<double>> sensitivity;
    // Taken for every input, including those held fixed, so a sensitivity is reported even where
    // the share is 0.
    for (const Candidate& c : candidates) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            result.cancelled = true;
            return result;
        }
        sensitivity.push_back(reexpressing ? Sensitivities(given, c, screening, nOut, settings.reexpress)
                                           : Sensitivities(computed, c, screening, nOut, {}));
    }

    // The sampling.
    Run run;
    run.base = &computed;
    if (reexpressing) {
        run.given = &given;
        run.reexpress = &settings.reexpress;
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // A fixed input uses no random numbers, so fixing or freeing one shifts the draws of the
        // inputs after it in the list.
        if (result.cf[i] == 1) continue;
        // Makes the factor the half-width of the 95 % range: a factor of 3 gives ln 3 / 1.96 =
        // 0.5605, so 95 % of the draws lie between a third and three times the entered value,
        // before any are refused.
        run.varied.push_back({candidates[i].place, candidates[i].input.value, std::log(result.cf[i]) / kZ95,
                              candidates[i].input.logarithmic});
    }
    run.screening = screening;
    run.outputs = nOut;
    run.samples = settings.samples;
    // Rounded up, so a remainder gets a block of its own: were a block 256 samples, 1000 samples
    // would make 4, the last with 232.
    run.blocks = (settings.samples + kUncertaintyBlock - 1) / kUncertaintyBlock;
    // The seed is mixed before the stream is added, so neighbouring seeds do not give nearby keys.
    run.key = Mix(Mix(settings.seed) + settings.stream * kGamma);
    const auto n = static_cast<std::size_t>(settings.samples);
    try {
        // Left uninitialised on purpose of its size: Work copies each block's whole range in
        // before anything reads it.
        run.values.reset(new float[n * static_cast<std::size_t>(nOut)]);
        run.faulted.assign(n, 0);
        run.blockSums.assign(static_cast<std::size_t>(run.blocks) * static_cast<std::size_t>(nOut), 0.0);
        run.blockRedrawn.assign(static_cast<std::size_t>(run.blocks), 0);
    } catch (const std::bad_alloc&) {
        result.problem = "There is not enough memory for " + std::to_string(settings.samples) + " samples; try fewer.";
        return result;
    }
    run.cancel = cancel;
    run.samplesDone = samplesDone;
    if (settings.progress) run.progress = &settings.progress;

    long threads = settings.threads > 0 ? settings.threads : static_cast<long>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, hence the lower bound; a thread beyond the number of
    // blocks would find nothing to claim.
    threads = std::clamp(threads, 1L, run.blocks);
    {
        std::vector<std::thread> pool;
        // Counts from 1 because the calling thread works too; with one thread none is started. The
        // joins also make the workers' plain writes visible to the code below.
        for (long t = 1; t < threads; ++t) pool.emplace_back(Work, std::ref(run));
        Work(run);
        for (std::thread& t : pool) t.join();
    }
    // A cancellation that comes after the last block still discards the run.
    if (run.stopped || Cancelled(run)) {
        result.cancelled = true;
        return result;
    }

    for (long b = 0; b < run.blocks; ++b) result.redrawn += run.blockRedrawn[static_cast<std::size_t>(b)];
    for (unsigned char f : run.faulted) result.faulted += f;
    result.used = settings.samples - result.faulted;
    if (result.used == 0) {
        result.problem = "Every sample's calculation faulted: no statistics can be given.";
        return result;
    }
    const auto used = static_cast<std::size_t>(result.used);

    // Each output's statistics on its own, the outputs shared among the threads.
    result.outputs.resize(static_cast<std::size_t>(nOut));
    // Outputs are claimed like blocks, so each one's result and stretch of `values` belong to a
    // single thread.
    std::atomic<int> nextOutput{0};
    auto summarise = [&] {
        for (;;) {
            if (cancel && cancel->load(std::memory_order_relaxed)) return;
            const int o = nextOutput.fetch_add(1);
            if (o >= nOut) return;
            const auto oi = static_cast<std::size_t>(o);
            UncertainOutput& out = result.outputs[oi];
            out.name = kOutputs[o].name;
            out.label = kOutputs[o].label;
            out.unit = kOutputs[o].unit;
            out.value = atEntered[oi];

            double sum = 0;
            // Added in block order, so rounding gives the same mean whichever thread did which
            // block. Faulted samples were left out in Work, so the divisor is `used`.
            for (long b = 0; b < run.blocks; ++b) {
                sum += run.blockSums[static_cast<std::size_t>(b) * static_cast<std::size_t>(nOut) + oi];
            }
            out.mean = sum / static_cast<double>(used);

            // The values of the samples that did not fault, in sample order.
            float* data = &run.values[oi * n];
            // Closes the gaps in place: k never passes i, so no value is overwritten before it is
            // read. With sample 1 of four faulted, a, x, c, d becomes a, c, d, x's place being
            // dropped. Each output loses the same samples, so kept samples still line up between
            // outputs.
            if (result.faulted > 0) {
                std::size_t k = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    if (!run.faulted[i]) data[k++] = data[i];
                }
            }
            if (settings.keepSamples) out.samples.assign(data, data + used);
            const Percentiles p = TypeSeven(data, used);
            out.p2_5 = p.p[0];
            out.p5 = p.p[1];
            out.p50 = p.p[2];
            out.p95 = p.p[3];
            out.p97_5 = p.p[4];
            // The counterpart of an input's factor: percentiles of 2 and 18 give sqrt(9) = 3. A
            // lower percentile of zero or less has no such ratio.
            out.cf = out.p2_5 > 0 ? std::sqrt(out.p97_5 / out.p2_5) : kNaN;

            double total = 0;
            out.sensitivity.resize(candidates.size());
            out.share.assign(candidates.size(), kNaN);
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                out.sensitivity[i] = sensitivity[i][oi];
                const double lnCf = std::log(result.cf[i]);
                // An input held fixed adds nothing, whatever its coefficient.
                if (lnCf > 0) total += out.sensitivity[i] * out.sensitivity[i] * lnCf * lnCf;
            }
            // Squared log contributions add up for independent inputs. Two inputs with factor 3
            // and sensitivities 1 and 0.5 give 1.207 + 0.302 = 1.509, so the factor is exp(1.228),
            // about 3.42, and the shares are 0.8 and 0.2.
            out.cfAnalytic = std::exp(std::sqrt(total));
            // One unknown sensitivity of a varied input makes the total NaN, and then no input's
            // share can be told, so all stay NaN.
            if (std::isfinite(total)) {
                for (std::size_t i = 0; i < candidates.size(); ++i) {
                    const double lnCf = std::log(result.cf[i]);
                    const double part = lnCf > 0 ? out.sensitivity[i] * out.sensitivity[i] * lnCf * lnCf : 0.0;
                    // With every input fixed, or no sensitivity at all, the total is 0 and the
                    // shares are 0 instead of 0 / 0.
                    out.share[i] = total > 0 ? part / total : 0.0;
                }
            }
        }
    };
    {
        std::vector<std::thread> pool;
        for (long t = 1; t < std::min<long>(threads, nOut); ++t) pool.emplace_back(summarise);
        summarise();
        for (std::thread& t : pool) t.join();
    }
    // Threads that saw the flag may have left outputs empty, so the whole list is cleared rather
    // than handed back in part.
    if (cancel && cancel->load()) {
        result.cancelled = true;
        result.outputs.clear();
        return result;
    }
    result.ok = true;
    return result;
}

// The set and order of fields depend on `screening` alone, so failed and successful runs fill the
// same columns: 4 × 15 + 3 = 63 without the screening and 71 with it. A failed run has NaN
// throughout.
std::vector<UncertaintyField> UncertaintyFields(const UncertaintyResult& result, bool screening) {
    std::vector<UncertaintyField> fields;
    const std::vector<std::string> names = UncertainOutputNames(screening);
    for (std::size_t o = 0; o < names.size(); ++o) {
        const bool have = result.ok && o < result.outputs.size();
        const UncertainOutput* out = have ? &result.outputs[o] : nullptr;
        fields.push_back({names[o] + "_P2.5", out ? out->p2_5 : kNaN});
        fields.push_back({names[o] + "_P50", out ? out->p50 : kNaN});
        fields.push_back({names[o] + "_P97.5", out ? out->p97_5 : kNaN});
        fields.push_back({names[o] + "_Cf", out ? out->cf : kNaN});
    }
    fields.push_back({"Uncertainty_Used", result.ok ? static_cast<double>(result.used) : kNaN});
    fields.push_back({"Uncertainty_Faulted", result.ok ? static_cast<double>(result.faulted) : kNaN});
    fields.push_back({"Uncertainty_Redrawn", result.ok ? static_cast<double>(result.redrawn) : kNaN});
    return fields;
}

}  // namespace quarn
