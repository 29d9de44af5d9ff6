// A workbook on its way to the disk, through the same safe path as every
// file the program writes: built in a temporary file of the target folder,
// handed to the disk and checked, then renamed onto its name. Until then
// any earlier file of that name stays as it was; a workbook given up (or
// failed) leaves nothing behind.
//
// Only the writers of this library see libxlsxwriter; the front ends call
// them with the program's own records.
#pragma once

#include <xlsxwriter.h>

#include <string>
#include <utility>
#include <vector>

#include "core/workbook/StreamedSheet.h"

namespace quarn {

class WorkbookFile {
public:
    // constantMemory: rows are written to the disk as they come, each sheet
    // strictly row after row, so a sheet of a million rows takes no memory
    // (its temporary files go into the target folder, not a RAM-backed /tmp).
    WorkbookFile(const std::string& path, bool constantMemory);
    ~WorkbookFile();
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    // Null when the workbook could not be started; error() says why.
    lxw_workbook* book() const { return book_; }
    const std::string& error() const { return error_; }

    // A sheet added in the order the user sees them.
    lxw_worksheet* AddSheet(const std::string& name);

    // The rows of `sheet` after those written through libxlsxwriter come
    // from AddRows instead, as deflated pieces kept in a temporary file of
    // the target folder. False when that file could not be made (error()).
    bool StreamRows(lxw_worksheet* sheet);
    // Adds an ended piece of `rows` rows to those of a streamed sheet; false
    // (and the workbook given up, error() saying why) when it could not be kept.
    bool AddRows(lxw_worksheet* sheet, const SheetXmlPiece& piece, std::uint64_t rows);

    // Writes the workbook and gives it its name. Returns an empty text, or
    // the failure in words; on failure the temporary file is gone and an
    // earlier file of that name is unchanged.
    std::string Commit();

private:
    std::string Fail(const std::string& why);
    void Discard();
    int NewTemporary(std::string& name, int flags);
    std::string Splice();

    std::string path_;
    std::string dir_;
    std::string name_;
    std::string temporary_;  // its name in dir_; empty once renamed or removed
    int folder_ = -1;
    lxw_workbook* book_ = nullptr;
    std::vector<lxw_worksheet*> sheets_;
    std::vector<std::pair<lxw_worksheet*, SheetRows>> streamed_;
    std::string error_;
};

// A text as a cell can hold it: well-formed UTF-8 (a stray byte written
// '_'), control characters other than tab and line breaks, which the file's
// XML cannot carry, written '_', and no longer than a cell's 32,767.
std::string CellText(const std::string& text);

// The text of a libxlsxwriter error, with the system's reason when a file
// operation failed.
std::string WorkbookErrorText(lxw_error error, int systemError);

}  // namespace quarn
