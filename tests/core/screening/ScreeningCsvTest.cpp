// The persistence window's data file, byte for byte: the run, the table of
// the three modes with the cells that are not defined left empty, and the
// plotted points; a name with a comma stays one cell, and a chemical that
// could not be computed leaves its cells empty and has no point.
#include <gtest/gtest.h>

#include <string>

#include "core/screening/ScreeningCsv.h"

namespace quarn {
namespace {

TEST(ScreeningCsv, WritesTheRunTheModesAndThePoints) {
    ScreeningResult own;
    own.PovModeD = {12.5, 40, 0.25};
    own.PovD = 40;
    own.CtdAirKm = 1500;
    own.CtdWaterKm = 3.75;
    own.CtdKm = 1500;
    own.ExportAirPercent = 4.25e-05;
    ScreeningResult pcb;
    pcb.PovD = 1000;
    pcb.CtdKm = 2.5e4;
    const std::vector<ScreeningPoint> references = {{"PCB 28", pcb}};

    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(ScreeningCsvText("Dioxane, 1,4-", "Lake \"North\"", &own, references),
              bom +
                  "Chemical,\"Dioxane, 1,4-\"\r\n"
                  "Environment,\"Lake \"\"North\"\"\"\r\n"
                  "\r\n"
                  "Emission to,Pov (d),CTD (km),Export by air (%)\r\n"
                  "Air,12.5,1500,4.25e-05\r\n"
                  "Water,40,3.75,\r\n"
                  "Soil,0.25,,\r\n"
                  "\r\n"
                  "Point,Chemical,Pov (d),CTD (km)\r\n"
                  "This chemical,\"Dioxane, 1,4-\",40,1500\r\n"
                  "Reference,PCB 28,1000,25000\r\n");

    EXPECT_EQ(ScreeningCsvText("Inert", "EQC", nullptr, references),
              bom +
                  "Chemical,Inert\r\n"
                  "Environment,EQC\r\n"
                  "\r\n"
                  "Emission to,Pov (d),CTD (km),Export by air (%)\r\n"
                  "Air,,,\r\n"
                  "Water,,,\r\n"
                  "Soil,,,\r\n"
                  "\r\n"
                  "Point,Chemical,Pov (d),CTD (km)\r\n"
                  "Reference,PCB 28,1000,25000\r\n");
}

}  // namespace
}  // namespace quarn
