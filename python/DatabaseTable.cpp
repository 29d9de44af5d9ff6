/*
 * Loads a chemical database into plain C++ columns for the Python module and finds the default
 * database. Both entry points first make sure a Qt application object exists, then hand the work
 * to the store and location code and convert Qt texts to standard strings.
 */
#include "python/DatabaseTable.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>

#include "core/store/ChemicalStore.h"
#include "core/store/Locations.h"

namespace quarn::python {

// The database driver is a plugin, found through the application object;
// an interpreter has none, so the module makes one, once, and keeps it.
void EnsureQtApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does;
    // hence the statics.
    static int argc = 1;
    static char name[] = "quarn";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

bool ReadDatabaseTable(const std::string& path, DatabaseTable& table, std::string& problem) {
    EnsureQtApplication();
    const ChemicalStore store(QString::fromStdString(path));
    std::vector<ChemicalRecord> rows;
    const StoreStatus status = store.AllRows(rows);
    if (!status.ok) {
        problem = status.reason.toStdString();
        return false;
    }
    // Rows are appended, so the caller should pass an empty table. A failed read returns before
    // this and leaves the table untouched.
    table.names.reserve(rows.size());
    // One column of the table is the name; the others are numbers.
    table.numbers.reserve(rows.size() * (kChemicalColumns.size() - 1));
    for (const ChemicalRecord& r : rows) {
        table.names.push_back(r.ChemName.toStdString());
        for (const auto& v : r.numbers) table.numbers.push_back(v ? *v : std::numeric_limits<double>::quiet_NaN());
    }
    return true;
}

std::string DefaultDatabase(const std::string& executableFolder, std::string& problem) {
    EnsureQtApplication();
    const DatabaseLocation database = LocateDatabase(ProgramFolder(QString::fromStdString(executableFolder)));
    problem = database.problem.toStdString();
    return database.path.toStdString();
}

}  // namespace quarn::python
