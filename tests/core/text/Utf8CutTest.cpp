/*
 * Checks how CutUtf8 shortens text to a byte limit and replaces malformed bytes, using one table
 * of inputs and exact expected bytes. Each row is passed to the function independently, so rows
 * can be added in any order. A mismatch is reported with the row's description and the remaining
 * rows still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/Utf8Cut.h"

namespace quarn {
namespace {

struct CutCase {
    const char* what;
    std::string text;
    std::size_t maxBytes;
    std::string expected;
};

// With a limit of 5, two euro signs of 3 bytes give only the first, as the second would end at
// byte 6. A malformed sequence yields one underscore per byte: E0 9F BF becomes three.
TEST(CutUtf8, KeepsWholeCharactersAndWritesStrayBytesAsUnderscores) {
    const std::vector<CutCase> cases = {
        {"ASCII fits", "Benzene", 200, "Benzene"},
        {"ASCII cut", "Benzene", 3, "Ben"},
        {"two-byte character kept", "\xC3\x84thanol", 3, "\xC3\x84t"},
        {"two-byte character not split", "a\xC3\x84", 2, "a"},
        {"euro sign not split", "\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},
        {"four-byte character whole", "a\xF0\x9F\x98\x80", 5, "a\xF0\x9F\x98\x80"},
        {"four-byte character not split", "a\xF0\x9F\x98\x80", 4, "a"},
        {"0xFF is one underscore",
         "a\xFF"
         "b",
         200, "a_b"},
        {"stray continuation bytes", "\x80\xBF", 200, "__"},
        {"overlong two-byte NUL", std::string("\xC0\x80", 2), 200, "__"},
        {"overlong three-byte form", "\xE0\x9F\xBF", 200, "___"},
        {"overlong four-byte form", "\xF0\x8F\xBF\xBF", 200, "____"},
        {"surrogate", "\xED\xA0\x80", 200, "___"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 200, "____"},
        {"character cut short by the text's end", "x\xE2\x82", 200, "x__"},
        {"character cut short by an ASCII byte", "\xE2\x82x", 200, "__x"},
        // Each stray byte counts one byte against the cap.
        {"300 stray bytes", std::string(300, '\x80'), 200, std::string(200, '_')},
        {"300 bytes 0xFF", std::string(300, '\xFF'), 200, std::string(200, '_')},
        {"nothing fits", "\xC3\x84", 1, ""},
        {"empty", "", 200, ""},
    };
    for (const CutCase& c : cases) EXPECT_EQ(CutUtf8(c.text, c.maxBytes), c.expected) << c.what;
}

}  // namespace
}  // namespace quarn
