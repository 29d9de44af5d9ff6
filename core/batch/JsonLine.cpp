#include "core/batch/JsonLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/text/ShortestFloat.h"
#include "core/engine/ModelFields.h"

namespace quarn::batch {
namespace {

// Two digits at a time.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The room a number needs: the longest is "-1.2345678e-45", but a sign and
// a whole block of 16 characters are stored, and what lands past the
// number's end is overwritten by whatever follows.
constexpr std::size_t kNumberRoom = 17;

// The eight digits of d < 10^8, the first in the lowest byte: split in
// halves, quarters and digits, every part of a step divided at once by a
// multiplication (exact for the parts' ranges).
std::uint64_t EightDigits(std::uint32_t d) {
    std::uint64_t x = (d / 10000) | (static_cast<std::uint64_t>(d % 10000) << 32);
    const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007Full;
    x = hundreds | ((x - hundreds * 100) << 16);
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Full;
    x = tens | ((x - tens * 10) << 8);
    return x + 0x3030303030303030ull;
}

constexpr std::uint64_t kZeros = 0x3030303030303030ull;  // eight '0'

std::uint64_t LowBytes(std::uint64_t x, int count) { return x & ((std::uint64_t{1} << (8 * count)) - 1); }

// Writes v in the shortest form that reads back as v: its k significant
// digits 0.d1..dk × 10^n plainly when -4 < n <= 6 and in exponent form
// otherwise; a whole number keeps ".0" so that it reads back as a number with
// a fraction. The text is put together in two 8-byte registers and stored
// whole: put together in memory it would be read back in other pieces than
// it was written in, which stalls the processor. Writes up to kNumberRoom
// bytes from p.
char* WriteNumber(char* p, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if ((bits & 0x7F800000u) == 0x7F800000u) {  // infinite or not a number
        std::memcpy(p, "null", 4);
        return p + 4;
    }
    *p = '-';
    p += bits >> 31;
    if ((bits & 0x7FFFFFFFu) == 0) {
        std::memcpy(p, "0.0", 3);
        return p + 3;
    }
    bits &= 0x7FFFFFFFu;
    std::memcpy(&v, &bits, sizeof v);
    const FloatDecimal decimal = ShortestDecimal(v);

    // The digits made nine long with zeros behind (there are at most nine),
    // so that the significant ones come first whatever their number.
    static constexpr std::uint32_t kPow10[10] = {1,      10,      100,      1000,      10000,
                                                 100000, 1000000, 10000000, 100000000, 1000000000};
    const std::uint32_t raw = decimal.digits;
    const int log10Floor = ((32 - __builtin_clz(raw)) * 1233) >> 12;  // ⌊log10 2^bits⌋: the length or one less
    const int length = log10Floor + (raw >= kPow10[log10Floor]);
    const int n = decimal.exponent + length;  // where the point goes
    const std::uint32_t nine = raw * kPow10[9 - length];
    const std::uint32_t top = nine / 100000000;
    const std::uint64_t eight = EightDigits(nine - top * 100000000);
    const std::uint64_t w0 = ('0' + top) | (eight << 8);                                    // digits 1 to 8
    const std::uint64_t w1 = (eight >> 56) | (kZeros << 8);                                 // digit 9, then '0'
    const std::uint64_t w0Shifted = (w0 >> 56) | (w1 << 8);                                 // digits 8 and 9, then '0'
    const int k = (w1 & 0xFF) != '0' ? 9 : ((63 - __builtin_clzll(w0 ^ kZeros)) >> 3) + 1;  // without trailing zeros

    constexpr int kMinExp = -4;
    constexpr int kMaxExp = 6;  // decimal digits a float always holds
    std::uint64_t lo, hi;
    int size;
    if (n > kMaxExp || n <= kMinExp) {
        // d.ddde+XX; the exponent is stored over the point after a single digit.
        lo = (w0 & 0xFF) | (std::uint64_t{'.'} << 8) | ((w0 >> 8) << 16);
        hi = w0Shifted;
        std::memcpy(p, &lo, 8);
        std::memcpy(p + 8, &hi, 8);
        p += k > 1 ? k + 1 : 1;
        const int e = n - 1;  // from -45 to 38
        p[0] = 'e';
        p[1] = e < 0 ? '-' : '+';
        std::memcpy(p + 2, kPairs + 2 * (e < 0 ? -e : e), 2);
        return p + 4;
    }
    if (n > 0) {
        // The first n digits (zeros if there are fewer), the point, and the
        // rest, at least one zero.
        lo = LowBytes(w0, n) | (std::uint64_t{'.'} << (8 * n)) | ((w0 >> (8 * n)) << (8 * (n + 1)));
        hi = w0Shifted;
        size = n + 1 + (k - n > 1 ? k - n : 1);
    } else {
        // "0.", the zeros between the point and the digits, the digits.
        const int z = 2 - n;
        lo = LowBytes(kZeros ^ 0x1E00, z) | (w0 << (8 * z));  // "0.000..." up to the digits
        hi = (w0 >> (64 - 8 * z)) | (w1 << (8 * z));
        size = z + k;
    }
    std::memcpy(p, &lo, 8);
    std::memcpy(p + 8, &hi, 8);
    return p + size;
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
    // Doubles are few (the screening results): the standard library's
    // shortest form, with ".0" on a whole number as for floats.
    void Value(double v) {
        if (!std::isfinite(v)) {
            p = Put(p, "null", 4);
            return;
        }
        char* const from = p;
        p = std::to_chars(p, p + 32, v).ptr;
        if (std::memchr(from, '.', static_cast<std::size_t>(p - from)) == nullptr &&
            std::memchr(from, 'e', static_cast<std::size_t>(p - from)) == nullptr) {
            p = Put(p, ".0", 2);
        }
    }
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
    char buf[kNumberRoom];
    out.append(buf, WriteNumber(buf, v));
}

void AppendJsonString(std::string& out, const std::string& text) {
    std::string buf(2 + kMaxCharsPerByte * text.size(), '\0');
    out.append(buf.data(), WriteString(buf.data(), text));
}

namespace {

// The uncertainty records, few per line and of no fixed size: built up in a
// string, each number through the line's own writer.
class JsonText {
public:
    explicit JsonText(std::string& out) : out_(out) {}

    void Key(const std::string& name) {
        Separate();
        AppendJsonString(out_, name);
        out_ += ':';
    }
    void Number(double v) {
        char buf[48];
        Writer w{buf};
        w.Value(v);
        out_.append(buf, w.p);
        first_ = false;
    }
    void Count(long v) {
        char buf[24];
        out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        first_ = false;
    }
    void Count(std::uint64_t v) {
        char buf[24];
        out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        first_ = false;
    }
    void Text(const std::string& text) {
        AppendJsonString(out_, text);
        first_ = false;
    }
    void Open(char bracket) {
        out_ += bracket;
        first_ = true;
    }
    void Close(char bracket) {
        out_ += bracket;
        first_ = false;
    }
    // Before a value of an array.
    void Separate() {
        if (!first_) out_ += ',';
        first_ = false;
    }

private:
    std::string& out_;
    bool first_ = true;
};

void AppendUncertainty(std::string& out, const UncertaintyResult& u) {
    JsonText j(out);
    j.Key("Uncertainty");
    j.Open('{');
    j.Key("Samples");
    j.Count(u.samples);
    j.Key("Used");
    j.Count(u.used);
    j.Key("Faulted");
    j.Count(u.faulted);
    j.Key("Redrawn");
    j.Count(u.redrawn);
    j.Key("Inputs");
    j.Open('[');
    for (std::size_t i = 0; i < u.inputs.size(); ++i) {
        j.Separate();
        j.Open('{');
        j.Key("Name");
        j.Text(u.inputs[i].name);
        j.Key("Value");
        j.Number(u.inputs[i].value);
        j.Key("Cf");
        j.Number(i < u.cf.size() ? u.cf[i] : u.inputs[i].defaultCf);
        j.Close('}');
    }
    j.Close(']');
    j.Key("Outputs");
    j.Open('{');
    for (const UncertainOutput& o : u.outputs) {
        j.Key(o.name);
        j.Open('{');
        j.Key("Unit");
        j.Text(o.unit);
        const std::pair<const char*, double> stats[] = {
            {"Value", o.value}, {"Mean", o.mean}, {"P2.5", o.p2_5},
            {"P5", o.p5},       {"P50", o.p50},   {"P95", o.p95},
            {"P97.5", o.p97_5}, {"Cf", o.cf},     {"CfAnalytic", o.cfAnalytic}};
        for (const auto& [name, value] : stats) {
            j.Key(name);
            j.Number(value);
        }
        j.Close('}');
    }
    j.Close('}');
    j.Close('}');

    j.Key("Sensitivity");
    j.Open('{');
    j.Key("Redrawn");
    j.Count(u.redrawn);
    j.Key("Faulted");
    j.Count(u.faulted);
    j.Key("Outputs");
    j.Open('{');
    for (const UncertainOutput& o : u.outputs) {
        j.Key(o.name);
        j.Open('{');
        for (const auto& [name, values] : {std::pair{"S", &o.sensitivity}, std::pair{"Share", &o.share}}) {
            j.Key(name);
            j.Open('{');
            for (std::size_t i = 0; i < u.inputs.size() && i < values->size(); ++i) {
                j.Key(u.inputs[i].name);
                j.Number((*values)[i]);
            }
            j.Close('}');
        }
        j.Close('}');
    }
    j.Close('}');
    j.Close('}');
}

}  // namespace

void AppendJsonLine(std::string& out, const Model& m, const ScreeningResult* screening,
                    const CharacteristicTimesResult* timeCourse, const UncertaintyResult* uncertainty,
                    const Chemical* asGiven) {
    struct Cache {
        std::string line;  // where the line is put together
        bool haveEnvironment = false;
        Environment environment;
        std::string environmentText;  // "Environment":{...}
    };
    thread_local Cache cache;
    const std::size_t bound = MaxLineChars(m) * (asGiven ? 2 : 1);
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
    if (asGiven != nullptr) w.Object("ChemicalAsGiven", *asGiven);
    w.Object("ZValues", m.ZValues);
    w.Object("Emissions", m.Emissions);
    w.Object("LevelIResult", m.LevelIResult);
    w.Object("LevelIIResult", m.LevelIIResult);
    w.Object("LevelIIIResult", m.LevelIIIResult);
    w.Key("TotalVZ");
    w.Value(m.TotalVZ);
    if (screening != nullptr) {
        w.Key("Screening");
        *w.p++ = '{';
        Writer inner{w.p};
        for (const ScreeningField& field : ScreeningFields(*screening)) {
            inner.Key(field.name);
            inner.Value(field.value);
        }
        w.p = inner.p;
        *w.p++ = '}';
    }
    if (timeCourse != nullptr) {
        w.Key("TimeCourse");
        *w.p++ = '{';
        Writer inner{w.p};
        auto times = [](Writer& to, const CharacteristicTimes& t) {
            for (const CharacteristicTimeField& field : CharacteristicTimeFields(t)) {
                to.Key(field.name);
                to.Value(field.value);
            }
        };
        times(inner, timeCourse->parts[kTimeCourseTotal]);
        for (int c = 0; c < 4; ++c) {
            inner.Key(TimeCoursePartName(c));
            *inner.p++ = '{';
            Writer part{inner.p};
            times(part, timeCourse->parts[c]);
            inner.p = part.p;
            *inner.p++ = '}';
        }
        w.p = inner.p;
        *w.p++ = '}';
    }
    if (uncertainty != nullptr) {
        out.append(start, w.p);
        out += ',';
        AppendUncertainty(out, *uncertainty);
        out += "}\n";
        return;
    }
    *w.p++ = '}';
    *w.p++ = '\n';
    out.append(start, w.p);
}

}  // namespace quarn::batch
