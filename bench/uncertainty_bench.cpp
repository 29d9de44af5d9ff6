// Monte Carlo sampling of 20 chemicals of the three types, 100,000 samples
// each, with the default confidence factors, on every core: the counter
// "evaluations" is sampled model evaluations per second of real time. The
// CPU time is that of the whole process, all threads together, so that on a
// busy machine evaluations / CPU time still says what each core does.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/engine/Engine.h"
#include "core/uncertainty/Uncertainty.h"

namespace {

constexpr long kChemicals = 20;
constexpr long kSamples = 100000;

// Chemical i: properties spread over a few decades.
quarn::Model Chemical(long i) {
    quarn::Model m;
    quarn::Chemical& c = m.Chemical;
    const auto f = static_cast<float>(i);
    c.ChemName = "Chemical " + std::to_string(i);
    c.ChemType = static_cast<std::int16_t>(i % 5 == 3 ? 2 : i % 5 == 4 ? 3 : 1);
    c.MolMass = 80 + 15 * f;
    c.DataTempC = 25;
    c.DataTempK = 298.15f;
    c.WatSol_g = 2000 / (1 + f * f);
    c.VapPress = 10000 / (1 + f * f * f);
    c.LogKow = 2 + 0.25f * f;
    c.MeltPtC = 5 + 10 * f;
    c.K_Air_Water = 0.01f * (1 + f);
    c.K_Soil_Water_Lkg = 10 * (1 + f);
    c.K_Sed_Water_Lkg = 20 * (1 + f);
    c.K_SusSed_Water_Lkg = 15 * (1 + f);
    c.K_Fish_Water_Lkg = 5 * (1 + f);
    c.K_Aerosol_Water = 1000 * (1 + f);
    c.K_Water_Air = 0.5f * (1 + f);
    c.K_Soil_Air = 2000 * (1 + f);
    c.K_Sed_Air = 3000 * (1 + f);
    c.K_SusSed_Air = 5000 * (1 + f);
    c.K_Fish_Air = 1000 * (1 + f);
    c.K_Aerosol_Air = 1E+06f * (1 + f);
    c.HalfLifeH = {17 * (1 + f), 550 * (1 + f), 1700 * (1 + f), 5500 * (1 + f)};
    quarn::SetStandardEnvironment(m);
    m.Emissions.AmountL1Kg = 100000;
    m.Emissions.RateL2KgH = 1000;
    m.Emissions.RateL3KgH = {1000, 1000, 1000, 0};
    quarn::ComputeModel(m);
    return m;
}

void BM_Uncertainty(benchmark::State& state) {
    std::vector<quarn::Model> models;
    for (long i = 0; i < kChemicals; ++i) models.push_back(Chemical(i));
    quarn::UncertaintySettings settings;
    settings.samples = kSamples;
    for (auto _ : state) {
        for (long i = 0; i < kChemicals; ++i) {
            settings.stream = static_cast<std::uint64_t>(i + 1);
            const quarn::UncertaintyResult r = quarn::RunUncertainty(models[static_cast<std::size_t>(i)], settings);
            if (!r.ok) state.SkipWithError(r.problem.c_str());
            benchmark::DoNotOptimize(r.outputs.data());
        }
    }
    state.counters["evaluations"] =
        benchmark::Counter(static_cast<double>(kChemicals * kSamples), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Uncertainty)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
