// Pages 2 to 6 of the printed tables: the environment, Level I, Level II and
// the two Level III pages, one writer per section.
#include "core/engine/EnvironmentInputs.h"
#include "core/engine/Model.h"
#include "core/results/ReportLines.h"
#include "core/results/ResultLabels.h"

namespace quarn::report {
namespace {

// Fills a cell that has no value to show, so that the row still has something at each column stop.
// Being a QString, it can stand in for the result of l.F in a conditional expression or as an
// argument.
const QString kDash = QStringLiteral("-");

// The residence time cell of a bulk line: hours, three blanks, days.
QString ResidenceCell(const Lines& l, const Environment& e, int c) {
    // Both figures go out as one text at a single column stop, under the heading "hours   days".
    // The days therefore have no stop of their own and shift with the length of the hours.
    return l.F(e.AdvResTimeH[c]) + QStringLiteral("   ") + l.F(e.AdvResTimeD[c]);
}

}  // namespace

// ---- page 2: the environment --------------------------------------------------

void PrintAreasandDepths(Lines& l, const Model& m) {
    // First section of page 2. It prints its heading at size 12 and then returns to 10, and
    // PrintEnvProp and PrintTransVel go on at that size without setting one themselves.
    const Environment& e = m.Environment;
    l.Empty();
    l.Size(12);
    l.Line("ENVIRONMENTAL PARAMETERS");
    l.Size(10);
    // An empty name counts as the standard environment, so a model whose environment was never
    // named prints the same note as one that carries the standard name. The comparison is exact: a
    // name that differs in one letter is printed as a chosen environment.
    if (m.Environment.EnvName.empty() || m.Environment.EnvName == kStandardEnvironmentName) {
        l.Line("Note: All environmental properties are set and can not be changed.");
        l.Line("      They are listed for completeness only.");
    } else {
        // A chosen environment: the page names it, the standard page is as it was.
        l.Line(QStringLiteral("Environment: ") + QString::fromStdString(m.Environment.EnvName));
        l.Line("      Its properties are listed for completeness.");
    }
    l.Empty();
    l.Line(Ul{QStringLiteral("Areas and Depths")});
    l.Empty();
    // The heading is four printed rows that together label each column. Its stops are not quite
    // those of the figures: "Depth for" stands at 48, the depths at 50. To move a column, change
    // its stop in all four heading rows and in the row loop below.
    l.Line(" ", Col{30}, " ", Col{48}, "Depth for", Col{67}, "Volume for", Col{87}, " ", Col{105}, " ");
    l.Line(Col{30}, " ", Col{48}, "Level I and", Col{67}, "Level I and", Col{87}, "Depth for", Col{105}, "Volume for");
    l.Line(Col{30}, "Area", Col{48}, "Level II", Col{67}, "Level II", Col{87}, "Level III", Col{105}, "Level III");
    l.Line(Col{30}, " m²", Col{50}, " m", Col{70}, " m³", Col{90}, " m", Col{108}, " m³");
    for (int c = 0; c < 4; ++c)
        l.Line(kCompartmentLabels[c], Col{30}, l.F(e.Area[c]), Col{50}, l.F(e.DepthL12[c]), Col{67}, l.F(e.VolL12[c]),
               Col{87}, l.F(e.DepthL3[c]), Col{105}, l.F(e.VolL3[c]));
    l.Empty();
}

// The table mixes two kinds of row that fill the same seven column stops. A bulk row describes a
// whole compartment, a sub row one phase inside it, and each puts a dash where the figure belongs
// to the other kind. The two helpers below keep the stops in step with the three heading rows, so
// a change to a stop has to be made in the headings and in both helpers.
void PrintEnvProp(Lines& l, const Model& m) {
    const Environment& e = m.Environment;
    l.Empty();
    l.Line(Ul{QStringLiteral("Environmental Properties")});
    l.Empty();
    l.Line(" ", Col{28}, " ", Col{40}, " ", Col{53}, " ", Col{63}, "Org. Carbon", Col{78}, "Adv. Residence", Col{96},
           "Advective Flow", Col{112}, "Advective Flow");
    l.Line(Col{28}, "Volume", Col{40}, "Volume", Col{53}, "Density", Col{63}, "& Lipid", Col{78}, "Time", Col{96},
           "Rate Level II", Col{112}, "Rate Level III");
    l.Line(Col{28}, "Fractions", Col{40}, " m³", Col{53}, " kg/m³", Col{63}, "g/g", Col{78}, "hours   days", Col{96},
           " m³/h", Col{112}, " m³/h");

    // A bulk line: its density, residence time and flows.
    const auto bulk = [&](const char* label, int c, bool flows) {
        // The flag decides only about the two flow cells; density and residence time are printed
        // either way. Level II and Level III have their own flows, taken from AdvFlowL12 and
        // AdvFlowL3.
        l.Line(label, Col{28}, kDash, Col{40}, kDash, Col{53}, l.F(e.BulkDensity[c]), Col{63}, kDash, Col{78},
               ResidenceCell(l, e, c), Col{96}, flows ? l.F(e.AdvFlowL12[c]) : kDash, Col{112},
               flows ? l.F(e.AdvFlowL3[c]) : kDash);
    };
    // A sub-compartment line: its fraction (or a dash), volume, density and
    // organic carbon or lipid (or a dash).
    const auto sub = [&](const char* label, const QString& fraction, int c, int p, const QString& organic) {
        // The first index is the compartment, the second the phase within it, as in
        // SubVolL3[Soil][Liquid]. The caller passes fraction and organic as finished text, because
        // either may be a dash. The volume is the Level III one.
        l.Line(label, Col{28}, fraction, Col{40}, l.F(e.SubVolL3[c][p]), Col{53}, l.F(e.Density[c][p]), Col{63},
               organic, Col{78}, kDash, Col{96}, kDash, Col{112}, kDash);
    };
    bulk("Air:  Bulk", Air, true);
    // In air and water the main phase, pure air or liquid, shows a dash for its fraction, and only
    // the minor phases show a figure. The six blanks and more in front of a label indent it under
    // its bulk row.
    sub("       Pure Air", kDash, Air, Gas, kDash);
    sub("       Aerosol", l.F(e.VolFrac[Air][Solids]), Air, Solids, kDash);
    bulk("Water: Bulk", Water, true);
    sub("       Liquid", kDash, Water, Liquid, kDash);
    sub("       Susp.Particles ", l.F(e.VolFrac[Water][Solids]), Water, Solids, l.F(e.OrgCarbonFrac[Water]));
    // The column headed "Org. Carbon & Lipid" holds the lipid fraction for fish and the organic
    // carbon fraction for suspended particles, soil solids and sediment solids. The lipid fraction
    // is a single value, not an array by compartment.
    sub("       Fish", l.F(e.VolFrac[Water][Biota]), Water, Biota, l.F(e.FishLipidFrac));
    // The soil has no advective flow.
    bulk("Soil: Bulk", Soil, false);
    // Unlike in air and water, each phase of the soil shows its volume fraction, and the same
    // holds for the sediment below.
    sub("       Air", l.F(e.VolFrac[Soil][Gas]), Soil, Gas, kDash);
    sub("       Liquid", l.F(e.VolFrac[Soil][Liquid]), Soil, Liquid, kDash);
    sub("       Solid", l.F(e.VolFrac[Soil][Solids]), Soil, Solids, l.F(e.OrgCarbonFrac[Soil]));
    bulk("Sediment: Bulk", Sediment, true);
    sub("       Liquid", l.F(e.VolFrac[Sediment][Liquid]), Sediment, Liquid, kDash);
    sub("       Solid", l.F(e.VolFrac[Sediment][Solids]), Sediment, Solids, l.F(e.OrgCarbonFrac[Sediment]));
    l.Empty();
}

// The order of the labels is the order of TransVelMH and TransVelMY: labels[2], "Rain rate",
// stands beside entry 2 of both arrays. Inserting or moving a label without the same change in the
// model would put a velocity under the wrong name. The count of 12 is written both in the array
// and in the loop.
void PrintTransVel(Lines& l, const Model& m) {
    static const char* const labels[12] = {
        "Air side air-water MTC",         "Water side air-water MTC",     "Rain rate",
        "Aerosol deposition velocity",    "Soil air phase diffusion MTC", "Soil water phase diffusion MTC",
        "Soil air boundary layer MTC",    "Sediment-water MTC",           "Sediment deposition velocity",
        "Sediment resuspension velocity", "Soil water runoff rate",       "Soil solids runoff rate"};
    const Environment& e = m.Environment;
    l.Empty();
    l.Line(Ul{QStringLiteral("Transport Velocities")});
    l.Line(Col{40}, " m/hour", Col{60}, " m/year");
    // Both units are read from the model as they are; nothing is converted here.
    for (int i = 0; i < 12; ++i) l.Line(labels[i], Col{40}, l.F(e.TransVelMH[i]), Col{60}, l.F(e.TransVelMY[i]));
    l.Empty();
}

// ---- page 3: Level I ----------------------------------------------------------------

void PrintLevIResults(Lines& l, const Model& m) {
    // The result record does not hold the whole page. The emission comes from Emissions, the Z
    // values from ZValues and the total from TotalVZ, so those must be filled as well before this
    // is called.
    const LevelIResult& r = m.LevelIResult;
    l.Empty();
    l.Size(12);
    l.Line("QUARN RESULTS: Level I");
    l.Empty();
    l.Empty();
    l.Size(10);
    l.Line("Emission ", Col{25}, l.F(m.Emissions.AmountL1Mol) + QStringLiteral(" mol"), Col{45},
           l.F(m.Emissions.AmountL1Kg) + QStringLiteral(" kg"));
    l.Line("Total VZ ", Col{25}, l.F(m.TotalVZ[0]) + QStringLiteral(" mol/Pa"));
    l.Line("Fugacity ", Col{25}, l.F(r.Fugacity) + QStringLiteral(" Pa"));
    l.Empty();
    l.Line(Col{25}, "Z Value", Col{37}, "VZ", Col{50}, "Conc.", Col{62}, "Conc.", Col{74}, "Conc.", Col{90}, "Amount",
           Col{103}, "Amount", Col{115}, "Amount");
    l.Line(Col{25}, "mol/m³Pa", Col{37}, "mol/Pa", Col{50}, "mol/m³", Col{62}, "g/m³", Col{74}, "µg/g of solid",
           Col{90}, "mol", Col{103}, "kg", Col{115}, "%");
    // The concentration per gram of solid is left as a dash for k = 0 and 1, air and water. From k
    // = 2, soil, up to k = 5, fish, ConcUgG[k] is printed. This relies on kPhaseLabels keeping air
    // and water first.
    for (int k = 0; k < 6; ++k)
        l.Line(kPhaseLabels[k], Col{25}, l.F(m.ZValues.Phase[k]), Col{37}, l.F(r.VZ[k]), Col{50}, l.F(r.ConcMol[k]),
               Col{62}, l.F(r.ConcG[k]), Col{74}, k < 2 ? kDash : l.F(r.ConcUgG[k]), Col{90}, l.F(r.AmountMol[k]),
               Col{103}, l.F(r.AmountKg[k]), Col{115}, l.F(r.Percent[k]));
}

// ---- page 4: Level II -----------------------------------------------------------------

void PrintSystemTotals(Lines& l, const Model& m) {
    // First section of page 4. Its title covers the whole page, and the size of 10 set after it
    // also serves PrintConcentrations and PrintL2Losses.
    const LevelIIResult& r = m.LevelIIResult;
    l.Size(12);
    l.Line("QUARN RESULTS: LEVEL II");
    l.Empty();
    l.Empty();
    l.Size(10);
    l.Line(Ul{QStringLiteral("System Totals")});
    l.Empty();
    l.Line("Emission Rate ", Col{25}, l.F(m.Emissions.RateL2MolH) + QStringLiteral(" mol/h"), Col{45},
           l.F(m.Emissions.RateL2KgH) + QStringLiteral(" kg/h"));
    l.Line("Total of VZ ", Col{25}, l.F(m.TotalVZ[0]) + QStringLiteral(" mol/Pa"));
    l.Line("Fugacity ", Col{25}, l.F(r.Fugacity) + QStringLiteral(" Pa"));
    // The long label needs more room, so the amounts stand at columns 45 and 65, where the
    // emission rate above uses 25 and 45.
    l.Line("Total Amount of Chemical in System ", Col{45}, l.F(r.TotalAmountMol) + QStringLiteral(" mol"), Col{65},
           l.F(r.TotalAmountKg) + QStringLiteral(" kg"));
    l.Empty();
    l.Line(Col{25}, "Losses", Col{37}, "Losses", Col{50}, "D Values", Col{65}, "Residence Time", Col{85},
           "Residence Time");
    l.Line(Col{25}, "mol", Col{37}, "kg", Col{50}, "mol/Pa.h", Col{65}, "hours", Col{85}, "days");
    // The three rows share their stops and show losses, D value and residence time for advection,
    // for reaction and for both together. The figures of the total row are read from the model,
    // not added up here, so they are not forced to agree with the two rows above in the last
    // printed digit.
    l.Line("Advection", Col{25}, l.F(r.AdvTotalMol), Col{37}, l.F(r.AdvTotalKg), Col{50}, l.F(r.DAdvTotal), Col{65},
           l.F(r.ResTimeAdvH), Col{85}, l.F(r.ResTimeAdvD));
    l.Line("Reaction", Col{25}, l.F(r.ReactTotalMol), Col{37}, l.F(r.ReactTotalKg), Col{50}, l.F(r.DReactTotal),
           Col{65}, l.F(r.ResTimeReactH), Col{85}, l.F(r.ResTimeReactD));
    l.Line("Total", Col{25}, l.F(r.LossTotalMol), Col{37}, l.F(r.LossTotalKg), Col{50}, l.F(r.DTotal), Col{65},
           l.F(r.ResTimeOverallH), Col{85}, l.F(r.ResTimeOverallD));
    l.Empty();
}

void PrintConcentrations(Lines& l, const Model& m) {
    const LevelIIResult& r = m.LevelIIResult;
    l.Line(Ul{QStringLiteral("Concentrations")});
    l.Empty();
    l.Line(" ", Col{25}, "Z Value", Col{40}, "VZ", Col{51}, "Conc.", Col{64}, "Conc.", Col{75}, "Conc.", Col{89},
           "Amount", Col{100}, "Amount", Col{110}, "Amount");
    l.Line(Col{25}, "mol/m³.Pa", Col{40}, "mol/Pa", Col{51}, "mol/m³", Col{64}, "g/m³", Col{75}, "µg/g of solid",
           Col{89}, "mol", Col{100}, "kg", Col{110}, "%");
    // The Level I and II phases share one VZ array.
    for (int k = 0; k < 6; ++k)
        l.Line(kPhaseLabels[k], Col{25}, l.F(m.ZValues.Phase[k]), Col{40}, l.F(m.LevelIResult.VZ[k]), Col{51},
               l.F(r.ConcMol[k]), Col{64}, l.F(r.ConcG[k]), Col{75}, k < 2 ? kDash : l.F(r.ConcUgG[k]), Col{89},
               l.F(r.AmountMol[k]), Col{100}, l.F(r.AmountKg[k]), Col{110}, l.F(r.Percent[k]));
    l.Empty();
}

// Two tables on the same seven column stops, 25 to 101. The advection table takes its times and
// flows from the environment, the reaction table its half-lives and rate constants from the
// chemical; D values and losses come from the Level II result in both.
void PrintL2Losses(Lines& l, const Model& m) {
    const LevelIIResult& r = m.LevelIIResult;
    const Environment& e = m.Environment;
    l.Line(Ul{QStringLiteral("Losses")});
    l.Empty();
    l.Line("Advection");
    l.Line(Col{25}, "Residence", Col{40}, "Residence", Col{52}, " ", Col{65}, " ", Col{77}, "Rate of", Col{89},
           "Rate of", Col{101}, "");
    l.Line(Col{25}, "Time", Col{40}, "Time", Col{52}, "Flow Rate", Col{65}, "D Values", Col{77}, "Loss", Col{89},
           "Loss", Col{101}, "% of Total");
    l.Line(Col{25}, "hours", Col{40}, "days", Col{52}, "m³/h", Col{65}, "mol/Pa.h", Col{77}, "mol/h", Col{89}, "kg/h",
           Col{101}, "Losses");
    for (int c = 0; c < 4; ++c) {
        if (c == Soil) {  // the soil has no advection
            // The soil keeps its row, with a dash at each of the seven stops, so the table still
            // lists the four compartments in the usual order. The skip works because Soil is the
            // index at which kCompartmentLabels holds "Soil".
            l.Line("Soil", Col{25}, kDash, Col{40}, kDash, Col{52}, kDash, Col{65}, kDash, Col{77}, kDash, Col{89},
                   kDash, Col{101}, kDash);
            continue;
        }
        l.Line(kCompartmentLabels[c], Col{25}, l.F(e.AdvResTimeH[c]), Col{40}, l.F(e.AdvResTimeD[c]), Col{52},
               l.F(e.AdvFlowL12[c]), Col{65}, l.F(r.DAdv[c]), Col{77}, l.F(r.AdvRateMol[c]), Col{89},
               l.F(r.AdvRateKg[c]), Col{101}, l.F(r.AdvPercent[c]));
    }
    // Only the last column has a total, so the line goes straight from the label to stop 101. The
    // value is the model's own and is not summed from the rows above.
    l.Line("Total", Col{101}, l.F(r.AdvPercentTotal));
    l.Empty();
    l.Empty();
    l.Line("Reaction");
    l.Line(Col{25}, "", Col{40}, "", Col{52}, "Rate", Col{65}, "", Col{77}, "Rate of", Col{89}, "Rate of", Col{101},
           "");
    l.Line(Col{25}, "Half-life", Col{40}, "Half-life", Col{52}, "Constant", Col{65}, "D Values", Col{77}, "Loss",
           Col{89}, "Loss", Col{101}, "% of Total");
    l.Line(Col{25}, "hours", Col{40}, "days", Col{52}, "1/h", Col{65}, "mol/Pa.h", Col{77}, "mol/h", Col{89}, "kg/h",
           Col{101}, "Losses");
    const Chemical& ch = m.Chemical;
    // No compartment is skipped here: the soil has no advection, but it does have a reaction row.
    for (int c = 0; c < 4; ++c)
        l.Line(kCompartmentLabels[c], Col{25}, l.F(ch.HalfLifeH[c]), Col{40}, l.F(ch.HalfLifeD[c]), Col{52},
               l.F(ch.RateConst[c]), Col{65}, l.F(r.DReact[c]), Col{77}, l.F(r.ReactRateMol[c]), Col{89},
               l.F(r.ReactRateKg[c]), Col{101}, l.F(r.ReactPercent[c]));
    l.Line("Total", Col{101}, l.F(r.ReactPercentTotal));
    l.Empty();
}

// ---- page 5: Level III mass balance and phases ------------------------------------------

void PrintMassBalance(Lines& l, const Model& m) {
    const LevelIIIResult& r = m.LevelIIIResult;
    const Emissions& em = m.Emissions;
    l.Size(12);
    l.Line("QUARN RESULTS: LEVEL III");
    l.Empty();
    l.Empty();
    l.Size(10);
    l.Line(Ul{QStringLiteral("Mass Balance")});
    l.Empty();
    l.Line(Col{30}, "Emission", Col{50}, "Emission", Col{70}, "Fugacity", Col{90}, "VZ");
    l.Line(Col{30}, "mol/h", Col{50}, "kg/h", Col{70}, "Pa", Col{90}, "mol/Pa");
    // The rates in kg/h are what the user typed on the emissions screen.
    for (int c = 0; c < 4; ++c)
        l.Line(kCompartmentLabels[c], Col{30}, l.F(em.RateL3MolH[c]), Col{50}, It{l.F(em.RateL3KgH[c])}, Col{70},
               l.F(r.Fugacity[c]), Col{90}, l.F(r.VZ[c]));
    // Fugacity and VZ have no total, so this line stops after the two emission columns and leaves
    // the cells at 70 and 90 blank.
    l.Line("Total", Col{30}, l.F(em.TotalL3MolH), Col{50}, l.F(em.TotalL3KgH));
    l.Empty();
    l.Line(Col{26}, " ", Col{40}, " ", Col{56}, "Residence", Col{78}, "Residence");
    l.Line(Col{26}, "Loss Rate", Col{40}, "Loss Rate", Col{56}, "Time", Col{78}, "Time");
    l.Line(Col{26}, "mol/h", Col{40}, "kg/h", Col{56}, "hours", Col{78}, "days");
    // A second table with stops of its own, 26 to 78, for the losses of the whole system.
    // Advection, reaction and overall each read a separate set of fields.
    l.Line("Advection", Col{26}, l.F(r.AdvTotalMol), Col{40}, l.F(r.AdvTotalKg), Col{56}, l.F(r.ResTimeAdvH), Col{78},
           l.F(r.ResTimeAdvD));
    l.Line("Reaction", Col{26}, l.F(r.ReactTotalMol), Col{40}, l.F(r.ReactTotalKg), Col{56}, l.F(r.ResTimeReactH),
           Col{78}, l.F(r.ResTimeReactD));
    l.Line("Overall", Col{26}, l.F(r.LossTotalMol), Col{40}, l.F(r.LossTotalKg), Col{56}, l.F(r.ResTimeOverallH),
           Col{78}, l.F(r.ResTimeOverallD));
    l.Empty();
    l.Line("Amount of Chemical in Environment", Col{50}, l.F(r.TotalAmountMol) + QStringLiteral(" mol"), Col{70},
           l.F(r.TotalAmountKg) + QStringLiteral(" kg"));
    l.Empty();
}

// One bulk row per compartment, followed by the phases it contains. The bulk figures are indexed
// by compartment alone, the phase figures by compartment and phase. Both helpers must keep to the
// stops of the heading.
void PrintPhaseProp(Lines& l, const Model& m) {
    const LevelIIIResult& r = m.LevelIIIResult;
    const ZValues& z = m.ZValues;
    l.Empty();
    l.Size(10);
    l.Line(Ul{QStringLiteral("Phase Properties")});
    l.Empty();
    l.Line(Col{26}, "Z Value", Col{42}, "Amount", Col{56}, "Amount", Col{72}, "Amount", Col{86}, "Conc.", Col{100},
           "Conc.", Col{112}, "Conc.");
    l.Line(Col{26}, "mol/m³Pa", Col{42}, "mol", Col{56}, "kg", Col{72}, "%", Col{86}, "mol/m³", Col{100}, "g/m³",
           Col{112}, "µg/g of solids");
    // A bulk row ends at column 100: the last column, µg/g of solids, applies only to single
    // phases.
    const auto bulk = [&](const char* label, int c) {
        l.Line(label, Col{26}, l.F(z.Bulk[c]), Col{42}, l.F(r.AmountMol[c]), Col{56}, l.F(r.AmountKg[c]), Col{72},
               l.F(r.Percent[c]), Col{86}, l.F(r.ConcMol[c]), Col{100}, l.F(r.ConcG[c]));
    };
    // A sub-phase line, with the concentration on the solids where the phase has one.
    const auto sub = [&](const char* label, int c, int p, const float* solids = nullptr) {
        // The pointer tells "no such figure" apart from a figure of zero. Null leaves the last
        // cell blank, while a concentration of 0 is still passed to l.F and printed. It points
        // into the Level III result, which outlives the call.
        l.Line(label, Col{26}, l.F(z.Sub[c][p]), Col{42}, l.F(r.SubAmountMol[c][p]), Col{56}, l.F(r.SubAmountKg[c][p]),
               Col{72}, l.F(r.SubPercent[c][p]), Col{86}, l.F(r.SubConcMol[c][p]), Col{100}, l.F(r.SubConcG[c][p]),
               Col{112}, solids ? l.F(*solids) : QString());
    };
    bulk("Air:  Bulk", Air);
    sub("       Vapour", Air, Gas);
    sub("       Aerosol", Air, Solids, &r.ConcUgGAerosol);
    bulk("Water: Bulk", Water);
    sub("       Liquid", Water, Liquid);
    sub("       Susp. Part.", Water, Solids, &r.ConcUgGSusPart);
    // No solids figure is passed for fish, so the last cell of this row is blank.
    sub("       Fish", Water, Biota);
    bulk("Soil: Bulk", Soil);
    sub("       Air", Soil, Gas);
    sub("       Liquid", Soil, Liquid);
    sub("       Solid", Soil, Solids, &r.ConcUgGSoilSolids);
    bulk("Sediment: Bulk", Sediment);
    sub("       Water", Sediment, Liquid);
    sub("       Solid", Sediment, Solids, &r.ConcUgGSedSolids);
    l.Empty();
}

// ---- page 6: Level III losses, transport and D values -----------------------------------

void PrintLosses(Lines& l, const Model& m) {
    // First section of page 6. The layout follows the Level II losses, but with different column
    // stops, 30 to 112, and with D values and losses from the Level III result.
    const LevelIIIResult& r = m.LevelIIIResult;
    const Environment& e = m.Environment;
    const Chemical& ch = m.Chemical;
    l.Empty();
    l.Size(10);
    l.Line(Ul{QStringLiteral("Losses")});
    l.Empty();
    l.Line("Advection", Col{30}, "Residence", Col{45}, "Residence", Col{60}, " ", Col{75}, " ", Col{88}, "Rate of",
           Col{100}, "Rate of", Col{112}, "");
    l.Line(Col{30}, "Time", Col{45}, "Time", Col{60}, "Flow Rate", Col{75}, "D Values", Col{88}, "Loss", Col{100},
           "Loss", Col{112}, "% of Total");
    l.Line(Col{30}, "hours", Col{45}, "days", Col{60}, "m³/h", Col{75}, "mol/Pa.h", Col{88}, "mol/h", Col{100}, "kg/h",
           Col{112}, "Losses");
    for (int c = 0; c < 4; ++c) {
        if (c == Soil) {  // the soil has no advection
            // Same rule as in PrintL2Losses: the row stays, filled with a dash at each of its
            // seven stops.
            l.Line("Soil", Col{30}, kDash, Col{45}, kDash, Col{60}, kDash, Col{75}, kDash, Col{88}, kDash, Col{100},
                   kDash, Col{112}, kDash);
            continue;
        }
        // The residence times are the same environment fields that the Level II page prints; the
        // flow is the Level III one, AdvFlowL3 instead of AdvFlowL12.
        l.Line(kCompartmentLabels[c], Col{30}, l.F(e.AdvResTimeH[c]), Col{45}, l.F(e.AdvResTimeD[c]), Col{60},
               l.F(e.AdvFlowL3[c]), Col{75}, l.F(r.DAdv[c]), Col{88}, l.F(r.AdvRateMol[c]), Col{100},
               l.F(r.AdvRateKg[c]), Col{112}, l.F(r.AdvPercent[c]));
    }
    l.Line("Total", Col{112}, l.F(r.AdvPercentTotal));
    l.Empty();
    // The section name shares its line with the first heading row, so the two heading rows after
    // it start with a column stop and leave the label column empty.
    l.Line("Reaction", Col{30}, "Half-life", Col{45}, "Half-life", Col{60}, "Rate", Col{75}, " ", Col{88}, "Rate of",
           Col{100}, "Rate of", Col{112}, "% of Total");
    l.Line(Col{30}, "Time", Col{45}, "Time", Col{60}, "Constant", Col{75}, "D Values", Col{88}, "Loss", Col{100},
           "Loss", Col{112}, "Losses");
    l.Line(Col{30}, "hours", Col{45}, "days", Col{60}, "1/h", Col{75}, "mol/Pa.h", Col{88}, "mol/h", Col{100}, "kg/h",
           Col{112}, "");
    // The half-lives are the user's.
    for (int c = 0; c < 4; ++c)
        l.Line(kCompartmentLabels[c], Col{30}, It{l.F(ch.HalfLifeH[c])}, Col{45}, It{l.F(ch.HalfLifeD[c])}, Col{60},
               l.F(ch.RateConst[c]), Col{75}, l.F(r.DReact[c]), Col{88}, l.F(r.ReactRateMol[c]), Col{100},
               l.F(r.ReactRateKg[c]), Col{112}, l.F(r.ReactPercent[c]));
    l.Line("Total", Col{112}, l.F(r.ReactPercentTotal));
    l.Empty();
}

// Prints one row for each route from one compartment to another. The transport arrays are indexed
// [from][to], so direction matters: [Air][Water] is air to water, [Water][Air] the way back.
// Swapping the two in the table would print the figures of the opposite route.
void PrintIntermedia(Lines& l, const Model& m) {
    struct Route {
        const char* label;
        int from, to;
    };
    // Only these seven pairs are printed; there is none between air and sediment or between soil
    // and sediment, and none from water to soil. The table can be static because it holds no value
    // from the model.
    static const Route routes[7] = {
        {"Air to water", Air, Water},           {"Air to soil", Air, Soil}, {"Water to air", Water, Air},
        {"Water to sediment", Water, Sediment}, {"Soil to air", Soil, Air}, {"Soil to water", Soil, Water},
        {"Sediment to water", Sediment, Water}};
    const LevelIIIResult& r = m.LevelIIIResult;
    l.Empty();
    l.Size(10);
    l.Line(Ul{QStringLiteral("Intermedia Transport")});
    l.Empty();
    // Two of these headings each cover a pair of columns: "Half-times" the hours and days, "Rates
    // of Transport" the kg/h and mol/h. Here kg comes before mol, the reverse of the loss tables,
    // and the rows below follow that order.
    l.Line(Col{32}, "Half-times", Col{58}, "Equiv. Flows", Col{75}, "D Values", Col{90}, "Rates of Transport");
    l.Line(Col{32}, "hours", Col{44}, "days", Col{58}, "m³/h", Col{75}, "mol/Pa.h", Col{90}, "kg/h", Col{105}, "mol/h");
    for (const Route& t : routes)
        l.Line(t.label, Col{32}, l.F(r.TransHalfTimeH[t.from][t.to]), Col{44}, l.F(r.TransHalfTimeD[t.from][t.to]),
               Col{58}, l.F(r.EquivFlow[t.from][t.to]), Col{75}, l.F(r.DTransfer[t.from][t.to]), Col{90},
               l.F(r.TransRateKg[t.from][t.to]), Col{105}, l.F(r.TransRateMol[t.from][t.to]));
    l.Empty();
}

// Sets two independent lists side by side: 14 single processes on the left and 10 totals on the
// right. Sharing a line does not relate them; rain to soil, for example, stands beside the
// soil-air diffusion total.
void PrintProcessDValues(Lines& l, const Model& m) {
    const LevelIIIResult& r = m.LevelIIIResult;
    struct Row {
        const char* individual;
        // Index into DProcess. The same constant is given to ProcessName for the label, so name
        // and value stay together.
        int process;
        const char* total;  // null: no total on this line
        // Read only when total is set; the 0 in the last four rows is a filler and is not printed.
        float totalValue;
    };
    // Must not be static like the tables of labels and routes above: the totals are copied from
    // the result on each call, and a static table would go on showing the first model's figures.
    const Row rows[14] = {
        {ProcessName(AirWaterDiffAirSide), AirWaterDiffAirSide, "Air-Water diffusion", r.DAirWaterDiff},
        {ProcessName(AirWaterDiffWaterSide), AirWaterDiffWaterSide, "Air-Water exchange", r.DTransfer[Air][Water]},
        {ProcessName(RainToWater), RainToWater, "Water-Air exchange", r.DTransfer[Water][Air]},
        {ProcessName(RainToSoil), RainToSoil, "Soil-Air diffusion", r.DSoilAirDiff},
        {ProcessName(AerosolToWater), AerosolToWater, "Air-Soil exchange", r.DTransfer[Air][Soil]},
        {ProcessName(AerosolToSoil), AerosolToSoil, "Soil-Air exchange", r.DTransfer[Soil][Air]},
        {ProcessName(SoilAirDiffAirPhase), SoilAirDiffAirPhase, "Water-Soil exchange", r.DTransfer[Water][Soil]},
        {ProcessName(SoilAirDiffWaterPhase), SoilAirDiffWaterPhase, "Soil-Water exchange", r.DTransfer[Soil][Water]},
        {ProcessName(SoilAirBoundaryLayer), SoilAirBoundaryLayer, "Sediment-Water exchange",
         r.DTransfer[Sediment][Water]},
        {ProcessName(SoilWaterRunoffWater), SoilWaterRunoffWater, "Water-Sediment exchange",
         r.DTransfer[Water][Sediment]},
        {ProcessName(SoilWaterRunoffSolids), SoilWaterRunoffSolids, nullptr, 0},
        {ProcessName(WaterSedimentDiff), WaterSedimentDiff, nullptr, 0},
        {ProcessName(WaterSedimentDeposition), WaterSedimentDeposition, nullptr, 0},
        {ProcessName(SedimentResuspension), SedimentResuspension, nullptr, 0},
    };
    l.Empty();
    l.Size(10);
    l.Line(Ul{QStringLiteral("Process D Values")});
    l.Empty();
    l.Line("Individual", Col{45}, "mol/Pa.h", Col{70}, "Totals", Col{98}, "mol/Pa.h");
    for (const Row& row : rows) {
        // Without this test the last four rows would print a total of zero with no name beside it.
        if (row.total)
            l.Line(row.individual, Col{45}, l.F(r.DProcess[row.process]), Col{70}, row.total, Col{98},
                   l.F(row.totalValue));
        else
            l.Line(row.individual, Col{45}, l.F(r.DProcess[row.process]));
    }
    l.Empty();
}

}  // namespace quarn::report
