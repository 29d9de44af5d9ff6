// The JSON line writer: numbers and texts written as JSON readers take them.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "core/batch/JsonLine.h"
#include "core/text/ShortestFloat.h"

namespace {

using quarn::batch::AppendJsonNumber;
using quarn::batch::AppendJsonString;

// AppendJsonNumber adds to the end of its string, so starting from an empty one leaves exactly the
// text of one number to compare.
std::string Number(float v) {
    std::string out;
    AppendJsonNumber(out, v);
    return out;
}

std::string String(const std::string& text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

TEST(JsonLine, NumbersInTheirShortestFormWithAPointOrAnExponent) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1000.0f, "1000.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {-12.5f, "-12.5"},
        {273.15f, "273.15"},
        {0.1f, "0.1"},
        {100000.0f, "100000.0"},  // six digits before the point are written out
        {1000000.0f, "1e+06"},    // seven are not
        {1234567.0f, "1.234567e+06"},
        {16777216.0f, "1.6777216e+07"},
        {1e11f, "1e+11"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {1.5e-7f, "1.5e-07"},
        {FLT_MAX, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    // The texts are compared, not the values, because -0.0f == 0.0f and only the text shows that
    // the sign was kept.
    for (const auto& c : cases) EXPECT_EQ(Number(c.value), c.text) << c.value;
}

TEST(JsonLine, EveryNumberReadsBackAsTheSameFloat) {
    std::mt19937 random(15);
    for (int i = 0; i < 200000; ++i) {
        // Random bit patterns, not random values, reach subnormals, both signs and the whole range
        // of exponents.
        const std::uint32_t bits = random();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // NaN and the infinities are written as null, which has no float to read back.
        if (!std::isfinite(v)) continue;
        const std::string text = Number(v);
        const float back = nlohmann::json::parse(text).get<float>();
        // Compares bytes, so a zero that lost its sign would fail here although == would accept
        // it.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
    }
}

// The digits are those of std::to_chars, which finds the same shortest,
// nearest decimal by its own means.
TEST(JsonLine, ShortestDigitsAreThoseOfTheStandardLibrary) {
    std::mt19937 random(2026);
    for (int i = 0; i < 1000000; ++i) {
        // Clears the sign bit, so the text from to_chars starts with a digit and any point stands
        // at index 1, where the erase below expects it.
        std::uint32_t bits = random() & 0x7FFFFFFFu;
        if (i < 4096) bits = static_cast<std::uint32_t>(i) + 1;  // the smallest subnormals
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // Zero has to be skipped: 0 % 10 is 0, so the loop that strips trailing zeros would never
        // end.
        if (!std::isfinite(v) || v == 0) continue;
        char buf[32];
        char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
        // to_chars writes no terminating zero; the end pointer gives the length.
        const std::string text(buf, end);
        const std::size_t e = text.find('e');
        std::string digits = text.substr(0, e);
        if (digits.size() > 1) digits.erase(1, 1);  // the point
        quarn::FloatDecimal d = quarn::ShortestDecimal(v);
        // Both sides must be free of trailing zeros to compare. Each division by ten raises the
        // exponent by one, so digits * 10^exponent keeps its value.
        while (d.digits % 10 == 0) {
            d.digits /= 10;
            ++d.exponent;
        }
        const std::string ours = std::to_string(d.digits);
        ASSERT_EQ(ours, digits) << text;
        // Turns the exponent of the last digit into that of the first, as scientific notation
        // gives it. For 1.5e-07 the digits are 15 and the exponent -8, so -8 + 2 - 1 = -7.
        ASSERT_EQ(d.exponent + static_cast<int>(ours.size()) - 1, std::stoi(text.substr(e + 1))) << text;
    }
}

// The rounding to odd of the WebAssembly build, from 32-bit products, gives
// the 128-bit product's bits: for every power of ten the method uses and its
// complement, times the widest factors and twenty thousand random ones.
TEST(JsonLine, RoundToOddBy32IsTheWideProducts) {
    using namespace quarn::shortest_float;
    std::mt19937 random(2026);
    for (std::uint64_t g : kPow10) {
        for (int i = 0; i < 20000; ++i) {
            const std::uint32_t cp =
                i < 4 ? std::uint32_t{0xFFFFFFFFu} >> (i * 8) : static_cast<std::uint32_t>(random());
            ASSERT_EQ(RoundToOddBy32(g, cp), RoundToOdd(g, cp)) << g << " " << cp;
            // Subtracting from all ones never borrows, so this flips each bit of g.
            ASSERT_EQ(RoundToOddBy32(~std::uint64_t{0} - g, cp), RoundToOdd(~std::uint64_t{0} - g, cp))
                << g << " " << cp;
        }
    }
}

TEST(JsonLine, TextsEscapedAndInvalidUtf8Replaced) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const struct {
        // std::string and not a char pointer, because one text begins with a zero byte and needs
        // its length kept.
        std::string text, json;
    } cases[] = {
        {"Benzene", "\"Benzene\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
        {std::string("\0x", 2), "\"\\u0000x\""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"\xC3(", "\"" + r + "(\""},                        // a sequence broken off: the byte after it is read afresh
        {"a\xE2\x82", "\"a" + r + "\""},                    // cut short at the end
        {"\xFF\xFE", "\"" + r + r + "\""},                  // bytes that start nothing
        {"\xC0\xAF", "\"" + r + r + "\""},                  // an overlong form
        {"\xED\xA0\x80", "\"" + r + r + r + "\""},          // a surrogate
        {"\xF4\x90\x80\x80", "\"" + r + r + r + r + "\""},  // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String(c.text), c.json) << c.text;
        // Checks the table itself: each expected text must be valid JSON, whatever the writer
        // produced.
        EXPECT_TRUE(nlohmann::json::accept(c.json)) << c.json;
    }
}

TEST(JsonLine, OneObjectPerLineWithTheRecordsInOrder) {
    quarn::Model m;
    m.Chemical.ChemName = "Test, \"one\"";
    m.Chemical.ChemType = 2;
    m.Chemical.MolMass = 78.11f;
    m.LevelIIIResult.Fugacity[3] = 2.5e-9f;
    m.TotalVZ = {1.5f, 0};
    std::string line;
    quarn::batch::AppendJsonLine(line, m);
    ASSERT_EQ(line.back(), '\n');
    // The first line feed is also the last character, so none stands inside the object.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    // ordered_json keeps the keys as written; plain json would sort them and hide a wrong order.
    const auto j = nlohmann::ordered_json::parse(line);
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"Environment", "Chemical", "ZValues", "Emissions", "LevelIResult",
                                              "LevelIIResult", "LevelIIIResult", "TotalVZ"}));
    EXPECT_EQ(j["Chemical"]["ChemName"], "Test, \"one\"");
    // The comparison with 2 would also accept 2.0, so the integer form is checked separately.
    EXPECT_TRUE(j["Chemical"]["ChemType"].is_number_integer());
    EXPECT_EQ(j["Chemical"]["ChemType"], 2);
    // Read as float because the parser holds a double, and the double nearest 78.11 differs from
    // 78.11f.
    EXPECT_EQ(j["Chemical"]["MolMass"].get<float>(), 78.11f);
    EXPECT_EQ(j["LevelIIIResult"]["Fugacity"][3].get<float>(), 2.5e-9f);
    EXPECT_EQ(j["TotalVZ"], nlohmann::json::parse("[1.5,0.0]"));
    EXPECT_EQ(j["ZValues"]["Phase"].size(), m.ZValues.Phase.size());
}

}  // namespace
