// The linear system behind the time course, in double precision: the rate
// matrix K = -A diag(1/VZ) with A = diag(DT) - D^T, the emissions, and the
// steady state they lead to. Private to core/dynamics (it speaks Eigen).
#pragma once

#include <Eigen/Core>
#include <array>

#include "core/engine/Model.h"

namespace quarn::dynamics {

struct DynamicSystem {
    Eigen::Matrix4d K = Eigen::Matrix4d::Zero();  // 1/h, dM/dt = E + K M
    Eigen::Vector4d E = Eigen::Vector4d::Zero();  // mol/h, the Level III emissions
    double kgPerMol = 0;                          // molar mass / 1000
};

// The system of a model whose ComputeModel succeeded.
DynamicSystem MakeDynamicSystem(const Model& model);

enum class SteadyStateKind {
    Ok,
    NoEmission,     // nothing is emitted
    NoSteadyState,  // a compartment that receives chemical loses none, directly or through others
    NotFinite       // the steady state is beyond the range of a double (or a capacity is zero)
};

struct SteadyState {
    SteadyStateKind kind = SteadyStateKind::Ok;
    // Whether each compartment receives chemical (by emission, or by transfer
    // from one that does). The others hold none at any time.
    std::array<bool, 4> receives{};
    Eigen::Vector4d amountMol = Eigen::Vector4d::Zero();  // mol, Mss
};

// The steady state of the model's emissions: A f = E, Mss = VZ f, solved
// over the compartments that receive chemical.
SteadyState SolveSteadyState(const Model& model, const DynamicSystem& system);

}  // namespace quarn::dynamics
