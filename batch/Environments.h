// The environments a batch run computes in: named from a chemical database
// (--environment NAME) or read from files (--environment-file FILE.csv), in
// the order the command line gives them, each checked by the environment
// rules before any row is computed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/batch/RowCompute.h"

namespace quarn::batch {

struct EnvironmentSource {
    bool file = false;  // a file's path, else a name in the database
    std::string text;
};

// The environments of `sources`, in order, names looked up in the database
// at dbPath. On the first that cannot be had (not stored, unreadable, or
// breaking a rule) returns the message for the user and leaves `out` empty.
std::optional<std::string> LoadEnvironments(const std::vector<EnvironmentSource>& sources, const std::string& dbPath,
                                            std::vector<std::shared_ptr<const RowEnvironment>>& out);

// Prints the name of every environment of the database, one a line, the
// built-in QUARN Standard first. Returns the exit status: 0, or 2 when the
// database cannot be read.
int ListEnvironments(const std::string& dbPath);

}  // namespace quarn::batch
