// The results file, byte for byte. Every float of the model gets its own
// value, whose text the test knows without formatting anything; the expected
// file is the line table transcribed here, line by line.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "core/engine/Model.h"
#include "core/engine/ModelFields.h"
#include "core/results/ResultsFile.h"

namespace quarn {
namespace {

// A model whose every float holds n + 0.25 for its own n (written "n.25"),
// except the values set by name to exercise the other shapes of the text.
struct Filled {
    // The constructor fills this model once, and the tests that need another chemical name
    // overwrite it afterwards. A change made here directly does not reach text, so Expected would
    // still look for the old value.
    Model m;
    std::map<std::string, std::string> text;  // "Chemical.MolMass" -> "78.11"
    // Shared by all records and not restarted per record, so LevelIResult, LevelIIResult and
    // LevelIIIResult get different numbers for fields of the same name. A writer that reads the
    // wrong level or the wrong index then shows in the comparison.
    int next = 1;

    // The fraction .25 is exact in binary, so for the small n used here the float holds n.25
    // exactly and its text can be built from the integer alone. The first field gets 1.25 and the
    // text "1.25".
    void Put(const std::string& key, float& v) {
        v = static_cast<float>(next) + 0.25f;
        text[key] = std::to_string(next) + ".25";
        ++next;
    }
    // Appends the index to the key, so element 2 of an array reached as "Environment.VolFrac[0]"
    // is stored under "Environment.VolFrac[0][2]". Expected builds its keys in the same form.
    template <std::size_t N>
    void Put(const std::string& key, std::array<float, N>& a) {
        for (std::size_t i = 0; i < N; ++i) Put(key + "[" + std::to_string(i) + "]", a[i]);
    }
    // Each row is itself an array of floats, so the inner call goes to the overload above, which
    // adds the second index. Numbers run along a row before moving to the next row.
    template <std::size_t N, std::size_t M>
    void Put(const std::string& key, std::array<std::array<float, M>, N>& a) {
        for (std::size_t i = 0; i < N; ++i) Put(key + "[" + std::to_string(i) + "]", a[i]);
    }
    // VisitFields also hands over the text and integer fields, and the generic lambda in Record
    // needs an overload for each type it meets. These two take no number and store no text; the
    // constructor sets ChemName and ChemType by hand.
    void Put(const std::string&, std::string&) {}
    void Put(const std::string&, std::int16_t&) {}

    template <class R>
    void Record(const std::string& name, R& r) {
        // The visitor receives the value by reference, so Put writes straight into the record. The
        // key is the record name, a dot and the field name as VisitFields gives it, for example
        // "Chemical.MolMass".
        VisitFields(r, [&](const char* field, auto& value) { Put(name + "." + field, value); });
    }

    // Sets a value whose text is written by hand.
    void Set(const std::string& key, float& field, float value, const std::string& written) {
        // The key must already have been stored by Record or Put, which catches a misspelt key.
        // The assertion returns from Set alone, so the constructor carries on with its other
        // values. That field and key mean the same member is up to the caller.
        ASSERT_TRUE(text.count(key)) << key;
        field = value;
        text[key] = written;
    }

    // The numbering passes must come first: they store the keys that Set demands, and run later
    // they would overwrite the hand-set values. Adding or moving a field shifts the numbers after
    // it, which is harmless because Expected looks values up by key.
    Filled(int type, bool meltAbove) {
        Record("Environment", m.Environment);
        Record("Chemical", m.Chemical);
        Record("ZValues", m.ZValues);
        Record("Emissions", m.Emissions);
        Record("LevelIResult", m.LevelIResult);
        Record("LevelIIResult", m.LevelIIResult);
        Record("LevelIIIResult", m.LevelIIIResult);
        // TotalVZ is a member of the model itself and not of a record, so it is stored under its
        // bare name, giving keys such as "TotalVZ[0]".
        Put("TotalVZ", m.TotalVZ);

        Chemical& c = m.Chemical;
        c.ChemName = "Benzene";
        c.ChemType = static_cast<std::int16_t>(type);
        Set("Chemical.MolMass", c.MolMass, 78.11f, "78.11");
        Set("Chemical.DataTempC", c.DataTempC, 25, "25");
        // Melting point against the data temperature of 25: 80 is above it, while 25 is exactly
        // equal. The equal case pins the boundary, where the fugacity ratio and sub-cooled
        // pressure rows must be absent.
        Set("Chemical.MeltPtC", c.MeltPtC, meltAbove ? 80.0f : 25.0f, meltAbove ? "80" : "25");
        // A negative number takes no leading blank in the file, so this one gives "-1.5 " where a
        // positive value would give " 1.5 ".
        Set("Chemical.LogKow", c.LogKow, -1.5f, "-1.5");
        // From here the values probe where the text changes shape: 1E+11 and 2E-11 use an exponent
        // of at least two digits, 2.5E-05 shows a small value with a decimal, and 0.01 and 100000
        // stay in plain notation.
        Set("Chemical.HalfLifeH[1]", c.HalfLifeH[1], 1e11f, "1E+11");
        Set("Environment.Area[0]", m.Environment.Area[0], 1e11f, "1E+11");
        Set("Environment.VolFrac[0][2]", m.Environment.VolFrac[0][2], 2e-11f, "2E-11");
        Set("Environment.TransVelMH[0]", m.Environment.TransVelMH[0], 2.5e-5f, "2.5E-05");
        Set("Environment.DepthL3[3]", m.Environment.DepthL3[3], 0.01f, "0.01");
        Set("Emissions.AmountL1Kg", m.Emissions.AmountL1Kg, 100000, "100000");
        Set("Emissions.RateL2KgH", m.Emissions.RateL2KgH, 1000, "1000");
        Set("TotalVZ[0]", m.TotalVZ[0], 123456, "123456");
        Set("LevelIIResult.TotalAmountMol", m.LevelIIResult.TotalAmountMol, 0.005f, "0.005");
        Set("LevelIIResult.TotalAmountKg", m.LevelIIResult.TotalAmountKg, 9.87654f, "9.87654");
        // A float holds 12345678 exactly, being below 2^24, so the rounding seen is that of the
        // text: seven significant digits give 1.234568E+07.
        Set("LevelIIIResult.TotalAmountMol", m.LevelIIIResult.TotalAmountMol, 12345678, "1.234568E+07");
        Set("LevelIIIResult.Fugacity[3]", m.LevelIIIResult.Fugacity[3], -0.125f, "-0.125");
        // The expected file has a fixed " 0 " in the row for water to soil exchange, and this zero
        // agrees with it. With a numbered value here, a writer that reads the matrix for that row
        // would differ.
        Set("LevelIIIResult.DTransfer[1][2]", m.LevelIIIResult.DTransfer[1][2], 0, "0");
    }
};

// Single bytes of the Windows code page, not UTF-8, because the file is compared as bytes. Keeping
// them as separate strings also matters to the language: in "\xB0C" the C would be read as a
// further hex digit.
const std::string DEG = "\xB0", SQ = "\xB2", CUBE = "\xB3", MICRO = "\xB5";

// The expected file, built line by line from the table.
struct Expected {
    // A reference, so the Filled object must outlive this one. The text is finished in the
    // constructor, after which out no longer depends on it.
    const Filled& f;
    std::string out;

    // Number item: a blank unless negative, the text, a blank.
    std::string n(const std::string& key) const {
        // A key that was not stored makes at() throw, so a mistyped name fails the test instead of
        // adding an empty cell. Text "12.25" becomes " 12.25 ", and "-0.125" becomes "-0.125 ".
        const std::string& t = f.text.at(key);
        return (t[0] == '-' ? "" : " ") + t + " ";
    }
    // General text alone.
    std::string g(const std::string& key) const { return f.text.at(key); }
    // Ends every line with CR LF, the last one included. Called with no argument it adds an empty
    // line, which counts as a row in the totals that Variant holds.
    void L(const std::string& line = "") { out += line + "\r\n"; }

    // The calls follow the file from top to bottom, and their order is the expected order. Only
    // the chemical's part depends on type and meltAbove; from the half-lives on, the rows are the
    // same for every variant. Literals such as "100000" repeat values set by hand in Filled and
    // must change with them.
    Expected(const Filled& filled, int type, bool meltAbove) : f(filled) {
        L("QUARN");
        L("Version 2.02");
        L("Released May 2003");
        L();
        L("CHEMICAL NAME:,   Benzene");
        L();
        L("Simulation ID:,  Run 7");
        L("Date:,12/15/26,Time:,6:10:00 AM UTC");
        L("Additional Description/Comments:  first try");
        L();
        L("CHEMICAL PARAMETERS");
        L("Chemical Type," + std::to_string(type));
        L();
        L("Molecular Mass, 78.11 ,g/mol");
        L("Data Temperature, 25 ," + DEG + "C");
        L();
        // Type 1 alone lists these measured properties. The last two of them depend on the melting
        // point as well, so type 1 has two lengths.
        if (type == 1) {
            L("Henry's Law Constant," + n("Chemical.HenryConst") + ", Pa.m" + CUBE + "/mol");
            L("Water Solubility," + n("Chemical.WatSol_g") + ", g/m" + CUBE + "," + n("Chemical.WatSol_mol") +
              ", mol/m" + CUBE);
            L("Vapour Pressure," + n("Chemical.VapPress") + ", Pa");
            L("Log Kow,-1.5 ");
            L(std::string("Melting Point,") + (meltAbove ? " 80 " : " 25 ") + ", " + DEG + "C");
            if (meltAbove) {
                L("Fugacity Ratio," + n("Chemical.FugRatio"));
                L("Sub-cooled Liquid Vapour Pressure," + n("Chemical.SubcooledVP") + ",Pa");
            }
        }
        L();
        // One heading or the other, never both: type 3 gives its coefficients against air and has
        // no L/kg column.
        if (type != 3) L("Partition Coefficients,Dimensionless,(L/kg)");
        if (type == 3) L("Partition Coefficients,Dimensionless");
        if (type == 1) {
            L("Log Octanol-Water,-1.5 ,-");
            L("Octanol-Water ," + n("Chemical.Kow") + ",-");
            L("Organic Carbon-Water (L/kg),-," + n("Chemical.Koc"));
        }
        if (type != 3) {
            L("Air-Water(Kaw)," + n("Chemical.K_Air_Water") + ",-");
            L("Soil-Water," + n("Chemical.K_Soil_Water") + "," + n("Chemical.K_Soil_Water_Lkg"));
            L("Sediment-Water," + n("Chemical.K_Sed_Water") + "," + n("Chemical.K_Sed_Water_Lkg"));
            L("Suspended Sediment-Water," + n("Chemical.K_SusSed_Water") + "," + n("Chemical.K_SusSed_Water_Lkg"));
            L("Fish-Water(Kfw)," + n("Chemical.K_Fish_Water") + "," + n("Chemical.K_Fish_Water_Lkg"));
            // Type 1 still prints this row but with dashes for both cells, while type 2 prints the
            // coefficient. The row count is therefore the same for both.
            L(type == 1 ? "Aerosol-Water,-,-" : "Aerosol-Water," + n("Chemical.K_Aerosol_Water") + ",-");
        }
        if (type == 3) {
            L("Water-Air," + n("Chemical.K_Water_Air"));
            L("Soil-Air," + n("Chemical.K_Soil_Air"));
            L("Sediment-Air," + n("Chemical.K_Sed_Air"));
            L("Suspended Sediment-Air ," + n("Chemical.K_SusSed_Air"));
            L("Fish-Air," + n("Chemical.K_Fish_Air"));
        }
        // Outside the type conditions, so this row closes the coefficient table for all three
        // types.
        L("Aerosol-Air," + n("Chemical.K_Aerosol_Air"));
        L();
        L("Half-Lives,hours,days");
        L("Air," + n("Chemical.HalfLifeH[0]") + "," + n("Chemical.HalfLifeD[0]"));
        // The blanks around 1E+11 are those that n() would add; the literal repeats the hand-set
        // half-life of water.
        L("Water, 1E+11 ," + n("Chemical.HalfLifeD[1]"));
        L("Soil," + n("Chemical.HalfLifeH[2]") + "," + n("Chemical.HalfLifeD[2]"));
        L("Sediment," + n("Chemical.HalfLifeH[3]") + "," + n("Chemical.HalfLifeD[3]"));
        L();
        L("Areas and Depths");
        L();
        L(",,Depth for,Volume for,Depth for,Volume for");
        L(",Area,Level I and Level II,Level I and Level II,Level III,Level III,");
        L(", m" + SQ + ", m, m" + CUBE + ", m, m" + CUBE + ",");
        // The order is the compartment index used throughout the model's arrays: 0 air, 1 water, 2
        // soil, 3 sediment. The loops of Levels II and III reuse these names.
        const char* comp[4] = {"Air", "Water", "Soil", "Sediment"};
        for (int c = 0; c < 4; ++c) {
            const std::string i = "[" + std::to_string(c) + "]";
            L(std::string(comp[c]) + "," + n("Environment.Area" + i) + "," + n("Environment.DepthL12" + i) + "," +
              n("Environment.VolL12" + i) + "," + n("Environment.DepthL3" + i) + "," + n("Environment.VolL3" + i));
        }
        L();
        L("Environmental Properties");
        L();
        L(",Volume,,,Org.Carbon,Adv.Residence,Advective Flow,Advective Flow");
        L(",Fractions,Volume,Density,& Lipid,Time,Rate Level II,Rate Level III");
        L(",, m" + CUBE + ",kg/m" + CUBE + ",g/g,hours, m" + CUBE + "/h, m" + CUBE + "/h");
        // Looks up a two-index field by compartment c and phase p. By the rows below, p is 0 for
        // air, 1 for liquid, 2 for solids, which includes aerosol and suspended particles, and 3
        // for fish.
        auto e = [&](const std::string& field, int c, int p) {
            return n("Environment." + field + "[" + std::to_string(c) + "][" + std::to_string(p) + "]");
        };
        // The same for fields with one value per compartment, or per velocity in the transport
        // table further down.
        auto e1 = [&](const std::string& field, int c) {
            return n("Environment." + field + "[" + std::to_string(c) + "]");
        };
        L("Air: Bulk,-,-," + e1("BulkDensity", 0) + ",-," + e1("AdvResTimeH", 0) + "," + e1("AdvFlowL12", 0) + "," +
          e1("AdvFlowL3", 0));
        // The number of dashes and trailing commas differs from row to row here, for example four
        // dashes and a final comma for the liquid in water but two dashes for the air in soil.
        // These are the expected bytes, so evening them out would break the comparison.
        L("     Pure Air,-," + e("SubVolL3", 0, 0) + "," + e("Density", 0, 0) + ",-,-,-,-");
        L("     Aerosol, 2E-11 ," + e("SubVolL3", 0, 2) + "," + e("Density", 0, 2) + ",-,-,-,-");
        L("Water: Bulk,-,-," + e1("BulkDensity", 1) + ",-," + e1("AdvResTimeH", 1) + "," + e1("AdvFlowL12", 1) + "," +
          e1("AdvFlowL3", 1));
        L("     Liquid,-," + e("SubVolL3", 1, 1) + "," + e("Density", 1, 1) + ",-,-,-,-,");
        L("     Susp.Particles," + e("VolFrac", 1, 2) + "," + e("SubVolL3", 1, 2) + "," + e("Density", 1, 2) + "," +
          e1("OrgCarbonFrac", 1) + ",-,-,-");
        L("     Fish," + e("VolFrac", 1, 3) + "," + e("SubVolL3", 1, 3) + "," + e("Density", 1, 3) + "," +
          n("Environment.FishLipidFrac") + ",-,-");
        // Soil has a residence time cell but dashes for both advective flows, unlike the other
        // three compartments.
        L("Soil: Bulk,-,-," + e1("BulkDensity", 2) + ",-," + e1("AdvResTimeH", 2) + ",-,-");
        L("     Air," + e("VolFrac", 2, 0) + "," + e("SubVolL3", 2, 0) + "," + e("Density", 2, 0) + ",-,-");
        L("     Liquid," + e("VolFrac", 2, 1) + "," + e("SubVolL3", 2, 1) + "," + e("Density", 2, 1) + ",-,-");
        L("     Solid," + e("VolFrac", 2, 2) + "," + e("SubVolL3", 2, 2) + "," + e("Density", 2, 2) + "," +
          e1("OrgCarbonFrac", 2) + ",-,-,-");
        L("Sediment: Bulk,-,-," + e1("BulkDensity", 3) + ",-," + e1("AdvResTimeH", 3) + "," + e1("AdvFlowL12", 3) +
          "," + e1("AdvFlowL3", 3));
        L("     Liquid," + e("VolFrac", 3, 1) + "," + e("SubVolL3", 3, 1) + "," + e("Density", 3, 1) + ",-,-,-,-");
        L("     Solid," + e("VolFrac", 3, 2) + "," + e("SubVolL3", 3, 2) + "," + e("Density", 3, 2) + "," +
          e1("OrgCarbonFrac", 3) + ",-,-,-");
        L();
        L("Transport Velocities");
        L(", m/hour, m/year,");
        // The position in this list is the index into TransVelMH and TransVelMY, so the order must
        // match theirs. Each label carries its own comma, which lets the loop append the numbers
        // directly.
        const char* vel[12] = {
            "Air side air-water MTC,",         "Water side air-water MTC,",     "Rain rate,",
            "Aerosol deposition velocity,",    "Soil air phase diffusion MTC,", "Soil water phase diffusion MTC,",
            "Soil air boundary layer MTC,",    "Sediment-water MTC,",           "Sediment deposition velocity,",
            "Sediment resuspension velocity,", "Soil water runoff rate,",       "Soil solids runoff rate,"};
        for (int i = 0; i < 12; ++i) L(vel[i] + e1("TransVelMH", i) + "," + e1("TransVelMY", i));
        L();

        // Level I.
        L("QUARN RESULTS");
        L("LEVEL I RESULTS");
        L();
        // These summary lines use g(), which adds no blanks of its own; the tables below go back
        // to n().
        L("Fugacity ," + g("LevelIResult.Fugacity") + ", Pa");
        L("Emission ," + g("Emissions.AmountL1Mol") + ", mol,100000, kg");
        L("Total VZ ,123456, mol/Pa");
        L();
        L(",Z Value,VZ,Conc.,Conc.,Conc.,Amount,Amount,Amount,");
        L(", mol/m" + CUBE + "Pa, mol/Pa, mol/m" + CUBE + ", g/m" + CUBE + "," + MICRO + "g/g, mol, kg, %");
        const char* phasesI[6] = {"Air,", "Water,", "Soil,", "Sediment,", "Susp. Particles,", "Fish,"};
        // The first two phases, air and water, have a dash in the µg/g column. Here the dash has
        // three blanks before it; the matching Level II table has a bare one.
        for (int k = 0; k < 6; ++k) {
            const std::string i = "[" + std::to_string(k) + "]";
            const std::string r = "LevelIResult.";
            L(phasesI[k] + n("ZValues.Phase" + i) + "," + n(r + "VZ" + i) + "," + n(r + "ConcMol" + i) + "," +
              n(r + "ConcG" + i) + "," + (k < 2 ? std::string("   -,") : n(r + "ConcUgG" + i) + ",") +
              n(r + "AmountMol" + i) + "," + n(r + "AmountKg" + i) + "," + n(r + "Percent" + i));
        }
        L();

        // Level II.
        const std::string r2 = "LevelIIResult.";
        L("LEVEL II RESULTS,");
        L();
        L("System Totals");
        L();
        L("Fugacity," + n(r2 + "Fugacity") + ",Pa");
        // The blank that n() leaves and the one in the literal add up to two before the comma.
        L("Emission Rate of Chemical," + n("Emissions.RateL2MolH") + " ,mol/h,1000,kg/h");
        // Totals with three significant digits: 123456 becomes 1.23E+05, 0.005 becomes 5.00E-03
        // and 9.87654 becomes 9.88. The zeros in 5.00 are kept, unlike in the general number text.
        L("Total of VZ Products,1.23E+05,mol/Pa");
        L("Total Amount of Chemical in System,5.00E-03,moles,9.88,kg");
        L();
        L(",Losses,Losses,D Values,Residence Time,Residence Time");
        L(",moles,kg,mol/Pa.h,hours,days");
        L("Advection," + n(r2 + "AdvTotalMol") + "," + n(r2 + "AdvTotalKg") + "," + n(r2 + "DAdvTotal") + "," +
          n(r2 + "ResTimeAdvH") + "," + n(r2 + "ResTimeAdvD"));
        L("Reaction," + n(r2 + "ReactTotalMol") + "," + n(r2 + "ReactTotalKg") + "," + n(r2 + "DReactTotal") + "," +
          n(r2 + "ResTimeReactH") + "," + n(r2 + "ResTimeReactD"));
        L("Total," + n(r2 + "LossTotalMol") + "," + n(r2 + "LossTotalKg") + "," + n(r2 + "DTotal") + "," +
          n(r2 + "ResTimeOverallH") + "," + n(r2 + "ResTimeOverallD"));
        L();
        L("Concentrations");
        L();
        L(",Z Value,VZ,Conc.,Conc.,Conc.,Amount,Amount,Amount");
        L(",mol/m" + CUBE + ".Pa,mol/Pa,mol/m" + CUBE + ",g/m" + CUBE + "," + MICRO + "g/g,mol,kg,%");
        const char* phasesII[6] = {"Air,", "Water,", "Soil,", "Sediment,", "Suspended Particles,", "Fish,"};
        for (int k = 0; k < 6; ++k) {
            const std::string i = "[" + std::to_string(k) + "]";
            L(phasesII[k] + n("ZValues.Phase" + i) + "," + n("LevelIResult.VZ" + i) + "," + n(r2 + "ConcMol" + i) +
              "," + n(r2 + "ConcG" + i) + "," + (k < 2 ? std::string("-,") : n(r2 + "ConcUgG" + i) + ",") +
              n(r2 + "AmountMol" + i) + "," + n(r2 + "AmountKg" + i) + "," + n(r2 + "Percent" + i));
        }
        L();
        L();
        L("Losses,");
        L();
        L("Advection,");
        L(",Residence,Residence,Flow Rate,D Values,Rate of,Rate of,% of Total,");
        L(",Time,Time,,,Loss,Loss,Losses,");
        L(",hours,days,m" + CUBE + "/h,mol/Pa.h,mol/h,kg/h");
        for (int c = 0; c < 4; ++c) {
            const std::string i = "[" + std::to_string(c) + "]";
            // Soil has no advection, so index 2 gets a row of dashes in place of lookups. The
            // reaction loop further down has no such exception and lists all four compartments.
            if (c == 2) {
                L("Soil,-,-,-,-,-,-,-");
                continue;
            }
            L(std::string(comp[c]) + "," + n("Environment.AdvResTimeH" + i) + "," + n("Environment.AdvResTimeD" + i) +
              "," + n("Environment.AdvFlowL12" + i) + "," + n(r2 + "DAdv" + i) + "," + n(r2 + "AdvRateMol" + i) + "," +
              n(r2 + "AdvRateKg" + i) + "," + n(r2 + "AdvPercent" + i));
        }
        L();
        L("Reaction,");
        L(",,,Rate,D Values,Rate of,Rate of,% of Total,");
        L(",Half-Life,,Constant,,Loss,Loss,Losses,");
        L(",hours,days,1/h,mol/Pa.h,mol/h,kg/h,");
        for (int c = 0; c < 4; ++c) {
            const std::string i = "[" + std::to_string(c) + "]";
            L(std::string(comp[c]) + "," + n("Chemical.HalfLifeH" + i) + "," + n("Chemical.HalfLifeD" + i) + "," +
              n("Chemical.RateConst" + i) + "," + n(r2 + "DReact" + i) + "," + n(r2 + "ReactRateMol" + i) + "," +
              n(r2 + "ReactRateKg" + i) + "," + n(r2 + "ReactPercent" + i));
        }
        L();

        // Level III.
        const std::string r3 = "LevelIIIResult.";
        L("LEVEL III RESULTS");
        L();
        L("Mass Balance");
        L();
        L(",Emission,Emission,Fugacity,VZ");
        L(",mol/h,kg/h,Pa,mol/Pa");
        for (int c = 0; c < 4; ++c) {
            const std::string i = "[" + std::to_string(c) + "]";
            // The sediment fugacity is the hand-set -0.125, so this row also checks a negative
            // cell in the middle of a line, where the blank after the comma disappears.
            L(std::string(comp[c]) + "," + n("Emissions.RateL3MolH" + i) + "," + n("Emissions.RateL3KgH" + i) + "," +
              n(r3 + "Fugacity" + i) + "," + n(r3 + "VZ" + i));
        }
        L("Total," + n("Emissions.TotalL3MolH") + "," + n("Emissions.TotalL3KgH"));
        L();
        // The moles are the seven-digit text without blanks around it, while the kilograms on the
        // same line go through n().
        L("Amount of Chemical in Environment,1.234568E+07 moles," + n(r3 + "TotalAmountKg") + ", kg");
        L();
        L(",Loss Rate,Loss Rate,Residence Time,Residence Time");
        L(",mol/h,kg/h,hours,days");
        L("Advection," + n(r3 + "AdvTotalMol") + "," + n(r3 + "AdvTotalKg") + "," + n(r3 + "ResTimeAdvH") + "," +
          n(r3 + "ResTimeAdvD"));
        L("Reaction," + n(r3 + "ReactTotalMol") + "," + n(r3 + "ReactTotalKg") + "," + n(r3 + "ResTimeReactH") + "," +
          n(r3 + "ResTimeReactD"));
        L("Overall," + n(r3 + "LossTotalMol") + "," + n(r3 + "LossTotalKg") + "," + n(r3 + "ResTimeOverallH") + "," +
          n(r3 + "ResTimeOverallD"));
        L();
        L("Phase Properties");
        L();
        L(",Z Value,Amount,Amount,Amount,Conc.,Conc.,Conc.");
        L(",mol/m" + CUBE + "Pa,mol,kg,%,mol/m" + CUBE + ",g/m" + CUBE + "," + MICRO + "g/g of solids");
        // A row for a whole compartment. It ends in a comma with nothing after it, since the µg/g
        // column applies to solids alone.
        auto bulk = [&](const std::string& label, int c) {
            const std::string i = "[" + std::to_string(c) + "]";
            L(label + n("ZValues.Bulk" + i) + "," + n(r3 + "AmountMol" + i) + "," + n(r3 + "AmountKg" + i) + "," +
              n(r3 + "Percent" + i) + "," + n(r3 + "ConcMol" + i) + "," + n(r3 + "ConcG" + i) + ",");
        };
        // A row for phase p within compartment c. The last argument names the Level III field for
        // the µg/g of solids column; left empty, the cell stays empty but the comma before it is
        // still written.
        auto sub = [&](const std::string& label, int c, int p, const std::string& solids) {
            const std::string i = "[" + std::to_string(c) + "][" + std::to_string(p) + "]";
            L(label + n("ZValues.Sub" + i) + "," + n(r3 + "SubAmountMol" + i) + "," + n(r3 + "SubAmountKg" + i) + "," +
              n(r3 + "SubPercent" + i) + "," + n(r3 + "SubConcMol" + i) + "," + n(r3 + "SubConcG" + i) + "," +
              (solids.empty() ? "" : n(r3 + solids)));
        };
        bulk("Air:  Bulk,", 0);
        sub("       Pure Air,", 0, 0, "");
        sub("       Aerosol,", 0, 2, "ConcUgGAerosol");
        bulk("Water: Bulk,", 1);
        sub("       Liquid,", 1, 1, "");
        sub("       Susp. Particles,", 1, 2, "ConcUgGSusPart");
        sub("       Fish,", 1, 3, "");
        bulk("Soil: Bulk,", 2);
        sub("       Air,", 2, 0, "");
        sub("       Liquid,", 2, 1, "");
        sub("       Solid,", 2, 2, "ConcUgGSoilSolids");
        bulk("Sediment: Bulk,", 3);
        // Phase 1 of the sediment is labelled Water in this table, though the properties table
        // above calls it Liquid.
        sub("       Water,", 3, 1, "");
        sub("       Solid,", 3, 2, "ConcUgGSedSolids");
        L();
        L("Losses");
        L();
        L("Advection");
        L(",Residence,Residence,Flow Rate,D Values,Rate Of,Rate Of,% Of TOTAL");
        L(",Time,Time,Constant,,Loss,Loss,Losses");
        L("Bulk Medium,hours,days,m" + CUBE + "/h,mol/Pa.h,mol/h,kg/h");
        for (int c = 0; c < 4; ++c) {
            const std::string i = "[" + std::to_string(c) + "]";
            if (c == 2) {
                L("Soil,-,-,-,-,-,-,-");
                continue;
            }
            // Level III reads the flow from AdvFlowL3, where the Level II table reads AdvFlowL12;
            // the residence times are shared by both.
            L(std::string(comp[c]) + "," + n("Environment.AdvResTimeH" + i) + "," + n("Environment.AdvResTimeD" + i) +
              "," + n("Environment.AdvFlowL3" + i) + "," + n(r3 + "DAdv" + i) + "," + n(r3 + "AdvRateMol" + i) + "," +
              n(r3 + "AdvRateKg" + i) + "," + n(r3 + "AdvPercent" + i));
        }
        L();
        L("Reaction");
        L(",Half-Life,Half-Life,Rate,D Values,Rate Of,Rate Of,% Of Total,");
        L(",Time,Time,Constant,,Loss,Loss,Losses,");
        L("Bulk Medium,hours,days,1/h,mol/Pa.h,mol/h,kg/h");
        for (int c = 0; c < 4; ++c) {
            const std::string i = "[" + std::to_string(c) + "]";
            L(std::string(comp[c]) + "," + n("Chemical.HalfLifeH" + i) + "," + n("Chemical.HalfLifeD" + i) + "," +
              n("Chemical.RateConst" + i) + "," + n(r3 + "DReact" + i) + "," + n(r3 + "ReactRateMol" + i) + "," +
              n(r3 + "ReactRateKg" + i) + "," + n(r3 + "ReactPercent" + i));
        }
        L();
        L("Intermedia Transport");
        L();
        L(",Half-times,Equiv. Flows,D Values,Rate Of Transport,Rate of Transport,Rate of Transport");
        L(",hours,days,m" + CUBE + "/h,mol/Pa.h,kg/h,mol/h");
        // Pairs a row label with the index text that is appended to the field names. The first
        // index is the compartment the chemical leaves and the second the one it enters, so
        // "[0][1]" is air to water.
        struct Tr {
            const char* label;
            const char* ij;
        };
        const Tr tr[7] = {{"Air to water,", "[0][1]"},      {"Air to soil,", "[0][2]"}, {"Water to air,", "[1][0]"},
                          {"Water to sediment,", "[1][3]"}, {"Soil to air,", "[2][0]"}, {"Soil to water,", "[2][1]"},
                          {"Sediment to water,", "[3][1]"}};
        for (const Tr& t : tr) {
            const std::string i = t.ij;
            // The kilogram rate comes before the molar rate here, the reverse of the loss tables
            // above.
            L(t.label + n(r3 + "TransHalfTimeH" + i) + "," + n(r3 + "TransHalfTimeD" + i) + "," +
              n(r3 + "EquivFlow" + i) + "," + n(r3 + "DTransfer" + i) + "," + n(r3 + "TransRateKg" + i) + "," +
              n(r3 + "TransRateMol" + i));
        }
        L();
        L("Process D Values");
        L();
        L("Individual,mol/Pa.h");
        // Shorthand for the two sources of the table below: d for a single process by its index, x
        // for a total between two compartments by its index text.
        auto d = [&](int i) { return n(r3 + "DProcess[" + std::to_string(i) + "]"); };
        auto x = [&](const std::string& ij) { return n(r3 + "DTransfer" + ij); };
        // Two lists share these lines: single processes on the left and totals on the right, set
        // off by an empty cell. Lines that start with three commas carry a total and no process.
        L("Air-Water diffusion (air-side)," + d(0) + ",,Totals,mol/Pa.h");
        L("Air-Water diffusion (water-side)," + d(1));
        L(",,,Air-Water diffusion," + n(r3 + "DAirWaterDiff"));
        L("Rain dissolution to water," + d(2) + ",,Air-Water exchange," + x("[0][1]"));
        L("Rain dissolution to soil," + d(3) + ",,Water-Air exchange," + x("[1][0]"));
        L(",,,Soil-Air diffusion," + n(r3 + "DSoilAirDiff"));
        L("Aerosol deposition to water," + d(4) + ",,Air-Soil exchange," + x("[0][2]"));
        L("Aerosol deposition to soil," + d(5) + ",,Soil-Air exchange," + x("[2][0]"));
        L(",,,Water-Soil exchange, 0 ");
        L("Soil-Air diffusion (air-phase)," + d(6) + ",,Soil-Water exchange," + x("[2][1]"));
        L("Soil-Air diffusion (water-phase)," + d(7) + ",,Sediment-Water exchange," + x("[3][1]"));
        L("Soil-Air diffusion (boundary layer)," + d(8) + ",,Water-Sediment exchange," + x("[1][3]"));
        // The left column does not follow the index: runoff, 12 and 13, stands before the water
        // and sediment processes 9 to 11. The right-hand list has ended by now, so these lines
        // have two cells.
        L("Soil-Water runoff (water)," + d(12));
        L("Soil-Water runoff (solids)," + d(13));
        L("Water-Sediment diffusion," + d(9));
        L("Water-Sediment deposition," + d(10));
        L("Sediment-Water resuspension," + d(11));
        L();
    }
};

// Date and time are passed in as finished text, which keeps the file the same on every run.
// Returned by value, so a test can change one text without touching the others.
ResultsFileInfo SessionTexts() {
    ResultsFileInfo info;
    info.SimID = "Run 7";
    info.Comments = "first try";
    info.DateText = "12/15/26";
    info.TimeText = "6:10:00 AM UTC";
    return info;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Each turn cuts one line without its CR LF and moves past those two characters. Empty lines
    // are kept, and a text that ends in CR LF adds no empty entry at the end: "a\r\n\r\n" gives
    // "a" and "".
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    // A tail with no line ending is kept and marked, so a missing final CR LF shows up as a
    // difference in the last line.
    if (at < text.size()) lines.push_back(text.substr(at) + "<no CR LF>");
    return lines;
}

struct Variant {
    // Goes both into the model as ChemType and into Expected, where it selects the rows.
    int type;
    bool meltAbove;
    int lines;  // the table's 248 rows less those of other types
};

class WholeFile : public ::testing::TestWithParam<Variant> {};

TEST_P(WholeFile, EveryLineByteForByte) {
    const Variant v = GetParam();
    const Filled filled(v.type, v.meltAbove);
    // The temporary Expected is gone after this statement, but its text has been taken into the
    // string by then.
    const std::string expected = Expected(filled, v.type, v.meltAbove).out;
    // Starts as true so that the check below also proves the call writes the flag. Every character
    // in this model and its texts has a byte in the code page, so false is right.
    bool replaced = true;
    const std::string actual = ResultsFileText(filled.m, SessionTexts(), &replaced);
    EXPECT_FALSE(replaced);

    // Line by line first, so that a difference names its line.
    const auto want = Lines(expected), got = Lines(actual);
    // Checks the transcription and not the writer: a row lost or added in Expected stops the test
    // here, before it could be blamed on the file.
    ASSERT_EQ(want.size(), static_cast<std::size_t>(v.lines));
    // Stops at the shorter of the two lists so that neither is read past its end; the size check
    // after the loop reports the rest. EXPECT lets one run show all differing lines.
    for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
    EXPECT_EQ(got.size(), want.size());
    EXPECT_EQ(actual, expected);
}

// Type 1 skips rows 26 and 36-40 (and 22-23 when the melting point is not
// above the data temperature); type 2 skips 17-23, 26-29 and 36-40; type 3
// skips 17-23, 25, 27-35.
INSTANTIATE_TEST_SUITE_P(Types, WholeFile,
                         ::testing::Values(Variant{1, true, 248 - 6}, Variant{1, false, 248 - 8},
                                           Variant{2, false, 248 - 16}, Variant{3, false, 248 - 17}),
                         [](const auto& info) {
                             // Test names in a suite must be unique, and type 1 occurs twice, so
                             // it gets a suffix: Type1MeltAbove and Type1MeltEqual, but plain
                             // Type2 and Type3.
                             return "Type" + std::to_string(info.param.type) +
                                    (info.param.type == 1 ? (info.param.meltAbove ? "MeltAbove" : "MeltEqual") : "");
                         });

// The line of the file that begins with prefix (the whole line).
std::string LineStarting(const std::string& text, const std::string& prefix) {
    // Returns the first match. Because Lines cuts at every CR LF, a quoted cell that holds a line
    // break would come back cut short, which is why the comments test compares a stretch of the
    // text instead.
    for (const std::string& line : Lines(text))
        if (line.compare(0, prefix.size(), prefix) == 0) return line;
    // A text that no expected line equals, so a missing line fails the comparison and can be
    // recognised in the message.
    return "<none>";
}

TEST(ResultsFileTexts, CellsWithCommaQuoteOrLineBreakAreQuotedWhole) {
    struct Case {
        // The inputs come first, then the three lines of the file they should produce, named after
        // their place in it.
        std::string name, simId, comments;
        std::string line5, line7, line9;
    };
    const Case cases[] = {
        {"1,2-Dichloroethane", "Run 7", "wet, cold", "CHEMICAL NAME:,\"   1,2-Dichloroethane\"",
         "Simulation ID:,  Run 7", "\"Additional Description/Comments:  wet, cold\""},
        {"The \"best\" one", "a,b", "", "CHEMICAL NAME:,\"   The \"\"best\"\" one\"", "Simulation ID:,\"  a,b\"",
         "Additional Description/Comments:  "},
        {"Toluene", "", "two\r\nlines", "CHEMICAL NAME:,   Toluene", "Simulation ID:,  ",
         "\"Additional Description/Comments:  two\r\nlines\""},
    };
    for (const Case& c : cases) {
        Filled f(2, false);
        f.m.Chemical.ChemName = c.name;
        ResultsFileInfo info = SessionTexts();
        info.SimID = c.simId;
        info.Comments = c.comments;
        const std::string text = ResultsFileText(f.m, info);
        EXPECT_EQ(LineStarting(text, "CHEMICAL NAME:"), c.line5) << c.name;
        EXPECT_EQ(LineStarting(text, "Simulation ID:"), c.line7) << c.name;
        // A comment with a line break spans two lines of the file, inside its quotes.
        const std::size_t at = text.find("Additional Description");
        ASSERT_NE(at, std::string::npos);
        // Steps back over an opening quote if there is one, so both the quoted and the plain form
        // are compared from their first character. The label is not at the start of the file, so
        // there is a character before it.
        const std::size_t from = text[at - 1] == '"' ? at - 1 : at;
        // The two extra characters take in the CR LF, which proves that nothing follows the
        // closing quote or the comment.
        EXPECT_EQ(text.substr(from, c.line9.size() + 2), c.line9 + "\r\n") << c.name;
    }
}

TEST(ResultsFileTexts, WindowsCodePageAndCharactersItCannotHold) {
    struct Case {
        std::string name;   // UTF-8
        std::string line5;  // Windows-1252 bytes
        bool replaced;
    };
    // The first name maps fully: the two bytes C3 A8 become E8, and the euro sign and opening
    // quote get 80 and 93. In the others each unit that cannot be converted gives one question
    // mark: three bytes for the CJK character, a single stray FF. In the last, the byte 28 after
    // the broken lead is kept as "(".
    const Case cases[] = {
        {"Benz\xC3\xA8ne \xC2\xB5\xC2\xB0\xC2\xB2\xC2\xB3 \xE2\x82\xAC \xE2\x80\x9C",
         "CHEMICAL NAME:,   Benz\xE8ne \xB5\xB0\xB2\xB3 \x80 \x93", false},
        {"\xE8\x8B\xAF x", "CHEMICAL NAME:,   ? x", true},  // a CJK character
        {"a\xFF"
         "b",
         "CHEMICAL NAME:,   a?b", true},             // not UTF-8 at all
        {"\xC2\x81", "CHEMICAL NAME:,   ?", true},   // a C1 control, no byte for it
        {"\xC3\x28", "CHEMICAL NAME:,   ?(", true},  // a broken sequence
    };
    for (const Case& c : cases) {
        Filled f(1, true);
        f.m.Chemical.ChemName = c.name;
        // Starts as the opposite of what is expected, so a call that leaves the flag alone fails
        // in either direction.
        bool replaced = !c.replaced;
        const std::string text = ResultsFileText(f.m, SessionTexts(), &replaced);
        EXPECT_EQ(LineStarting(text, "CHEMICAL NAME:"), c.line5);
        EXPECT_EQ(replaced, c.replaced) << c.line5;
    }
    // The comments are converted the same way.
    Filled f(1, true);
    ResultsFileInfo info = SessionTexts();
    // A Greek alpha is valid UTF-8 but has no byte in the code page, so it turns into one question
    // mark and the flag is raised by the comments alone; the name is still Benzene.
    info.Comments = "\xCE\xB1-pinene";
    bool replaced = false;
    const std::string text = ResultsFileText(f.m, info, &replaced);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(LineStarting(text, "Additional"), "Additional Description/Comments:  ?-pinene");

    // A locale's date that the code page cannot hold is written with '?' but
    // is no text of the user's to be told about.
    ResultsFileInfo japanese = SessionTexts();
    japanese.DateText = "2026/12/15\xE6\x97\xA5";
    // Set to true again so that the false expected below must come from this call. The date is the
    // one text here that cannot be converted.
    replaced = true;
    const std::string dated = ResultsFileText(f.m, japanese, &replaced);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(LineStarting(dated, "Date:"), "Date:,2026/12/15?,Time:,6:10:00 AM UTC");
}

}  // namespace
}  // namespace quarn
