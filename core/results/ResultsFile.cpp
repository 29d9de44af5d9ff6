/*
 * Writes the whole results file as comma-separated Windows-1252 text with CRLF line ends.
 * ResultsFileText runs the section writers in file order over one shared FileText, and their
 * sequence is the layout of the file. Each writer passes the items of a line to FileText::Line,
 * where the type of an item selects the Put overload and with it the number format, quoting or
 * conversion. FileText collects the bytes and remembers whether any user text lost a character on
 * the way.
 */
#include "core/results/ResultsFile.h"

#include <string_view>

#include "core/engine/EnvironmentInputs.h"
#include "core/engine/Model.h"
#include "core/environment/Temperature.h"
#include "core/results/ResultLabels.h"
#include "core/results/Windows1252.h"
#include "core/text/FormatNumber.h"

namespace quarn {
namespace {

// The unit symbols as Windows-1252 bytes. Kept apart from the letters that
// follow them, since "\xB0C" would read as one escape.
#define DEG "\xB0"
// These macros rely on the joining of adjacent literals: "m" CUBE "/h" becomes one string at
// compile time.
#define SQ "\xB2"
#define CUBE "\xB3"
#define MICRO "\xB5"

// The item kinds of a line.
struct N {  // number: a blank unless negative, the general text, a blank
    // For a value of 5 the item is a blank, the general text of 5 and a blank; for -5 the leading
    // blank is left out, so the sign takes its place.
    float v;
};
// Without the blanks of N, so the two are not interchangeable: swapping them changes the bytes of
// the file.
struct G {  // general text alone
    float v;
};
struct F {  // display format
    float v;
};
// Holds a reference, so the string must live until Line returns. It is written without quoting,
// and a character it cannot keep does not set the replaced flag.
struct T {  // text written as it is (the date and time)
    const std::string& text;
};
// The lead is part of the item because a quoted cell has to begin with its quote. With a lead of
// three blanks, the name a,b is written as "   a,b" with the blanks inside the quotes.
struct Cell {  // stored text that stays one spreadsheet cell with the literal before it
    const char* lead;
    const std::string& text;
};
// This item brings its own comma in both cases, the dash text included, so the item after it in a
// Line call follows without a separator.
struct SolidsCell {  // a dash cell for the phases without solids, else the number and its comma
    bool dash;
    const char* dashText;
    float v;
};
// The pointer decides, not the value: a concentration of 0 is still written, and only a null
// pointer leaves the cell empty.
struct Optional {  // a number where there is one, nothing otherwise
    const float* v;
};

class FileText {
public:
    // The fold over the comma operator runs the Put calls from left to right, so the items land in
    // the order given. Without items it writes just the line end, which is how the blank lines are
    // made.
    template <class... Items>
    void Line(const Items&... items) {
        (Put(items), ...);
        out_ += "\r\n";
    }

    // Gives out the buffer itself and not a copy, so that ResultsFileText can reserve room in it
    // and finally move it out.
    std::string& bytes() { return out_; }
    bool replaced() const { return replaced_; }

private:
    // Literals are appended byte for byte, so they must already be Windows-1252. The unit symbols
    // come from the macros above for that reason; the process names are plain ASCII. The UTF-8
    // units of ResultLabels would have to be converted first.
    void Put(const char* literal) { out_ += literal; }
    void Put(const std::string& literal) { out_ += literal; }
    void Put(N n) {
        // The test is negated so that NaN, for which every comparison is false, gets the leading
        // blank just as zero does.
        if (!(n.v < 0)) out_ += ' ';
        out_ += GeneralText(n.v, '.');
        out_ += ' ';
    }
    void Put(G g) { out_ += GeneralText(g.v, '.'); }
    // N, G and F all pass '.' here, since a comma inside a number would split it into two cells.
    void Put(F f) { out_ += FormatNumber(f.v, '.'); }
    // The date and time come from the locale, not from the user: a character
    // they cannot keep is not one of the user's to be told about.
    void Put(T t) { AppendWindows1252(out_, t.text); }
    void Put(SolidsCell s) {
        if (s.dash) {
            out_ += s.dashText;
            return;
        }
        // Goes through the N overload, so a solids value looks the same as its neighbours in the
        // row.
        Put(N{s.v});
        out_ += ',';
    }
    void Put(Optional o) {
        if (o.v) Put(N{*o.v});
    }
    void Put(Cell c) {
        // A comma, quote or line break would otherwise split the cell or the
        // line: quote the whole cell, its inner quotes doubled.
        if (c.text.find_first_of(",\"\r\n") == std::string::npos) {
            // In the plain case the lead and the text go straight to the buffer; only the text
            // needs converting, as the lead is a literal.
            out_ += c.lead;
            Text(c.text);
            return;
        }
        std::string cell = c.lead;
        // The append stands on the left of the || on purpose. The other way round, a flag already
        // set would cut the expression short and the text would never be written. The flag is only
        // ever raised, so one loss in any cell is remembered to the end.
        replaced_ = !AppendWindows1252(cell, c.text) || replaced_;
        out_ += '"';
        for (char ch : cell) {
            // Adds one extra quote before the quote itself, so a"b comes out as a""b. The loop
            // covers the lead too, because it is already in the cell.
            if (ch == '"') out_ += '"';
            out_ += ch;
        }
        out_ += '"';
    }
    // The same order as in Put(Cell): append first, then keep an earlier loss.
    void Text(const std::string& text) { replaced_ = !AppendWindows1252(out_, text) || replaced_; }

    std::string out_;
    bool replaced_ = false;
};

// Both arrays are indexed by compartment number, so their order must agree with the constants Air,
// Water, Soil and Sediment of the engine. The second carries the comma with the name.
const char* const kCompartments[4] = {"Air", "Water", "Soil", "Sediment"};
const char* const kCompartmentCells[4] = {"Air,", "Water,", "Soil,", "Sediment,"};

// ChemType decides which blocks appear. Type 1 gets the physical properties and all the
// water-based coefficients, type 2 the water-based coefficients without the octanol and organic
// carbon rows, and type 3 the air-based ones. The aerosol-air coefficient and the half-lives are
// written for each type.
void WriteHeaderAndChemical(FileText& f, const Model& m, const ResultsFileInfo& info) {
    const Chemical& ch = m.Chemical;
    const int type = ch.ChemType;
    f.Line("QUARN");
    f.Line("Version 2.02");
    f.Line("Released May 2003");
    f.Line();
    // User text goes through Cell, here and in the lines below, because a comma in a name would
    // otherwise shift the rest of the row.
    f.Line("CHEMICAL NAME:,", Cell{"   ", ch.ChemName});
    f.Line();
    // A chosen environment is named; the standard one never was, and a file
    // computed in it keeps its bytes.
    if (!m.Environment.EnvName.empty() && m.Environment.EnvName != kStandardEnvironmentName) {
        f.Line("ENVIRONMENT NAME:,", Cell{"   ", m.Environment.EnvName});
        f.Line();
    }
    f.Line("Simulation ID:,", Cell{"  ", info.SimID});
    f.Line("Date:,", T{info.DateText}, ",Time:,", T{info.TimeText});
    f.Line(Cell{"Additional Description/Comments:  ", info.Comments});
    f.Line();
    f.Line("CHEMICAL PARAMETERS");
    f.Line("Chemical Type,", std::to_string(type));
    f.Line();
    f.Line("Molecular Mass,", N{ch.MolMass}, ",g/mol");
    f.Line("Data Temperature,", N{ch.DataTempC}, "," DEG "C");
    // Properties re-expressed at the environment's temperature: the line
    // says from which, so the numbers below are not taken for the data's.
    if (info.DataTempAsGivenC) {
        // Both temperatures go into the note, and an empty note writes no line at all, not even a
        // blank one.
        const std::string note = TemperatureNote(ch.DataTempC, *info.DataTempAsGivenC);
        if (!note.empty()) f.Line(T{note});
    }
    f.Line();
    if (type == 1) {
        f.Line("Henry's Law Constant,", N{ch.HenryConst}, ", Pa.m" CUBE "/mol");
        f.Line("Water Solubility,", N{ch.WatSol_g}, ", g/m" CUBE ",", N{ch.WatSol_mol}, ", mol/m" CUBE);
        f.Line("Vapour Pressure,", N{ch.VapPress}, ", Pa");
        f.Line("Log Kow,", N{ch.LogKow});
        f.Line("Melting Point,", N{ch.MeltPtC}, ", " DEG "C");
        // The fugacity ratio and the sub-cooled liquid pressure matter only for a chemical that is
        // solid at the data temperature. A melting point of 80 with data at 25 prints both lines;
        // at equal temperatures neither is printed.
        if (ch.MeltPtC > ch.DataTempC) {
            f.Line("Fugacity Ratio,", N{ch.FugRatio});
            f.Line("Sub-cooled Liquid Vapour Pressure,", N{ch.SubcooledVP}, ",Pa");
        }
    }
    f.Line();
    // Types 1 and 2 have a second value column in L/kg, which the type 3 rows lack, hence the two
    // headings.
    if (type == 1 || type == 2) f.Line("Partition Coefficients,Dimensionless,(L/kg)");
    if (type == 3) f.Line("Partition Coefficients,Dimensionless");
    if (type == 1) {
        f.Line("Log Octanol-Water,", N{ch.LogKow}, ",-");
        f.Line("Octanol-Water ,", N{ch.Kow}, ",-");
        // Koc exists only in L/kg, so a dash fills the dimensionless column and the number falls
        // into the second.
        f.Line("Organic Carbon-Water (L/kg),-,", N{ch.Koc});
    }
    if (type == 1 || type == 2) {
        f.Line("Air-Water(Kaw),", N{ch.K_Air_Water}, ",-");
        f.Line("Soil-Water,", N{ch.K_Soil_Water}, ",", N{ch.K_Soil_Water_Lkg});
        f.Line("Sediment-Water,", N{ch.K_Sed_Water}, ",", N{ch.K_Sed_Water_Lkg});
        f.Line("Suspended Sediment-Water,", N{ch.K_SusSed_Water}, ",", N{ch.K_SusSed_Water_Lkg});
        f.Line("Fish-Water(Kfw),", N{ch.K_Fish_Water}, ",", N{ch.K_Fish_Water_Lkg});
        // A type 1 chemical has no aerosol-water coefficient: the field holds
        // whatever an earlier type 2 chemical left in it.
        if (type == 1)
            f.Line("Aerosol-Water,-,-");
        else
            f.Line("Aerosol-Water,", N{ch.K_Aerosol_Water}, ",-");
    }
    if (type == 3) {
        f.Line("Water-Air,", N{ch.K_Water_Air});
        f.Line("Soil-Air,", N{ch.K_Soil_Air});
        f.Line("Sediment-Air,", N{ch.K_Sed_Air});
        f.Line("Suspended Sediment-Air ,", N{ch.K_SusSed_Air});
        f.Line("Fish-Air,", N{ch.K_Fish_Air});
    }
    f.Line("Aerosol-Air,", N{ch.K_Aerosol_Air});
    f.Line();
    f.Line("Half-Lives,hours,days");
    for (int c = 0; c < 4; ++c) f.Line(kCompartments[c], ",", N{ch.HalfLifeH[c]}, ",", N{ch.HalfLifeD[c]});
    f.Line();
}

void WriteEnvironment(FileText& f, const Model& m) {
    const Environment& e = m.Environment;
    f.Line("Areas and Depths");
    f.Line();
    f.Line(",,Depth for,Volume for,Depth for,Volume for");
    f.Line(",Area,Level I and Level II,Level I and Level II,Level III,Level III,");
    f.Line(", m" SQ ", m, m" CUBE ", m, m" CUBE ",");
    for (int c = 0; c < 4; ++c)
        f.Line(kCompartmentCells[c], N{e.Area[c]}, ",", N{e.DepthL12[c]}, ",", N{e.VolL12[c]}, ",", N{e.DepthL3[c]},
               ",", N{e.VolL3[c]});
    f.Line();
    f.Line("Environmental Properties");
    f.Line();
    f.Line(",Volume,,,Org.Carbon,Adv.Residence,Advective Flow,Advective Flow");
    f.Line(",Fractions,Volume,Density,& Lipid,Time,Rate Level II,Rate Level III");
    f.Line(",, m" CUBE ",kg/m" CUBE ",g/g,hours, m" CUBE "/h, m" CUBE "/h");
    // The label must end with its comma. The two dashes after it stand for volume fraction and
    // volume, and the one after the density for organic carbon, so the residence time lands in the
    // sixth column.
    const auto bulk = [&](const char* label, int c) {
        f.Line(label, "-,-,", N{e.BulkDensity[c]}, ",-,", N{e.AdvResTimeH[c]}, ",", N{e.AdvFlowL12[c]}, ",",
               N{e.AdvFlowL3[c]});
    };
    bulk("Air: Bulk,", Air);
    // The volumes of the sub-phases are those of Level III. The main phases of air, water and
    // sediment differ here: pure air and liquid water show a dash for the fraction, the sediment's
    // liquid a number.
    f.Line("     Pure Air,-,", N{e.SubVolL3[Air][Gas]}, ",", N{e.Density[Air][Gas]}, ",-,-,-,-");
    f.Line("     Aerosol,", N{e.VolFrac[Air][Solids]}, ",", N{e.SubVolL3[Air][Solids]}, ",", N{e.Density[Air][Solids]},
           ",-,-,-,-");
    bulk("Water: Bulk,", Water);
    f.Line("     Liquid,-,", N{e.SubVolL3[Water][Liquid]}, ",", N{e.Density[Water][Liquid]}, ",-,-,-,-,");
    f.Line("     Susp.Particles,", N{e.VolFrac[Water][Solids]}, ",", N{e.SubVolL3[Water][Solids]}, ",",
           N{e.Density[Water][Solids]}, ",", N{e.OrgCarbonFrac[Water]}, ",-,-,-");
    // The fish row puts its lipid fraction in the column that holds organic carbon for the solids,
    // as the heading says.
    f.Line("     Fish,", N{e.VolFrac[Water][Biota]}, ",", N{e.SubVolL3[Water][Biota]}, ",", N{e.Density[Water][Biota]},
           ",", N{e.FishLipidFrac}, ",-,-");
    // Written out instead of calling bulk, because the soil shows dashes for both advective flows
    // while its residence time is still a number.
    f.Line("Soil: Bulk,-,-,", N{e.BulkDensity[Soil]}, ",-,", N{e.AdvResTimeH[Soil]}, ",-,-");
    f.Line("     Air,", N{e.VolFrac[Soil][Gas]}, ",", N{e.SubVolL3[Soil][Gas]}, ",", N{e.Density[Soil][Gas]}, ",-,-");
    f.Line("     Liquid,", N{e.VolFrac[Soil][Liquid]}, ",", N{e.SubVolL3[Soil][Liquid]}, ",",
           N{e.Density[Soil][Liquid]}, ",-,-");
    f.Line("     Solid,", N{e.VolFrac[Soil][Solids]}, ",", N{e.SubVolL3[Soil][Solids]}, ",", N{e.Density[Soil][Solids]},
           ",", N{e.OrgCarbonFrac[Soil]}, ",-,-,-");
    bulk("Sediment: Bulk,", Sediment);
    f.Line("     Liquid,", N{e.VolFrac[Sediment][Liquid]}, ",", N{e.SubVolL3[Sediment][Liquid]}, ",",
           N{e.Density[Sediment][Liquid]}, ",-,-,-,-");
    f.Line("     Solid,", N{e.VolFrac[Sediment][Solids]}, ",", N{e.SubVolL3[Sediment][Solids]}, ",",
           N{e.Density[Sediment][Solids]}, ",", N{e.OrgCarbonFrac[Sediment]}, ",-,-,-");
    f.Line();
    f.Line("Transport Velocities");
    f.Line(", m/hour, m/year,");
    // The order must follow the index of TransVelMH and TransVelMY. Nothing ties a label to its
    // velocity except its position, so a velocity inserted in one place must be inserted in the
    // other.
    static const char* const labels[12] = {
        "Air side air-water MTC,",         "Water side air-water MTC,",     "Rain rate,",
        "Aerosol deposition velocity,",    "Soil air phase diffusion MTC,", "Soil water phase diffusion MTC,",
        "Soil air boundary layer MTC,",    "Sediment-water MTC,",           "Sediment deposition velocity,",
        "Sediment resuspension velocity,", "Soil water runoff rate,",       "Soil solids runoff rate,"};
    for (int i = 0; i < 12; ++i) f.Line(labels[i], N{e.TransVelMH[i]}, ",", N{e.TransVelMY[i]});
    f.Line();
}

// One fugacity holds for the whole system here, so the summary has a single value and the table
// below spreads the amount over six phases.
void WriteLevelI(FileText& f, const Model& m) {
    const LevelIResult& r = m.LevelIResult;
    f.Line("QUARN RESULTS");
    f.Line("LEVEL I RESULTS");
    f.Line();
    f.Line("Fugacity ,", G{r.Fugacity}, ", Pa");
    f.Line("Emission ,", G{m.Emissions.AmountL1Mol}, ", mol,", G{m.Emissions.AmountL1Kg}, ", kg");
    // Level II writes the same element of TotalVZ, since both levels work with the same VZ
    // products.
    f.Line("Total VZ ,", G{m.TotalVZ[0]}, ", mol/Pa");
    f.Line();
    f.Line(",Z Value,VZ,Conc.,Conc.,Conc.,Amount,Amount,Amount,");
    f.Line(", mol/m" CUBE "Pa, mol/Pa, mol/m" CUBE ", g/m" CUBE "," MICRO "g/g, mol, kg, %");
    // Indexed like Phase, VZ and the concentration arrays. Air and water must stay first, because
    // the loop gives the dash to the indices below 2.
    static const char* const labels[6] = {"Air,", "Water,", "Soil,", "Sediment,", "Susp. Particles,", "Fish,"};
    for (int k = 0; k < 6; ++k)
        f.Line(labels[k], N{m.ZValues.Phase[k]}, ",", N{r.VZ[k]}, ",", N{r.ConcMol[k]}, ",", N{r.ConcG[k]}, ",",
               SolidsCell{k < 2, "   -,", r.ConcUgG[k]}, N{r.AmountMol[k]}, ",", N{r.AmountKg[k]}, ",",
               N{r.Percent[k]});
    f.Line();
}

// Reads its amounts, losses and residence times from the Level II result, but takes the VZ
// products from Level I, the residence times of the flows from the environment and the half-lives
// from the chemical. All of these must have been computed for the same model before the file is
// written.
void WriteLevelII(FileText& f, const Model& m) {
    const LevelIIResult& r = m.LevelIIResult;
    const Environment& e = m.Environment;
    const Chemical& ch = m.Chemical;
    f.Line("LEVEL II RESULTS,");
    f.Line();
    f.Line("System Totals");
    f.Line();
    f.Line("Fugacity,", N{r.Fugacity}, ",Pa");
    // The first number is in the blank-padded general text, the second in the display format; this
    // mix belongs to the file's layout and recurs in the two lines below.
    f.Line("Emission Rate of Chemical,", N{m.Emissions.RateL2MolH}, " ,mol/h,", F{m.Emissions.RateL2KgH}, ",kg/h");
    f.Line("Total of VZ Products,", F{m.TotalVZ[0]}, ",mol/Pa");
    f.Line("Total Amount of Chemical in System,", F{r.TotalAmountMol}, ",moles,", F{r.TotalAmountKg}, ",kg");
    f.Line();
    f.Line(",Losses,Losses,D Values,Residence Time,Residence Time");
    f.Line(",moles,kg,mol/Pa.h,hours,days");
    f.Line("Advection,", N{r.AdvTotalMol}, ",", N{r.AdvTotalKg}, ",", N{r.DAdvTotal}, ",", N{r.ResTimeAdvH}, ",",
           N{r.ResTimeAdvD});
    f.Line("Reaction,", N{r.ReactTotalMol}, ",", N{r.ReactTotalKg}, ",", N{r.DReactTotal}, ",", N{r.ResTimeReactH}, ",",
           N{r.ResTimeReactD});
    f.Line("Total,", N{r.LossTotalMol}, ",", N{r.LossTotalKg}, ",", N{r.DTotal}, ",", N{r.ResTimeOverallH}, ",",
           N{r.ResTimeOverallD});
    f.Line();
    f.Line("Concentrations");
    f.Line();
    f.Line(",Z Value,VZ,Conc.,Conc.,Conc.,Amount,Amount,Amount");
    f.Line(",mol/m" CUBE ".Pa,mol/Pa,mol/m" CUBE ",g/m" CUBE "," MICRO "g/g,mol,kg,%");
    static const char* const labels[6] = {"Air,", "Water,", "Soil,", "Sediment,", "Suspended Particles,", "Fish,"};
    // Level II shares Level I's VZ products: the phases and their capacities
    // are the same.
    for (int k = 0; k < 6; ++k)
        f.Line(labels[k], N{m.ZValues.Phase[k]}, ",", N{m.LevelIResult.VZ[k]}, ",", N{r.ConcMol[k]}, ",", N{r.ConcG[k]},
               ",", SolidsCell{k < 2, "-,", r.ConcUgG[k]}, N{r.AmountMol[k]}, ",", N{r.AmountKg[k]}, ",",
               N{r.Percent[k]});
    f.Line();
    f.Line();
    f.Line("Losses,");
    f.Line();
    f.Line("Advection,");
    f.Line(",Residence,Residence,Flow Rate,D Values,Rate of,Rate of,% of Total,");
    f.Line(",Time,Time,,,Loss,Loss,Losses,");
    f.Line(",hours,days,m" CUBE "/h,mol/Pa.h,mol/h,kg/h");
    for (int c = 0; c < 4; ++c) {
        if (c == Soil) {
            // The seven dashes match the seven numbers of the other rows.
            f.Line("Soil,-,-,-,-,-,-,-");  // the soil has no advective outflow
            continue;
        }
        f.Line(kCompartmentCells[c], N{e.AdvResTimeH[c]}, ",", N{e.AdvResTimeD[c]}, ",", N{e.AdvFlowL12[c]}, ",",
               N{r.DAdv[c]}, ",", N{r.AdvRateMol[c]}, ",", N{r.AdvRateKg[c]}, ",", N{r.AdvPercent[c]});
    }
    f.Line();
    f.Line("Reaction,");
    f.Line(",,,Rate,D Values,Rate of,Rate of,% of Total,");
    f.Line(",Half-Life,,Constant,,Loss,Loss,Losses,");
    f.Line(",hours,days,1/h,mol/Pa.h,mol/h,kg/h,");
    // No compartment is skipped here: the soil loses chemical by reaction even though it has no
    // advective row.
    for (int c = 0; c < 4; ++c)
        f.Line(kCompartmentCells[c], N{ch.HalfLifeH[c]}, ",", N{ch.HalfLifeD[c]}, ",", N{ch.RateConst[c]}, ",",
               N{r.DReact[c]}, ",", N{r.ReactRateMol[c]}, ",", N{r.ReactRateKg[c]}, ",", N{r.ReactPercent[c]});
    f.Line();
}

// Unlike the levels before it, each compartment has its own fugacity here, so the mass balance
// lists one per row and the results are indexed by compartment, by sub-phase or by a pair of
// compartments. The sections run from totals to phases, losses, transport between compartments and
// finally the single process D values.
void WriteLevelIII(FileText& f, const Model& m) {
    const LevelIIIResult& r = m.LevelIIIResult;
    const Environment& e = m.Environment;
    const Chemical& ch = m.Chemical;
    const Emissions& em = m.Emissions;
    f.Line("LEVEL III RESULTS");
    f.Line();
    f.Line("Mass Balance");
    f.Line();
    f.Line(",Emission,Emission,Fugacity,VZ");
    f.Line(",mol/h,kg/h,Pa,mol/Pa");
    for (int c = 0; c < 4; ++c)
        f.Line(kCompartmentCells[c], N{em.RateL3MolH[c]}, ",", N{em.RateL3KgH[c]}, ",", N{r.Fugacity[c]}, ",",
               N{r.VZ[c]});
    // Ends after the emissions: a sum of fugacities would have no meaning, so those cells are left
    // out.
    f.Line("Total,", N{em.TotalL3MolH}, ",", N{em.TotalL3KgH});
    f.Line();
    f.Line("Amount of Chemical in Environment,", G{r.TotalAmountMol}, " moles,", N{r.TotalAmountKg}, ", kg");
    f.Line();
    f.Line(",Loss Rate,Loss Rate,Residence Time,Residence Time");
    f.Line(",mol/h,kg/h,hours,days");
    f.Line("Advection,", N{r.AdvTotalMol}, ",", N{r.AdvTotalKg}, ",", N{r.ResTimeAdvH}, ",", N{r.ResTimeAdvD});
    f.Line("Reaction,", N{r.ReactTotalMol}, ",", N{r.ReactTotalKg}, ",", N{r.ResTimeReactH}, ",", N{r.ResTimeReactD});
    f.Line("Overall,", N{r.LossTotalMol}, ",", N{r.LossTotalKg}, ",", N{r.ResTimeOverallH}, ",", N{r.ResTimeOverallD});
    f.Line();
    f.Line("Phase Properties");
    f.Line();
    f.Line(",Z Value,Amount,Amount,Amount,Conc.,Conc.,Conc.");
    f.Line(",mol/m" CUBE "Pa,mol,kg,%,mol/m" CUBE ",g/m" CUBE "," MICRO "g/g of solids");
    // The row ends with a comma and an empty cell, since the last column is for concentrations in
    // solids only.
    const auto bulk = [&](const char* label, int c) {
        f.Line(label, N{m.ZValues.Bulk[c]}, ",", N{r.AmountMol[c]}, ",", N{r.AmountKg[c]}, ",", N{r.Percent[c]}, ",",
               N{r.ConcMol[c]}, ",", N{r.ConcG[c]}, ",");
    };
    // A sub-phase line; solids is the µg/g concentration of the phases that
    // have one, and the line ends with its comma otherwise.
    const auto sub = [&](const char* label, int c, int p, const float* solids) {
        // Sub-phase arrays are indexed by compartment first and phase second. The labels carry
        // leading blanks, which indent these rows under their bulk row.
        f.Line(label, N{m.ZValues.Sub[c][p]}, ",", N{r.SubAmountMol[c][p]}, ",", N{r.SubAmountKg[c][p]}, ",",
               N{r.SubPercent[c][p]}, ",", N{r.SubConcMol[c][p]}, ",", N{r.SubConcG[c][p]}, ",", Optional{solids});
    };
    bulk("Air:  Bulk,", Air);
    sub("       Pure Air,", Air, Gas, nullptr);
    sub("       Aerosol,", Air, Solids, &r.ConcUgGAerosol);
    bulk("Water: Bulk,", Water);
    sub("       Liquid,", Water, Liquid, nullptr);
    sub("       Susp. Particles,", Water, Solids, &r.ConcUgGSusPart);
    // The fish has no concentration per gram of solids, so it passes null like the fluids.
    sub("       Fish,", Water, Biota, nullptr);
    bulk("Soil: Bulk,", Soil);
    sub("       Air,", Soil, Gas, nullptr);
    sub("       Liquid,", Soil, Liquid, nullptr);
    sub("       Solid,", Soil, Solids, &r.ConcUgGSoilSolids);
    bulk("Sediment: Bulk,", Sediment);
    sub("       Water,", Sediment, Liquid, nullptr);
    sub("       Solid,", Sediment, Solids, &r.ConcUgGSedSolids);
    f.Line();
    f.Line("Losses");
    f.Line();
    f.Line("Advection");
    f.Line(",Residence,Residence,Flow Rate,D Values,Rate Of,Rate Of,% Of TOTAL");
    f.Line(",Time,Time,Constant,,Loss,Loss,Losses");
    f.Line("Bulk Medium,hours,days,m" CUBE "/h,mol/Pa.h,mol/h,kg/h");
    for (int c = 0; c < 4; ++c) {
        if (c == Soil) {
            // Seven dashes again, one for each numeric column of this table.
            f.Line("Soil,-,-,-,-,-,-,-");
            continue;
        }
        f.Line(kCompartmentCells[c], N{e.AdvResTimeH[c]}, ",", N{e.AdvResTimeD[c]}, ",", N{e.AdvFlowL3[c]}, ",",
               N{r.DAdv[c]}, ",", N{r.AdvRateMol[c]}, ",", N{r.AdvRateKg[c]}, ",", N{r.AdvPercent[c]});
    }
    f.Line();
    f.Line("Reaction");
    f.Line(",Half-Life,Half-Life,Rate,D Values,Rate Of,Rate Of,% Of Total,");
    f.Line(",Time,Time,Constant,,Loss,Loss,Losses,");
    f.Line("Bulk Medium,hours,days,1/h,mol/Pa.h,mol/h,kg/h");
    for (int c = 0; c < 4; ++c)
        f.Line(kCompartmentCells[c], N{ch.HalfLifeH[c]}, ",", N{ch.HalfLifeD[c]}, ",", N{ch.RateConst[c]}, ",",
               N{r.DReact[c]}, ",", N{r.ReactRateMol[c]}, ",", N{r.ReactRateKg[c]}, ",", N{r.ReactPercent[c]});
    f.Line();
    f.Line("Intermedia Transport");
    f.Line();
    f.Line(",Half-times,Equiv. Flows,D Values,Rate Of Transport,Rate of Transport,Rate of Transport");
    f.Line(",hours,days,m" CUBE "/h,mol/Pa.h,kg/h,mol/h");
    // One direction of transport: the row's label and the two indices into the from-to matrices.
    struct Transfer {
        const char* label;
        int from, to;
    };
    // Direction matters, so air to water and water to air are separate rows. Water to soil has no
    // row here, though its exchange D value is written in the last table.
    static const Transfer transfers[7] = {
        {"Air to water,", Air, Water},           {"Air to soil,", Air, Soil}, {"Water to air,", Water, Air},
        {"Water to sediment,", Water, Sediment}, {"Soil to air,", Soil, Air}, {"Soil to water,", Soil, Water},
        {"Sediment to water,", Sediment, Water}};
    // The rate in kg comes before the rate in mol, the reverse of the loss tables, because the
    // heading above names kg/h first.
    for (const Transfer& t : transfers)
        f.Line(t.label, N{r.TransHalfTimeH[t.from][t.to]}, ",", N{r.TransHalfTimeD[t.from][t.to]}, ",",
               N{r.EquivFlow[t.from][t.to]}, ",", N{r.DTransfer[t.from][t.to]}, ",", N{r.TransRateKg[t.from][t.to]},
               ",", N{r.TransRateMol[t.from][t.to]});
    f.Line();
    f.Line("Process D Values");
    f.Line();
    f.Line("Individual,mol/Pa.h");
    // Two tables run side by side from here: process names and values in the first two columns,
    // totals in the fourth and fifth. A row with both parts joins them with two commas, which
    // leaves the third column empty.
    const auto& d = r.DProcess;
    const auto& x = r.DTransfer;
    f.Line(ProcessName(AirWaterDiffAirSide), ",", N{d[AirWaterDiffAirSide]}, ",,Totals,mol/Pa.h");
    f.Line(ProcessName(AirWaterDiffWaterSide), ",", N{d[AirWaterDiffWaterSide]});
    // Three leading commas skip the process columns, so a total without a process beside it still
    // lands in the fourth column.
    f.Line(",,,Air-Water diffusion,", N{r.DAirWaterDiff});
    f.Line(ProcessName(RainToWater), ",", N{d[RainToWater]}, ",,Air-Water exchange,", N{x[Air][Water]});
    f.Line(ProcessName(RainToSoil), ",", N{d[RainToSoil]}, ",,Water-Air exchange,", N{x[Water][Air]});
    f.Line(",,,Soil-Air diffusion,", N{r.DSoilAirDiff});
    f.Line(ProcessName(AerosolToWater), ",", N{d[AerosolToWater]}, ",,Air-Soil exchange,", N{x[Air][Soil]});
    f.Line(ProcessName(AerosolToSoil), ",", N{d[AerosolToSoil]}, ",,Soil-Air exchange,", N{x[Soil][Air]});
    f.Line(",,,Water-Soil exchange,", N{x[Water][Soil]});
    f.Line(ProcessName(SoilAirDiffAirPhase), ",", N{d[SoilAirDiffAirPhase]}, ",,Soil-Water exchange,",
           N{x[Soil][Water]});
    f.Line(ProcessName(SoilAirDiffWaterPhase), ",", N{d[SoilAirDiffWaterPhase]}, ",,Sediment-Water exchange,",
           N{x[Sediment][Water]});
    f.Line(ProcessName(SoilAirBoundaryLayer), ",", N{d[SoilAirBoundaryLayer]}, ",,Water-Sediment exchange,",
           N{x[Water][Sediment]});
    // The totals are used up by now, so the remaining rows fill only the left-hand table.
    f.Line(ProcessName(SoilWaterRunoffWater), ",", N{d[SoilWaterRunoffWater]});
    f.Line(ProcessName(SoilWaterRunoffSolids), ",", N{d[SoilWaterRunoffSolids]});
    f.Line(ProcessName(WaterSedimentDiff), ",", N{d[WaterSedimentDiff]});
    f.Line(ProcessName(WaterSedimentDeposition), ",", N{d[WaterSedimentDeposition]});
    f.Line(ProcessName(SedimentResuspension), ",", N{d[SedimentResuspension]});
    f.Line();
}

}  // namespace

// Expects a model whose three levels have been computed, as nothing is calculated here. The result
// is bytes in Windows-1252, not UTF-8, and must be saved without any conversion of its line ends.
std::string ResultsFileText(const Model& model, const ResultsFileInfo& info, bool* charactersReplaced) {
    FileText f;
    // Only spares the buffer from growing step by step; a longer file still fits.
    f.bytes().reserve(24 * 1024);
    WriteHeaderAndChemical(f, model, info);
    WriteEnvironment(f, model);
    WriteLevelI(f, model);
    WriteLevelII(f, model);
    WriteLevelIII(f, model);
    // Asked after all writers have run, so a loss in any user text counts. The pointer may be
    // null; otherwise it receives false as well as true.
    if (charactersReplaced) *charactersReplaced = f.replaced();
    // bytes() returns a reference, so without the move the whole text would be copied. The writer
    // is not used afterwards.
    return std::move(f.bytes());
}

}  // namespace quarn
