#include "core/dynamics/Clearance.h"

#include <Eigen/Eigenvalues>
#include <Eigen/LU>
#include <cmath>
#include <unsupported/Eigen/MatrixFunctions>

namespace quarn::dynamics {

namespace {

// The most that the terms of a sum of exponentials may outweigh the sum
// itself (1 at t = 0) before its rounding is too coarse for the times.
constexpr double kMaxCancellation = 1e4;

}  // namespace

Clearance::Clearance(const DynamicSystem& system, const SteadyState& steady) {
    const Eigen::Vector4d& mss = steady.amountMol;
    double total = 0;
    for (int c = 0; c < 4; ++c) {
        holds_[c] = mss(c) > 0;
        mss_[c] = holds_[c] ? mss(c) : 0;
        total += mss_[c];
    }
    holds_[kTimeCourseTotal] = total > 0;
    mss_[kTimeCourseTotal] = total;
    for (int i = 0; i < 4; ++i) {
        weight_[i] = Eigen::Vector4d::Unit(i);
        weight_[kTimeCourseTotal](i) = total > 0 ? mss_[i] / total : 0;
        if (!holds_[i]) {
            scaled_(i, i) = -1;  // cut loose: it receives none and sends none
            continue;
        }
        start_(i) = 1;
        for (int j = 0; j < 4; ++j) {
            if (holds_[j]) scaled_(i, j) = system.K(i, j) * (mss_[j] / mss_[i]);
        }
    }

    const Eigen::EigenSolver<Eigen::Matrix4d> eigen(scaled_, true);
    sums_ = eigen.info() == Eigen::Success && eigen.eigenvalues().imag().isZero(0);
    if (sums_) {
        rate_ = eigen.eigenvalues().real();
        sums_ = (rate_.array() < 0).all();
    }
    if (sums_) {
        const Eigen::Matrix4d V = eigen.eigenvectors().real();
        const Eigen::Vector4d c = V.partialPivLu().solve(start_);
        termOf_ = V * c.asDiagonal();
        for (int part = 0; part < kTimeCourseParts; ++part) {
            coefficient_[part] = termOf_.transpose() * weight_[part];
            if (holds_[part] && !(coefficient_[part].cwiseAbs().sum() <= kMaxCancellation)) sums_ = false;
        }
    }

    // The time scales, only a first guess for the search of the times.
    double slowest = sums_ ? -rate_.maxCoeff() : 0;
    if (!(slowest > 0)) {
        slowest = INFINITY;  // roughly: the slowest compartment's own rate of loss
        for (int i = 0; i < 4; ++i) {
            if (holds_[i]) slowest = std::min(slowest, -scaled_(i, i));
        }
    }
    double totalRate = 0;
    for (int c = 0; c < 4; ++c) {
        const double rate = holds_[c] ? system.E(c) / mss_[c] : 0;
        scale_[c] = 1 / (rate > 0 ? rate : slowest);
        totalRate += total > 0 ? system.E(c) / total : 0;
    }
    scale_[kTimeCourseTotal] = 1 / (totalRate > 0 ? totalRate : slowest);
}

Fraction Clearance::At(int part, double t) const {
    if (sums_) {
        const Eigen::Vector4d e = (rate_ * t).array().exp();
        return {coefficient_[part].dot(e), coefficient_[part].dot(rate_.cwiseProduct(e))};
    }
    const Eigen::Vector4d z = Fractions(t);
    return {weight_[part].dot(z), weight_[part].dot(scaled_ * z)};
}

Eigen::Vector4d Clearance::Fractions(double t) const {
    if (sums_) return termOf_ * (rate_ * t).array().exp().matrix();
    const Eigen::Matrix4d Kt = scaled_ * t;
    return Kt.exp() * start_;
}

}  // namespace quarn::dynamics
