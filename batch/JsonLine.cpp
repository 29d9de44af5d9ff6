#include "batch/JsonLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "batch/ShortestFloat.h"
#include "core/engine/ModelFields.h"

namespace quarn::batch {
namespace {

// Writes the number of k significant digits 0.d1d2..dk × 10^n plainly when
// -4 < n <= 6 and in exponent form otherwise; a whole number keeps ".0" so
// that it reads back as a number with a fraction.
char* FormatDigits(char* p, const char* digits, int k, int n) {
    constexpr int kMinExp = -4;
    constexpr int kMaxExp = 6;  // decimal digits a float always holds
    if (k <= n && n <= kMaxExp) {
        std::memcpy(p, digits, static_cast<std::size_t>(k));
        p += k;
        for (int i = k; i < n; ++i) *p++ = '0';
        *p++ = '.';
        *p++ = '0';
    } else if (0 < n && n <= kMaxExp) {
        std::memcpy(p, digits, static_cast<std::size_t>(n));
        p += n;
        *p++ = '.';
        std::memcpy(p, digits + n, static_cast<std::size_t>(k - n));
        p += k - n;
    } else if (kMinExp < n && n <= 0) {
        *p++ = '0';
        *p++ = '.';
        for (int i = n; i < 0; ++i) *p++ = '0';
        std::memcpy(p, digits, static_cast<std::size_t>(k));
        p += k;
    } else {
        *p++ = digits[0];
        if (k > 1) {
            *p++ = '.';
            std::memcpy(p, digits + 1, static_cast<std::size_t>(k - 1));
            p += k - 1;
        }
        *p++ = 'e';
        int e = n - 1;
        *p++ = e < 0 ? '-' : '+';
        if (e < 0) e = -e;
        if (e >= 100) *p++ = static_cast<char>('0' + e / 100);
        *p++ = static_cast<char>('0' + e / 10 % 10);
        *p++ = static_cast<char>('0' + e % 10);
    }
    return p;
}

// The longest a number is written: "-1.2345678e-45".
constexpr std::size_t kMaxNumberChars = 16;

char* WriteNumber(char* p, float v) {
    if (!std::isfinite(v)) {
        std::memcpy(p, "null", 4);
        return p + 4;
    }
    if (std::signbit(v)) {
        *p++ = '-';
        v = -v;
    }
    if (v == 0) {
        std::memcpy(p, "0.0", 3);
        return p + 3;
    }
    // The shortest digits that read back as v, nearest to it.
    FloatDecimal decimal = ShortestDecimal(v);
    while (decimal.digits % 10 == 0) {
        decimal.digits /= 10;
        ++decimal.exponent;
    }
    // Two digits at a time, from the last.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char digits[12];
    char* first = digits + 12;
    std::uint32_t n = decimal.digits;
    while (n >= 100) {
        const std::uint32_t pair = n % 100;
        n /= 100;
        first -= 2;
        first[0] = kPairs[2 * pair];
        first[1] = kPairs[2 * pair + 1];
    }
    if (n >= 10) {
        first -= 2;
        first[0] = kPairs[2 * n];
        first[1] = kPairs[2 * n + 1];
    } else {
        *--first = static_cast<char>('0' + n);
    }
    const int k = static_cast<int>(digits + 12 - first);
    return FormatDigits(p, first, k, decimal.exponent + k);
}

// The number of continuation bytes a lead byte announces and the range its
// first continuation byte must lie in (which rules out overlong forms,
// surrogates and code points above U+10FFFF); count -1 for a byte that cannot
// start a character.
struct Lead {
    int count;
    std::uint8_t low, high;
};

Lead LeadOf(std::uint8_t b) {
    if (b < 0x80) return {0, 0, 0};
    if (b < 0xC2) return {-1, 0, 0};
    if (b < 0xE0) return {1, 0x80, 0xBF};
    if (b == 0xE0) return {2, 0xA0, 0xBF};
    if (b == 0xED) return {2, 0x80, 0x9F};
    if (b < 0xF0) return {2, 0x80, 0xBF};
    if (b == 0xF0) return {3, 0x90, 0xBF};
    if (b < 0xF4) return {3, 0x80, 0xBF};
    if (b == 0xF4) return {3, 0x80, 0x8F};
    return {-1, 0, 0};
}

char* Put(char* p, const char* text, std::size_t size) {
    std::memcpy(p, text, size);
    return p + size;
}

// At most six characters out for one byte in ("\u0001").
constexpr std::size_t kMaxCharsPerByte = 6;

char* WriteString(char* p, const std::string& text) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    *p++ = '"';
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t b = s[i];
        if (b >= 0x20 && b < 0x80 && b != '"' && b != '\\') {
            *p++ = static_cast<char>(b);
            ++i;
            continue;
        }
        if (b < 0x80) {
            switch (b) {
                case '\b':
                    p = Put(p, "\\b", 2);
                    break;
                case '\t':
                    p = Put(p, "\\t", 2);
                    break;
                case '\n':
                    p = Put(p, "\\n", 2);
                    break;
                case '\f':
                    p = Put(p, "\\f", 2);
                    break;
                case '\r':
                    p = Put(p, "\\r", 2);
                    break;
                case '"':
                    p = Put(p, "\\\"", 2);
                    break;
                case '\\':
                    p = Put(p, "\\\\", 2);
                    break;
                default: {
                    static const char* hex = "0123456789abcdef";
                    p = Put(p, "\\u00", 4);
                    *p++ = hex[b >> 4];
                    *p++ = hex[b & 0xF];
                }
            }
            ++i;
            continue;
        }
        const Lead lead = LeadOf(b);
        if (lead.count < 0) {
            p = Put(p, kReplacement, 3);
            ++i;
            continue;
        }
        // A valid sequence is copied; at the first byte that breaks it, what
        // came so far becomes one U+FFFD and that byte is read afresh.
        std::size_t j = i + 1;
        bool valid = true;
        for (int n = 0; n < lead.count; ++n, ++j) {
            const std::uint8_t low = n == 0 ? lead.low : 0x80, high = n == 0 ? lead.high : 0xBF;
            if (j >= size || s[j] < low || s[j] > high) {
                valid = false;
                break;
            }
        }
        if (valid) {
            p = Put(p, text.data() + i, j - i);
        } else {
            p = Put(p, kReplacement, 3);
        }
        i = j;
    }
    *p++ = '"';
    return p;
}

struct Writer {
    char* p;
    bool first = true;

    void Key(const char* name) {
        if (!first) *p++ = ',';
        first = false;
        *p++ = '"';
        p = Put(p, name, std::strlen(name));
        *p++ = '"';
        *p++ = ':';
    }
    void Value(float v) { p = WriteNumber(p, v); }
    void Value(std::int16_t v) { p = std::to_chars(p, p + 8, v).ptr; }
    void Value(const std::string& s) { p = WriteString(p, s); }
    template <class T, std::size_t N>
    void Value(const std::array<T, N>& a) {
        *p++ = '[';
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0) *p++ = ',';
            Value(a[i]);
        }
        *p++ = ']';
    }
    template <class Record>
    void Object(const char* name, const Record& r) {
        Key(name);
        *p++ = '{';
        Writer inner{p};
        VisitFields(r, [&](const char* field, const auto& value) {
            inner.Key(field);
            inner.Value(value);
        });
        p = inner.p;
        *p++ = '}';
    }
};

// The environment is the same for nearly every chemical of a run: its text
// is kept and written again while the record has not changed in any bit.
bool SameBits(const Environment& a, const Environment& b) {
    bool same = true;
    VisitFields(a, [&](const char*, const auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        const auto offset = reinterpret_cast<const char*>(&value) - reinterpret_cast<const char*>(&a);
        const T& other = *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&b) + offset);
        if constexpr (std::is_same_v<T, std::string>) {
            same = same && value == other;
        } else {
            same = same && std::memcmp(&value, &other, sizeof value) == 0;
        }
    });
    return same;
}

// An upper bound of the characters a line takes: the numbers and keys, and
// the texts at their most escaped.
std::size_t MaxLineChars(const Model& m) {
    return (1 << 16) + kMaxCharsPerByte * (m.Environment.EnvName.size() + m.Chemical.ChemName.size());
}

}  // namespace

void AppendJsonNumber(std::string& out, float v) {
    char buf[kMaxNumberChars];
    out.append(buf, WriteNumber(buf, v));
}

void AppendJsonString(std::string& out, const std::string& text) {
    std::string buf(2 + kMaxCharsPerByte * text.size(), '\0');
    out.append(buf.data(), WriteString(buf.data(), text));
}

void AppendJsonLine(std::string& out, const Model& m) {
    struct Cache {
        std::string line;  // where the line is put together
        bool haveEnvironment = false;
        Environment environment;
        std::string environmentText;  // "Environment":{...}
    };
    thread_local Cache cache;
    const std::size_t bound = MaxLineChars(m);
    if (cache.line.size() < bound) cache.line.resize(bound);

    char* const start = cache.line.data();
    Writer w{start};
    *w.p++ = '{';
    if (!cache.haveEnvironment || !SameBits(cache.environment, m.Environment)) {
        char* const from = w.p;
        w.Object("Environment", m.Environment);
        cache.environmentText.assign(from, w.p);
        cache.environment = m.Environment;
        cache.haveEnvironment = true;
    } else {
        w.p = Put(w.p, cache.environmentText.data(), cache.environmentText.size());
        w.first = false;
    }
    w.Object("Chemical", m.Chemical);
    w.Object("ZValues", m.ZValues);
    w.Object("Emissions", m.Emissions);
    w.Object("LevelIResult", m.LevelIResult);
    w.Object("LevelIIResult", m.LevelIIResult);
    w.Object("LevelIIIResult", m.LevelIIIResult);
    w.Key("TotalVZ");
    w.Value(m.TotalVZ);
    *w.p++ = '}';
    *w.p++ = '\n';
    out.append(start, w.p);
}

}  // namespace quarn::batch
