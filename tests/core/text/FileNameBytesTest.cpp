#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/FileNameBytes.h"

namespace quarn {
namespace {

struct CutCase {
    const char* what;
    std::string text;
    std::size_t maxBytes;
    std::string expected;
};

// A character whose bytes straddle the limit is left out whole, so the
// result is valid UTF-8 and never longer than the limit.
TEST(CutUtf8ToBytes, KeepsWholeCharactersWithinTheLimit) {
    const std::string e = "\xC3\xA9";              // é, 2 bytes
    const std::string euro = "\xE2\x82\xAC";       // €, 3 bytes
    const std::string flask = "\xF0\x9F\xA7\xAA";  // a test tube, 4 bytes
    const std::vector<CutCase> cases = {
        {"short text unchanged", "Benzene", 200, "Benzene"},
        {"exactly the limit", "abcd", 4, "abcd"},
        {"ASCII cut at the limit", "abcdef", 4, "abcd"},
        {"2-byte character whole at the end", "ab" + e, 4, "ab" + e},
        {"2-byte character straddling", "abc" + e, 4, "abc"},
        {"3-byte character straddling by one", "ab" + euro, 4, "ab"},
        {"3-byte character straddling by two", "abc" + euro, 4, "abc"},
        {"4-byte characters", flask + flask, 7, flask},
        {"nothing fits", euro, 2, ""},
        {"zero bytes", "abc", 0, ""},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CutUtf8ToBytes(c.text, c.maxBytes), c.expected);
    }
}

// A long name of two-byte characters: 200 bytes hold exactly 100 of them,
// and an odd start (one ASCII letter) leaves 99 after it.
TEST(CutUtf8ToBytes, LongNameAtTheFileNameLimit) {
    std::string name;
    for (int i = 0; i < 150; ++i) name += "\xC3\xA9";
    EXPECT_EQ(CutUtf8ToBytes(name, kFileBaseNameBytes).size(), 200u);
    EXPECT_EQ(CutUtf8ToBytes("x" + name, kFileBaseNameBytes), "x" + name.substr(0, 198));
}

}  // namespace
}  // namespace quarn
