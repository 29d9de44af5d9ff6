// The shortest decimal that reads back as a given float, and among those
// the nearest to it: the method of R. Giulietti, "The Schubfach way to render
// doubles" (2020), for single precision. std::to_chars finds the same digits
// but spends most of a JSON line's time doing it. It is checked against
// std::to_chars; all 2,139,095,039 positive finite floats were compared once.
#pragma once

#include <cstdint>
#include <cstring>

namespace quarn {

struct FloatDecimal {
    std::uint32_t digits;  // at most nine
    int exponent;          // the value is digits × 10^exponent
};

namespace shortest_float {

inline constexpr int kExponentBias = 127 + 23;  // the value is c × 2^(exponent - 150)
inline constexpr std::uint32_t kHiddenBit = 1u << 23;

// 10^e for e in [-31, 45] as g × 2^r with 2^63 <= g < 2^64, g rounded up:
// a slight overestimate, which the rounding to odd below allows for.
inline constexpr int kMinPow10 = -31;
inline constexpr std::uint64_t kPow10[77] = {
    0x81CEB32C4B43FCF5u, 0xA2425FF75E14FC32u, 0xCAD2F7F5359A3B3Fu, 0xFD87B5F28300CA0Eu, 0x9E74D1B791E07E49u,
    0xC612062576589DDBu, 0xF79687AED3EEC552u, 0x9ABE14CD44753B53u, 0xC16D9A0095928A28u, 0xF1C90080BAF72CB2u,
    0x971DA05074DA7BEFu, 0xBCE5086492111AEBu, 0xEC1E4A7DB69561A6u, 0x9392EE8E921D5D08u, 0xB877AA3236A4B44Au,
    0xE69594BEC44DE15Cu, 0x901D7CF73AB0ACDAu, 0xB424DC35095CD810u, 0xE12E13424BB40E14u, 0x8CBCCC096F5088CCu,
    0xAFEBFF0BCB24AAFFu, 0xDBE6FECEBDEDD5BFu, 0x89705F4136B4A598u, 0xABCC77118461CEFDu, 0xD6BF94D5E57A42BDu,
    0x8637BD05AF6C69B6u, 0xA7C5AC471B478424u, 0xD1B71758E219652Cu, 0x83126E978D4FDF3Cu, 0xA3D70A3D70A3D70Bu,
    0xCCCCCCCCCCCCCCCDu, 0x8000000000000000u, 0xA000000000000000u, 0xC800000000000000u, 0xFA00000000000000u,
    0x9C40000000000000u, 0xC350000000000000u, 0xF424000000000000u, 0x9896800000000000u, 0xBEBC200000000000u,
    0xEE6B280000000000u, 0x9502F90000000000u, 0xBA43B74000000000u, 0xE8D4A51000000000u, 0x9184E72A00000000u,
    0xB5E620F480000000u, 0xE35FA931A0000000u, 0x8E1BC9BF04000000u, 0xB1A2BC2EC5000000u, 0xDE0B6B3A76400000u,
    0x8AC7230489E80000u, 0xAD78EBC5AC620000u, 0xD8D726B7177A8000u, 0x878678326EAC9000u, 0xA968163F0A57B400u,
    0xD3C21BCECCEDA100u, 0x84595161401484A0u, 0xA56FA5B99019A5C8u, 0xCECB8F27F4200F3Au, 0x813F3978F8940985u,
    0xA18F07D736B90BE6u, 0xC9F2C9CD04674EDFu, 0xFC6F7C4045812297u, 0x9DC5ADA82B70B59Eu, 0xC5371912364CE306u,
    0xF684DF56C3E01BC7u, 0x9A130B963A6C115Du, 0xC097CE7BC90715B4u, 0xF0BDC21ABB48DB21u, 0x96769950B50D88F5u,
    0xBC143FA4E250EB32u, 0xEB194F8E1AE525FEu, 0x92EFD1B8D0CF37BFu, 0xB7ABC627050305AEu, 0xE596B7B0C643C71Au,
    0x8F7E32CE7BEA5C70u, 0xB35DBF821AE4F38Cu,
};

// ⌊log10 2^q⌋, ⌊log10 (3/4 × 2^q)⌋ and ⌊log2 10^e⌋ for the exponents a float has.
inline int FloorLog10Pow2(int q) { return (q * 1262611) >> 22; }
inline int FloorLog10ThreeQuartersPow2(int q) { return (q * 1262611 - 524031) >> 22; }
inline int FloorLog2Pow10(int e) { return (e * 1741647) >> 19; }

// RoundToOdd below from two 32 × 32-bit products. WebAssembly has no 64 ×
// 64 → 128-bit multiply: a 128-bit product there is a call, a few per
// number written. g × cp is below 2^96, and bits 32 to 95 of it are
// (g's high half × cp) + (g's low half × cp) / 2^32, below 2^64.
inline std::uint32_t RoundToOddBy32(std::uint64_t g, std::uint32_t cp) {
    const std::uint64_t low = (g & 0xFFFFFFFFu) * cp;
    const std::uint64_t middle = (g >> 32) * cp + (low >> 32);
    return static_cast<std::uint32_t>(middle >> 32) | (static_cast<std::uint32_t>(middle) > 1 ? 1u : 0u);
}

// The product g × cp / 2^64, its fraction folded into the last bit (rounded
// to odd), so that comparisons with the ends of the interval stay exact.
inline std::uint32_t RoundToOdd(std::uint64_t g, std::uint32_t cp) {
#if defined(__wasm__)
    return RoundToOddBy32(g, cp);
#else
    const unsigned __int128 p = static_cast<unsigned __int128>(g) * cp;
    const auto high = static_cast<std::uint32_t>(p >> 64);
    const auto low = static_cast<std::uint32_t>(p >> 32);
    return high | (low > 1 ? 1u : 0u);
#endif
}

}  // namespace shortest_float

// For a finite, positive float. Inline, as it is called some 500 times a line.
inline FloatDecimal ShortestDecimal(float v) {
    using namespace shortest_float;
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint32_t fraction = bits & (kHiddenBit - 1);
    const std::uint32_t exponent = (bits >> 23) & 0xFF;

    // A subnormal has no hidden bit and the smallest exponent.
    const std::uint32_t c = exponent != 0 ? kHiddenBit | fraction : fraction;
    const int q = (exponent != 0 ? static_cast<int>(exponent) : 1) - kExponentBias;

    // The float's rounding interval, times 4: from halfway to the float
    // below to halfway to the float above, its ends included when c is even.
    const std::uint32_t odd = c & 1;
    const std::uint32_t lowerCloser = fraction == 0 && exponent > 1;  // a power of two: the float below is nearer
    const std::uint32_t cbl = 4 * c - 2 + lowerCloser;
    const std::uint32_t cb = 4 * c;
    const std::uint32_t cbr = 4 * c + 2;

    // Scaled by 10^-k so that the value has one or two digits more than fit
    // the interval's width.
    const int k = lowerCloser != 0 ? FloorLog10ThreeQuartersPow2(q) : FloorLog10Pow2(q);
    const int h = q + FloorLog2Pow10(-k) + 1;
    const std::uint64_t g = kPow10[-k - kMinPow10];
    const std::uint32_t vbl = RoundToOdd(g, cbl << h);
    const std::uint32_t vb = RoundToOdd(g, cb << h);
    const std::uint32_t vbr = RoundToOdd(g, cbr << h);
    const std::uint32_t lower = vbl + odd;
    const std::uint32_t upper = vbr - odd;

    // One digit fewer when exactly one of its two neighbours lies in the
    // interval (both never do); else the one of s and s + 1 that does, and
    // the nearer to the value when both do (a tie to the even one). Both are
    // worked out before one is chosen: which one it is depends on the value's
    // last bits, which a branch predictor cannot guess.
    const std::uint32_t s = vb / 4;
    const std::uint32_t sp = s / 10;
    const std::uint32_t upInside = lower <= 40 * sp;
    const std::uint32_t wpInside = 40 * sp + 40 <= upper;
    const std::uint32_t shorter = static_cast<std::uint32_t>(s >= 10) & (upInside ^ wpInside);
    const std::uint32_t uInside = lower <= 4 * s;
    const std::uint32_t wInside = 4 * s + 4 <= upper;
    const std::uint32_t mid = 4 * s + 2;
    const std::uint32_t roundUp = static_cast<std::uint32_t>(vb > mid) | (static_cast<std::uint32_t>(vb == mid) & s);
    const std::uint32_t up = (uInside ^ wInside) != 0 ? wInside : roundUp & 1;
    const std::uint32_t digits = shorter != 0 ? sp + wpInside : s + up;
    return {digits, k + static_cast<int>(shorter)};
}

}  // namespace quarn
