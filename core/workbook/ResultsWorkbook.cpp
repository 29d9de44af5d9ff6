#include "core/workbook/ResultsWorkbook.h"

#include <array>
#include <vector>

#include "core/workbook/SheetWriter.h"
#include "core/workbook/WorkbookFile.h"

namespace quarn {
namespace {

// The position is the compartment number used all through this code: the same c reads Area[c],
// HalfLifeH[c] and RateL3KgH[c]. Another order here would put names beside the numbers of other
// compartments.
const std::array<const char*, 4> kCompartments = {"Air", "Water", "Soil", "Sediment"};
const std::array<const char*, 6> kPhases = {"Air", "Water", "Soil", "Sediment", "Suspended Particles", "Fish"};

// The Level III sub-compartments in the order the window lists them:
// compartment, phase (-1 for the bulk row), label.
struct SubRow {
    // Compartment number, and the first index into arrays such as VolFrac[c][p] and
    // SubConcG[c][p].
    int c;
    // Second index into those arrays: 0 is air, 1 water, 2 solid matter and 3 fish, whatever the
    // compartment. A compartment lists just some of them, so numbers can be skipped: air has 0 and
    // 2. The -1 must not reach an array, so both loops over this table handle p < 0 first and
    // continue.
    int p;
    const char* label;
};
// EnvironmentSheet and LevelIIISheet both walk this table, so a row added or moved here changes
// both sheets. The entry {1, 2}, for example, reads VolFrac[1][2] on the one and SubConcG[1][2] on
// the other.
const std::array<SubRow, 14> kSubRows = {{{0, -1, "Air: Bulk"},
                                          {0, 0, "Pure Air"},
                                          {0, 2, "Aerosol"},
                                          {1, -1, "Water: Bulk"},
                                          {1, 1, "Liquid"},
                                          {1, 2, "Susp. Particles"},
                                          {1, 3, "Fish"},
                                          {2, -1, "Soil: Bulk"},
                                          {2, 0, "Air"},
                                          {2, 1, "Water"},
                                          {2, 2, "Solid"},
                                          {3, -1, "Sediment: Bulk"},
                                          {3, 1, "Water"},
                                          {3, 2, "Solid"}}};

// The two compartment numbers index the [from][to] arrays of Level III. Soil to Water is {2, 1}
// and reads DTransfer[2][1]; the opposite direction is a separate element.
struct Route {
    int from;
    int to;
    const char* label;
};
// Water to Soil has no row here; its D value, DTransfer[1][2], appears in the process table of
// LevelIIISheet instead.
const std::array<Route, 7> kRoutes = {{{0, 1, "Air to Water"},
                                       {0, 2, "Air to Soil"},
                                       {1, 0, "Water to Air"},
                                       {1, 3, "Water to Sediment"},
                                       {2, 0, "Soil to Air"},
                                       {2, 1, "Soil to Water"},
                                       {3, 1, "Sediment to Water"}}};

// Marks a value that does not apply, as opposed to Cell(), which leaves the cell empty.
// SheetWriter::Put recognises the exact text "-" and aligns it to the right like a number, so
// another sign here would lose that format.
const Cell kDash("-");

void SummarySheet(SheetWriter& s, const Model& m, const ResultsWorkbookInfo& info) {
    s.Heading({"Item", "Value", "Unit"});
    s.Row({"Program", "QUARN"});
    s.Row({"Version", info.Version});
    s.Row({"Date", info.Date});
    s.Row({"Time", info.Time});
    s.Row({"Simulation ID", info.SimID});
    s.Row({"Comments", info.Comments});
    s.Row({"Chemical name", m.Chemical.ChemName});
    // The type is a code, so it gets the fixed pattern "0" instead of the format that NumberFormat
    // would derive from its value.
    s.Row({"Chemical type", Cell::Fixed(static_cast<float>(m.Chemical.ChemType), "0")});
    s.Row({"Environment", m.Environment.EnvName});
    // A given temperature takes two rows, a missing one a single row of text, so the rows below
    // shift. No chart refers to this sheet, so nothing depends on their position.
    if (info.TemperatureC) {
        s.Row({"Temperature", *info.TemperatureC, "°C"});
        s.Row({"Half-life temperature rule", info.HalfLifeRule});
    } else {
        s.Row({"Temperature", "data temperature"});
    }
    for (int c = 0; c < 4; ++c) {
        // The std::string is needed because two plain character pointers cannot be added; for c =
        // 2 the label becomes "Emission to Soil".
        s.Row({std::string("Emission to ") + kCompartments[c], m.Emissions.RateL3KgH[c], "kg/h"});
    }
    s.Row({"Total emission", m.Emissions.TotalL3KgH, "kg/h"});
}

void ChemicalSheet(SheetWriter& s, const Model& m) {
    const Chemical& k = m.Chemical;
    s.Heading({"Property", "Value", "Unit"});
    s.Row({"Molar Mass", k.MolMass, "g/mol"});
    s.Row({"Data Temperature", k.DataTempC, "°C"});
    s.Row({"Data Temperature", k.DataTempK, "K"});
    // Solubility, vapour pressure, Kow and melting point are printed for type 1 alone. The other
    // types go straight from the data temperature to the partition coefficients.
    if (k.ChemType == 1) {
        s.Row({"Henry's Law Constant", k.HenryConst, "Pa.m³/mol"});
        s.Row({"Water Solubility", k.WatSol_g, "g/m³"});
        s.Row({"Water Solubility", k.WatSol_mol, "mol/m³"});
        s.Row({"Vapour Pressure", k.VapPress, "Pa"});
        s.Row({"Log Kow", Cell::Fixed(k.LogKow, "0.00")});
        s.Row({"Melting Point", k.MeltPtC, "°C"});
        // The fugacity ratio applies to a solid at the data temperature only.
        const bool solid = k.MeltPtC > k.DataTempC;
        // With a melting point of 80 and a data temperature of 25 both values are shown. With 5
        // against 25, or with equal temperatures, both become dashes and the unit of the vapour
        // pressure is left empty.
        s.Row({"Fugacity Ratio", solid ? Cell(k.FugRatio) : kDash});
        s.Row({"Sub-cooled Liquid VP", solid ? Cell(k.SubcooledVP) : kDash, solid ? Cell("Pa") : Cell()});
    }
    s.Blank();
    s.Title("Partition Coefficients");
    s.Heading({"Coefficient", "Dimensionless", "L/kg"});
    // The type decides which coefficients exist and against which phase they are given: types 1
    // and 2 mostly against water, type 3 against air. Any other type leaves the heading without
    // rows. A dash fills the column in which a coefficient has no value, as for Koc, which is
    // given in L/kg only.
    if (k.ChemType == 1) {
        s.Row({"Log Octanol-Water (Log Kow)", Cell::Fixed(k.LogKow, "0.00"), kDash});
        s.Row({"Octanol-Water (Kow)", k.Kow, kDash});
        s.Row({"Organic C-Water", kDash, k.Koc});
        s.Row({"Air-Water (Kaw)", k.K_Air_Water, kDash});
        s.Row({"Soil-Water", k.K_Soil_Water, k.K_Soil_Water_Lkg});
        s.Row({"Sediment-Water", k.K_Sed_Water, k.K_Sed_Water_Lkg});
        s.Row({"Suspended Particles-Water", k.K_SusSed_Water, k.K_SusSed_Water_Lkg});
        s.Row({"Fish-Water (Kfw)", k.K_Fish_Water, k.K_Fish_Water_Lkg});
        s.Row({"Aerosol-Air", k.K_Aerosol_Air, kDash});
    } else if (k.ChemType == 2) {
        s.Row({"Air-Water", k.K_Air_Water, kDash});
        s.Row({"Soil-Water", k.K_Soil_Water, k.K_Soil_Water_Lkg});
        s.Row({"Sediment-Water", k.K_Sed_Water, k.K_Sed_Water_Lkg});
        s.Row({"Susp. Particles-Water", k.K_SusSed_Water, k.K_SusSed_Water_Lkg});
        s.Row({"Fish-Water", k.K_Fish_Water, k.K_Fish_Water_Lkg});
        s.Row({"Aerosol-Water", k.K_Aerosol_Water, kDash});
        s.Row({"Aerosol-Air", k.K_Aerosol_Air, kDash});
    } else if (k.ChemType == 3) {
        s.Row({"Water-Air", k.K_Water_Air, kDash});
        s.Row({"Soil-Air", k.K_Soil_Air, kDash});
        s.Row({"Sediment-Air", k.K_Sed_Air, kDash});
        s.Row({"Susp. Particles-Air", k.K_SusSed_Air, kDash});
        s.Row({"Fish-Air", k.K_Fish_Air, kDash});
        s.Row({"Aerosol-Air", k.K_Aerosol_Air, kDash});
    }
    s.Blank();
    s.Title("Degradation");
    s.Heading({"Half-life", "hours", "days", "Rate constant (1/h)"});
    for (int c = 0; c < 4; ++c) s.Row({kCompartments[c], k.HalfLifeH[c], k.HalfLifeD[c], k.RateConst[c]});
}

void EnvironmentSheet(SheetWriter& s, const Model& m) {
    const Environment& e = m.Environment;
    s.Heading({"Areas and Depths", "Area (m²)", "Depth, Level I & II (m)", "Volume, Level I & II (m³)",
               "Depth, Level III (m)", "Volume, Level III (m³)"});
    for (int c = 0; c < 4; ++c)
        s.Row({kCompartments[c], e.Area[c], e.DepthL12[c], e.VolL12[c], e.DepthL3[c], e.VolL3[c]});
    s.Blank();
    s.Title("Environmental Properties");
    s.Heading({"Phase", "Volume fraction", "Volume (m³)", "Density (kg/m³)", "Org. carbon & lipid (g/g)",
               "Advective residence time (h)", "Advective residence time (d)", "Advective flow, Level II (m³/h)",
               "Advective flow, Level III (m³/h)"});
    for (const SubRow& r : kSubRows) {
        // Bulk and phase rows fill the same nine columns with opposite gaps. Residence times and
        // flows belong to the whole compartment, volume fraction and volume to a single phase;
        // density alone is given for both.
        if (r.p < 0) {
            const bool flows = r.c != 2;  // the soil has no advective outflow
            s.Row({r.label, kDash, kDash, e.BulkDensity[r.c], kDash, e.AdvResTimeH[r.c], e.AdvResTimeD[r.c],
                   flows ? Cell(e.AdvFlowL12[r.c]) : kDash, flows ? Cell(e.AdvFlowL3[r.c]) : kDash});
            continue;
        }
        // The dash stands unless one of the three cases below replaces it: suspended particles,
        // fish (its lipid fraction instead of carbon), and the solids of soil and sediment.
        // Aerosol, {0, 2}, matches none and keeps the dash.
        Cell carbon = kDash;
        if (r.c == 1 && r.p == 2) carbon = e.OrgCarbonFrac[1];
        if (r.c == 1 && r.p == 3) carbon = e.FishLipidFrac;
        if (r.c >= 2 && r.p == 2) carbon = e.OrgCarbonFrac[r.c];
        // The volume fractions of pure air and of the water itself are the
        // rest of their compartment, shown as a dash.
        const bool fraction = !((r.c == 0 && r.p == 0) || (r.c == 1 && r.p == 1));
        s.Row({std::string("  ") + r.label, fraction ? Cell(e.VolFrac[r.c][r.p]) : kDash, e.SubVolL3[r.c][r.p],
               e.Density[r.c][r.p], carbon, kDash, kDash, kDash, kDash});
    }
    s.Blank();
    s.Title("Transport Velocities");
    s.Heading({"Parameter", "m/hour", "m/year"});
    // The position is the index into TransVelMH and TransVelMY: "Rain rate", entry 2, reads
    // element 2 of both. The order must therefore follow those arrays, and the loop below counts
    // to the same 12.
    static const std::array<const char*, 12> kVelocities = {
        "Air side air-water MTC",         "Water side air-water MTC",     "Rain rate",
        "Aerosol deposition velocity",    "Soil air phase diffusion MTC", "Soil water phase diffusion MTC",
        "Soil air boundary layer MTC",    "Sediment-water MTC",           "Sediment deposition velocity",
        "Sediment resuspension velocity", "Soil water runoff rate",       "Soil solids runoff rate"};
    for (int i = 0; i < 12; ++i) s.Row({kVelocities[i], e.TransVelMH[i], e.TransVelMY[i]});
}

// The phase table of Levels I and II; returns the row of its first phase.
lxw_row_t PhaseTable(SheetWriter& s, const Model& m, const Vec6& concMol, const Vec6& concG, const Vec6& concUgG,
                     const Vec6& amountMol, const Vec6& amountKg, const Vec6& percent) {
    s.Heading({"Phase", "Z value (mol/m³.Pa)", "VZ (mol/Pa)", "Conc. (mol/m³)", "Conc. (g/m³)", "Conc. (µg/g)",
               "Amount (mol)", "Amount (kg)", "Amount (%)"});
    // Taken after the heading, so it is the row that the first phase is about to fill. LevelISheet
    // builds its chart ranges from it.
    const lxw_row_t first = s.row();
    for (int k = 0; k < 6; ++k) {
        s.Row({kPhases[k], m.ZValues.Phase[k], m.LevelIResult.VZ[k], concMol[k], concG[k],
               k < 2 ? kDash : Cell(concUgG[k]), amountMol[k], amountKg[k], percent[k]});
    }
    return first;
}

void LevelISheet(SheetWriter& s, WorkbookFile& file, const Model& m) {
    const LevelIResult& r = m.LevelIResult;
    s.Heading({"Level I", "Value", "Unit"});
    s.Row({"Fugacity", r.Fugacity, "Pa"});
    s.Row({"Emission", m.Emissions.AmountL1Mol, "mol"});
    s.Row({"Emission", m.Emissions.AmountL1Kg, "kg"});
    s.Row({"Total VZ", m.TotalVZ[0], "mol/Pa"});
    s.Blank();
    // The row must be kept here, because the writer has moved past the table by the time the chart
    // is made.
    const lxw_row_t first = PhaseTable(s, m, r.ConcMol, r.ConcG, r.ConcUgG, r.AmountMol, r.AmountKg, r.Percent);

    // The distribution among the four compartments, as the window's pie.
    lxw_chart* pie = workbook_add_chart(file.book(), LXW_CHART_PIE);
    lxw_chart_series* series = chart_add_series(pie, nullptr, nullptr);
    // The ranges are given as sheet name, first row, first column, last row, last column, counted
    // from 0. The name must equal the one in WriteResultsWorkbook's list, or the chart would point
    // at a sheet that does not exist.
    chart_series_set_categories(series, "Level I", first, 0, first + 3, 0);
    // Column 8 is "Amount (%)", the last of PhaseTable's nine. The end row first + 3 stops at
    // Sediment, leaving out suspended particles and fish.
    chart_series_set_values(series, "Level I", first, 8, first + 3, 8);
    chart_series_set_name(series, "Percent, Level I");
    chart_title_set_name(pie, "Percent, Level I");
    s.Blank();
    // The chart floats over the cells and does not move the writer on, so rows written after this
    // would lie beneath it.
    worksheet_insert_chart(s.sheet(), s.row(), 0, pie);
}

// The tables "Losses by Advection" and "Losses by Reaction" of Level II and
// Level III: the same rows and columns, each level with its own advective
// flows (m³/h) and its own D values and rates. The soil has no advective
// outflow: its row is dashes.
template <class LevelResult>
void LossTables(SheetWriter& s, const Model& m, const Vec4& advFlow, const LevelResult& r) {
    // LevelResult can be any type with the members read below, which lets two unrelated result
    // types share the code. The flows come as an argument because they are part of the
    // Environment, under a different name for each level.
    s.Title("Losses by Advection");
    s.Heading({"Compartment", "Residence time (h)", "Residence time (d)", "Flow rate (m³/h)", "D value (mol/Pa.h)",
               "Rate of loss (mol/h)", "Rate of loss (kg/h)", "% of total losses"});
    const Environment& e = m.Environment;
    for (int c = 0; c < 4; ++c) {
        if (c == 2) {
            s.Row({kCompartments[c], kDash, kDash, kDash, kDash, kDash, kDash, kDash});
            continue;
        }
        s.Row({kCompartments[c], e.AdvResTimeH[c], e.AdvResTimeD[c], advFlow[c], r.DAdv[c], r.AdvRateMol[c],
               r.AdvRateKg[c], r.AdvPercent[c]});
    }
    // Six empty cells carry the total over to column 7, the percentage. A column added to the
    // heading needs one more here, and in the reaction total below.
    s.Row({"Total", Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), r.AdvPercentTotal});
    s.Blank();
    s.Title("Losses by Reaction");
    s.Heading({"Compartment", "Half-life (h)", "Half-life (d)", "Rate constant (1/h)", "D value (mol/Pa.h)",
               "Rate of loss (mol/h)", "Rate of loss (kg/h)", "% of total losses"});
    const Chemical& k = m.Chemical;
    for (int c = 0; c < 4; ++c) {
        s.Row({kCompartments[c], k.HalfLifeH[c], k.HalfLifeD[c], k.RateConst[c], r.DReact[c], r.ReactRateMol[c],
               r.ReactRateKg[c], r.ReactPercent[c]});
    }
    s.Row({"Total", Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), r.ReactPercentTotal});
}

void LevelIISheet(SheetWriter& s, const Model& m) {
    const LevelIIResult& r = m.LevelIIResult;
    s.Heading({"Level II", "Value", "Unit"});
    s.Row({"Fugacity", r.Fugacity, "Pa"});
    s.Row({"Emission rate", m.Emissions.RateL2MolH, "mol/h"});
    s.Row({"Emission rate", m.Emissions.RateL2KgH, "kg/h"});
    s.Row({"Total of VZ products", m.TotalVZ[0], "mol/Pa"});
    s.Row({"Total amount in system", r.TotalAmountMol, "mol"});
    s.Row({"Total amount in system", r.TotalAmountKg, "kg"});
    s.Blank();
    s.Title("System Totals");
    s.Heading(
        {"Loss", "Rate (mol/h)", "Rate (kg/h)", "D value (mol/Pa.h)", "Residence time (h)", "Residence time (d)"});
    s.Row({"Advection", r.AdvTotalMol, r.AdvTotalKg, r.DAdvTotal, r.ResTimeAdvH, r.ResTimeAdvD});
    s.Row({"Reaction", r.ReactTotalMol, r.ReactTotalKg, r.DReactTotal, r.ResTimeReactH, r.ResTimeReactD});
    s.Row({"Total", r.LossTotalMol, r.LossTotalKg, r.DTotal, r.ResTimeOverallH, r.ResTimeOverallD});
    s.Blank();
    s.Title("Concentrations");
    // The returned row is not needed, as this sheet has no chart.
    PhaseTable(s, m, r.ConcMol, r.ConcG, r.ConcUgG, r.AmountMol, r.AmountKg, r.Percent);
    s.Blank();
    // LevelIIISheet passes AdvFlowL3 here; mixing them up would compile, since both are Vec4.
    LossTables(s, m, m.Environment.AdvFlowL12, r);
}

void LevelIIISheet(SheetWriter& s, WorkbookFile& file, const Model& m) {
    const LevelIIIResult& r = m.LevelIIIResult;
    const Environment& e = m.Environment;
    s.Heading({"Mass Balance", "Emission (mol/h)", "Emission (kg/h)", "Fugacity (Pa)", "VZ (mol/Pa)"});
    for (int c = 0; c < 4; ++c) {
        s.Row({kCompartments[c], m.Emissions.RateL3MolH[c], m.Emissions.RateL3KgH[c], r.Fugacity[c], r.VZ[c]});
    }
    // Fugacity and VZ differ between the compartments at Level III and are not summed, hence the
    // dashes.
    s.Row({"Total", m.Emissions.TotalL3MolH, m.Emissions.TotalL3KgH, kDash, kDash});
    s.Blank();
    s.Title("Amounts in the Environment");
    s.Heading({"Compartment", "Amount (mol)", "Amount (kg)", "Amount (%)"});
    // First data row of the amounts, Air, kept for the chart at the end of this function.
    const lxw_row_t amounts = s.row();
    for (int c = 0; c < 4; ++c) s.Row({kCompartments[c], r.AmountMol[c], r.AmountKg[c], r.Percent[c]});
    s.Row({"Total", r.TotalAmountMol, r.TotalAmountKg});
    s.Blank();
    s.Title("Loss Rates and Residence Times");
    s.Heading({"Loss", "Rate (mol/h)", "Rate (kg/h)", "Residence time (h)", "Residence time (d)"});
    s.Row({"Advection", r.AdvTotalMol, r.AdvTotalKg, r.ResTimeAdvH, r.ResTimeAdvD});
    s.Row({"Reaction", r.ReactTotalMol, r.ReactTotalKg, r.ResTimeReactH, r.ResTimeReactD});
    s.Row({"Overall", r.LossTotalMol, r.LossTotalKg, r.ResTimeOverallH, r.ResTimeOverallD});
    s.Blank();
    s.Title("Phase Properties");
    s.Heading({"Phase", "Z value (mol/m³.Pa)", "Amount (mol)", "Amount (kg)", "Amount (%)", "Conc. (mol/m³)",
               "Conc. (g/m³)", "Conc. (µg/g of solids)"});
    for (const SubRow& row : kSubRows) {
        // A bulk row takes its amounts from the arrays per compartment, a phase row from the Sub
        // arrays with [c][p]. Both fill eight columns, so the numbers stay under the one heading.
        if (row.p < 0) {
            s.Row({row.label, m.ZValues.Bulk[row.c], r.AmountMol[row.c], r.AmountKg[row.c], r.Percent[row.c],
                   r.ConcMol[row.c], r.ConcG[row.c], kDash});
            continue;
        }
        // The concentration in solids is a separate member for each compartment, not an array, so
        // each solid phase (p = 2) is matched by hand. Liquid, air and fish rows keep the dash.
        Cell solids = kDash;
        if (row.c == 0 && row.p == 2) solids = r.ConcUgGAerosol;
        if (row.c == 1 && row.p == 2) solids = r.ConcUgGSusPart;
        if (row.c == 2 && row.p == 2) solids = r.ConcUgGSoilSolids;
        if (row.c == 3 && row.p == 2) solids = r.ConcUgGSedSolids;
        const int c = row.c, p = row.p;
        s.Row({std::string("  ") + row.label, m.ZValues.Sub[c][p], r.SubAmountMol[c][p], r.SubAmountKg[c][p],
               r.SubPercent[c][p], r.SubConcMol[c][p], r.SubConcG[c][p], solids});
    }
    s.Blank();
    LossTables(s, m, e.AdvFlowL3, r);
    s.Blank();
    s.Title("Intermedia Transport");
    s.Heading({"Route", "Half-time (h)", "Half-time (d)", "Equiv. flow (m³/h)", "D value (mol/Pa.h)",
               "Rate of transport (mol/h)", "Rate of transport (kg/h)"});
    for (const Route& t : kRoutes) {
        s.Row({t.label, r.TransHalfTimeH[t.from][t.to], r.TransHalfTimeD[t.from][t.to], r.EquivFlow[t.from][t.to],
               r.DTransfer[t.from][t.to], r.TransRateMol[t.from][t.to], r.TransRateKg[t.from][t.to]});
    }
    s.Blank();
    s.Title("Process D Values");
    // Two lists stand side by side here, single processes on the left and combined values on the
    // right. A row does not tie its halves together: "Rain dissolution to soil" merely stands
    // beside "Water-Air exchange". The number in DProcess[] belongs to the label, so a row must be
    // moved together with its index.
    s.Heading({"Individual process", "D value (mol/Pa.h)", "Total", "D value (mol/Pa.h)"});
    // The window's order: the two runoff processes before the sediment ones.
    s.Row({"Air-Water diffusion (air-side)", r.DProcess[0]});
    s.Row({"Air-Water diffusion (water-side)", r.DProcess[1], "Air-Water diffusion", r.DAirWaterDiff});
    s.Row({"Rain dissolution to water", r.DProcess[2], "Air-Water exchange", r.DTransfer[0][1]});
    s.Row({"Rain dissolution to soil", r.DProcess[3], "Water-Air exchange", r.DTransfer[1][0]});
    s.Row({"Aerosol deposition to water", r.DProcess[4]});
    s.Row({"Aerosol deposition to soil", r.DProcess[5], "Soil-Air diffusion", r.DSoilAirDiff});
    s.Row({"Soil-Air diffusion (air-phase)", r.DProcess[6], "Air-Soil exchange", r.DTransfer[0][2]});
    s.Row({"Soil-Air diffusion (water-phase)", r.DProcess[7], "Soil-Air exchange", r.DTransfer[2][0]});
    s.Row({"Soil-Air diffusion (boundary layer)", r.DProcess[8]});
    s.Row({"Soil-Water runoff (water)", r.DProcess[12], "Water-Soil exchange", r.DTransfer[1][2]});
    s.Row({"Soil-Water runoff (solids)", r.DProcess[13], "Soil-Water exchange", r.DTransfer[2][1]});
    s.Row({"Water-Sediment diffusion", r.DProcess[9]});
    s.Row({"Water-Sediment deposition", r.DProcess[10], "Sediment-Water exchange", r.DTransfer[3][1]});
    s.Row({"Sediment-Water resuspension", r.DProcess[11], "Water-Sediment exchange", r.DTransfer[1][3]});

    // The amounts per compartment over orders of magnitude: a logarithmic
    // value axis, as a column chart.
    lxw_chart* chart = workbook_add_chart(file.book(), LXW_CHART_COLUMN);
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    // The four rows from amounts on are the compartments; the row "Total" after them is left out,
    // as its column would stand beside its own parts.
    chart_series_set_categories(series, "Level III", amounts, 0, amounts + 3, 0);
    // Column 2 is "Amount (kg)" and must agree with the series name and the axis title below.
    chart_series_set_values(series, "Level III", amounts, 2, amounts + 3, 2);
    chart_series_set_name(series, "Amount (kg)");
    chart_title_set_name(chart, "Amount (kg), Level III");
    chart_axis_set_log_base(chart->y_axis, 10);
    chart_axis_set_name(chart->y_axis, "Amount (kg)");
    // With a single series, the title already says what a legend would.
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    // The widest tables of this sheet fill columns 0 to 7, so column 9 places the chart at the top
    // right with one column free between.
    worksheet_insert_chart(s.sheet(), 0, 9, chart);
}

}  // namespace

std::string WriteResultsWorkbook(const std::string& path, const Model& model, const ResultsWorkbookInfo& info) {
    // A file that could not be opened has no book, and every library call below needs one, so this
    // is tested first.
    WorkbookFile file(path, false);
    if (file.book() == nullptr) return file.error();
    const std::string title = "QUARN results: " + model.Chemical.ChemName;
    // A copy, so that an empty version can be filled in while the caller's info stays as it was.
    // It must be filled before the comments text below is built from it.
    ResultsWorkbookInfo filled = info;
    if (filled.Version.empty()) filled.Version = QUARN_VERSION;
    const std::string comments = "Written by QUARN " + filled.Version;
    lxw_doc_properties properties{};
    // The properties hold bare pointers, so title and comments are named strings that live past
    // workbook_set_properties; a temporary would be gone by then. The casts only satisfy the char*
    // members.
    properties.title = const_cast<char*>(title.c_str());
    properties.subject = const_cast<char*>("Environmental fate by the fugacity method, Levels I, II and III");
    properties.author = const_cast<char*>("QUARN");
    properties.comments = const_cast<char*>(comments.c_str());
    workbook_set_properties(file.book(), &properties);

    // One set of formats serves all six sheets, so a number pattern used on several of them is
    // created once.
    WorkbookFormats formats(file.book());
    const char* names[] = {"Summary", "Chemical", "Environment", "Level I", "Level II", "Level III"};
    std::vector<lxw_worksheet*> sheets;
    // The sheets are added before any is filled: the tabs get this order, and a failure returns
    // before rows are written. The indexes 0 to 5 used below follow this list.
    for (const char* name : names) {
        lxw_worksheet* sheet = file.AddSheet(name);
        if (sheet == nullptr) return file.error();
        sheets.push_back(sheet);
    }
    {
        // The braces end the writer's life right after its sheet is filled, which is when the
        // column widths are set. Without them the writers would last until after Commit, too late
        // for the widths to be saved.
        SheetWriter s(sheets[0], formats);
        SummarySheet(s, model, filled);
    }
    {
        SheetWriter s(sheets[1], formats);
        ChemicalSheet(s, model);
    }
    {
        SheetWriter s(sheets[2], formats);
        EnvironmentSheet(s, model);
    }
    {
        SheetWriter s(sheets[3], formats);
        LevelISheet(s, file, model);
    }
    {
        SheetWriter s(sheets[4], formats);
        LevelIISheet(s, model);
    }
    {
        SheetWriter s(sheets[5], formats);
        LevelIIISheet(s, file, model);
    }
    // Nothing written above counts until this succeeds; its text is the function's result, empty
    // on success.
    return file.Commit();
}

}  // namespace quarn
