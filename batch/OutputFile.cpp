/*
 * Writes a result file under a temporary name and moves it into place at the end, and gathers the
 * name and value pairs that describe a run. Open must succeed before the stream is written, and
 * Commit ends the writing; Discard is the shared cleanup of a failed Open, a failed or finished
 * Commit and the destructor. The open folder descriptor ties these steps together, as the
 * temporary file is created, renamed and removed relative to it.
 */
#include "batch/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>

#include "core/environment/Temperature.h"
#include "core/text/NumberChars.h"

namespace quarn::batch {
namespace {

// Splits at the last slash: "out.csv" gives "." and "out.csv", "/out.csv" gives "/" and "out.csv",
// and "a/b/" gives "a/b" and an empty name, which OutputFolderProblem reports as a folder.
void SplitPath(const std::string& path, std::string& dir, std::string& name) {
    const std::size_t slash = path.rfind('/');
    dir = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// An argument as a shell would read it back: quoted unless it is plain.
std::string ShellWord(const std::string& word) {
    // An empty argument counts as not plain: unquoted it would vanish from the command line.
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789-_.,/=:+@%") == std::string::npos;
    if (plain) return word;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string OutputFolderProblem(const std::string& path) {
    std::string dir, name;
    SplitPath(path, dir, name);
    if (name.empty()) return "\"" + path + "\" names a folder, not a file";
    struct stat info {};
    // A failed stat is no problem here, since the output file need not exist yet; only an existing
    // folder of that name is refused.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return "\"" + path + "\" is a folder";
    if (::stat(dir.c_str(), &info) != 0) return "the folder \"" + dir + "\" cannot be used: " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return "\"" + dir + "\" is not a folder";
    return {};
}

OutputFile::~OutputFile() { Discard(); }

// The file is removed before the folder is closed, because unlinkat needs the descriptor. Every
// member is reset, so a second call, such as the destructor's after Commit, does nothing.
void OutputFile::Discard() {
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty() && folder_ >= 0) ::unlinkat(folder_, temporary_.c_str(), 0);
    temporary_.clear();
    if (folder_ >= 0) ::close(folder_);
    folder_ = -1;
}

std::string OutputFile::Open(const std::string& path) {
    SplitPath(path, dir_, name_);
    // Held open until Discard, so that the rename lands in the same folder even if its path comes
    // to mean another one meanwhile.
    folder_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return std::strerror(errno);
    std::random_device entropy;
    for (int attempt = 0;; ++attempt) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, ".quarn-%08x.tmp", static_cast<unsigned>(entropy()));
        // O_EXCL makes creation fail with EEXIST if the name is taken, so no existing file is
        // overwritten; the loop then draws another name, up to 101 tries. Mode 0666 is narrowed by
        // the user's umask, as for an ordinary new file.
        const int fd = ::openat(folder_, buffer, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary_ = buffer;
            stream_ = ::fdopen(fd, "wb");
            if (stream_ == nullptr) {
                // Saved first, because close and the cleanup may change errno. The descriptor is
                // closed by hand, as no stream owns it.
                const int error = errno;
                ::close(fd);
                Discard();
                return std::strerror(error);
            }
            return {};
        }
        if (errno != EEXIST || attempt == 100) {
            const int error = errno;
            Discard();
            return std::strerror(error);
        }
    }
}

std::string OutputFile::Commit() {
    // Without an open stream, as before Open or after an earlier Commit, there is nothing to give
    // a name to.
    if (stream_ == nullptr) return std::strerror(EBADF);
    // Cleared so that an old errno is not reported as the cause; ferror can tell of an earlier
    // failed write without setting errno, and EIO then stands in.
    errno = 0;
    int error = 0;
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) error = errno != 0 ? errno : EIO;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (error == 0 && ::fsync(fileno(stream_)) != 0) error = errno;
    // Closed even after an error, and the pointer is dropped whatever fclose returns, since a
    // second fclose in Discard would be undefined.
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (error == 0 && closed != 0) error = errno != 0 ? errno : EIO;
    if (error == 0 && ::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) error = errno;
    if (error != 0) {
        Discard();
        return std::strerror(error);
    }
    // The temporary name no longer exists after the rename; with it cleared, Discard only closes
    // the folder.
    temporary_.clear();
    Discard();
    return {};
}

std::vector<std::pair<std::string, std::string>> RunSheetItems(int argc, char** argv, const char* version,
                                                               const std::array<std::string, 4>& emissions) {
    std::vector<std::pair<std::string, std::string>> items;
    items.emplace_back("Program", "quarn-batch");
    items.emplace_back("Version", version);
    char when[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    items.emplace_back("Date", when);
    std::string line;
    for (int i = 0; i < argc; ++i) line += (i > 0 ? " " : "") + ShellWord(argv[i]);
    items.emplace_back("Command line", line);
    const char* compartments[] = {"Air", "Water", "Soil", "Sediment"};
    // The emissions must come in the order of the labels: air, water, soil, sediment.
    for (int c = 0; c < 4; ++c)
        items.emplace_back(std::string("Emission ") + compartments[c] + " (kg/h)", emissions[c]);
    return items;
}

std::vector<std::pair<std::string, std::string>> EnvironmentItems(const std::vector<const EnvironmentInputs*>& used) {
    std::vector<std::pair<std::string, std::string>> items;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const EnvironmentInputs& e = *used[i];
        // With one environment the labels have no number; with two they begin "Environment 1" and
        // "Environment 2".
        const std::string name = used.size() > 1 ? "Environment " + std::to_string(i + 1) : std::string("Environment");
        items.emplace_back(name, e.EnvName);
        std::string temperature = "data temperature";
        if (e.Temperature_C) {
            char buffer[32];
            temperature.assign(buffer, ToChars(buffer, buffer + sizeof buffer, *e.Temperature_C).ptr);
        }
        items.emplace_back(name + " temperature (°C)", temperature);
        items.emplace_back(name + " half-life rule", std::string(HalfLifeTemperatureRuleName(e.HalfLifeRule)));
    }
    return items;
}

}  // namespace quarn::batch
