// A PDF document written to a file as a whole or not at all.
//
// QPdfWriter hands its bytes to the file through a buffer and never hears of
// a write that failed: on a full disk it ends "successfully" with the file
// cut short. So the file is written beside its place, checked (every byte on
// the disk, the document's end mark "%%EOF" last, flushed to the disk), and
// only then renamed over any earlier file of that name.
#pragma once

#include <QString>
#include <functional>
#include <string>

class QPdfWriter;

namespace quarn {

// Paints the whole document on the writer (begins and ends its painter).
// Returns an empty text on success, or why not, in words for the user.
using PdfPainter = std::function<std::string(QPdfWriter& writer)>;

// Writes the document paint draws into path. On failure the temporary file
// is removed, an earlier file at path is left as it was, and the result
// says why in words for the user; on success it is empty. A path that is a
// symbolic link is written through, as the user's own choice of file.
std::string WritePdfFile(const QString& path, const PdfPainter& paint);

}  // namespace quarn
