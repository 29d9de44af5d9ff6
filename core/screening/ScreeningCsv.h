// The file "Save Data…" of the persistence and transport window writes, as
// UTF-8 text a spreadsheet opens. Three tables one after another, each with
// its heading row, a blank line between them:
//   the run      Chemical, Environment (one name,value line each);
//   the modes    Emission to, Pov (d), CTD (km), Export by air (%): one row
//                per emission mode (Air, Water, Soil), as the window shows
//                them; CTD only for air and water, the export only for air;
//   the points   Point, Chemical, Pov (d), CTD (km): what the plot shows,
//                the chemical itself first ("This chemical"), then every
//                reference chemical computed ("Reference").
// A chemical that could not be computed has empty cells in the modes table
// and no point. Numbers are written with a point and as many digits as read
// back to the same double; names holding a comma, a double quote or a line
// break are quoted. The file starts with the UTF-8 byte order mark and its
// lines end in CR LF, like the results file.
#pragma once

#include <string>
#include <vector>

#include "core/screening/Screening.h"

namespace quarn {

struct ScreeningPoint {
    std::string name;  // the chemical's name
    ScreeningResult result;
};

// own is null when the chemical itself could not be computed.
std::string ScreeningCsvText(const std::string& chemName, const std::string& envName, const ScreeningResult* own,
                             const std::vector<ScreeningPoint>& references);

}  // namespace quarn
