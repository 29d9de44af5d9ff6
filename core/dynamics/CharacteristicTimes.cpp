// The characteristic times: when the clearance from steady state falls to
// 50 % and 5 % of it. The rise from empty is its mirror, so the same times
// are the rise to 50 % and 95 %.
#include <cmath>

#include "core/dynamics/Clearance.h"
#include "core/dynamics/DynamicSystem.h"
#include "core/dynamics/TimeCourse.h"

namespace quarn {

namespace {

using dynamics::Clearance;
using dynamics::Fraction;
using dynamics::SteadyState;
using dynamics::SteadyStateKind;

// The time at which a part's fraction falls to q (0 < q < 1): the fraction
// starts at 1 and falls steadily to 0. Newton's method on ln z(t) - ln q,
// which is nearly straight (exactly so for one exponential), kept inside a
// bracket that it bisects when a step would leave it. `from` is a time known
// to be before the root. NaN when no root is found.
double FallTime(const Clearance& clearance, int part, double q, double from, double guess) {
    const double target = std::log(q);
    double lo = from, hi = INFINITY;
    double t = guess > lo ? guess : (lo > 0 ? 2 * lo : 1);
    for (int iteration = 0; iteration < 200; ++iteration) {
        const Fraction v = clearance.At(part, t);
        double next = NAN;
        if (!(v.z > 1e-200)) {
            hi = t;  // nothing left, or only rounding: well past the root
        } else {
            const double h = std::log(v.z) - target;
            if (h == 0) return t;
            (h > 0 ? lo : hi) = t;
            const double slope = v.dz / v.z;
            if (slope < 0) next = t - h / slope;
        }
        if (!(next > lo && next < hi)) {
            // Widen the bracket while it has no end, else bisect it.
            if (std::isinf(hi)) {
                next = 4 * std::max(t, lo > 0 ? lo : 1e-3);
            } else if (lo > 0) {
                next = std::sqrt(lo * hi);
            } else {
                next = hi / 8;
            }
        }
        if (std::abs(next - t) <= 1e-10 * t || (std::isfinite(hi) && hi - lo <= 1e-10 * hi)) return next;
        if (next > 1e300) return NAN;
        t = next;
    }
    return NAN;
}

CharacteristicTimesOutcome Fault(TimeCourseFaultKind kind, std::string message) {
    CharacteristicTimesOutcome out;
    out.ok = false;
    out.fault = {kind, std::move(message)};
    return out;
}

}  // namespace

CharacteristicTimesOutcome ComputeCharacteristicTimes(const Model& model, bool eachCompartment) {
    const dynamics::DynamicSystem system = dynamics::MakeDynamicSystem(model);
    const SteadyState steady = dynamics::SolveSteadyState(model, system);
    if (steady.kind == SteadyStateKind::NoEmission) {
        return Fault(TimeCourseFaultKind::NoEmission,
                     "Nothing is emitted, so there is no steady state to rise to or to clear from.");
    }
    if (steady.kind == SteadyStateKind::NoSteadyState) {
        return Fault(TimeCourseFaultKind::NoSteadyState,
                     "The chemical neither reacts nor leaves some compartment it reaches, so its amount there "
                     "grows without end and has no steady state.");
    }
    if (steady.kind == SteadyStateKind::NotFinite) {
        return Fault(TimeCourseFaultKind::NotFinite,
                     "The steady-state amounts are beyond the range of the computer's numbers.");
    }
    const Clearance clearance(system, steady);

    CharacteristicTimesOutcome out;
    CharacteristicTimesResult& result = out.result;
    for (int part = 0; part < kTimeCourseParts; ++part) {
        result.steadyStateKg[part] = clearance.SteadyStateMol(part) * system.kgPerMol;
        if (!std::isfinite(result.steadyStateKg[part])) {
            return Fault(TimeCourseFaultKind::NotFinite,
                         "The steady-state amounts are beyond the range of the computer's numbers.");
        }
        if (!clearance.Holds(part) || (!eachCompartment && part != kTimeCourseTotal)) continue;
        const double scale = clearance.TimeScale(part);
        const double t50 = FallTime(clearance, part, 0.5, 0, scale * std::log(2.0));
        const double t5 = FallTime(clearance, part, 0.05, std::isfinite(t50) ? t50 : 0, scale * std::log(20.0));
        if (!std::isfinite(t50) || !std::isfinite(t5)) {
            return Fault(TimeCourseFaultKind::NotFinite,
                         "The characteristic times are beyond the range of the computer's numbers.");
        }
        CharacteristicTimes& c = result.parts[part];
        c.applicable = true;
        c.Rise50H = c.Clear50H = t50;
        c.Rise95H = c.Clear95H = t5;
    }
    return out;
}

}  // namespace quarn
