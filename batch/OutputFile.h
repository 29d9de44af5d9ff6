// --output FILE: the results go into a file instead of standard output, by
// the safe path every file of the program takes: a temporary file in FILE's
// folder, renamed onto FILE only when the run is complete, so a failed run
// leaves any earlier file as it was.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/EnvironmentInputs.h"

namespace quarn::batch {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts the temporary file; an empty text, or why it cannot be.
    std::string Open(const std::string& path);
    std::FILE* stream() const { return stream_; }

    // Flushes, hands the file to the disk and gives it its name; an empty
    // text, or why not (the temporary file is then gone).
    std::string Commit();

private:
    void Discard();

    std::string dir_;
    std::string name_;
    std::string temporary_;
    int folder_ = -1;
    std::FILE* stream_ = nullptr;
};

// Why the folder of an --output path cannot take a file, or an empty text.
std::string OutputFolderProblem(const std::string& path);

// The Run sheet of a workbook: the program, its version, the date and time,
// the command line and the Level III emissions (kg/h).
std::vector<std::pair<std::string, std::string>> RunSheetItems(int argc, char** argv, const char* version,
                                                               const std::array<std::string, 4>& emissions);

// The Run sheet's items of the environments a run computes in, in order:
// the name, the temperature (°C, or "data temperature" when each chemical is
// computed at its own) and the rule by which half-lives follow it; numbered
// ("Environment 2 ...") when there are several.
std::vector<std::pair<std::string, std::string>> EnvironmentItems(const std::vector<const EnvironmentInputs*>& used);

}  // namespace quarn::batch
