// A file written into a folder by name, never through a symbolic link.
//
// WriteFileAtomically (QSaveFile) writes through a link at the path on
// purpose: a user who saves onto a link means its target. A program that
// makes many files under predictable names in one folder must not: a link
// planted under such a name would have it overwrite a file elsewhere, or
// create one wherever the link points.
#pragma once

#include <string>

namespace quarn {

struct FileInFolderOutcome {
    int error = 0;              // errno of the failure; 0 when the file is in place
    bool namingFailed = false;  // every byte was written and on the disk; giving the file its name failed
    std::string why;            // the failure in words for the user; empty on success

    bool ok() const { return error == 0; }
};

// Writes bytes to the file `name` in the folder `dir` as a whole or not at
// all: into a new temporary file of the folder, created exclusively (so
// never through a link), handed to the disk, then renamed onto `name`. The
// rename replaces whatever has that name, a symbolic link included, and
// leaves a link's target untouched. On failure the temporary file is
// removed and an earlier file of that name is left as it was.
FileInFolderOutcome WriteFileInFolder(const std::string& dir, const std::string& name, const std::string& bytes);

}  // namespace quarn
