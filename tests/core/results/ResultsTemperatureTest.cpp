// The results file of a chemical computed at an environment's temperature:
// the properties as the model used them, and one line under the data
// temperature saying so. Expected numbers are Benzene's, worked by hand from
// the van 't Hoff relations (25 °C to 5 °C, Q10 for the half-lives).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/results/ResultsFile.h"
#include "tests/core/results/BenzeneInTheCold.h"

namespace quarn {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

// The first line that begins with prefix, or "<none>".
std::string LineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0) return line;
    return "<none>";
}

// The number in the cell after the label of the line that begins with label.
double NumberAfter(const std::vector<std::string>& lines, const std::string& label) {
    const std::string line = LineStarting(lines, label + ",");
    if (line == "<none>") return -1;
    const std::size_t from = label.size() + 1;
    return std::stod(line.substr(from, line.find(',', from) - from));
}

ResultsFileInfo Session() {
    ResultsFileInfo info;
    info.SimID = "Arctic 1";
    info.DateText = "12/18/26";
    info.TimeText = "2:30:00 AM";
    return info;
}

TEST(ResultsFileTemperature, BenzeneAtFiveDegreesSaysSoInOneLine) {
    const ComputedInTheCold cold = BenzeneAtFiveDegrees();
    ResultsFileInfo info = Session();
    info.DataTempAsGivenC = cold.given.DataTempC;
    const std::string text = ResultsFileText(cold.model, info);
    const std::vector<std::string> lines = LinesOf(text);

    // The line stands right under the data temperature, ° as its one byte.
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind("Data Temperature,", 0) != 0) ++at;
    ASSERT_LT(at + 1, lines.size());
    EXPECT_EQ(lines[at],
              "Data Temperature, 5 ,\xB0"
              "C");
    EXPECT_EQ(lines[at + 1],
              "Properties at 5 \xB0"
              "C (data at 25 \xB0"
              "C)");

    // The properties are the model's at 5 °C, to the digits worked by hand.
    EXPECT_NEAR(NumberAfter(lines, "Vapour Pressure"), 4692.4, 0.05);
    EXPECT_NEAR(NumberAfter(lines, "Water Solubility"), 1315.66, 0.005);
    EXPECT_NEAR(NumberAfter(lines, "Henry's Law Constant"), 278.59, 0.005);
    EXPECT_EQ(LineStarting(lines, "Log Kow,"), "Log Kow, 2.13 ");
    EXPECT_EQ(LineStarting(lines, "Melting Point,"),
              "Melting Point, 5.5 , \xB0"
              "C");
    // Melting at 5.5 °C, benzene is a solid at 5 °C.
    EXPECT_NE(LineStarting(lines, "Fugacity Ratio,"), "<none>");
    // Half-lives: Q10 = 2 over 20 K gives four times as long in water, soil
    // and sediment; the air's 6 kJ/mol, exp(6000/8.314 * 20/298.15²) = 1.17630.
    EXPECT_NEAR(NumberAfter(lines, "Air"), 170 * 1.17630, 0.005);
    EXPECT_EQ(NumberAfter(lines, "Water"), 2200);
    EXPECT_EQ(NumberAfter(lines, "Soil"), 6800);
    EXPECT_EQ(NumberAfter(lines, "Sediment"), 22000);

    // One line more than the same file without it, and nothing else changed.
    std::string without = text;
    const std::string note =
        "Properties at 5 \xB0"
        "C (data at 25 \xB0"
        "C)\r\n";
    without.erase(without.find(note), note.size());
    EXPECT_EQ(without, ResultsFileText(cold.model, Session()));
}

// No temperature of its own, or one equal to the data's: no line, and the
// bytes of a file that never heard of temperatures.
TEST(ResultsFileTemperature, NoLineWhenTheTemperaturesAgree) {
    const ComputedInTheCold cold = BenzeneAtFiveDegrees();
    const std::string plain = ResultsFileText(cold.model, Session());
    EXPECT_EQ(plain.find("Properties at"), std::string::npos);
    ResultsFileInfo same = Session();
    same.DataTempAsGivenC = 5;
    EXPECT_EQ(ResultsFileText(cold.model, same), plain);
}

}  // namespace
}  // namespace quarn
