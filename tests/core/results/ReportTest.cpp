// The printed tables, written to a PDF file as the program writes them when
// there is no printer, and read back with pdftotext: six pages, their marks,
// every section heading, the values of each table in their rows, the lines
// and rows that depend on the chemical's type; and from the painter's own
// record of where each text went: nothing off the page, nothing written over
// another text, the italic inputs, the underlined headings and the column
// grid of about 88 twips at 10 points.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/engine/Model.h"
#include "core/engine/ModelFields.h"
#include "core/results/PdfFile.h"
#include "core/results/Report.h"
#include "core/text/FormatNumber.h"
#include "tests/core/results/BenzeneInTheCold.h"

namespace quarn {
namespace {

// A model whose floats all differ and span every display pattern: the n-th
// float is (n mod 97 + 1.25) * 10^(n mod 11 - 5).
Model FilledModel(int type, bool meltAbove) {
    // The counter runs on through every record filled below, so a float's value depends on how
    // many floats were visited before it. A new float field shifts all values after it, which is
    // why the tests take their expected texts from the model and spell out just the values set by
    // hand.
    Model m;
    int n = 0;
    const auto put = [&n](float& v) {
        // Worked out: n = 0 gives 1.25e-5, n = 5 gives 6.25, n = 10 gives 1125000, and n = 11
        // starts the powers again with 12.25e-5. As 97 and 11 have no common factor, the pair of
        // remainders first repeats after 1067 floats.
        v = static_cast<float>((n % 97 + 1.25) * std::pow(10.0, n % 11 - 5));
        ++n;
    };
    const auto visit = [&](auto& record) {
        VisitFields(record, [&](const char*, auto& value) {
            using V = std::decay_t<decltype(value)>;
            // The branches must be constexpr, since the loops below would not compile for a field
            // that is a string or a plain integer. A field whose type no branch names keeps its
            // default, so a new array size in the model needs a branch here to get distinct
            // values.
            if constexpr (std::is_same_v<V, float>) {
                put(value);
            } else if constexpr (std::is_same_v<V, Vec4> || std::is_same_v<V, Vec6> ||
                                 std::is_same_v<V, std::array<float, 12>> ||
                                 std::is_same_v<V, std::array<float, ProcessCount>>) {
                for (float& f : value) put(f);
            } else if constexpr (std::is_same_v<V, Mat4>) {
                for (auto& row : value)
                    for (float& f : row) put(f);
            }
        });
    };
    // The order of these calls fixes which float gets which value.
    visit(m.Environment);
    visit(m.Chemical);
    visit(m.ZValues);
    visit(m.Emissions);
    visit(m.LevelIResult);
    visit(m.LevelIIResult);
    visit(m.LevelIIIResult);
    for (float& f : m.TotalVZ) put(f);
    // The settings by hand come after the visits, which would otherwise overwrite the float ones.
    m.Chemical.ChemName = "Test Chemical";
    m.Chemical.ChemType = static_cast<std::int16_t>(type);
    // A negative value with a known text: the tests look for "-0.50", or "-0,50" with a decimal
    // comma.
    m.Chemical.LogKow = -0.5f;
    m.Chemical.DataTempC = 25;
    // 80 lies above the data temperature of 25; the other choice is equal to it, the edge case in
    // which page 1 leaves out the fugacity ratio and the sub-cooled vapour pressure.
    m.Chemical.MeltPtC = meltAbove ? 80.0f : 25.0f;
    // Wider than the ten columns to the next stop: the fish's percentage
    // must go to the next line.
    m.LevelIIResult.AmountKg[5] = -2.5e6f;
    return m;
}

ReportInfo Info() {
    // Members not set here keep their defaults, and the tests count on two of them: the date line
    // is printed and the decimal separator is a point.
    ReportInfo info;
    info.SimID = "Run 7";
    info.Comments = "Spring survey";
    info.DateText = "15/12/2026";
    info.TimeText = "06:30:00";
    return info;
}

// Expected texts go through the same formatter as the report, so a row check built on F proves
// that the right value stands in the right place, not that its format is right. The format is
// covered by the texts spelled out in the tests.
std::string F(float v) { return FormatNumber(v, '.'); }

// One printed report seen in two ways: the text read back from the PDF file, and the painter's own
// list of items with box, font and page. The vector of pages counts from 0 while an item's page
// number counts from 1, so page 4 is pages[3].
struct Printed {
    std::vector<std::string> pages;  // the text of each page, pdftotext -layout
    std::vector<PrintedText> items;
    QSizeF page;        // the printable area, twips
    std::string fonts;  // pdffonts
};

// Failures in here are EXPECTs, because gtest's ASSERT macros return without a value and so cannot
// stand in a function that returns one. A caller that indexes the pages asserts their number
// first.
Printed Print(const Model& m, const ReportInfo& info, const QPageSize& paper = QPageSize(QPageSize::A4)) {
    Printed out;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tables.pdf"));
    {
        // The inner block destroys the writer before pdftotext and pdffonts open the file, so they
        // read a finished document.
        QPdfWriter writer(path);
        SetReportPage(writer, paper);
        const std::string failure = PrintTables(writer, m, info, &out.items);
        EXPECT_EQ(failure, "");
        // Device units become twips, 1440 to the inch, so that the page size can be compared with
        // the item boxes. At 1200 units per inch, a width of 9600 is 8 inches or 11520 twips.
        out.page =
            QSizeF(writer.width() * 1440.0 / writer.logicalDpiX(), writer.height() * 1440.0 / writer.logicalDpiY());
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The wait also returns false when the program could not be started, so a machine without
    // pdftotext fails here after at most 30 seconds.
    EXPECT_TRUE(text.waitForFinished(30000));
    const std::string all = text.readAllStandardOutput().toStdString();
    std::size_t start = 0;
    // pdftotext closes each page with a form feed, and a page is stored only when its form feed is
    // found: "a\fb\f" gives the two pages "a" and "b", and the empty rest is dropped.
    for (std::size_t ff; (ff = all.find('\f', start)) != std::string::npos; start = ff + 1)
        out.pages.push_back(all.substr(start, ff - start));
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {path});
    EXPECT_TRUE(fonts.waitForFinished(30000));
    out.fonts = fonts.readAllStandardOutput().toStdString();
    return out;
}

// Whether the page holds the tokens in this order with only white space
// between them (a value pushed to the next line by a long neighbour still
// counts, since line breaks are white space too).
bool HasRow(const std::string& page, const std::vector<std::string>& tokens) {
    // The tokens are cut into words at their spaces and joined by \s+ into one regular expression:
    // {"Log Kow", "-0.50"} becomes Log\s+Kow\s+-0\.50. The search is not tied to line starts, so a
    // row may begin anywhere on the page and run over several lines.
    std::string pattern;
    for (const std::string& token : tokens) {
        std::size_t i = 0;
        while (i < token.size()) {
            while (i < token.size() && token[i] == ' ') ++i;
            // A token that ends in spaces stops here, before a separator is added that no word
            // would follow.
            if (i == token.size()) break;
            // The same separator goes between the words of a token and between tokens, so where
            // one token ends does not matter to the match. The first word gets none.
            if (!pattern.empty()) pattern += "\\s+";
            for (; i < token.size() && token[i] != ' '; ++i) {
                // Numbers and units hold characters with a meaning in a pattern, such as the
                // point, the plus sign of "E+06" and the brackets of "(Kaw)". The text is walked
                // byte by byte, which leaves signs such as the degree sign whole: the bytes of a
                // multi-byte UTF-8 character are never equal to an ASCII one.
                if (std::string("\\^$.|?*+()[]{}").find(token[i]) != std::string::npos) pattern += '\\';
                pattern += token[i];
            }
        }
    }
    return QRegularExpression(QString::fromStdString(pattern)).match(QString::fromStdString(page)).hasMatch();
}

// The row is a variadic argument because the preprocessor splits a braced list at its commas. The
// do-while makes the macro one statement, so it can be the body of a for loop without braces, and
// a failure prints the whole row.
#define EXPECT_ROW(page, ...)                                              \
    do {                                                                   \
        const std::vector<std::string> row_ = __VA_ARGS__;                 \
        EXPECT_TRUE(HasRow(page, row_)) << ::testing::PrintToString(row_); \
    } while (0)

TEST(Report, SixPagesWithMarksHeadingsAndLayout) {
    // Both papers must give the same six pages, the same columns and no overlaps, though they
    // differ in width and height.
    for (const QPageSize& paper : {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)}) {
        SCOPED_TRACE(paper.name().toStdString());
        const Model m = FilledModel(1, true);
        const Printed p = Print(m, Info(), paper);
        // An assertion rather than an expectation, as the lines below index up to pages[5].
        ASSERT_EQ(p.pages.size(), 6u);

        // The first page carries no mark; pages 2 to 6 read "p.2 of 6" to "p.6 of 6".
        EXPECT_EQ(p.pages[0].find("of 6"), std::string::npos);
        for (int n = 2; n <= 6; ++n)
            EXPECT_NE(p.pages[n - 1].find("p." + std::to_string(n) + " of 6"), std::string::npos);

        // The outer index is the page, counted from 0. The last entry opens with "Losses" and not
        // with a title, since the Level III tables run on from page 5 to page 6.
        const std::vector<std::vector<std::string>> headings = {
            {"QUARN", "Version 2.02, Released May 2003", "(Input values are in italics.)", "CHEMICAL PARAMETERS",
             "Chemical Properties", "Partition Coefficients", "Degradation", "Half-lives"},
            {"ENVIRONMENTAL PARAMETERS", "Note: All environmental properties are set and can not be changed.",
             "They are listed for completeness only.", "Areas and Depths", "Environmental Properties",
             "Transport Velocities"},
            {"QUARN RESULTS: Level I"},
            {"QUARN RESULTS: LEVEL II", "System Totals", "Concentrations", "Losses", "Advection", "Reaction"},
            {"QUARN RESULTS: LEVEL III", "Mass Balance", "Phase Properties", "Amount of Chemical in Environment"},
            {"Losses", "Advection", "Reaction", "Intermedia Transport", "Process D Values"},
        };
        // Each heading is a row of one token, so extra spaces that the layout mode puts between
        // its words do no harm.
        for (std::size_t page = 0; page < headings.size(); ++page)
            for (const std::string& h : headings[page]) EXPECT_ROW(p.pages[page], {h});

        // Every text on the printable area, none over another.
        for (const PrintedText& t : p.items) {
            // Boxes and page size are both in twips, and the item's text names the culprit when a
            // bound fails.
            EXPECT_GE(t.box.left(), 0) << t.text.toStdString();
            EXPECT_LE(t.box.right(), p.page.width()) << t.text.toStdString() << " on page " << t.page;
            EXPECT_LE(t.box.bottom(), p.page.height()) << t.text.toStdString() << " on page " << t.page;
        }
        // Starting j after i compares each pair once and never an item with itself.
        for (std::size_t i = 0; i < p.items.size(); ++i)
            for (std::size_t j = i + 1; j < p.items.size(); ++j) {
                const PrintedText &a = p.items[i], &b = p.items[j];
                if (a.page != b.page) continue;
                // Each box shrinks by half a twip on every side, so texts that just touch do not
                // count as overlapping. Boxes from 0 to 100 and from 100 to 200 become 0.5 to 99.5
                // and 100.5 to 199.5, which have nothing in common.
                const QRectF overlap = a.box.adjusted(0.5, 0.5, -0.5, -0.5) & b.box.adjusted(0.5, 0.5, -0.5, -0.5);
                EXPECT_TRUE(overlap.isEmpty()) << a.text.toStdString() << " / " << b.text.toStdString();
            }

        // A value that runs past the next stop sends the next item to that
        // column of the following line.
        const auto item = [&](int page, const std::string& text) -> const PrintedText* {
            // The first item on the page with exactly this text is returned; the pointer stays
            // good as long as p, whose list is not changed.
            for (const PrintedText& t : p.items)
                if (t.page == page && t.text.toStdString() == text) return &t;
            return nullptr;
        };
        // This is the text of the -2.5e6 that FilledModel puts in the fish's amount in kg, and the
        // percentage is the next value in that row.
        const PrintedText* wide = item(4, "-2.50E+06");
        const PrintedText* pushed = item(4, F(m.LevelIIResult.Percent[5]));
        // Both pointers are used below, so a missing text has to end the test here.
        ASSERT_TRUE(wide && pushed);
        // The next stop is 109 columns from the left edge, about 9625 twips, and the wide value
        // ends beyond it.
        EXPECT_GT(wide->box.right(), 109 * 88.3);
        EXPECT_NEAR(pushed->box.top(), wide->box.bottom(), 1);
        // The tolerance allows 1.5 twips for each column: 163.5 twips around 9624.7, so the left
        // edge may lie between about 9461 and 9788.
        EXPECT_NEAR(pushed->box.left(), 109 * 88.3, 109 * 1.5);

        // The page marks stand at column 116 of the 10-point grid: 115
        // columns of about 88 twips.
        for (const PrintedText& t : p.items)
            if (t.text.startsWith(QStringLiteral("p.")) && t.text.endsWith(QStringLiteral(" of 6"))) {
                // Reckoned as for the stop above: 115 columns are 10154.5 twips, give or take
                // 172.5.
                EXPECT_NEAR(t.box.left(), 115 * 88.3, 115 * 1.5);
                EXPECT_EQ(t.points, 10);  // the size the page before left
            }
    }
}

TEST(Report, FontsSizesItalicsAndUnderlines) {
    const Model m = FilledModel(1, true);
    const Printed p = Print(m, Info());
    // Arial, or its metric twin where Arial is not installed.
    EXPECT_TRUE(p.fonts.find("LiberationSans") != std::string::npos || p.fonts.find("Arial") != std::string::npos)
        << p.fonts;
    // An italic face must be in the file itself; the flags checked below come from the painter's
    // record and would not show a missing face.
    EXPECT_TRUE(p.fonts.find("Italic") != std::string::npos) << p.fonts;

    // A set is enough here because a heading such as "Losses" stands on more than one page. The
    // italic texts need a multiset, since the same text can be there twice on one page and both
    // must be counted. Slot 0 stays empty, as pages count from 1.
    std::set<std::string> underlined;
    std::multiset<std::string> italicByPage[7];
    for (const PrintedText& t : p.items) {
        if (t.underline) underlined.insert(t.text.toStdString());
        if (t.italic) italicByPage[t.page].insert(t.text.toStdString());
        if (t.text == QStringLiteral("QUARN")) {
            // The comparison is with the whole text, so the 14-point title is kept apart from the
            // 12-point headings that start with the same word.
            EXPECT_EQ(t.points, 14);
        } else if (t.text.startsWith(QStringLiteral("QUARN RESULTS")) ||
                   t.text == QStringLiteral("CHEMICAL PARAMETERS") ||
                   t.text == QStringLiteral("ENVIRONMENTAL PARAMETERS")) {
            EXPECT_EQ(t.points, 12) << t.text.toStdString();
        } else if (!t.text.startsWith(QStringLiteral("p."))) {
            // Everything else is 10 points. The page marks are left out here, as the layout test
            // checks their size.
            EXPECT_EQ(t.points, 10) << t.text.toStdString();
        }
    }
    const std::set<std::string> headings = {"Chemical Properties", "Partition Coefficients",   "Degradation",
                                            "Areas and Depths",    "Environmental Properties", "Transport Velocities",
                                            "System Totals",       "Concentrations",           "Losses",
                                            "Mass Balance",        "Phase Properties",         "Intermedia Transport",
                                            "Process D Values"};
    // Equality works both ways: a heading that lost its underline fails, and so does any other
    // text that gained one. "Half-lives", "Advection" and "Reaction" are headings without an
    // underline.
    EXPECT_EQ(underlined, headings);

    const Chemical& c = m.Chemical;
    // "-0.50" is listed twice, once for Log Kow and once for the partition coefficient row that
    // repeats it, and the dash is that row's L/kg cell. The half-lives are italic in hours only;
    // their values in days are upright on this page.
    const std::multiset<std::string> page1 = {"(Input values are in italics.)",
                                              "Run 7",
                                              "Spring survey",
                                              "Test Chemical",
                                              GeneralText(c.MolMass) + " g/mol",
                                              GeneralText(c.DataTempC) + " \u00B0C",
                                              F(c.WatSol_g) + " g/m\u00B3",
                                              F(c.VapPress) + " Pa",
                                              "-0.50",
                                              "80 \u00B0C",
                                              "-0.50",
                                              "-",
                                              F(c.HalfLifeH[0]),
                                              F(c.HalfLifeH[1]),
                                              F(c.HalfLifeH[2]),
                                              F(c.HalfLifeH[3])};
    EXPECT_EQ(italicByPage[1], page1);
    // Page 4 prints the half-lives too, but upright, unlike pages 1 and 6.
    for (int page = 2; page <= 4; ++page) EXPECT_TRUE(italicByPage[page].empty()) << page;
    std::multiset<std::string> page5, page6;
    for (int i = 0; i < 4; ++i) {
        // Of the Level III emissions only the kg/h are italic; the mol/h beside them are upright.
        page5.insert(F(m.Emissions.RateL3KgH[i]));
        page6.insert(F(c.HalfLifeH[i]));
        // On page 6 the half-lives are italic in both units.
        page6.insert(F(c.HalfLifeD[i]));
    }
    EXPECT_EQ(italicByPage[5], page5);
    EXPECT_EQ(italicByPage[6], page6);
}

TEST(Report, ValuesInTheirRows) {
    // A melting point above the data temperature is needed for the fugacity ratio and sub-cooled
    // vapour pressure rows on page 1.
    const Model m = FilledModel(1, true);
    const Printed p = Print(m, Info());
    ASSERT_EQ(p.pages.size(), 6u);
    const Chemical& c = m.Chemical;
    const Environment& e = m.Environment;
    const char* const comp[4] = {"Air", "Water", "Soil", "Sediment"};
    const char* const phase[6] = {"Air", "Water", "Soil", "Sediment", "Susp. Particles", "Fish"};

    // Page 1.
    const std::string& p1 = p.pages[0];
    EXPECT_ROW(p1, {"Simulation ID:", "Run 7"});
    EXPECT_ROW(p1, {"Date:", "15/12/2026", "Time:", "06:30:00"});
    EXPECT_ROW(p1, {"Addition Description/Comments:", "Spring survey"});
    EXPECT_ROW(p1, {"CHEMICAL NAME:", "Test Chemical"});
    EXPECT_ROW(p1, {"Chemical Type 1"});
    // The molar mass is written by GeneralText and not by F, so the expected text has to use the
    // same function.
    EXPECT_ROW(p1, {"Molar Mass", GeneralText(c.MolMass), "g/mol"});
    EXPECT_ROW(p1, {"Henry's Law Constant", F(c.HenryConst), "Pa.m\u00B3/mol"});
    EXPECT_ROW(p1, {"Water Solubility", F(c.WatSol_g), "g/m\u00B3", F(c.WatSol_mol), "mol/m\u00B3"});
    EXPECT_ROW(p1, {"Vapour Pressure", F(c.VapPress), "Pa"});
    EXPECT_ROW(p1, {"Log Kow", "-0.50"});
    EXPECT_ROW(p1, {"Melting Point", "80 \u00B0C"});
    EXPECT_ROW(p1, {"Fugacity Ratio", F(c.FugRatio)});
    EXPECT_ROW(p1, {"Sub-cooled Liquid Vapour Pressure", F(c.SubcooledVP), "Pa"});
    EXPECT_ROW(p1, {"Dimensionless", "L/kg"});
    // A coefficient without a value in one of the two unit columns shows a dash there: here the
    // second column, and for organic carbon the first. The dashes belong in the rows because
    // HasRow allows only white space between tokens.
    EXPECT_ROW(p1, {"Log Octanol-Water Partition Coefficient", "-0.50", "-"});
    EXPECT_ROW(p1, {"Octanol-Water Partition Coefficient", F(c.Kow), "-"});
    EXPECT_ROW(p1, {"Organic Carbon-Water Partition Coefficient", "-", F(c.Koc)});
    EXPECT_ROW(p1, {"Soil-Water", F(c.K_Soil_Water), F(c.K_Soil_Water_Lkg)});
    EXPECT_ROW(p1, {"Susp. Particles-Water", F(c.K_SusSed_Water), F(c.K_SusSed_Water_Lkg)});
    EXPECT_ROW(p1, {"Aerosol-Air", F(c.K_Aerosol_Air), "-"});
    EXPECT_ROW(p1, {"hours", "days"});
    for (int i = 0; i < 4; ++i) EXPECT_ROW(p1, {comp[i], F(c.HalfLifeH[i]), F(c.HalfLifeD[i])});

    // Page 2.
    const std::string& p2 = p.pages[1];
    EXPECT_ROW(p2, {"Area", "Level II", "Level II", "Level III", "Level III"});
    for (int i = 0; i < 4; ++i)
        EXPECT_ROW(p2, {comp[i], F(e.Area[i]), F(e.DepthL12[i]), F(e.VolL12[i]), F(e.DepthL3[i]), F(e.VolL3[i])});
    EXPECT_ROW(p2, {"Air: Bulk", "-", "-", F(e.BulkDensity[0]), "-", F(e.AdvResTimeH[0]), F(e.AdvResTimeD[0]),
                    F(e.AdvFlowL12[0]), F(e.AdvFlowL3[0])});
    EXPECT_ROW(p2, {"Pure Air", "-", F(e.SubVolL3[0][0]), F(e.Density[0][0]), "-", "-", "-", "-"});
    // In these tables the first index is the compartment (0 air, 1 water, 2 soil, 3 sediment) and
    // the second the phase within it (0 air, 1 water, 2 solids, 3 fish), so [1][2] is the
    // suspended particles in water.
    EXPECT_ROW(p2, {"Susp.Particles", F(e.VolFrac[1][2]), F(e.SubVolL3[1][2]), F(e.Density[1][2]),
                    F(e.OrgCarbonFrac[1]), "-", "-", "-"});
    // The fish's lipid fraction takes the cell that holds the organic carbon fraction in the other
    // rows.
    EXPECT_ROW(p2, {"Fish", F(e.VolFrac[1][3]), F(e.SubVolL3[1][3]), F(e.Density[1][3]), F(e.FishLipidFrac)});
    // Soil has residence times but dashes for both advection flows.
    EXPECT_ROW(p2,
               {"Soil: Bulk", "-", "-", F(e.BulkDensity[2]), "-", F(e.AdvResTimeH[2]), F(e.AdvResTimeD[2]), "-", "-"});
    EXPECT_ROW(p2, {"Sediment: Bulk", "-", "-", F(e.BulkDensity[3]), "-", F(e.AdvResTimeH[3]), F(e.AdvResTimeD[3]),
                    F(e.AdvFlowL12[3]), F(e.AdvFlowL3[3])});
    EXPECT_ROW(p2, {"Solid", F(e.VolFrac[3][2]), F(e.SubVolL3[3][2]), F(e.Density[3][2]), F(e.OrgCarbonFrac[3])});
    EXPECT_ROW(p2, {"m/hour", "m/year"});
    EXPECT_ROW(p2, {"Air side air-water MTC", F(e.TransVelMH[0]), F(e.TransVelMY[0])});
    EXPECT_ROW(p2, {"Soil solids runoff rate", F(e.TransVelMH[11]), F(e.TransVelMY[11])});

    // Page 3.
    const std::string& p3 = p.pages[2];
    const LevelIResult& r1 = m.LevelIResult;
    EXPECT_ROW(p3, {"Emission", F(m.Emissions.AmountL1Mol), "mol", F(m.Emissions.AmountL1Kg), "kg"});
    EXPECT_ROW(p3, {"Total VZ", F(m.TotalVZ[0]), "mol/Pa"});
    EXPECT_ROW(p3, {"Fugacity", F(r1.Fugacity), "Pa"});
    EXPECT_ROW(p3, {"mol/m\u00B3Pa", "mol/Pa", "mol/m\u00B3", "g/m\u00B3", "\u00B5g/g of solid", "mol", "kg", "%"});
    // Air and water have no solids, so their cell for µg per g of solid is a dash; the other four
    // phases carry a value.
    for (int k = 0; k < 6; ++k)
        EXPECT_ROW(
            p3, {phase[k], F(m.ZValues.Phase[k]), F(r1.VZ[k]), F(r1.ConcMol[k]), F(r1.ConcG[k]),
                 k < 2 ? std::string("-") : F(r1.ConcUgG[k]), F(r1.AmountMol[k]), F(r1.AmountKg[k]), F(r1.Percent[k])});

    // Page 4.
    const std::string& p4 = p.pages[3];
    const LevelIIResult& r2 = m.LevelIIResult;
    EXPECT_ROW(p4, {"Emission Rate", F(m.Emissions.RateL2MolH), "mol/h", F(m.Emissions.RateL2KgH), "kg/h"});
    // Page 4 prints the same total as page 3, TotalVZ[0].
    EXPECT_ROW(p4, {"Total of VZ", F(m.TotalVZ[0]), "mol/Pa"});
    EXPECT_ROW(p4, {"Fugacity", F(r2.Fugacity), "Pa"});
    EXPECT_ROW(p4, {"Total Amount of Chemical in System", F(r2.TotalAmountMol), "mol", F(r2.TotalAmountKg), "kg"});
    EXPECT_ROW(
        p4, {"Advection", F(r2.AdvTotalMol), F(r2.AdvTotalKg), F(r2.DAdvTotal), F(r2.ResTimeAdvH), F(r2.ResTimeAdvD)});
    EXPECT_ROW(p4, {"Reaction", F(r2.ReactTotalMol), F(r2.ReactTotalKg), F(r2.DReactTotal), F(r2.ResTimeReactH),
                    F(r2.ResTimeReactD)});
    EXPECT_ROW(p4, {"Total", F(r2.LossTotalMol), F(r2.LossTotalKg), F(r2.DTotal), F(r2.ResTimeOverallH),
                    F(r2.ResTimeOverallD)});
    EXPECT_ROW(p4, {"mol/m\u00B3.Pa", "mol/Pa"});
    for (int k = 0; k < 6; ++k)
        EXPECT_ROW(
            p4, {phase[k], F(m.ZValues.Phase[k]), F(r1.VZ[k]), F(r2.ConcMol[k]), F(r2.ConcG[k]),
                 k < 2 ? std::string("-") : F(r2.ConcUgG[k]), F(r2.AmountMol[k]), F(r2.AmountKg[k]), F(r2.Percent[k])});
    // Soil (index 2) is skipped because its advection row holds seven dashes, checked separately
    // below.
    for (int i : {0, 1, 3})
        EXPECT_ROW(p4, {comp[i], F(e.AdvResTimeH[i]), F(e.AdvResTimeD[i]), F(e.AdvFlowL12[i]), F(r2.DAdv[i]),
                        F(r2.AdvRateMol[i]), F(r2.AdvRateKg[i]), F(r2.AdvPercent[i])});
    EXPECT_ROW(p4, {"Soil", "-", "-", "-", "-", "-", "-", "-"});
    // The percentage follows the label directly, so the cells between them must be blank, not
    // dashes.
    EXPECT_ROW(p4, {"Total", F(r2.AdvPercentTotal)});
    for (int i = 0; i < 4; ++i)
        EXPECT_ROW(p4, {comp[i], F(c.HalfLifeH[i]), F(c.HalfLifeD[i]), F(c.RateConst[i]), F(r2.DReact[i]),
                        F(r2.ReactRateMol[i]), F(r2.ReactRateKg[i]), F(r2.ReactPercent[i])});
    EXPECT_ROW(p4, {"Total", F(r2.ReactPercentTotal)});

    // Page 5.
    const std::string& p5 = p.pages[4];
    const LevelIIIResult& r3 = m.LevelIIIResult;
    const Emissions& em = m.Emissions;
    for (int i = 0; i < 4; ++i)
        EXPECT_ROW(p5, {comp[i], F(em.RateL3MolH[i]), F(em.RateL3KgH[i]), F(r3.Fugacity[i]), F(r3.VZ[i])});
    EXPECT_ROW(p5, {"Total", F(em.TotalL3MolH), F(em.TotalL3KgH)});
    EXPECT_ROW(p5, {"Advection", F(r3.AdvTotalMol), F(r3.AdvTotalKg), F(r3.ResTimeAdvH), F(r3.ResTimeAdvD)});
    EXPECT_ROW(p5, {"Reaction", F(r3.ReactTotalMol), F(r3.ReactTotalKg), F(r3.ResTimeReactH), F(r3.ResTimeReactD)});
    EXPECT_ROW(p5, {"Overall", F(r3.LossTotalMol), F(r3.LossTotalKg), F(r3.ResTimeOverallH), F(r3.ResTimeOverallD)});
    EXPECT_ROW(p5, {"Amount of Chemical in Environment", F(r3.TotalAmountMol), "mol", F(r3.TotalAmountKg), "kg"});
    EXPECT_ROW(p5, {"Air: Bulk", F(m.ZValues.Bulk[0]), F(r3.AmountMol[0]), F(r3.AmountKg[0]), F(r3.Percent[0]),
                    F(r3.ConcMol[0]), F(r3.ConcG[0])});
    // One row for a phase inside a compartment: c and p are the two indices into the Sub tables,
    // and solids points to the concentration in the solids, or is null for a phase that has none.
    struct Sub {
        const char* label;
        int c, p;
        const float* solids;
    };
    // "Solid" is used for both soil and sediment, so only the values tell these two rows apart.
    for (const Sub& s : {Sub{"Vapour", 0, 0, nullptr}, Sub{"Aerosol", 0, 2, &r3.ConcUgGAerosol},
                         Sub{"Susp. Part.", 1, 2, &r3.ConcUgGSusPart}, Sub{"Solid", 2, 2, &r3.ConcUgGSoilSolids},
                         Sub{"Water", 3, 1, nullptr}, Sub{"Solid", 3, 2, &r3.ConcUgGSedSolids}}) {
        std::vector<std::string> row = {s.label,
                                        F(m.ZValues.Sub[s.c][s.p]),
                                        F(r3.SubAmountMol[s.c][s.p]),
                                        F(r3.SubAmountKg[s.c][s.p]),
                                        F(r3.SubPercent[s.c][s.p]),
                                        F(r3.SubConcMol[s.c][s.p]),
                                        F(r3.SubConcG[s.c][s.p])};
        // Rows for vapour and pore water end one cell earlier, with no dash in its place.
        if (s.solids) row.push_back(F(*s.solids));
        EXPECT_ROW(p5, row);
    }

    // Page 6.
    const std::string& p6 = p.pages[5];
    for (int i : {0, 1, 3})
        EXPECT_ROW(p6, {comp[i], F(e.AdvResTimeH[i]), F(e.AdvResTimeD[i]), F(e.AdvFlowL3[i]), F(r3.DAdv[i]),
                        F(r3.AdvRateMol[i]), F(r3.AdvRateKg[i]), F(r3.AdvPercent[i])});
    EXPECT_ROW(p6, {"Soil", "-", "-", "-", "-", "-", "-", "-"});
    EXPECT_ROW(p6, {"Total", F(r3.AdvPercentTotal)});
    for (int i = 0; i < 4; ++i)
        EXPECT_ROW(p6, {comp[i], F(c.HalfLifeH[i]), F(c.HalfLifeD[i]), F(c.RateConst[i]), F(r3.DReact[i]),
                        F(r3.ReactRateMol[i]), F(r3.ReactRateKg[i]), F(r3.ReactPercent[i])});
    EXPECT_ROW(p6, {"Total", F(r3.ReactPercentTotal)});
    struct Route {
        const char* label;
        int from, to;
    };
    // The indices give the direction, [from][to], so "Air to water" and "Water to air" read
    // different cells. In this table the rate in kg stands before the rate in mol, the reverse of
    // the loss tables above it.
    for (const Route& t : {Route{"Air to water", 0, 1}, Route{"Air to soil", 0, 2}, Route{"Water to air", 1, 0},
                           Route{"Water to sediment", 1, 3}, Route{"Soil to air", 2, 0}, Route{"Soil to water", 2, 1},
                           Route{"Sediment to water", 3, 1}})
        EXPECT_ROW(p6, {t.label, F(r3.TransHalfTimeH[t.from][t.to]), F(r3.TransHalfTimeD[t.from][t.to]),
                        F(r3.EquivFlow[t.from][t.to]), F(r3.DTransfer[t.from][t.to]), F(r3.TransRateKg[t.from][t.to]),
                        F(r3.TransRateMol[t.from][t.to])});
    // Two lists share these lines, single processes on the left and totals on the right. A row
    // ties together one entry of each, which need not belong to the same process.
    EXPECT_ROW(p6, {"Individual", "mol/Pa.h", "Totals", "mol/Pa.h"});
    EXPECT_ROW(p6, {"Air-Water diffusion (air-side)", F(r3.DProcess[0]), "Air-Water diffusion", F(r3.DAirWaterDiff)});
    EXPECT_ROW(p6, {"Rain dissolution to soil", F(r3.DProcess[3]), "Soil-Air diffusion", F(r3.DSoilAirDiff)});
    EXPECT_ROW(p6,
               {"Soil-Air diffusion (water-phase)", F(r3.DProcess[7]), "Soil-Water exchange", F(r3.DTransfer[2][1])});
    // The exchange totals are read from the transfer table by direction: [1][3] is water to
    // sediment, as [2][1] above is soil to water.
    EXPECT_ROW(p6, {"Soil-Water runoff (water)", F(r3.DProcess[12]), "Water-Sediment exchange", F(r3.DTransfer[1][3])});
    EXPECT_ROW(p6, {"Soil-Water runoff (solids)", F(r3.DProcess[13]), "Water-Sediment diffusion", F(r3.DProcess[9])});
    EXPECT_ROW(p6, {"Sediment-Water resuspension", F(r3.DProcess[11])});
}

// What page 1 shows for each type, and for a melting point at or below the
// data temperature; the date line left out on request.
TEST(Report, TypeDifferencesOnPageOne) {
    // Present and absent hold pieces of text to be found, or not found, anywhere on page 1.
    struct Case {
        int type;
        bool meltAbove;
        std::vector<std::string> present, absent;
    };
    // These two are kept beyond the loop, for the value checks at the end of the test.
    const Model t2 = FilledModel(2, true), t3 = FilledModel(3, true);
    const std::vector<Case> cases = {
        {1, false, {"Henry's Law Constant", "Melting Point", "L/kg"}, {"Fugacity Ratio", "Sub-cooled"}},
        {2,
         true,
         {"Chemical Type 2", "Suspended Particles-Water", "Aerosol-Water", "L/kg"},
         {"Henry's Law Constant", "Water Solubility", "Vapour Pressure", "Log Kow", "Melting Point", "Aerosol-Air",
          "Fugacity Ratio", "Octanol-Water"}},
        {3,
         true,
         {"Chemical Type 3", "Water-Air", "Soil-Air", "Sediment-Air", "Suspended Particles-Air", "Fish-Air",
          "Aerosol-Air"},
         {"L/kg", "Henry's Law Constant", "Melting Point", "Soil-Water", "Aerosol-Water"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        const Model m = FilledModel(k.type, k.meltAbove);
        const Printed p = Print(m, Info());
        ASSERT_EQ(p.pages.size(), 6u);
        // This is a plain search and not HasRow, so the words must stand in the page text with
        // exactly the spaces given here.
        for (const std::string& s : k.present) EXPECT_NE(p.pages[0].find(s), std::string::npos) << s;
        for (const std::string& s : k.absent) EXPECT_EQ(p.pages[0].find(s), std::string::npos) << s;
    }
    const Chemical& c2 = t2.Chemical;
    // Here p2 and p3 are page 1 of a type 2 and a type 3 report, not pages 2 and 3. The text is
    // copied into a string because the Printed it comes from is gone at the end of the statement;
    // a reference would dangle.
    const std::string p2 = Print(t2, Info()).pages[0];
    EXPECT_ROW(p2, {"Air-Water(Kaw)", F(c2.K_Air_Water), "-"});
    EXPECT_ROW(p2, {"Fish-Water(Kfw)", F(c2.K_Fish_Water), F(c2.K_Fish_Water_Lkg)});
    EXPECT_ROW(p2, {"Aerosol-Water", F(c2.K_Aerosol_Water), "-"});
    const Chemical& c3 = t3.Chemical;
    const std::string p3 = Print(t3, Info()).pages[0];
    EXPECT_ROW(p3, {"Water-Air", F(c3.K_Water_Air)});
    EXPECT_ROW(p3, {"Suspended Particles-Air", F(c3.K_SusSed_Air)});
    EXPECT_ROW(p3, {"Aerosol-Air", F(c3.K_Aerosol_Air), "-"});

    ReportInfo noDate = Info();
    // The simulation ID must still be there when the date line is left out.
    noDate.PrintDateTime = false;
    const std::string undated = Print(t2, noDate).pages[0];
    EXPECT_EQ(undated.find("Date:"), std::string::npos);
    EXPECT_ROW(undated, {"Simulation ID:", "Run 7"});
}

TEST(Report, LocaleDecimalSeparator) {
    Model m = FilledModel(1, true);
    // A value with a known text, as F always writes a point and cannot give the expected "5,25".
    m.Chemical.HenryConst = 5.25f;
    ReportInfo info = Info();
    info.DecimalPoint = ',';
    const Printed p = Print(m, info);
    EXPECT_ROW(p.pages[0], {"Henry's Law Constant", "5,25", "Pa.m\u00B3/mol"});
    EXPECT_ROW(p.pages[0], {"Log Kow", "-0,50"});
}

// Computed at an environment's temperature: page 1 shows the properties as
// the model used them (Benzene's values at 5 °C, worked by hand, in the
// display format) and says so in one upright line under the data
// temperature; without the chemical's own temperature, or with the same one,
// there is no such line.
TEST(Report, TemperatureLineUnderTheDataTemperature) {
    const ComputedInTheCold cold = BenzeneAtFiveDegrees();
    ReportInfo info = Info();
    // The model's chemical now carries 5 °C as its data temperature, so the original 25 °C has to
    // come in through the report's info.
    info.DataTempAsGivenC = cold.given.DataTempC;
    const Printed p = Print(cold.model, info);
    ASSERT_EQ(p.pages.size(), 6u);
    const std::string& p1 = p.pages[0];
    const std::string note = "Properties at 5 \u00B0C (data at 25 \u00B0C)";
    // The one row covers three lines of the page and so fixes their order: the data temperature,
    // the note, then Henry's law constant.
    EXPECT_ROW(p1, {"Data Temperature", "5 \u00B0C", note, "Henry's Law Constant", "279", "Pa.m\u00B3/mol"});
    EXPECT_ROW(p1, {"Water Solubility", "1316", "g/m\u00B3"});
    EXPECT_ROW(p1, {"Vapour Pressure", "4692", "Pa"});
    // Days are hours divided by 24: 200 gives 8.33 and 6800 gives 283. Water, soil and sediment
    // last four times as long as the 550, 1700 and 5500 hours given at 25 °C, while air goes only
    // from 170 to 200.
    EXPECT_ROW(p1, {"hours", "days", "Air", "200", "8.33", "Water", "2200", "91.7", "Soil", "6800", "283", "Sediment",
                    "22000", "917"});
    // All pages are searched, so a second copy of the note elsewhere would fail the count.
    int notes = 0;
    for (const PrintedText& t : p.items) {
        if (t.text.toStdString() != note) continue;
        ++notes;
        EXPECT_EQ(t.page, 1);
        EXPECT_FALSE(t.italic);
        EXPECT_EQ(t.points, 10);
        EXPECT_NEAR(t.box.left(), 500, 1);
    }
    EXPECT_EQ(notes, 1);

    // No temperature given, and one equal to the model's own 5 °C: neither may bring up the note.
    for (const std::optional<float> asGiven : {std::optional<float>(), std::optional<float>(5)}) {
        ReportInfo plain = Info();
        plain.DataTempAsGivenC = asGiven;
        EXPECT_EQ(Print(cold.model, plain).pages[0].find("Properties at"), std::string::npos) << asGiven.has_value();
    }

    // The temperatures take the user's decimal separator, as every number does.
    Model m = FilledModel(1, true);
    // The fraction makes the separator visible, and 20 shows that a whole number gets none.
    m.Chemical.DataTempC = -10.5f;
    ReportInfo comma = Info();
    comma.DecimalPoint = ',';
    comma.DataTempAsGivenC = 20;
    EXPECT_ROW(Print(m, comma).pages[0],
               {"Data Temperature", "-10,5 \u00B0C", "Properties at -10,5 \u00B0C (data at 20 \u00B0C)"});
}

TEST(Report, PaperByLocale) {
    // The territory decides, with one locale for each of the two papers.
    EXPECT_EQ(DefaultPaper(QLocale(QLocale::English, QLocale::UnitedStates)).id(), QPageSize::Letter);
    EXPECT_EQ(DefaultPaper(QLocale(QLocale::German, QLocale::Germany)).id(), QPageSize::A4);
}

}  // namespace
}  // namespace quarn

// A full disk while printing to PDF is named as such: the user can do
// something about a full disk, nothing about a "missing end mark". A small
// file system of its own is mounted for it, where that is allowed.
TEST(PdfFile, FullDiskIsToldAsSuch) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string mount = dir.path().toStdString();
    // Mounting usually needs root rights; a failure means the test cannot run here, so it is
    // skipped and not failed. From here to the umount there must be no ASSERT, as its early return
    // would leave the file system mounted.
    if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + mount + "' 2> /dev/null").c_str()) != 0) {
        GTEST_SKIP() << "no small file system can be mounted here";
    }
    const QString path = dir.path() + "/Report.pdf";
    // The callback only draws and reports no failure of its own, so the message checked below has
    // to come from WritePdfFile.
    const std::string why = quarn::WritePdfFile(path, [](QPdfWriter& writer) {
        QPainter painter(&writer);
        // Pages of noise that no compression makes small: far past 64 kB.
        for (int page = 0; page < 8; ++page) {
            // The writer starts with a page already open, so a new one is asked for only from the
            // second on.
            if (page > 0) writer.newPage();
            QImage noise(400, 400, QImage::Format_RGB32);
            // Each page starts from another number and so gets its own noise. In all, 8 pages of
            // 400 by 400 pixels with 3 bytes of colour make about 3.8 MB.
            quint32 x = 12345u + static_cast<quint32>(page);
            for (int y = 0; y < noise.height(); ++y) {
                for (int i = 0; i < noise.width(); ++i) {
                    // The product is meant to overflow: unsigned 32-bit arithmetic wraps round,
                    // which is well defined.
                    x = x * 1664525u + 1013904223u;
                    // The shift drops the low 8 bits, the least random ones in a generator of this
                    // kind, and leaves 24 bits for red, green and blue.
                    noise.setPixel(i, y, x >> 8);
                }
            }
            painter.drawImage(QRect(0, 0, 4000, 4000), noise);
        }
        return std::string();
    });
    // This has to be asked before the umount: the file would vanish with the file system, and the
    // check would pass whatever WritePdfFile left behind.
    const bool left = QFile::exists(path);
    // Unmounting comes before the end of the test, when QTemporaryDir removes the directory; a
    // mount point cannot be removed.
    EXPECT_EQ(std::system(("umount '" + mount + "'").c_str()), 0);
    EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
    // No cut-off PDF may remain after the failure.
    EXPECT_FALSE(left);
}

int main(int argc, char** argv) {
    // Fonts need a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin, so the variable has to be set before it. The
    // object lives until main returns and thus outlasts the tests, which need it for their fonts.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
