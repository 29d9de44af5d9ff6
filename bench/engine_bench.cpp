// Time of one whole model calculation (partitioning, Levels I, II and III).
#include <benchmark/benchmark.h>

#include "core/engine/Engine.h"

namespace {

quarn::Model Benzene() {
    quarn::Model m;
    quarn::Chemical& c = m.Chemical;
    c.ChemName = "Benzene";
    c.ChemType = 1;
    c.MolMass = 78.11f;
    c.DataTempC = 25;
    c.DataTempK = 298.15f;
    c.WatSol_g = 1780;
    c.VapPress = 12700;
    c.LogKow = 2.13f;
    c.MeltPtC = 5.5f;
    c.HalfLifeH = {170, 550, 550, 1700};
    quarn::SetStandardEnvironment(m);
    m.Emissions.AmountL1Kg = 100000;
    m.Emissions.RateL2KgH = 1000;
    m.Emissions.RateL3KgH = {1000, 1000, 1000, 0};
    return m;
}

void BM_ComputeModelType1(benchmark::State& state) {
    quarn::Model m = Benzene();
    for (auto _ : state) {
        const quarn::ComputeOutcome out = quarn::ComputeModel(m);
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(m.LevelIIIResult.Fugacity);
    }
}
BENCHMARK(BM_ComputeModelType1);

// The same chemical in an environment of its own (a larger region, deeper
// water, no burial): the model's work is the same, so the time should be.
void BM_ComputeModelType1OtherEnvironment(benchmark::State& state) {
    quarn::Model m = Benzene();
    quarn::EnvironmentInputs other = quarn::StandardEnvironmentInputs();
    other.EnvName = "Other";
    other.Area_m2 = 2.2957E+11f;
    other.WaterArea_m2 = 7.857E+09f;
    other.Depth_Water_m = 10.95f;
    other.AdvResTime_Sediment_h = 0;
    quarn::SetEnvironment(m, other);
    for (auto _ : state) {
        const quarn::ComputeOutcome out = quarn::ComputeModel(m);
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(m.LevelIIIResult.Fugacity);
    }
}
BENCHMARK(BM_ComputeModelType1OtherEnvironment);

// Setting an environment up from its inputs: done once per run and data
// temperature, never per chemical.
void BM_SetEnvironment(benchmark::State& state) {
    quarn::Model m = Benzene();
    const quarn::EnvironmentInputs inputs = quarn::StandardEnvironmentInputs();
    for (auto _ : state) {
        const quarn::ComputeOutcome out = quarn::SetEnvironment(m, inputs);
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(m.Environment.VolL3);
    }
}
BENCHMARK(BM_SetEnvironment);

}  // namespace

BENCHMARK_MAIN();
