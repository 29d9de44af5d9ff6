#include "core/dynamics/DynamicSystem.h"

#include <Eigen/LU>
#include <cmath>

namespace quarn::dynamics {

DynamicSystem MakeDynamicSystem(const Model& model) {
    const LevelIIIResult& r = model.LevelIIIResult;
    DynamicSystem s;
    for (int i = 0; i < 4; ++i) {
        const double vz = r.VZ[i];
        for (int j = 0; j < 4; ++j) {
            // K[i][j] = -A[i][j] / VZ[j], A = diag(DT) - D^T: what flows from j into i.
            s.K(i, j) = i == j ? -double(r.DLossTotal[i]) / vz : double(r.DTransfer[j][i]) / double(r.VZ[j]);
        }
        s.E(i) = model.Emissions.RateL3MolH[i];
    }
    s.kgPerMol = double(model.Chemical.MolMass) / 1000;
    return s;
}

SteadyState SolveSteadyState(const Model& model, const DynamicSystem& system) {
    const LevelIIIResult& r = model.LevelIIIResult;
    SteadyState ss;
    // A compartment that reacts or is carried out loses chemical; so does
    // one that passes it on to a compartment that loses it.
    std::array<bool, 4> loses{};
    for (int i = 0; i < 4; ++i) {
        loses[i] = double(r.DReact[i]) + double(r.DAdv[i]) > 0;
        ss.receives[i] = system.E(i) > 0;
    }
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                if (i == j || !(r.DTransfer[i][j] > 0)) continue;
                if (loses[j]) loses[i] = true;
                if (ss.receives[i]) ss.receives[j] = true;
            }
        }
    }
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        any = any || ss.receives[i];
        if (ss.receives[i] && !loses[i]) {
            ss.kind = SteadyStateKind::NoSteadyState;
            return ss;
        }
    }
    if (!any) {
        ss.kind = SteadyStateKind::NoEmission;
        return ss;
    }
    // The balances E + K M = 0 of the receiving compartments; the others are
    // held at zero (a compartment that receives nothing sends nothing).
    Eigen::Matrix4d K = system.K;
    Eigen::Vector4d rhs = -system.E;
    for (int i = 0; i < 4; ++i) {
        if (ss.receives[i]) continue;
        K.row(i).setZero();
        K.col(i).setZero();
        K(i, i) = 1;
        rhs(i) = 0;
    }
    ss.amountMol = K.partialPivLu().solve(rhs);
    for (int i = 0; i < 4; ++i) {
        if (!ss.receives[i]) ss.amountMol(i) = 0;
        // A compartment with no capacity (no finite rate) cannot be followed in time.
        if (!std::isfinite(ss.amountMol(i)) || ss.amountMol(i) < 0 || !system.K.row(i).allFinite()) {
            ss.kind = SteadyStateKind::NotFinite;
        }
    }
    return ss;
}

}  // namespace quarn::dynamics
