#include "core/workbook/WorkbookFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "core/text/Utf8Cut.h"

// Frees a workbook without writing it: libxlsxwriter exports it, but its
// header does not declare it.
extern "C" void lxw_workbook_free(lxw_workbook* workbook);

namespace quarn {
namespace {

// Whether the file ends with a zip archive's end record, as a complete
// workbook does: a write cut short by a full disk that the zip writer did not
// notice (a failed flush when it closed the file) leaves a file without it.
bool EndsAsAZip(int fd) {
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 22) return false;
    // The end record has no comment here, so it is the last 22 bytes.
    unsigned char end[22];
    if (::pread(fd, end, sizeof end, size - 22) != static_cast<ssize_t>(sizeof end)) return false;
    return end[0] == 'P' && end[1] == 'K' && end[2] == 5 && end[3] == 6;
}

}  // namespace

std::string CellText(const std::string& text) {
    std::string cell = CutUtf8(text, 32767);
    for (char& c : cell) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') c = '_';
    }
    return cell;
}

std::string WorkbookErrorText(lxw_error error, int systemError) {
    std::string text = lxw_strerror(error);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    if (systemError != 0) text += std::string(": ") + std::strerror(systemError);
    return text;
}

WorkbookFile::WorkbookFile(const std::string& path, bool constantMemory) : path_(path) {
    const std::size_t slash = path.rfind('/');
    dir_ = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name_.empty()) {
        error_ = "the path names no file";
        return;
    }
    folder_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    // The temporary name is our own and new (O_EXCL refuses anything already
    // there, a link included); the workbook is then written into it.
    const int fd = NewTemporary(temporary_, O_WRONLY);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return;
    }
    ::close(fd);
    const std::string temporaryPath = (dir_ == "/" ? std::string() : dir_) + "/" + temporary_;
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = constantMemory ? const_cast<char*>(dir_.c_str()) : nullptr;
    // A sheet of a million rows is more than the 4 GB a plain zip entry holds.
    options.use_zip64 = constantMemory ? LXW_TRUE : LXW_FALSE;
    book_ = workbook_new_opt(temporaryPath.c_str(), &options);
    if (book_ == nullptr) Fail("the workbook could not be started (out of memory)");
}

WorkbookFile::~WorkbookFile() { Discard(); }

int WorkbookFile::NewTemporary(std::string& name, int flags) {
    std::random_device entropy;
    for (int attempt = 0;; ++attempt) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, ".quarn-%08x.xlsx.tmp", static_cast<unsigned>(entropy()));
        const int fd = ::openat(folder_, buffer, flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            name = buffer;
            return fd;
        }
        if (errno != EEXIST || attempt == 100) return -1;
    }
}

bool WorkbookFile::StreamRows(lxw_worksheet* sheet) {
    if (book_ == nullptr) return false;
    std::size_t index = 0;
    while (index < sheets_.size() && sheets_[index] != sheet) ++index;
    if (index == sheets_.size()) {
        Fail("the sheet to stream is not in the workbook");
        return false;
    }
    std::string name;
    const int fd = NewTemporary(name, O_RDWR);
    if (fd < 0) {
        Fail(std::strerror(errno));
        return false;
    }
    // Nothing else needs its name: it goes when the descriptor closes.
    ::unlinkat(folder_, name.c_str(), 0);
    SheetRows rows;
    // libxlsxwriter numbers the sheets' files in the order they were added.
    rows.entry = "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml";
    rows.fd = fd;
    streamed_.emplace_back(sheet, std::move(rows));
    return true;
}

bool WorkbookFile::AddRows(lxw_worksheet* sheet, const SheetXmlPiece& piece, std::uint64_t count) {
    if (book_ == nullptr) return false;
    for (auto& [s, rows] : streamed_) {
        if (s != sheet) continue;
        const std::string& bytes = piece.deflated();
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(rows.fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                Fail(std::strerror(n < 0 ? errno : EIO));
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        rows.crc =
            static_cast<std::uint32_t>(::crc32_combine(rows.crc, piece.crc(), static_cast<z_off_t>(piece.size())));
        rows.size += piece.size();
        rows.deflated += bytes.size();
        rows.rows += count;
        return true;
    }
    Fail("rows were given for a sheet that is not streamed");
    return false;
}

// The workbook as libxlsxwriter wrote it, with each streamed sheet's rows
// spliced in, takes the place of the temporary file.
std::string WorkbookFile::Splice() {
    const int in = ::openat(folder_, temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return std::strerror(errno);
    std::string spliced;
    const int out = NewTemporary(spliced, O_WRONLY);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return std::strerror(error);
    }
    std::vector<SheetRows> sheets;
    for (const auto& [sheet, rows] : streamed_) sheets.push_back(rows);
    std::string problem = SpliceSheetRows(in, out, sheets);
    ::close(in);
    if (::close(out) != 0 && problem.empty()) problem = std::strerror(errno);
    if (!problem.empty()) {
        ::unlinkat(folder_, spliced.c_str(), 0);
        return problem;
    }
    ::unlinkat(folder_, temporary_.c_str(), 0);
    temporary_ = spliced;
    return {};
}

void WorkbookFile::Discard() {
    if (book_ != nullptr) lxw_workbook_free(book_);
    book_ = nullptr;
    for (auto& [sheet, rows] : streamed_) ::close(rows.fd);
    streamed_.clear();
    if (!temporary_.empty() && folder_ >= 0) ::unlinkat(folder_, temporary_.c_str(), 0);
    temporary_.clear();
    if (folder_ >= 0) ::close(folder_);
    folder_ = -1;
}

std::string WorkbookFile::Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    Discard();
    return error_;
}

lxw_worksheet* WorkbookFile::AddSheet(const std::string& name) {
    if (book_ == nullptr) return nullptr;
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
    if (sheet == nullptr) {
        Fail("the sheet \"" + name + "\" could not be added");
        return nullptr;
    }
    sheets_.push_back(sheet);
    return sheet;
}

std::string WorkbookFile::Commit() {
    if (book_ == nullptr) return error_.empty() ? Fail("the workbook was not started") : error_;
    // Rows already written in constant-memory mode sit in each sheet's own
    // temporary file, whose write errors the library does not check: a full
    // disk there would leave rows out of a workbook that looks complete.
    for (lxw_worksheet* sheet : sheets_) {
        if (sheet->optimize_tmpfile == nullptr) continue;
        errno = 0;
        if (std::fflush(sheet->optimize_tmpfile) != 0 || std::ferror(sheet->optimize_tmpfile)) {
            return Fail(std::strerror(errno != 0 ? errno : EIO));
        }
    }
    errno = 0;
    const lxw_error closed = workbook_close(book_);
    const int closeErrno = errno;
    book_ = nullptr;
    if (closed != LXW_NO_ERROR) {
        const bool fileError = closed == LXW_ERROR_CREATING_XLSX_FILE || closed == LXW_ERROR_CREATING_TMPFILE ||
                               closed == LXW_ERROR_READING_TMPFILE || closed == LXW_ERROR_ZIP_FILE_OPERATION ||
                               closed == LXW_ERROR_ZIP_CLOSE || closed == LXW_ERROR_ZIP_FILE_ADD;
        return Fail(WorkbookErrorText(closed, fileError ? (closeErrno != 0 ? closeErrno : EIO) : 0));
    }
    if (!streamed_.empty()) {
        const std::string problem = Splice();
        if (!problem.empty()) return Fail(problem);
    }
    // The written file goes to the disk before it takes the name, and only
    // when it is whole.
    const int fd = ::openat(folder_, temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Fail(std::strerror(errno));
    errno = 0;
    const bool whole = EndsAsAZip(fd);
    const int synced = whole ? ::fsync(fd) : -1;
    const int syncErrno = errno;
    ::close(fd);
    if (!whole) return Fail("the file was cut short as it was written (is the disk full?)");
    if (synced != 0) return Fail(std::strerror(syncErrno != 0 ? syncErrno : EIO));
    if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) return Fail(std::strerror(errno));
    temporary_.clear();
    Discard();
    return {};
}

}  // namespace quarn
