/*
 * Looks up display words and units by record field name in constant tables and hands back copies
 * of the entries. The tables are split by which levels share a wording, and ResultFieldLabel
 * searches them from the most specific to the most general, so the order of the searches decides
 * which words win. Screening fields have a table and a lookup of their own. Process names are
 * found by enum value instead of by text.
 */
#include "core/results/ResultLabels.h"

#include <array>

namespace quarn {
namespace {

// Pairs a field name with its label. Both hold only pointers to string literals, so the tables are
// built at compile time and a copied label stays valid for the whole run.
struct Entry {
    const char* field;
    ResultLabel label;
};

// Fields that Levels II and III share, with the same words.
constexpr Entry kLosses[] = {
    {"DReact", {"D Value, Reaction", "mol/Pa.h"}},
    {"DAdv", {"D Value, Advection", "mol/Pa.h"}},
    {"DReactTotal", {"D Value, Reaction, Total", "mol/Pa.h"}},
    {"DAdvTotal", {"D Value, Advection, Total", "mol/Pa.h"}},
    {"DTotal", {"D Value, Total", "mol/Pa.h"}},
    {"ReactRateMol", {"Rate of Loss by Reaction", "mol/h"}},
    {"AdvRateMol", {"Rate of Loss by Advection", "mol/h"}},
    {"ReactRateKg", {"Rate of Loss by Reaction", "kg/h"}},
    {"AdvRateKg", {"Rate of Loss by Advection", "kg/h"}},
    {"ReactPercent", {"Reaction, % of Total Losses", "%"}},
    {"AdvPercent", {"Advection, % of Total Losses", "%"}},
    {"ReactTotalMol", {"Rate of Loss by Reaction, Total", "mol/h"}},
    {"AdvTotalMol", {"Rate of Loss by Advection, Total", "mol/h"}},
    {"LossTotalMol", {"Rate of Loss, Overall", "mol/h"}},
    {"ReactTotalKg", {"Rate of Loss by Reaction, Total", "kg/h"}},
    {"AdvTotalKg", {"Rate of Loss by Advection, Total", "kg/h"}},
    {"LossTotalKg", {"Rate of Loss, Overall", "kg/h"}},
    {"ReactPercentTotal", {"Reaction in All Compartments, % of Total Losses", "%"}},
    {"AdvPercentTotal", {"Advection from All Compartments, % of Total Losses", "%"}},
    {"ResTimeReactH", {"Residence Time, Reaction", "hours"}},
    {"ResTimeAdvH", {"Residence Time, Advection", "hours"}},
    {"ResTimeOverallH", {"Residence Time, Overall", "hours"}},
    {"ResTimeReactD", {"Residence Time, Reaction", "days"}},
    {"ResTimeAdvD", {"Residence Time, Advection", "days"}},
    {"ResTimeOverallD", {"Residence Time, Overall", "days"}},
};

// Fields of the phases and compartments that Levels I and II (and some of
// Level III) share.
constexpr Entry kPhases[] = {
    {"Fugacity", {"Fugacity", "Pa"}},
    {"VZ", {"VZ", "mol/Pa"}},
    {"ConcMol", {"Conc.", "mol/m³"}},
    {"ConcG", {"Conc.", "g/m³"}},
    {"ConcUgG", {"Conc.", "µg/g"}},
    {"AmountMol", {"Amount", "mol"}},
    {"AmountKg", {"Amount", "kg"}},
    {"Percent", {"Amount", "%"}},
    {"ConcDisplay", {"Concentration", "ng/m³, ng/L, ng/g, ng/g"}},
    {"TotalAmountMol", {"Total Amount of Chemical in System", "mol"}},
    {"TotalAmountKg", {"Total Amount of Chemical in System", "kg"}},
};

// Searched before kPhases at level 3. TotalAmountMol and TotalAmountKg stand in both tables, and
// their entries here replace the shared words: level 3 says "Amount of Chemical in Environment",
// levels 1 and 2 "Total Amount of Chemical in System".
constexpr Entry kLevelIII[] = {
    {"TotalAmountMol", {"Amount of Chemical in Environment", "mol"}},
    {"TotalAmountKg", {"Amount of Chemical in Environment", "kg"}},
    {"DProcess", {"Process D Values", "mol/Pa.h"}},
    {"DAirWaterDiff", {"Air-Water diffusion", "mol/Pa.h"}},
    {"DSoilAirDiff", {"Soil-Air diffusion", "mol/Pa.h"}},
    {"DTransfer", {"Intermedia Transport, D Values", "mol/Pa.h"}},
    {"DLossTotal", {"D Value, Total Loss", "mol/Pa.h"}},
    {"EquivFlow", {"Intermedia Transport, Equiv. Flows", "m³/h"}},
    {"TransHalfTimeH", {"Intermedia Transport, Half-times", "hours"}},
    {"TransHalfTimeD", {"Intermedia Transport, Half-times", "days"}},
    {"TransRateMol", {"Rate of Transport", "mol/h"}},
    {"TransRateKg", {"Rate of Transport", "kg/h"}},
    {"SubAmountMol", {"Phase Properties, Amount", "mol"}},
    {"SubAmountG", {"Phase Properties, Amount", "g"}},
    {"SubAmountKg", {"Phase Properties, Amount", "kg"}},
    {"SubPercent", {"Phase Properties, Amount", "%"}},
    {"SubConcMol", {"Phase Properties, Conc.", "mol/m³"}},
    {"SubConcG", {"Phase Properties, Conc.", "g/m³"}},
    {"SubConcKgM3", {"Phase Properties, Conc.", "kg/m³"}},
    {"ConcKgM3", {"Conc.", "kg/m³"}},
    {"ConcUgGAerosol", {"Conc., Aerosol", "µg/g of solids"}},
    {"ConcUgGSusPart", {"Conc., Suspended Particles", "µg/g of solids"}},
    {"ConcUgGSoilSolids", {"Conc., Soil Solids", "µg/g of solids"}},
    {"ConcUgGSedSolids", {"Conc., Sediment Solids", "µg/g of solids"}},
};

// Persistence and travel distance, per compartment emitted into.
constexpr Entry kScreening[] = {
    {"Pov_Air_d", {"Pov, Emission to Air", "d"}},   {"Pov_Water_d", {"Pov, Emission to Water", "d"}},
    {"Pov_Soil_d", {"Pov, Emission to Soil", "d"}}, {"Pov_d", {"Pov, the largest", "d"}},
    {"CTD_Air_km", {"CTD, Emission to Air", "km"}}, {"CTD_Water_km", {"CTD, Emission to Water", "km"}},
    {"CTD_km", {"CTD, the larger", "km"}},          {"ExportAir_percent", {"Export by air, Emission to Air", "%"}},
};

// The table size is deduced from the array, so a new entry needs no count to be kept in step. The
// pointer returned leads into the static table and is null when no name matches.
template <std::size_t N>
const ResultLabel* Find(const Entry (&table)[N], std::string_view field) {
    for (const Entry& e : table) {
        // Compares the characters, not the pointers: the whole name must match, including its
        // case.
        if (field == e.field) return &e.label;
    }
    return nullptr;
}

}  // namespace

std::optional<ResultLabel> ResultFieldLabel(int level, std::string_view field) {
    // Level 3 tries its own table, then the phases, then the losses. Level 2 skips the first, and
    // level 1 sees the phases alone, so "DTotal" gets a label at levels 2 and 3 but nothing at
    // level 1.
    const ResultLabel* found = level == 3 ? Find(kLevelIII, field) : nullptr;
    if (!found) found = Find(kPhases, field);
    if (!found && level >= 2) found = Find(kLosses, field);
    if (!found) return std::nullopt;
    return *found;
}

std::optional<ResultLabel> ScreeningFieldLabel(std::string_view field) {
    const ResultLabel* found = Find(kScreening, field);
    if (!found) return std::nullopt;
    return *found;
}

std::string ResultLabelText(const ResultLabel& label) {
    std::string text = label.words;
    // The unit must point to a string, since its first character is read here; an empty one leaves
    // the words without brackets.
    if (*label.unit != '\0') {
        text += " (";
        text += label.unit;
        text += ')';
    }
    return text;
}

// The value is used directly as an index, so it must be one of the real processes and not
// ProcessCount itself.
const char* ProcessName(Process process) {
    // The names must stand in the order of the Process enum. The array takes its size from
    // ProcessCount: a name too many does not compile, but one too few leaves a null pointer at the
    // end. The results file lists the processes in a different order, so its layout is no guide to
    // this one.
    static constexpr std::array<const char*, ProcessCount> kNames = {
        "Air-Water diffusion (air-side)", "Air-Water diffusion (water-side)", "Rain dissolution to water",
        "Rain dissolution to soil",       "Aerosol deposition to water",      "Aerosol deposition to soil",
        "Soil-Air diffusion (air-phase)", "Soil-Air diffusion (water-phase)", "Soil-Air diffusion (boundary layer)",
        "Water-Sediment diffusion",       "Water-Sediment deposition",        "Sediment-Water resuspension",
        "Soil-Water runoff (water)",      "Soil-Water runoff (solids)",
    };
    return kNames[static_cast<std::size_t>(process)];
}

}  // namespace quarn
