// The columns the Level II and Level III grids share: the losses and the
// residence times.
#include "gui/views/frmResultsParts.h"

namespace quarn {

namespace {

const QString kDash = QStringLiteral("-");

// A compartment's value, or a dash for the soil's advection.
void PutLoss(const ResultGrid& g, int column, int c, float value, bool advection) {
    // Compartment c goes to row c + 3, so index 0 lands in row 3 and index 3 in row 6, just above
    // the total. For the soil's advection the value passed in is ignored, whatever it holds.
    if (advection && c == Soil) {
        g.Put(c + 3, column, kDash);
    } else {
        g.Num(c + 3, column, value);
    }
}

}  // namespace

// Any process but Advection takes the half-lives, None included, whereas FillLossRate writes
// nothing for None.
void FillLossTime(const ResultGrid& g, const Model& m, LossProcess process, int i) {
    if (i < 0 || i > 1) return;
    g.Bold(2, 1, i == 0 ? QStringLiteral("hours") : QStringLiteral("days"));
    if (process == LossProcess::Advection) {
        const Vec4& time = i == 0 ? m.Environment.AdvResTimeH : m.Environment.AdvResTimeD;
        // Only this branch writes the heading in row 1; the reaction branch leaves the text
        // already there.
        g.Bold(1, 1, QStringLiteral("Time"));
        for (int c = 0; c < 4; ++c) PutLoss(g, 1, c, time[c], true);
    } else {
        const Vec4& halfLife = i == 0 ? m.Chemical.HalfLifeH : m.Chemical.HalfLifeD;
        for (int c = 0; c < 4; ++c) PutLoss(g, 1, c, halfLife[c], false);
    }
}

template <class Result>
void FillLossRate(const ResultGrid& g, const Result& r, LossProcess process, int i) {
    // None must leave here: the choice of rate below tests only for advection and would treat None
    // as a reaction.
    if (i < 0 || i > 1 || process == LossProcess::None) return;
    g.Bold(2, 4, i == 0 ? QStringLiteral("mol/h") : QStringLiteral("kg/h"));
    const bool advection = process == LossProcess::Advection;
    const Vec4& rate = advection ? (i == 0 ? r.AdvRateMol : r.AdvRateKg) : (i == 0 ? r.ReactRateMol : r.ReactRateKg);
    for (int c = 0; c < 4; ++c) PutLoss(g, 4, c, rate[c], advection);
}

// Leaves columns 1 and 4 to FillLossTime and FillLossRate, because those change with the chosen
// unit and these do not.
template <class Result>
void FillAdvectionColumns(const ResultGrid& g, const Vec4& flow, const Result& r) {
    for (int c = 0; c < 4; ++c) {
        PutLoss(g, 2, c, flow[c], true);
        PutLoss(g, 3, c, r.DAdv[c], true);
        PutLoss(g, 5, c, r.AdvPercent[c], true);
    }
    g.Num(7, 5, r.AdvPercentTotal);
}

// Soil has a reaction loss like the other compartments, so the values go straight to Num without
// PutLoss and its dash.
template <class Result>
void FillReactionColumns(const ResultGrid& g, const Model& m, const Result& r) {
    for (int c = 0; c < 4; ++c) {
        g.Num(c + 3, 2, m.Chemical.RateConst[c]);
        g.Num(c + 3, 3, r.DReact[c]);
        g.Num(c + 3, 5, r.ReactPercent[c]);
    }
    g.Num(7, 5, r.ReactPercentTotal);
}

// With unitRow 2, the unit goes in row 2 and the advection, reaction and overall times in rows 3,
// 4 and 5.
template <class Result>
bool FillResidenceTimes(const ResultGrid& g, int unitRow, int column, const Result& r, int i) {
    if (i < 0 || i > 1) return false;
    const bool hours = i == 0;
    g.Bold(unitRow, column, hours ? QStringLiteral("hours") : QStringLiteral("days"));
    g.Num(unitRow + 1, column, hours ? r.ResTimeAdvH : r.ResTimeAdvD);
    g.Num(unitRow + 2, column, hours ? r.ResTimeReactH : r.ResTimeReactD);
    g.Num(unitRow + 3, column, hours ? r.ResTimeOverallH : r.ResTimeOverallD);
    return true;
}

// The template bodies are visible only in this source file, so other files link against these
// instantiations. A further Result type needs its own line for each template it uses, or the link
// fails.
template bool FillResidenceTimes(const ResultGrid&, int, int, const LevelIIResult&, int);
template bool FillResidenceTimes(const ResultGrid&, int, int, const LevelIIIResult&, int);
template void FillLossRate(const ResultGrid&, const LevelIIResult&, LossProcess, int);
template void FillLossRate(const ResultGrid&, const LevelIIIResult&, LossProcess, int);
template void FillAdvectionColumns(const ResultGrid&, const Vec4&, const LevelIIResult&);
template void FillAdvectionColumns(const ResultGrid&, const Vec4&, const LevelIIIResult&);
template void FillReactionColumns(const ResultGrid&, const Model&, const LevelIIResult&);
template void FillReactionColumns(const ResultGrid&, const Model&, const LevelIIIResult&);

}  // namespace quarn
