// The chemicals of a chemical database as columns: the names, and the
// number columns as doubles (not-a-number for an empty cell).
#pragma once

#include <string>
#include <vector>

namespace quarn::python {

struct DatabaseTable {
    std::vector<std::string> names;
    std::vector<double> numbers;  // row by row, one per number column, in table order
};

// Reads every row in storage order. False, with the store's reason in
// `problem`, when the file cannot be read.
bool ReadDatabaseTable(const std::string& path, DatabaseTable& table, std::string& problem);

// The database the batch tool and the desktop program use for the programs
// in `executableFolder`: the program folder's, or the user's own copy.
// `problem` tells why the user's copy could not be made (the shipped one is
// then returned, to be read only).
std::string DefaultDatabase(const std::string& executableFolder, std::string& problem);

// Makes the Qt application object the database driver needs, once.
void EnsureQtApplication();

}  // namespace quarn::python
