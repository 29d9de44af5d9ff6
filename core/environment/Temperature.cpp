/*
 * Recomputes a chemical's inputs for the temperature of an environment. ChemicalForEnvironment and
 * the function from ReexpressionIn both go through ChemicalInEnvironment, which asks
 * TemperatureApplies and passes on to ChemicalAtTemperature; that widens the stored inputs, lets
 * ReexpressWorking do the arithmetic in double precision and rounds the results into a copy.
 * Half-lives are handled for every chemical type, vapour pressure, solubility and log Kow for type
 * 1 alone. No state is kept between calls.
 */
#include "core/environment/Temperature.h"

#include <charconv>
#include <cmath>

#include "core/text/NumberChars.h"

namespace quarn {

namespace {
constexpr double kZeroCelsius = 273.15;  // K
}

std::string_view HalfLifeTemperatureRuleName(HalfLifeTemperatureRule rule) {
    switch (rule) {
        case HalfLifeTemperatureRule::Q10:
            return "Q10";
        case HalfLifeTemperatureRule::REACH:
            return "REACH";
        case HalfLifeTemperatureRule::None:
            return "None";
    }
    return "Q10";
}

std::optional<HalfLifeTemperatureRule> HalfLifeTemperatureRuleFromName(std::string_view name) {
    // Tries the names HalfLifeTemperatureRuleName gives, so the spellings stand in one place. A
    // new rule must join this list as well, or its name reads back as nullopt.
    for (auto rule : {HalfLifeTemperatureRule::Q10, HalfLifeTemperatureRule::REACH, HalfLifeTemperatureRule::None})
        if (HalfLifeTemperatureRuleName(rule) == name) return rule;
    return std::nullopt;
}

double FugacityRatioAt(double meltingPointK, double temperatureK) {
    // Both branches meet at 1 when the melting point equals the temperature. A solid melting at
    // 353.15 K has 6.79 · (1 − 353.15/298.15) ≈ −1.253 at 298.15 K, a ratio of about 0.286.
    return meltingPointK > temperatureK ? std::exp(6.79 * (1.0 - meltingPointK / temperatureK)) : 1.0;
}

double DefaultDHvap(double subcooledVapourPressurePa) {
    return 1000.0 * (70.0 - 3.82 * std::log(subcooledVapourPressurePa));
}

std::optional<double> DefaultDHvapOf(double vapPressPa, double meltPtC, double dataTempC) {
    const double t0 = dataTempC + kZeroCelsius;
    // Written as !(x > 0) so that a NaN is turned away along with zero and negative values.
    if (!(vapPressPa > 0) || !(t0 > 0) || !std::isfinite(vapPressPa) || !std::isfinite(meltPtC)) return std::nullopt;
    const double estimate = DefaultDHvap(vapPressPa / FugacityRatioAt(meltPtC + kZeroCelsius, t0));
    // A very high melting point can drive the fugacity ratio to 0, and the division then makes the
    // estimate infinite.
    if (!std::isfinite(estimate)) return std::nullopt;
    return estimate;
}

double HalfLifeDivisor(HalfLifeTemperatureRule rule, int compartment, double deltaTK, double dataTempK) {
    switch (rule) {
        case HalfLifeTemperatureRule::Q10:
            if (compartment == 0)
                return std::exp(kAirActivationEnergy / kGasConstant * deltaTK / (dataTempK * dataTempK));
            // Ten degrees colder gives a divisor of 2^−1 = 0.5, so a half-life of 100 h becomes
            // 200 h.
            return std::exp2(deltaTK / 10.0);
        case HalfLifeTemperatureRule::REACH:
            if (compartment == 0) return 1.0;
            return std::exp(0.08 * deltaTK);
        case HalfLifeTemperatureRule::None:
            return 1.0;
    }
    return 1.0;
}

TemperatureInputs TemperatureInputsOf(const Chemical& stored) {
    TemperatureInputs in;
    in.ChemType = stored.ChemType;
    in.DataTempC = stored.DataTempC;
    in.VapPress = stored.VapPress;
    in.WatSol_g = stored.WatSol_g;
    in.LogKow = stored.LogKow;
    in.MeltPtC = stored.MeltPtC;
    for (std::size_t c = 0; c < 4; ++c) in.HalfLifeH[c] = stored.HalfLifeH[c];
    return in;
}

TemperatureWorking ReexpressWorking(const TemperatureInputs& in, const PhaseChangeEnergies& energies,
                                    double temperatureC, HalfLifeTemperatureRule rule) {
    TemperatureWorking w;
    w.T0 = in.DataTempC + kZeroCelsius;
    w.T = temperatureC + kZeroCelsius;
    // Positive when the environment is colder, so a positive enthalpy lowers the values below.
    // From 25 to 12 °C it is about 0.000153, and the default dHsol of 10000 J/mol multiplies the
    // liquid solubility by about exp(−0.184) ≈ 0.83.
    w.x = 1.0 / w.T - 1.0 / w.T0;
    // The temperature difference from the two Celsius values: 2 °C below 12 °C
    // is exactly −10 K, so a Q10 factor is exactly a power of two.
    const double deltaT = temperatureC - in.DataTempC;

    for (int c = 0; c < 4; ++c) {
        const double h = in.HalfLifeH[static_cast<std::size_t>(c)];
        // Compared in single precision because 1E+11 has no exact float: a stored value widened to
        // double is 99999997952 and would not equal the constant.
        w.HalfLifeH[static_cast<std::size_t>(c)] = static_cast<float>(h) == static_cast<float>(kNegligibleHalfLifeH)
                                                       ? h
                                                       : h / HalfLifeDivisor(rule, c, deltaT, w.T0);
    }

    if (in.ChemType != 1) return w;
    const double tm = in.MeltPtC + kZeroCelsius;
    w.FR0 = FugacityRatioAt(tm, w.T0);
    w.FR = FugacityRatioAt(tm, w.T);
    // The solid's fugacity ratio is taken out at T0 and put back at T, since the exponentials
    // below act on the sub-cooled liquid.
    w.PL0 = in.VapPress / w.FR0;
    w.SL0 = in.WatSol_g / w.FR0;
    // A given 0 is used as 0; only a missing energy takes the default.
    w.dHvap = energies.dHvap_kJ_mol ? *energies.dHvap_kJ_mol * 1000.0 : DefaultDHvap(w.PL0);
    w.dHsol = energies.dHsol_kJ_mol ? *energies.dHsol_kJ_mol * 1000.0 : kDefaultDHsol;
    w.dUow = energies.dUow_kJ_mol ? *energies.dUow_kJ_mol * 1000.0 : kDefaultDUow;
    w.PL = w.PL0 * std::exp(-w.dHvap / kGasConstant * w.x);
    w.SL = w.SL0 * std::exp(-w.dHsol / kGasConstant * w.x);
    w.LogKow = in.LogKow - w.dUow / (kGasConstant * std::log(10.0)) * w.x;
    w.VapPress = w.PL * w.FR;
    w.WatSol_g = w.SL * w.FR;
    return w;
}

Chemical ChemicalAtTemperature(const Chemical& stored, const PhaseChangeEnergies& energies, double temperatureC,
                               HalfLifeTemperatureRule rule) {
    Chemical at = stored;
    // Returning before any arithmetic avoids rounding: dividing by a fugacity ratio and
    // multiplying it back can change the last bits.
    if (temperatureC == static_cast<double>(stored.DataTempC)) return at;
    const TemperatureWorking w = ReexpressWorking(TemperatureInputsOf(stored), energies, temperatureC, rule);
    at.DataTempC = static_cast<float>(temperatureC);
    at.DataTempK = static_cast<float>(temperatureC + kZeroCelsius);
    for (std::size_t c = 0; c < 4; ++c) at.HalfLifeH[c] = static_cast<float>(w.HalfLifeH[c]);
    if (stored.ChemType == 1) {
        at.VapPress = static_cast<float>(w.VapPress);
        at.WatSol_g = static_cast<float>(w.WatSol_g);
        at.LogKow = static_cast<float>(w.LogKow);
    }
    return at;
}

bool TemperatureApplies(const Chemical& stored, const EnvironmentInputs& environment) {
    return environment.Temperature_C && *environment.Temperature_C != stored.DataTempC;
}

Chemical ChemicalInEnvironment(const Chemical& stored, const PhaseChangeEnergies& energies,
                               const EnvironmentInputs& environment) {
    if (!TemperatureApplies(stored, environment)) return stored;
    return ChemicalAtTemperature(stored, energies, *environment.Temperature_C, environment.HalfLifeRule);
}

std::string TemperatureNote(float usedTempC, float dataTempC, char decimalPoint) {
    if (usedTempC == dataTempC) return {};
    const auto text = [decimalPoint](float t) {
        char buffer[32];
        const auto end = ToChars(buffer, buffer + sizeof buffer, t).ptr;
        std::string number(buffer, end);
        for (char& c : number)
            if (c == '.') c = decimalPoint;
        return number;
    };
    return "Properties at " + text(usedTempC) + " \u00B0C (data at " + text(dataTempC) + " \u00B0C)";
}

EnvironmentChemical ChemicalForEnvironment(const Chemical& stored, const PhaseChangeEnergies& energies,
                                           const EnvironmentInputs& environment) {
    EnvironmentChemical result;
    // ChemicalInEnvironment makes the same test on the same arguments, so asGiven is set exactly
    // when used was re-expressed.
    if (TemperatureApplies(stored, environment)) {
        result.asGiven = stored;
        result.used = ChemicalInEnvironment(stored, energies, environment);
    } else {
        result.used = stored;
    }
    return result;
}

std::function<void(Chemical&)> ReexpressionIn(const PhaseChangeEnergies& energies,
                                              const EnvironmentInputs& environment) {
    return [energies, environment](Chemical& c) { c = ChemicalInEnvironment(c, energies, environment); };
}

// Filled by position: the values must come in the order dHvap, dHsol, dUow.
PhaseChangeEnergies EnergiesOf(const EnergyValues& values) { return {values[0], values[1], values[2]}; }

}  // namespace quarn
