// The clearance from steady state after the emission stops, with every
// amount as a fraction of its steady state: z(t) = e^{K' t} 1, where
// K'[i][j] = K[i][j] Mss_j / Mss_i. The rise from empty under the constant
// emission is 1 - z(t), and any course of emission and stop is made of such
// pieces, so this one function carries the whole time course. Working in
// fractions keeps a compartment that holds little (air, often) as precise as
// one that holds much.
//
// Usually K' has four distinct real eigenvalues and each fraction is a sum
// of four exponentials, z_i(t) = sum_k a_ik e^{l_k t}, cheap to evaluate at
// any t. When the eigenvectors are nearly parallel (eigenvalues close
// together) or complex, such sums cancel and lose their digits; the
// fractions then come from the matrix exponential itself (Pade, with scaling
// and squaring). Private to core/dynamics.
#pragma once

#include <Eigen/Core>
#include <array>

#include "core/dynamics/DynamicSystem.h"
#include "core/dynamics/TimeCourse.h"

namespace quarn::dynamics {

// A part's fraction left at a time, and its rate of change (1/h).
struct Fraction {
    double z;
    double dz;
};

class Clearance {
public:
    // `steady` must be Ok. Compartments that hold nothing at steady state
    // are cut loose and stay at zero.
    Clearance(const DynamicSystem& system, const SteadyState& steady);

    // Whether a part holds chemical at steady state (the total does).
    bool Holds(int part) const { return holds_[part]; }
    double SteadyStateMol(int part) const { return mss_[part]; }

    // The fraction of the steady state left in a part (a compartment or the
    // total) t hours after the emission stops, and its rate of change.
    Fraction At(int part, double t) const;
    // The four compartments' fractions at t (0 where a compartment holds none).
    Eigen::Vector4d Fractions(double t) const;

    // A first guess of a part's time scale (h): 1 / its initial rate of
    // clearance, E / Mss, or for a part not emitted into, 1 / the slowest rate.
    double TimeScale(int part) const { return scale_[part]; }

private:
    std::array<bool, kTimeCourseParts> holds_{};
    std::array<double, kTimeCourseParts> mss_{};                   // mol
    std::array<double, kTimeCourseParts> scale_{};                 // h
    Eigen::Matrix4d scaled_ = Eigen::Matrix4d::Zero();             // K', 1/h
    Eigen::Vector4d start_ = Eigen::Vector4d::Zero();              // z(0): 1 where a compartment holds chemical
    std::array<Eigen::Vector4d, kTimeCourseParts> weight_{};       // part = weight . z
    bool sums_ = false;                                            // the sums of exponentials hold their digits
    Eigen::Vector4d rate_ = Eigen::Vector4d::Zero();               // 1/h, the eigenvalues, all < 0
    Eigen::Matrix4d termOf_ = Eigen::Matrix4d::Zero();             // z_i(t) = sum_k termOf_(i, k) e^{rate_k t}
    std::array<Eigen::Vector4d, kTimeCourseParts> coefficient_{};  // the same per part
};

}  // namespace quarn::dynamics
