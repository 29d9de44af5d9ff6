// Names of every field of the model records, for writers that list them all
// (the batch tool's JSON lines). Each Visit calls f(name, value) in declaration order.
#pragma once

#include <type_traits>

#include "core/engine/Model.h"

namespace quarn {
// Accepts a record of type Environment, const or not. For a const object R is deduced as const
// Environment, and without remove_const_t the constraint would then match no overload. The
// overloads differ in their constraint alone, so a call picks one by the exact record type; Model
// itself matches none, and its records have to be visited one at a time. The list is kept by hand:
// a field added to the struct but not here still compiles and is silently missing from the output.
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, Environment>
void VisitFields(R& r, F&& f) {
    // A string comes first, then arrays and one plain float, so f must accept std::string, float,
    // Vec4, Vec6, Mat4 and the twelve-entry arrays to compile for this record.
    f("EnvName", r.EnvName);
    f("Area", r.Area);
    f("DepthL12", r.DepthL12);
    f("DepthL3", r.DepthL3);
    f("VolL12", r.VolL12);
    f("VolL3", r.VolL3);
    f("SubVolL3", r.SubVolL3);
    f("VolFrac", r.VolFrac);
    f("Density", r.Density);
    f("BulkDensity", r.BulkDensity);
    f("OrgCarbonFrac", r.OrgCarbonFrac);
    f("FishLipidFrac", r.FishLipidFrac);
    f("AdvResTimeH", r.AdvResTimeH);
    f("AdvResTimeD", r.AdvResTimeD);
    f("AdvFlowL12", r.AdvFlowL12);
    f("AdvFlowL3", r.AdvFlowL3);
    // These two are std::array<float, 12>, a type that no other record uses, so a visitor written
    // just for Vec4, Vec6 and Mat4 fails to compile here.
    f("TransVelMH", r.TransVelMH);
    f("TransVelMY", r.TransVelMY);
}

// Here f must take a std::string, a 16-bit integer, floats and Vec4 arrays. All fields are passed
// whatever the chemical type is, so the visitor also gets the ones that do not apply to it and has
// to consult ChemType to tell them apart.
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, Chemical>
void VisitFields(R& r, F&& f) {
    f("ChemName", r.ChemName);
    // This is the one integer among the visited fields. A visitor with a float overload and no
    // integer one would convert it silently.
    f("ChemType", r.ChemType);
    f("MolMass", r.MolMass);
    f("DataTempC", r.DataTempC);
    f("DataTempK", r.DataTempK);
    f("HalfLifeH", r.HalfLifeH);
    f("HalfLifeD", r.HalfLifeD);
    f("RateConst", r.RateConst);
    f("WatSol_g", r.WatSol_g);
    f("WatSol_mol", r.WatSol_mol);
    f("VapPress", r.VapPress);
    f("SubcooledVP", r.SubcooledVP);
    f("LogKow", r.LogKow);
    f("MeltPtC", r.MeltPtC);
    f("HenryConst", r.HenryConst);
    f("Kow", r.Kow);
    f("Koc", r.Koc);
    f("FugRatio", r.FugRatio);
    f("K_Air_Water", r.K_Air_Water);
    f("K_Soil_Water", r.K_Soil_Water);
    f("K_Sed_Water", r.K_Sed_Water);
    f("K_SusSed_Water", r.K_SusSed_Water);
    f("K_Fish_Water", r.K_Fish_Water);
    f("K_Aerosol_Water", r.K_Aerosol_Water);
    f("K_Water_Air", r.K_Water_Air);
    f("K_Soil_Air", r.K_Soil_Air);
    f("K_Sed_Air", r.K_Sed_Air);
    f("K_SusSed_Air", r.K_SusSed_Air);
    f("K_Fish_Air", r.K_Fish_Air);
    f("K_Aerosol_Air", r.K_Aerosol_Air);
    f("K_Soil_Water_Lkg", r.K_Soil_Water_Lkg);
    f("K_Sed_Water_Lkg", r.K_Sed_Water_Lkg);
    f("K_SusSed_Water_Lkg", r.K_SusSed_Water_Lkg);
    f("K_Fish_Water_Lkg", r.K_Fish_Water_Lkg);
}

// The three fields have three shapes: a 4 by 4 matrix, six phases and four compartments. A generic
// visitor must take the length from the type of the value, not from the name.
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, ZValues>
void VisitFields(R& r, F&& f) {
    f("Sub", r.Sub);
    f("Phase", r.Phase);
    f("Bulk", r.Bulk);
}

// The values arrive as references to the record's own fields, so with a non-const record f may
// also assign to them.
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, Emissions>
void VisitFields(R& r, F&& f) {
    f("AmountL1Kg", r.AmountL1Kg);
    f("AmountL1Mol", r.AmountL1Mol);
    f("RateL2KgH", r.RateL2KgH);
    f("RateL2MolH", r.RateL2MolH);
    f("RateL3KgH", r.RateL3KgH);
    f("RateL3MolH", r.RateL3MolH);
    f("TotalL3KgH", r.TotalL3KgH);
    f("TotalL3MolH", r.TotalL3MolH);
}

// Names such as Fugacity, ConcMol and Percent come back in the overloads for Levels II and III. A
// writer that puts several records into one flat object must add the record's name to keep them
// apart.
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, LevelIResult>
void VisitFields(R& r, F&& f) {
    f("Fugacity", r.Fugacity);
    // Level II has no VZ field of its own, so a reader of its results has to look here.
    f("VZ", r.VZ);
    f("ConcMol", r.ConcMol);
    f("ConcG", r.ConcG);
    f("ConcUgG", r.ConcUgG);
    f("AmountMol", r.AmountMol);
    f("AmountKg", r.AmountKg);
    f("Percent", r.Percent);
    f("ConcDisplay", r.ConcDisplay);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, LevelIIResult>
void VisitFields(R& r, F&& f) {
    f("Fugacity", r.Fugacity);
    f("ConcMol", r.ConcMol);
    f("ConcG", r.ConcG);
    f("ConcUgG", r.ConcUgG);
    f("AmountMol", r.AmountMol);
    f("AmountKg", r.AmountKg);
    f("Percent", r.Percent);
    f("ConcDisplay", r.ConcDisplay);
    f("TotalAmountMol", r.TotalAmountMol);
    f("TotalAmountKg", r.TotalAmountKg);
    f("DReact", r.DReact);
    f("DAdv", r.DAdv);
    f("DReactTotal", r.DReactTotal);
    f("DAdvTotal", r.DAdvTotal);
    f("DTotal", r.DTotal);
    f("ReactRateMol", r.ReactRateMol);
    f("AdvRateMol", r.AdvRateMol);
    f("ReactRateKg", r.ReactRateKg);
    f("AdvRateKg", r.AdvRateKg);
    f("ReactPercent", r.ReactPercent);
    f("AdvPercent", r.AdvPercent);
    f("ReactTotalMol", r.ReactTotalMol);
    f("AdvTotalMol", r.AdvTotalMol);
    f("LossTotalMol", r.LossTotalMol);
    f("ReactTotalKg", r.ReactTotalKg);
    f("AdvTotalKg", r.AdvTotalKg);
    f("LossTotalKg", r.LossTotalKg);
    f("ReactPercentTotal", r.ReactPercentTotal);
    f("AdvPercentTotal", r.AdvPercentTotal);
    f("ResTimeReactH", r.ResTimeReactH);
    f("ResTimeAdvH", r.ResTimeAdvH);
    f("ResTimeOverallH", r.ResTimeOverallH);
    f("ResTimeReactD", r.ResTimeReactD);
    f("ResTimeAdvD", r.ResTimeAdvD);
    f("ResTimeOverallD", r.ResTimeOverallD);
}

template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, LevelIIIResult>
void VisitFields(R& r, F&& f) {
    f("Fugacity", r.Fugacity);
    f("VZ", r.VZ);
    // The length is ProcessCount, 14 with the enumerators running from 0 to 13. A process added
    // before ProcessCount lengthens this array without a change here, and shifts the index of
    // those after it.
    f("DProcess", r.DProcess);
    f("DAirWaterDiff", r.DAirWaterDiff);
    f("DSoilAirDiff", r.DSoilAirDiff);
    // Mat4 carries two index conventions in this record: [from][to] here and in the flow,
    // half-time and rate matrices, but [c][p] in the Sub fields. The type does not tell them
    // apart.
    f("DTransfer", r.DTransfer);
    f("DReact", r.DReact);
    f("DAdv", r.DAdv);
    f("DLossTotal", r.DLossTotal);
    f("DReactTotal", r.DReactTotal);
    f("DAdvTotal", r.DAdvTotal);
    f("DTotal", r.DTotal);
    f("EquivFlow", r.EquivFlow);
    f("TransHalfTimeH", r.TransHalfTimeH);
    f("TransHalfTimeD", r.TransHalfTimeD);
    f("TransRateMol", r.TransRateMol);
    f("TransRateKg", r.TransRateKg);
    f("AmountMol", r.AmountMol);
    f("AmountKg", r.AmountKg);
    f("TotalAmountMol", r.TotalAmountMol);
    f("TotalAmountKg", r.TotalAmountKg);
    f("Percent", r.Percent);
    f("SubAmountMol", r.SubAmountMol);
    f("SubAmountG", r.SubAmountG);
    f("SubAmountKg", r.SubAmountKg);
    f("SubPercent", r.SubPercent);
    f("ConcMol", r.ConcMol);
    f("ConcG", r.ConcG);
    f("ConcKgM3", r.ConcKgM3);
    f("SubConcMol", r.SubConcMol);
    f("SubConcG", r.SubConcG);
    f("SubConcKgM3", r.SubConcKgM3);
    f("ConcUgGAerosol", r.ConcUgGAerosol);
    f("ConcUgGSusPart", r.ConcUgGSusPart);
    f("ConcUgGSoilSolids", r.ConcUgGSoilSolids);
    f("ConcUgGSedSolids", r.ConcUgGSedSolids);
    f("ReactRateMol", r.ReactRateMol);
    f("AdvRateMol", r.AdvRateMol);
    f("ReactRateKg", r.ReactRateKg);
    f("AdvRateKg", r.AdvRateKg);
    f("ReactPercent", r.ReactPercent);
    f("AdvPercent", r.AdvPercent);
    f("ReactTotalMol", r.ReactTotalMol);
    f("AdvTotalMol", r.AdvTotalMol);
    f("LossTotalMol", r.LossTotalMol);
    f("ReactTotalKg", r.ReactTotalKg);
    f("AdvTotalKg", r.AdvTotalKg);
    f("LossTotalKg", r.LossTotalKg);
    f("ReactPercentTotal", r.ReactPercentTotal);
    f("AdvPercentTotal", r.AdvPercentTotal);
    f("ResTimeReactH", r.ResTimeReactH);
    f("ResTimeAdvH", r.ResTimeAdvH);
    f("ResTimeOverallH", r.ResTimeOverallH);
    f("ResTimeReactD", r.ResTimeReactD);
    f("ResTimeAdvD", r.ResTimeAdvD);
    f("ResTimeOverallD", r.ResTimeOverallD);
    f("ConcDisplay", r.ConcDisplay);
}

}  // namespace quarn
