#include "batch/DbSource.h"

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "core/store/ChemicalStore.h"
#include "core/store/Locations.h"

namespace quarn::batch {
namespace {

ChemicalRow RowOf(const ChemicalRecord& record) {
    ChemicalRow row;
    for (std::size_t c = 0; c < kChemicalColumns.size(); ++c) {
        const QString column = QString::fromUtf8(kChemicalColumns[c].data(), qsizetype(kChemicalColumns[c].size()));
        row.cells[c] = record.text(column).toStdString();
        // A text where a number belongs goes to the checks as it is, so that
        // they call it not a number rather than empty.
        if (c > 0 && row.cells[c].empty()) row.cells[c] = record.notNumbers[c - 1].toStdString();
    }
    return row;
}

// Rows read from the database between two runs of the pipeline; a save by
// another program waits at most for one such read.
constexpr std::size_t kBlockRows = 16 * BatchRun::kBatchRows;

int Fail(const std::string& message) {
    std::fprintf(stderr, "quarn-batch: %s\n", message.c_str());
    return 2;
}

}  // namespace

std::string DefaultDatabasePath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    // The desktop program's rule: the program folder's database, or the
    // user's own copy when the program is installed read-only.
    const DatabaseLocation database = LocateDatabase(ProgramFolder(QString::fromStdString(exe.parent_path().string())));
    if (!database.problem.isEmpty()) Fail(database.problem.toStdString());
    return database.path.toStdString();
}

int RunDatabase(const std::string& path, const std::string* chemical, BatchRun& run) {
    // The database driver is a plugin, found through the application object.
    int argc = 1;
    char name[] = "quarn-batch";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    const ChemicalStore store(QString::fromStdString(path));
    const BatchRun::ShowingProgress progress(run, 0);
    long rowNumber = 0;
    // Rows are read here, in the thread that opened the database, a block at
    // a time, and each block is computed on every core. Each block is a short
    // read of its own (ReadRows), so the desktop program can save a chemical
    // while the run goes on.
    const auto runRows = [&](const std::vector<ChemicalRecord>& rows) {
        std::size_t next = 0;
        run.Run([&](Batch& batch) {
            while (batch.count < BatchRun::kBatchRows && next < rows.size()) {
                RowWork& work = batch.Add();
                work.number = ++rowNumber;
                work.row = RowOf(rows[next++]);
            }
            return next < rows.size();
        });
    };
    if (chemical) {
        std::optional<ChemicalRecord> row;
        const StoreStatus status = store.FindByName(QString::fromStdString(*chemical), row);
        if (!status.ok) return Fail(status.reason.toStdString());
        if (!row) return Fail("no chemical named \"" + *chemical + "\" is stored in " + path);
        run.Begin();
        runRows({*row});
    } else {
        if (run.WritesResultsFiles()) {
            // The rows are counted first, so that the results files' numbers
            // are as wide as the last one's.
            long count = 0;
            const StoreStatus counted = store.ReadRows(kBlockRows, [&](std::vector<ChemicalRecord>& rows) {
                count += static_cast<long>(rows.size());
                return run.Going();
            });
            if (!counted.ok) return Fail(counted.reason.toStdString());
            run.SetRowCount(count);
        }
        bool begun = false;
        const StoreStatus status = store.ReadRows(kBlockRows, [&](std::vector<ChemicalRecord>& rows) {
            if (!begun) run.Begin();
            begun = true;
            runRows(rows);
            return run.Going();
        });
        if (!status.ok) {
            run.Finish();
            return Fail(status.reason.toStdString());
        }
        if (!begun) run.Begin();
    }
    return run.AllRowsOk() ? 0 : 1;
}

}  // namespace quarn::batch
