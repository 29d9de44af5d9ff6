// Saving is all or nothing: a save that fails leaves the earlier file as it
// was and says why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/engine/Model.h"
#include "core/results/ResultsFile.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;

// Takes the bytes as they are, so comparisons with texts ending in \r\n are exact. A file that
// cannot be opened reads as an empty string, so a target lost in a failed save shows up as a
// mismatch.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Hidden entries count too; just . and .. are left out. A temporary left beside the target makes
// the count 2.
int EntriesIn(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run side by side out of each other's folders.
        dir_ = fs::temp_directory_path() / ("quarn_results_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        target_ = dir_ / "Sim1.csv";
    }
    void TearDown() override {
        // The flag has to go first: an immutable folder refuses a change of mode, and
        // fs::permissions would throw. Write permission must then be back before remove_all can
        // delete the entries.
        SetImmutable(false);
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    // Makes the folder read-only for whoever runs the test: by its mode, and
    // for root, who ignores the mode, by the file system's immutable flag.
    // False when neither can be had here.
    bool MakeFolderReadOnly() {
        if (::geteuid() != 0) {
            fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
            return true;
        }
        return SetImmutable(true);
    }
    bool SetImmutable(bool on) {
        const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        // Reads the flags and changes one bit, so the folder's other flags are written back as
        // they were.
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    fs::path dir_;
    fs::path target_;
};

TEST_F(AtomicWrite, ReplacesTheWholeFileAndLeavesNothingElse) {
    // The old file is far longer than the five new bytes, so writing over its start without
    // truncation would leave a tail of x.
    WriteAll(target_, std::string(50000, 'x'));
    EXPECT_EQ(WriteFileAtomically(target_.string(), "new\r\n"), "");
    EXPECT_EQ(ReadAll(target_), "new\r\n");
    EXPECT_EQ(EntriesIn(dir_), 1);
}

TEST_F(AtomicWrite, ReadOnlyFolderKeepsTheOldFile) {
    WriteAll(target_, "old results\r\n");
    if (!MakeFolderReadOnly()) GTEST_SKIP() << "no way to make a folder read-only here";
    const std::string why = WriteFileAtomically(target_.string(), "new results\r\n");
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(ReadAll(target_), "old results\r\n");
    EXPECT_EQ(EntriesIn(dir_), 1);
}

TEST_F(AtomicWrite, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    // A file size limit fails the write part-way, as a full disk does.
    WriteAll(target_, "old results\r\n");
    Model m;
    m.Chemical.ChemType = 1;
    const std::string bytes = ResultsFileText(m, ResultsFileInfo{});
    // Must exceed the 2048-byte limit set below, or the write would succeed.
    ASSERT_GT(bytes.size(), 4096u);

    // Passing the size limit raises SIGXFSZ, which by default ends the process; when it is
    // ignored, the write returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Lowers the soft limit alone, so the old value can be put back without privileges.
    small.rlim_cur = 2048;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string why = WriteFileAtomically(target_.string(), bytes);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(why.empty());
    EXPECT_EQ(ReadAll(target_), "old results\r\n");
    EXPECT_EQ(EntriesIn(dir_), 1);
}

TEST_F(AtomicWrite, MissingFolderIsToldNotCreated) {
    const fs::path inMissing = dir_ / "no such folder" / "Sim1.csv";
    EXPECT_FALSE(WriteFileAtomically(inMissing.string(), "x").empty());
    EXPECT_FALSE(fs::exists(dir_ / "no such folder"));
}

}  // namespace
}  // namespace quarn
