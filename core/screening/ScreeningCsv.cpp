/*
 * Builds the CSV text in memory, appending one line at a time, and returns it without touching a
 * file. The names pass through CsvCell and the results through CsvNumber; the fixed headings go in
 * as they are. Without an own result the layout stays the same, apart from the missing "This
 * chemical" row.
 */
#include "core/screening/ScreeningCsv.h"

#include "core/text/CsvText.h"

namespace quarn {

std::string ScreeningCsvText(const std::string& chemName, const std::string& envName, const ScreeningResult* own,
                             const std::vector<ScreeningPoint>& references) {
    std::string text = "\xEF\xBB\xBF";
    text += CsvLine({"Chemical", CsvCell(chemName)});
    text += CsvLine({"Environment", CsvCell(envName)});
    text += "\r\n";

    text += CsvLine({"Emission to", "Pov (d)", "CTD (km)", "Export by air (%)"});
    // Same order as PovModeD, since one index picks both the label and the value.
    const char* modes[kScreeningModes] = {"Air", "Water", "Soil"};
    for (int mode = 0; mode < kScreeningModes; ++mode) {
        // Starting with four cells keeps each row as wide as the heading, whichever are filled.
        std::vector<std::string> cells{modes[mode], "", "", ""};
        if (own) {
            cells[1] = CsvNumber(own->PovModeD[static_cast<std::size_t>(mode)]);
            // CTD is defined for the air and the water mode, the export for the air mode.
            if (mode == 0) cells[2] = CsvNumber(own->CtdAirKm);
            if (mode == 1) cells[2] = CsvNumber(own->CtdWaterKm);
            if (mode == 0) cells[3] = CsvNumber(own->ExportAirPercent);
        }
        text += CsvLine(cells);
    }
    text += "\r\n";

    text += CsvLine({"Point", "Chemical", "Pov (d)", "CTD (km)"});
    if (own) text += CsvLine({"This chemical", CsvCell(chemName), CsvNumber(own->PovD), CsvNumber(own->CtdKm)});
    for (const ScreeningPoint& r : references)
        text += CsvLine({"Reference", CsvCell(r.name), CsvNumber(r.result.PovD), CsvNumber(r.result.CtdKm)});
    return text;
}

}  // namespace quarn
