// Write-behind: a stream written through it reaches its file whole, and
// anything but a regular file is left alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/WriteBehind.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(WriteBehind, EveryStretchReachesTheFileInOrder) {
    char path[] = "/tmp/quarn-writebehind-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    std::FILE* out = ::fdopen(fd, "w");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fputs("header\n", out), 1);  // the stream does not start at the file's beginning
    ASSERT_EQ(std::fflush(out), 0);

    quarn::batch::WriteBehind behind(fd, 4096);
    std::string expected = "header\n";
    for (int i = 0; i < 5000; ++i) {  // about 30 stretches, ends not on a stretch
        const std::string line = "line " + std::to_string(i) + "\n";
        expected += line;
        ASSERT_EQ(std::fwrite(line.data(), 1, line.size(), out), line.size());
        if (i % 37 == 0) {
            ASSERT_EQ(std::fflush(out), 0);
            EXPECT_EQ(behind.Written(), 0);
        }
    }
    ASSERT_EQ(std::fclose(out), 0);
    EXPECT_EQ(ReadAll(path), expected);
    ::unlink(path);
}

TEST(WriteBehind, APipeIsLeftAlone) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    quarn::batch::WriteBehind behind(ends[1], 1);
    ASSERT_EQ(::write(ends[1], "abc", 3), 3);
    EXPECT_EQ(behind.Written(), 0);
    char got[4] = {};
    ASSERT_EQ(::read(ends[0], got, 3), 3);
    EXPECT_STREQ(got, "abc");
    ::close(ends[0]);
    ::close(ends[1]);
}

}  // namespace
