// Chemicals for the batch tool from a chemical database file.
#pragma once

#include <string>

#include "batch/BatchRun.h"

namespace quarn::batch {

// The program's own database: DataFile/dbQUARN.mdb in the program folder, or
// the user's own copy when that folder is read-only (LocateDatabase). A copy
// that cannot be made is told on standard error, and the shipped database is
// read instead.
std::string DefaultDatabasePath(const char* argv0);

// Computes every stored chemical in storage order, or only the one that
// FindByName finds for *chemical. Returns the exit status: 0, 1 when a row
// failed, 2 when the database cannot be read or the chemical is not stored.
int RunDatabase(const std::string& path, const std::string* chemical, BatchRun& run);

}  // namespace quarn::batch
