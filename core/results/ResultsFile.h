// The comma-separated results file: the identification header, the
// chemical's parameters, the environment and the results of Levels I, II and
// III, one fixed line table written from the model records.
//
// The file's bytes are a pure function of the model and the session texts,
// so the window's Save To File and quarn-batch write the very same file.
// Conventions: Windows-1252 bytes (the unit symbols are the single bytes
// 0xB0, 0xB2, 0xB3, 0xB5), CR LF after every line, a point as the decimal
// separator whatever the locale (the comma separates the fields).
#pragma once

#include <optional>
#include <string>

class QDateTime;
class QLocale;

namespace quarn {

struct Model;

// What the file shows besides the model records. Texts are UTF-8.
struct ResultsFileInfo {
    std::string SimID;     // simulation identifier
    std::string Comments;  // additional description or comments
    std::string DateText;  // the date of the save, in the user's short date format
    std::string TimeText;  // the time of the save, in the user's long time format
    // The chemical's own data temperature, °C, when the model used its
    // properties at another (the environment's, in Chemical.DataTempC): the
    // file then says so in one line under the data temperature. Unset, or
    // equal to the temperature used, the file is as it always was.
    std::optional<float> DataTempAsGivenC;
};

// The whole file. The name, simulation ID and comments are quoted as one
// cell when they hold a comma, a double quote or a line break. A character
// with no Windows-1252 byte is written as '?'; *charactersReplaced (when
// given) tells whether that happened to the name, simulation ID or comments.
std::string ResultsFileText(const Model& model, const ResultsFileInfo& info, bool* charactersReplaced = nullptr);

// Fills info's date and time texts from when, in the locale's short date and
// long time formats.
void StampDateTime(ResultsFileInfo& info, const QDateTime& when, const QLocale& locale);
// The same for now, in the user's locale.
void StampDateTime(ResultsFileInfo& info);

// Writes bytes to path as a whole or not at all: into a temporary file beside
// it, renamed into place once every byte is on disk. On failure any earlier
// file of that name is left as it was, and the result says why in words for
// the user; on success it is empty.
std::string WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace quarn
