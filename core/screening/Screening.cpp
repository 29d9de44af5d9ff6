#include "core/screening/Screening.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace quarn {
namespace {

using Matrix4 = std::array<std::array<double, 4>, 4>;

constexpr double kWindKmH = 14.4;      // 4 m/s
constexpr double kCurrentKmH = 0.072;  // 2 cm/s

// A pivot this small beside the largest entry of its column is rounding
// noise: the column's compartment loses nothing that the others do not give
// back, and the balances have no single solution.
constexpr double kSingularRatio = 64 * DBL_EPSILON;

double d(float v) { return static_cast<double>(v); }

// Solves a x = b for each right-hand side b[n] by Gaussian elimination with
// partial pivoting, the solutions in place of b. The emission modes share
// one matrix, so it is reduced once for all three. False when a is singular.
template <std::size_t N>
bool SolveLinear(Matrix4 a, std::array<std::array<double, 4>, N>& b) {
    std::array<double, 4> scale{};
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) scale[j] = std::fmax(scale[j], std::fabs(a[i][j]));
    }
    for (int k = 0; k < 4; ++k) {
        int p = k;
        for (int i = k + 1; i < 4; ++i) {
            if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
        }
        if (!(std::fabs(a[p][k]) > kSingularRatio * scale[k])) return false;
        std::swap(a[p], a[k]);
        for (auto& rhs : b) std::swap(rhs[p], rhs[k]);
        for (int i = k + 1; i < 4; ++i) {
            const double factor = a[i][k] / a[k][k];
            if (factor == 0) continue;
            for (int j = k; j < 4; ++j) a[i][j] -= factor * a[k][j];
            for (auto& rhs : b) rhs[i] -= factor * rhs[k];
        }
    }
    for (auto& x : b) {
        for (int k = 3; k >= 0; --k) {
            double sum = x[k];
            for (int j = k + 1; j < 4; ++j) sum -= a[k][j] * x[j];
            x[k] = sum / a[k][k];
        }
    }
    return true;
}

// The balances' matrix: DT_i on the diagonal, -D[j][i] (gains from j) off it.
Matrix4 BalanceMatrix(const LevelIIIResult& r, bool closed) {
    // The total loss D value of each compartment, summed again in double
    // from its parts rather than taken from the stored total: in the closed
    // system the air's reaction can be ten thousand times smaller than its
    // advection, and subtracting the one from the rounded total would lose
    // it.
    Matrix4 a{};
    for (int i = 0; i < 4; ++i) {
        double loss = d(r.DReact[i]);
        // Air and water lose by advection only in the open system; the
        // sediment's advection is burial, a loss in both.
        if (!closed || i == Sediment) loss += d(r.DAdv[i]);
        for (int j = 0; j < 4; ++j) {
            if (j == i) continue;
            loss += d(r.DTransfer[i][j]);
            a[i][j] = -d(r.DTransfer[j][i]);
        }
        a[i][i] = loss;
    }
    return a;
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

bool SolveScreeningBalance(const LevelIIIResult& r, const std::array<double, 4>& e, bool closed,
                           std::array<double, 4>& f) {
    std::array<std::array<double, 4>, 1> x{e};
    if (!SolveLinear(BalanceMatrix(r, closed), x)) return false;
    f = x[0];
    return true;
}

ScreeningOutcome ComputeScreening(const Model& model, double emissionKgH) {
    const LevelIIIResult& r = model.LevelIIIResult;
    ScreeningOutcome out;
    ScreeningResult& res = out.result;
    auto fail = [&](ScreeningFaultKind kind, int mode, bool closed) {
        out.ok = false;
        out.fault = {kind, mode, closed};
        return out;
    };

    const double emission = emissionKgH * 1000 / d(model.Chemical.MolMass);  // mol/h
    if (!Finite(emission) || !(emission > 0)) return fail(ScreeningFaultKind::NotFinite, Air, true);

    // The three modes' fugacities in the closed system, one solution each.
    std::array<std::array<double, 4>, kScreeningModes> closedF{};
    for (int mode = 0; mode < kScreeningModes; ++mode) closedF[mode][mode] = emission;
    if (!SolveLinear(BalanceMatrix(r, true), closedF)) return fail(ScreeningFaultKind::Singular, Air, true);
    for (int mode = 0; mode < kScreeningModes; ++mode) {
        const std::array<double, 4>& f = closedF[mode];
        double amount = 0, reaction = 0;
        for (int i = 0; i < 4; ++i) {
            amount += d(r.VZ[i]) * f[i];
            reaction += d(r.DReact[i]) * f[i];
        }
        if (!(reaction > 0)) return fail(ScreeningFaultKind::NoReaction, mode, true);
        res.PovModeD[mode] = amount / reaction / 24;
        if (!Finite(res.PovModeD[mode])) return fail(ScreeningFaultKind::NotFinite, mode, true);
        if (mode == Air) res.CtdAirKm = kWindKmH * d(r.VZ[Air]) * f[Air] / emission;
        if (mode == Water) res.CtdWaterKm = kCurrentKmH * d(r.VZ[Water]) * f[Water] / emission;
        if (!Finite(res.CtdAirKm) || !Finite(res.CtdWaterKm)) return fail(ScreeningFaultKind::NotFinite, mode, true);
    }
    res.PovD = std::fmax(res.PovModeD[Air], std::fmax(res.PovModeD[Water], res.PovModeD[Soil]));
    res.CtdKm = std::fmax(res.CtdAirKm, res.CtdWaterKm);

    std::array<double, 4> f{};
    if (!SolveScreeningBalance(r, {emission, 0, 0, 0}, false, f)) return fail(ScreeningFaultKind::Singular, Air, false);
    res.ExportAirPercent = 100 * d(r.DAdv[Air]) * f[Air] / emission;
    if (!Finite(res.ExportAirPercent)) return fail(ScreeningFaultKind::NotFinite, Air, false);
    return out;
}

std::array<ScreeningField, kScreeningFieldCount> ScreeningFields(const ScreeningResult& r) {
    return {{{"Pov_Air_d", r.PovModeD[Air]},
             {"Pov_Water_d", r.PovModeD[Water]},
             {"Pov_Soil_d", r.PovModeD[Soil]},
             {"Pov_d", r.PovD},
             {"CTD_Air_km", r.CtdAirKm},
             {"CTD_Water_km", r.CtdWaterKm},
             {"CTD_km", r.CtdKm},
             {"ExportAir_percent", r.ExportAirPercent}}};
}

std::string DescribeScreeningFault(const ScreeningFault& fault) {
    static const char* names[4] = {"air", "water", "soil", "sediment"};
    // The modes share the closed system's matrix: when it is singular, it is
    // so for every one of them.
    const std::string system = fault.closed ? "the closed system (no outflow of air and water)" : "the standard system";
    const std::string where = fault.kind == ScreeningFaultKind::Singular && fault.closed
                                  ? "in " + system
                                  : std::string("with the emission into ") + names[fault.mode] + " in " + system;
    switch (fault.kind) {
        case ScreeningFaultKind::Singular:
            return "The persistence and travel distance could not be computed: " + where +
                   ", the chemical does not leave some compartments, so the steady state has no single solution. "
                   "Check the half-lives and the partition coefficients.";
        case ScreeningFaultKind::NoReaction:
            return "The persistence and travel distance could not be computed: " + where +
                   ", the chemical reacts nowhere, so its persistence has no finite value. Check the half-lives.";
        case ScreeningFaultKind::NotFinite:
            break;
    }
    return "The persistence and travel distance could not be computed: " + where +
           ", a result is too large for the computer's numbers. Check the chemical's properties.";
}

}  // namespace quarn
