#include "batch/JsonLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/engine/ModelFields.h"

namespace quarn::batch {
namespace {

// A number with k significant digits and value 0.d1d2..dk × 10^n is written
// plainly when -4 < n <= 6 and in exponent form otherwise; a whole number
// keeps ".0" so that it reads back as a number with a fraction.
void FormatDigits(std::string& out, const char* digits, int k, int n) {
    constexpr int kMinExp = -4;
    constexpr int kMaxExp = 6;  // decimal digits a float always holds
    if (k <= n && n <= kMaxExp) {
        out.append(digits, static_cast<std::size_t>(k));
        out.append(static_cast<std::size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= kMaxExp) {
        out.append(digits, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits + n, static_cast<std::size_t>(k - n));
    } else if (kMinExp < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out.append(digits, static_cast<std::size_t>(k));
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits + 1, static_cast<std::size_t>(k - 1));
        }
        out += 'e';
        int e = n - 1;
        out += e < 0 ? '-' : '+';
        if (e < 0) e = -e;
        if (e >= 100) out += static_cast<char>('0' + e / 100);
        out += static_cast<char>('0' + e / 10 % 10);
        out += static_cast<char>('0' + e % 10);
    }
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

const char kReplacement[] = "\xEF\xBF\xBD";

void AppendEscapedAscii(std::string& out, char c) {
    switch (c) {
        case '\b':
            out += "\\b";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\r':
            out += "\\r";
            return;
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        default:
            break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        static const char* hex = "0123456789abcdef";
        out += "\\u00";
        out += hex[static_cast<unsigned char>(c) >> 4];
        out += hex[static_cast<unsigned char>(c) & 0xF];
        return;
    }
    out += c;
}

struct Writer {
    std::string& out;
    bool first = true;

    void Key(const char* name) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += name;
        out += "\":";
    }
    void Value(float v) { AppendJsonNumber(out, v); }
    void Value(std::int16_t v) {
        char buf[8];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, res.ptr);
    }
    void Value(const std::string& s) { AppendJsonString(out, s); }
    template <class T, std::size_t N>
    void Value(const std::array<T, N>& a) {
        out += '[';
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0) out += ',';
            Value(a[i]);
        }
        out += ']';
    }
    template <class Record>
    void Object(const char* name, const Record& r) {
        Key(name);
        out += '{';
        Writer inner{out};
        VisitFields(r, [&](const char* field, const auto& value) {
            inner.Key(field);
            inner.Value(value);
        });
        out += '}';
    }
};

}  // namespace

void AppendJsonNumber(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    if (std::signbit(v)) {
        out += '-';
        v = -v;
    }
    if (v == 0) {
        out += "0.0";
        return;
    }
    // The shortest digits that read back as v, in the form d.ddde±x.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(res.ptr - buf)));
    char digits[16];
    int k = 0;
    for (const char* p = buf; p < e; ++p) {
        if (*p != '.') digits[k++] = *p;
    }
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
    FormatDigits(out, digits, k, exponent + 1);
}

void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t b = s[i];
        if (b >= 0x20 && b < 0x80 && b != '"' && b != '\\') {
            // A run of plain characters goes in at once.
            std::size_t j = i + 1;
            while (j < size && s[j] >= 0x20 && s[j] < 0x80 && s[j] != '"' && s[j] != '\\') ++j;
            out.append(text, i, j - i);
            i = j;
            continue;
        }
        if (b < 0x80) {
            AppendEscapedAscii(out, static_cast<char>(b));
            ++i;
            continue;
        }
        const Lead lead = LeadOf(b);
        if (lead.count < 0) {
            out += kReplacement;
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
            out.append(text, i, j - i);
        } else {
            out += kReplacement;
        }
        i = j;
    }
    out += '"';
}

void AppendJsonLine(std::string& out, const Model& m) {
    out += '{';
    Writer w{out};
    w.Object("Environment", m.Environment);
    w.Object("Chemical", m.Chemical);
    w.Object("ZValues", m.ZValues);
    w.Object("Emissions", m.Emissions);
    w.Object("LevelIResult", m.LevelIResult);
    w.Object("LevelIIResult", m.LevelIIResult);
    w.Object("LevelIIIResult", m.LevelIIIResult);
    w.Key("TotalVZ");
    w.Value(m.TotalVZ);
    out += "}\n";
}

}  // namespace quarn::batch
