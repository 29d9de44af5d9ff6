// The store's scans on a table of 10 000 chemicals: the name list the
// chemical properties screen fills on opening, and a name search that must
// walk nearly all rows. Each operation opens the file afresh, as it does in
// the program, so the times include opening and checking the file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "core/store/ChemicalStore.h"

namespace {

constexpr int kChemicals = 10000;
QString gDatabase;

QString NameOf(int i) { return QStringLiteral("Chemical %1").arg(i, 5, 10, QLatin1Char('0')); }

bool MakeDatabase(const QString& path) {
  std::vector<quarn::ChemicalRecord> rows(kChemicals);
  for (int i = 0; i < kChemicals; ++i) {
    quarn::ChemicalRecord& row = rows[static_cast<std::size_t>(i)];
    row.ChemName = NameOf(i);
    row.setValue(QStringLiteral("ChemType"), 1.0 + i % 3);
    for (std::size_t c = 1; c < row.numbers.size(); ++c)
      row.numbers[c] = i * 0.001 + static_cast<double>(c);
  }
  const quarn::StoreStatus status = quarn::CreateChemicalDatabase(path, rows);
  if (!status.ok) std::fprintf(stderr, "%s\n", qUtf8Printable(status.reason));
  return status.ok;
}

void BM_ListNames(benchmark::State& state) {
  const quarn::ChemicalStore store(gDatabase);
  QStringList names;
  for (auto _ : state) {
    if (!store.ListNames(names).ok || names.size() != kChemicals)
      state.SkipWithError("ListNames failed");
    benchmark::DoNotOptimize(names);
  }
  state.SetItemsProcessed(state.iterations() * kChemicals);
}
BENCHMARK(BM_ListNames)->Unit(benchmark::kMillisecond);

// A name near the end, typed in other letter case: every row before it is
// lower-cased and compared.
void BM_FindByName(benchmark::State& state) {
  const quarn::ChemicalStore store(gDatabase);
  const QString wanted = NameOf(kChemicals - 2).toUpper();
  std::optional<quarn::ChemicalRecord> row;
  for (auto _ : state) {
    if (!store.FindByName(wanted, row).ok || !row) state.SkipWithError("FindByName failed");
    benchmark::DoNotOptimize(row);
  }
  state.SetItemsProcessed(state.iterations() * kChemicals);
}
BENCHMARK(BM_FindByName)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[]) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QCoreApplication app(argc, argv);  // the SQL driver is a plugin
  QTemporaryDir dir;
  gDatabase = dir.filePath(QStringLiteral("dbQUARN.mdb"));
  if (!dir.isValid() || !MakeDatabase(gDatabase)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
