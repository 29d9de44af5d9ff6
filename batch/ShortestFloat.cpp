/*
 * Turns a float into digits and a power of ten with integer arithmetic alone. ShortestDecimal
 * takes the bits apart, scales the value and the halfway points on either side of it by one power
 * of ten, using MulShift and a table of powers of five, then drops digits from all three in step
 * while the bounds still differ. The divisibility tests tell when a scaled number is exact, which
 * decides ties and whether a bound may itself be the answer. No state is kept between calls.
 */
#include "batch/ShortestFloat.h"

#include <cstring>

namespace quarn::batch {
namespace {

constexpr int kMantissaBits = 23;
constexpr int kBias = 127;
constexpr int kPow5InvBitCount = 59;
constexpr int kPow5BitCount = 61;

// ⌊2^(pow5bits(i) - 1 + 59) / 5^i⌋ + 1
constexpr std::uint64_t kPow5InvSplit[31] = {
    576460752303423489u, 461168601842738791u, 368934881474191033u, 295147905179352826u, 472236648286964522u,
    377789318629571618u, 302231454903657294u, 483570327845851670u, 386856262276681336u, 309485009821345069u,
    495176015714152110u, 396140812571321688u, 316912650057057351u, 507060240091291761u, 405648192073033409u,
    324518553658426727u, 519229685853482763u, 415383748682786211u, 332306998946228969u, 531691198313966350u,
    425352958651173080u, 340282366920938464u, 544451787073501542u, 435561429658801234u, 348449143727040987u,
    557518629963265579u, 446014903970612463u, 356811923176489971u, 570899077082383953u, 456719261665907162u,
    365375409332725730u,
};

// ⌊5^i / 2^(pow5bits(i) - 61)⌋
constexpr std::uint64_t kPow5Split[48] = {
    1152921504606846976u, 1441151880758558720u, 1801439850948198400u, 2251799813685248000u, 1407374883553280000u,
    1759218604441600000u, 2199023255552000000u, 1374389534720000000u, 1717986918400000000u, 2147483648000000000u,
    1342177280000000000u, 1677721600000000000u, 2097152000000000000u, 1310720000000000000u, 1638400000000000000u,
    2048000000000000000u, 1280000000000000000u, 1600000000000000000u, 2000000000000000000u, 1250000000000000000u,
    1562500000000000000u, 1953125000000000000u, 1220703125000000000u, 1525878906250000000u, 1907348632812500000u,
    1192092895507812500u, 1490116119384765625u, 1862645149230957031u, 1164153218269348144u, 1455191522836685180u,
    1818989403545856475u, 2273736754432320594u, 1421085471520200371u, 1776356839400250464u, 2220446049250313080u,
    1387778780781445675u, 1734723475976807094u, 2168404344971008868u, 1355252715606880542u, 1694065894508600678u,
    2117582368135750847u, 1323488980084844279u, 1654361225106055349u, 2067951531382569187u, 1292469707114105741u,
    1615587133892632177u, 2019483917365790221u, 1262177448353618888u,
};

// ⌈log2 5^e⌉ (1 for e = 0), ⌊log10 2^e⌋ and ⌊log10 5^e⌋ for the exponents a float has.
int Pow5Bits(int e) { return static_cast<int>((static_cast<std::uint32_t>(e) * 1217359) >> 19) + 1; }
// 78913 / 2^18 approximates log10 2. The largest e2 of a finite float is 102, which gives 30, the
// last index of kPow5InvSplit.
std::uint32_t Log10Pow2(int e) { return (static_cast<std::uint32_t>(e) * 78913) >> 18; }
std::uint32_t Log10Pow5(int e) { return (static_cast<std::uint32_t>(e) * 732923) >> 20; }

// The value must not be zero, which would divide by five for ever.
std::uint32_t Pow5Factor(std::uint32_t value) {
    std::uint32_t count = 0;
    while (value % 5 == 0) {
        value /= 5;
        ++count;
    }
    return count;
}
bool MultipleOfPowerOf5(std::uint32_t value, std::uint32_t p) { return Pow5Factor(value) >= p; }
bool MultipleOfPowerOf2(std::uint32_t value, std::uint32_t p) { return (value & ((1u << p) - 1)) == 0; }

// Computes m × factor / 2^shift, rounded down, without a 128-bit product. The low 32 bits dropped
// from low cannot change the result as long as shift is at least 32.
std::uint32_t MulShift(std::uint32_t m, std::uint64_t factor, int shift) {
    const std::uint64_t low = static_cast<std::uint64_t>(m) * static_cast<std::uint32_t>(factor);
    const std::uint64_t high = static_cast<std::uint64_t>(m) * static_cast<std::uint32_t>(factor >> 32);
    const std::uint64_t sum = (low >> 32) + high;
    return static_cast<std::uint32_t>(sum >> (shift - 32));
}

}  // namespace

FloatDecimal ShortestDecimal(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint32_t ieeeMantissa = bits & ((1u << kMantissaBits) - 1);
    const std::uint32_t ieeeExponent = (bits >> kMantissaBits) & 0xFF;

    int e2;
    std::uint32_t m2;
    if (ieeeExponent == 0) {
        // Subnormals share the exponent of the smallest normal floats but have no implicit leading
        // bit. The extra 2 makes up for the factor of 4 below.
        e2 = 1 - kBias - kMantissaBits - 2;
        m2 = ieeeMantissa;
    } else {
        e2 = static_cast<int>(ieeeExponent) - kBias - kMantissaBits - 2;
        m2 = (1u << kMantissaBits) | ieeeMantissa;
    }
    // A halfway point reads back to the neighbour with the even mantissa, so the bounds belong to
    // the interval only when m2 is even.
    const bool acceptBounds = (m2 & 1) == 0;

    // The value and the halfway points to its neighbours, times 4.
    const std::uint32_t mv = 4 * m2;
    const std::uint32_t mp = 4 * m2 + 2;
    // Just above a power of two the lower neighbour is half as far away, so the bound is 4 * m2 -
    // 1 instead of 4 * m2 - 2.
    const std::uint32_t mmShift = ieeeMantissa != 0 || ieeeExponent <= 1;
    const std::uint32_t mm = 4 * m2 - 1 - mmShift;

    std::uint32_t vr, vp, vm;
    int e10;
    bool vmIsTrailingZeros = false, vrIsTrailingZeros = false;
    std::uint32_t lastRemovedDigit = 0;
    if (e2 >= 0) {
        const std::uint32_t q = Log10Pow2(e2);
        e10 = static_cast<int>(q);
        const int k = kPow5InvBitCount + Pow5Bits(static_cast<int>(q)) - 1;
        const int i = -e2 + static_cast<int>(q) + k;
        vr = MulShift(mv, kPow5InvSplit[q], i);
        vp = MulShift(mp, kPow5InvSplit[q], i);
        vm = MulShift(mm, kPow5InvSplit[q], i);
        // When the loops below may remove nothing, the digit that rounding needs is found by
        // scaling again with one power of ten less.
        if (q != 0 && (vp - 1) / 10 <= vm / 10) {
            const int l = kPow5InvBitCount + Pow5Bits(static_cast<int>(q) - 1) - 1;
            lastRemovedDigit = MulShift(mv, kPow5InvSplit[q - 1], -e2 + static_cast<int>(q) - 1 + l) % 10;
        }
        if (q <= 9) {
            // The three numbers lie within 4 of each other, so at most one is a multiple of 5.
            if (mv % 5 == 0) {
                vrIsTrailingZeros = MultipleOfPowerOf5(mv, q);
            } else if (acceptBounds) {
                vmIsTrailingZeros = MultipleOfPowerOf5(mm, q);
            } else {
                // An exact upper bound that is not accepted is lowered by one to keep it out of
                // the interval.
                vp -= MultipleOfPowerOf5(mp, q);
            }
        }
    } else {
        // For 1.0f, e2 is -25, q is 17 and e10 is -8; vr becomes 100000000, vp 100000005 and vm
        // 99999997. Eight digits are removed, leaving 1 × 10^0.
        const std::uint32_t q = Log10Pow5(-e2);
        e10 = static_cast<int>(q) + e2;
        const int i = -e2 - static_cast<int>(q);
        const int k = Pow5Bits(i) - kPow5BitCount;
        int j = static_cast<int>(q) - k;
        vr = MulShift(mv, kPow5Split[i], j);
        vp = MulShift(mp, kPow5Split[i], j);
        vm = MulShift(mm, kPow5Split[i], j);
        if (q != 0 && (vp - 1) / 10 <= vm / 10) {
            j = static_cast<int>(q) - 1 - (Pow5Bits(i + 1) - kPow5BitCount);
            lastRemovedDigit = MulShift(mv, kPow5Split[i + 1], j) % 10;
        }
        if (q <= 1) {
            // Here at most one factor of 2 is divided out: mv has two, mp has one, and mm has one
            // only if mmShift is 1.
            vrIsTrailingZeros = true;
            if (acceptBounds) {
                vmIsTrailingZeros = mmShift == 1;
            } else {
                --vp;
            }
        } else if (q < 31) {
            // With one more digit kept, the value is mv × 5^(i+1) / 2^(q-1); as 5^(i+1) is odd, it
            // is whole only if 2^(q-1) divides mv.
            vrIsTrailingZeros = MultipleOfPowerOf2(mv, q - 1);
        }
    }

    // Digits are removed while the interval still holds a shorter number.
    int removed = 0;
    std::uint32_t output;
    if (vmIsTrailingZeros || vrIsTrailingZeros) {
        while (vp / 10 > vm / 10) {
            vmIsTrailingZeros &= vm % 10 == 0;
            vrIsTrailingZeros &= lastRemovedDigit == 0;
            lastRemovedDigit = vr % 10;
            vr /= 10;
            vp /= 10;
            vm /= 10;
            ++removed;
        }
        // An exact, accepted lower bound may itself be the shortest number, so its trailing zeros
        // go too.
        if (vmIsTrailingZeros) {
            while (vm % 10 == 0) {
                vrIsTrailingZeros &= lastRemovedDigit == 0;
                lastRemovedDigit = vr % 10;
                vr /= 10;
                vp /= 10;
                vm /= 10;
                ++removed;
            }
        }
        if (vrIsTrailingZeros && lastRemovedDigit == 5 && vr % 2 == 0) lastRemovedDigit = 4;  // a tie: to even
        // If vr has fallen to vm, it lies below the interval unless that bound is exact and
        // accepted, so it is raised by one whatever the last digit.
        output = vr + ((vr == vm && (!acceptBounds || !vmIsTrailingZeros)) || lastRemovedDigit >= 5);
    } else {
        while (vp / 10 > vm / 10) {
            lastRemovedDigit = vr % 10;
            vr /= 10;
            vp /= 10;
            vm /= 10;
            ++removed;
        }
        output = vr + (vr == vm || lastRemovedDigit >= 5);
    }
    return {output, e10 + removed};
}

}  // namespace quarn::batch
