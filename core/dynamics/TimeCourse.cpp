#include "core/dynamics/TimeCourse.h"

#include <Eigen/Core>
#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <unsupported/Eigen/MatrixFunctions>

#include "core/dynamics/Clearance.h"
#include "core/dynamics/DynamicSystem.h"
#include "core/text/NumberChars.h"

namespace quarn {

using dynamics::DynamicSystem;

const char* TimeCoursePartName(int part) {
    static constexpr const char* names[kTimeCourseParts] = {"Air", "Water", "Soil", "Sediment", "Total"};
    return part >= 0 && part < kTimeCourseParts ? names[part] : "";
}

std::string CheckTimeCourseScenario(const TimeCourseScenario& s) {
    if (!std::isfinite(s.tStopH) || !(s.tStopH > 0)) {
        return "The time the emission stops must be a number greater than zero.";
    }
    if (!std::isfinite(s.tEndH) || !(s.tEndH > s.tStopH)) {
        return "The end of the time course must be later than the time the emission stops.";
    }
    return {};
}

namespace {

using Mat5 = Eigen::Matrix<double, 5, 5>;

// The propagator of a constant emission over h hours, from
//     exp([[K, e], [0, 0]] h) = [[e^{Kh}, (integral of e^{Ks} ds over 0..h) e], [0, 1]]:
// M(t + h) = e^{Kh} M(t) + column. It needs no steady state: it follows a
// system that keeps chemical for ever, which has none. The emission is
// scaled to unit size so that it does not set the size of the matrix.
struct Propagator {
    Eigen::Matrix4d decay;
    Eigen::Vector4d fromEmission;  // mol, what the emission adds from empty
};

Propagator Propagate(const DynamicSystem& s, double h) {
    const double scale = s.E.cwiseAbs().maxCoeff();
    Mat5 X = Mat5::Zero();
    X.topLeftCorner<4, 4>() = s.K * h;
    if (scale > 0) X.topRightCorner<4, 1>() = s.E / scale * h;
    const Mat5 P = X.exp();
    return {P.topLeftCorner<4, 4>(), P.topRightCorner<4, 1>() * scale};
}

TimeCourseOutcome Fault(TimeCourseFaultKind kind, std::string message) {
    TimeCourseOutcome out;
    out.ok = false;
    out.fault = {kind, std::move(message)};
    return out;
}

}  // namespace

TimeCourseOutcome ComputeTimeCourseAt(const Model& model, const TimeCourseScenario& scenario,
                                      const std::vector<double>& timesH) {
    if (std::string why = CheckTimeCourseScenario(scenario); !why.empty()) {
        return Fault(TimeCourseFaultKind::BadScenario, std::move(why));
    }
    for (const double t : timesH) {
        if (!(t >= 0) || !std::isfinite(t)) {
            return Fault(TimeCourseFaultKind::BadScenario, "A time of the time course is not a number of hours >= 0.");
        }
    }
    const DynamicSystem system = dynamics::MakeDynamicSystem(model);
    const dynamics::SteadyState steady = dynamics::SolveSteadyState(model, system);

    TimeCourseOutcome out;
    TimeCourseSeries& series = out.series;
    series.scenario = scenario;
    series.timesH = timesH;
    for (auto& a : series.amountKg) a.assign(timesH.size(), 0.0);
    if (steady.kind == dynamics::SteadyStateKind::NoEmission) return out;  // nothing, ever
    if (steady.kind == dynamics::SteadyStateKind::NotFinite) {
        return Fault(TimeCourseFaultKind::NotFinite,
                     "The amounts of the time course are beyond the range of the computer's numbers.");
    }

    // The amounts (mol) at time t.
    std::function<Eigen::Vector4d(double)> amounts;
    std::optional<dynamics::Clearance> clearance;
    Eigen::Vector4d atStop;
    if (steady.kind == dynamics::SteadyStateKind::Ok) {
        // As fractions of the steady state: 1 - z(t) until the stop, then
        // what was missing at the stop decays on top of the clearance,
        // z(t - stop) - z(t).
        clearance.emplace(system, steady);
        const Eigen::Vector4d mss = steady.amountMol;
        amounts = [&clearance, &scenario, mss](double t) -> Eigen::Vector4d {
            // The system starts empty: exactly nothing, not a rounding remainder.
            if (t <= 0) return Eigen::Vector4d::Zero();
            const Eigen::Vector4d z = clearance->Fractions(t);
            if (t <= scenario.tStopH) return mss.cwiseProduct(Eigen::Vector4d::Ones() - z);
            return mss.cwiseProduct(clearance->Fractions(t - scenario.tStopH) - z);
        };
    } else {
        atStop = Propagate(system, scenario.tStopH).fromEmission;
        amounts = [&system, &scenario, &atStop](double t) -> Eigen::Vector4d {
            if (t <= scenario.tStopH) return Propagate(system, t).fromEmission;
            return Propagate(system, t - scenario.tStopH).decay * atStop;
        };
    }
    for (std::size_t n = 0; n < timesH.size(); ++n) {
        const Eigen::Vector4d mol = amounts(timesH[n]);
        double total = 0;
        for (int c = 0; c < 4; ++c) {
            // Rounding may leave a slightly negative amount where there is none.
            const double kg = std::max(0.0, mol(c)) * system.kgPerMol;
            series.amountKg[c][n] = kg;
            total += kg;
        }
        series.amountKg[kTimeCourseTotal][n] = total;
        if (!std::isfinite(total)) {
            return Fault(TimeCourseFaultKind::NotFinite,
                         "The amounts of the time course are beyond the range of the computer's numbers.");
        }
    }
    return out;
}

TimeCourseOutcome ComputeTimeCourse(const Model& model, const TimeCourseScenario& scenario, int points, bool logTime) {
    if (std::string why = CheckTimeCourseScenario(scenario); !why.empty()) {
        return Fault(TimeCourseFaultKind::BadScenario, std::move(why));
    }
    const int n = std::max(points, kTimeCourseMinPoints);
    std::vector<double> times;
    times.reserve(n + 1);
    if (logTime) {
        // A log axis has no zero: six decades up to the end.
        const double lo = std::log10(scenario.tEndH) - 6;
        const double hi = std::log10(scenario.tEndH);
        for (int i = 0; i < n; ++i) times.push_back(std::pow(10.0, lo + (hi - lo) * i / (n - 1)));
    } else {
        for (int i = 0; i < n; ++i) times.push_back(scenario.tEndH * i / (n - 1));
    }
    times.back() = scenario.tEndH;
    // The stop exactly, in its place (replacing a time that rounds to it).
    const auto at = std::lower_bound(times.begin(), times.end(), scenario.tStopH);
    if (at != times.end() && *at == scenario.tStopH) {
        // already there
    } else {
        times.insert(at, scenario.tStopH);
    }
    TimeCourseOutcome out = ComputeTimeCourseAt(model, scenario, times);
    if (out.ok) {
        out.series.stopIndex = static_cast<std::size_t>(
            std::lower_bound(out.series.timesH.begin(), out.series.timesH.end(), scenario.tStopH) -
            out.series.timesH.begin());
    }
    return out;
}

std::array<CharacteristicTimeField, kCharacteristicTimeFieldCount> CharacteristicTimeFields(
    const CharacteristicTimes& t) {
    return {{{"Rise50_h", t.Rise50H}, {"Rise95_h", t.Rise95H}, {"Clear50_h", t.Clear50H}, {"Clear95_h", t.Clear95H}}};
}

std::string TimeCourseCsvText(const TimeCourseSeries& series) {
    std::string text = "Time_h";
    for (int p = 0; p < kTimeCourseParts; ++p) text += std::string(",") + TimeCoursePartName(p) + "_kg";
    text += "\r\n";
    auto num = [&text](double v) {
        char buf[32];
        text.append(buf, ToChars(buf, buf + sizeof buf, v).ptr);
    };
    for (std::size_t n = 0; n < series.timesH.size(); ++n) {
        num(series.timesH[n]);
        for (int p = 0; p < kTimeCourseParts; ++p) {
            text += ',';
            num(series.amountKg[p][n]);
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace quarn
