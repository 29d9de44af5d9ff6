/*
 * Decides whether the inputs of an environment are acceptable, and supplies the name comparison
 * and number text that the file code shares. A single value is judged by the rule its table entry
 * carries; the whole is judged in order: the name, the single values, then the conditions that tie
 * several values together. The first problem found is returned with the parameter it concerns, and
 * an empty optional means that none was found.
 */
#include "core/environment/EnvironmentRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/text/NumberChars.h"

namespace quarn {
namespace {

std::optional<EnvironmentProblem> Problem(const char* parameter, std::string message) {
    return EnvironmentProblem{parameter, std::move(message)};
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

}  // namespace

// A float needs at most nine significant digits, about 15 characters with sign, point and
// exponent, so 32 are enough. ToChars reports where the text ends, and the string is built up to
// that point.
std::string EnvironmentValueText(float value) {
    char buffer[32];
    const auto result = ToChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Text made up of blanks alone gives an empty string, which callers use as their test for a
// missing name or value.
std::string TrimmedEnvironmentName(std::string_view name) {
    while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    return std::string(name);
}

bool SameEnvironmentName(std::string_view a, std::string_view b) {
    const std::string x = TrimmedEnvironmentName(a), y = TrimmedEnvironmentName(b);
    // The sizes are compared first because std::equal reads as many characters from y as x has.
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
               // tolower is undefined for negative values, which a plain char can hold for bytes
               // above 127, such as those of UTF-8 text.
               return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
           });
}

// The conditions are written as the negation of what is accepted. A comparison with NaN is false,
// so NaN fails them, whereas a test like value < 0 would let it through.
std::optional<EnvironmentProblem> CheckEnvironmentValue(const EnvironmentParameter& p, float value) {
    const std::string is = "; it is " + EnvironmentValueText(value) + ".";
    switch (p.rule) {
        case EnvironmentRule::Positive:
            // Infinity is greater than 0, so it needs the separate isfinite test; the rules with
            // an upper bound exclude it by the bound.
            if (!(std::isfinite(value) && value > 0)) {
                return Problem(p.name, std::string(p.name) + " must be a number greater than 0" + is);
            }
            break;
        case EnvironmentRule::NonNegative:
            if (!(std::isfinite(value) && value >= 0)) {
                return Problem(p.name, std::string(p.name) + " must be a number of at least 0" + is);
            }
            break;
        case EnvironmentRule::Fraction:
            if (!(value >= 0 && value <= 1)) {
                return Problem(p.name, std::string(p.name) + " must be a fraction from 0 to 1" + is);
            }
            break;
        case EnvironmentRule::Temperature:
            // Colder or warmer than any place assessed, the van 't Hoff
            // extrapolation from a data temperature near 25 °C means nothing.
            if (!(value >= -100 && value <= 100)) {
                return Problem(p.name, std::string(p.name) + " must be from -100 to 100 °C" + is);
            }
            break;
        case EnvironmentRule::MinorFraction:
            // The f suffix matters at the limit. As a float 0.01 is slightly below the double
            // 0.01, so against a double literal an input of 0.01 would pass; against 0.01f it is
            // equal and refused.
            if (!(value >= 0 && value < 0.01f)) {
                return Problem(p.name, std::string(p.name) + " must be at least 0 and below 0.01" + is);
            }
            break;
    }
    return std::nullopt;
}

std::optional<EnvironmentProblem> CheckEnvironment(const EnvironmentInputs& in) {
    // Inputs that were not read from a file have not been through the parser's own test of the
    // name.
    if (TrimmedEnvironmentName(in.EnvName).empty()) {
        return Problem(kEnvNameField, "The environment needs a name (EnvName).");
    }
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        const std::optional<float> value = ParameterValue(in, p);
        if (!value) continue;  // a Level III depth left to its derivation
        if (auto problem = CheckEnvironmentValue(p, *value)) return problem;
    }
    // Equal areas are refused too, so some area is always left beside the water.
    if (!(in.WaterArea_m2 < in.Area_m2)) {
        return Problem("WaterArea_m2", "WaterArea_m2 must be smaller than Area_m2; it is " +
                                           EnvironmentValueText(in.WaterArea_m2) + " and Area_m2 is " +
                                           EnvironmentValueText(in.Area_m2) + ".");
    }
    // The fractions of one compartment fill it, to within single precision.
    const double soil = double(in.VolFrac_SoilAir) + double(in.VolFrac_SoilWater) + double(in.VolFrac_SoilSolids);
    // Fractions rounded to float rarely add up to exactly 1: 0.2, 0.3 and 0.5 give about
    // 1.000000015, which passes, while 0.2, 0.3 and 0.49 give 0.99 and are refused.
    if (!(std::fabs(soil - 1) <= 1E-6)) {
        return Problem("VolFrac_SoilSolids",
                       "VolFrac_SoilAir + VolFrac_SoilWater + VolFrac_SoilSolids must be 1 (within 1E-6); it is " +
                           EnvironmentValueText(static_cast<float>(soil)) + ".");
    }
    // Sediment has two fractions, not three. A wrong sum is reported against the solids, as for
    // soil, although either value may be the mistaken one.
    const double sediment = double(in.VolFrac_SedimentPoreWater) + double(in.VolFrac_SedimentSolids);
    if (!(std::fabs(sediment - 1) <= 1E-6)) {
        return Problem("VolFrac_SedimentSolids",
                       "VolFrac_SedimentPoreWater + VolFrac_SedimentSolids must be 1 (within 1E-6); it is " +
                           EnvironmentValueText(static_cast<float>(sediment)) + ".");
    }
    return std::nullopt;
}

}  // namespace quarn
