/*
 * Prints page 1 of the report itself and hands pages 2 to 6 to the section writers declared in
 * ReportLines.h. PrintTables begins a painter on the device, makes a ReportWriter and calls
 * PrintSim, which wraps that writer in one Lines object and passes it through the sections in
 * print order. Position and font size therefore carry over from section to section, and several
 * sections rely on the size set before them. SetReportPage and DefaultPaper serve a device whose
 * page no printer has chosen; the layout has to be set before painting begins.
 */
#include "core/results/Report.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include "core/engine/Model.h"
#include "core/environment/Temperature.h"
#include "core/results/ReportLines.h"

namespace quarn {
namespace {

using report::Col;
using report::It;
using report::Lines;
using report::Ul;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Lines sets only the x position, so the first line is placed with At on the writer itself, which
// fixes both coordinates. It ends at size 10, which the rest of page 1 keeps, since none of its
// later sections sets a size.
void PrintIdentification(Lines& l, const Model& m, const ReportInfo& info) {
    ReportWriter& w = l.writer();
    w.SetSize(14);
    w.At(report::kLabelX, 1000);
    w.Text(QStringLiteral("QUARN"));
    w.LineEnd();
    l.Size(10);
    l.Line("Version 2.02, Released May 2003");
    l.Line(It{QStringLiteral("(Input values are in italics.)")});
    l.Line("Simulation ID:  ", It{Q(info.SimID)});
    if (info.PrintDateTime)
        l.Line(QStringLiteral("Date:     ") + Q(info.DateText) + QStringLiteral("     Time:     ") + Q(info.TimeText));
    l.Line("Addition Description/Comments:  ", It{Q(info.Comments)});
    l.Empty();
    l.Line("CHEMICAL NAME:   ", It{Q(m.Chemical.ChemName)});
    l.Empty();
    l.Size(12);
    l.Empty();
    l.Line("CHEMICAL PARAMETERS");
    l.Empty();
    l.Size(10);
}

void PrintChemicalProperties(Lines& l, const Chemical& ch, const ReportInfo& info) {
    l.Line(Ul{QStringLiteral("Chemical Properties")});
    l.Empty();
    l.Line(QStringLiteral("Chemical Type ") + QString::number(ch.ChemType));
    l.Empty();
    l.Line("Molar Mass ", Col{30}, It{l.G(ch.MolMass) + QStringLiteral(" g/mol")});
    l.Line("Data Temperature", Col{30}, It{l.G(ch.DataTempC) + QStringLiteral(" °C")});
    // Properties re-expressed at the environment's temperature: the line
    // says from which, so the numbers below are not taken for the data's.
    if (info.DataTempAsGivenC) {
        // An empty note prints no line at all, so the rows below do not move down.
        const std::string note = TemperatureNote(ch.DataTempC, *info.DataTempAsGivenC, info.DecimalPoint);
        if (!note.empty()) l.Line(Q(note));
    }
    // Chemicals of the other types end here, with only their type, molar mass and data temperature
    // listed.
    if (ch.ChemType != 1) return;
    l.Line("Henry's Law Constant", Col{30}, l.F(ch.HenryConst) + QStringLiteral(" Pa.m³/mol"));
    l.Line("Water Solubility", Col{30}, It{l.F(ch.WatSol_g) + QStringLiteral(" g/m³")}, Col{55},
           l.F(ch.WatSol_mol) + QStringLiteral(" mol/m³"));
    l.Line("Vapour Pressure", Col{30}, It{l.F(ch.VapPress) + QStringLiteral(" Pa")});
    l.Line("Log Kow     ", Col{30}, It{l.Fixed2(ch.LogKow)});
    l.Line("Melting Point", Col{30}, It{l.G(ch.MeltPtC) + QStringLiteral(" °C")});
    // A solid at the data temperature: its vapour pressure is that of the
    // sub-cooled liquid.
    if (ch.MeltPtC > ch.DataTempC) {
        // The test is strict and both temperatures are in °C: a melting point of 80 with data at
        // 25 prints these two lines, 25 with 25 prints neither.
        l.Line("Fugacity Ratio     ", Col{30}, l.F(ch.FugRatio));
        l.Line("Sub-cooled Liquid Vapour Pressure", Col{55}, l.F(ch.SubcooledVP) + QStringLiteral("  Pa"));
    }
}

// There are three layouts, chosen by ChemType. Type 3 relates everything to air, has no L/kg
// heading and returns early; type 1 returns after its own rows; whatever else comes in falls
// through to the type 2 rows. A dash marks a unit in which the coefficient is not given.
void PrintPartitionCoefficients(Lines& l, const Chemical& ch) {
    const QString dash = QStringLiteral("-");
    l.Empty();
    l.Line(Ul{QStringLiteral("Partition Coefficients")});
    if (ch.ChemType == 3) {
        l.Line(Col{55}, "Dimensionless");
        l.Line("Water-Air", Col{55}, It{l.F(ch.K_Water_Air)});
        l.Line("Soil-Air", Col{55}, It{l.F(ch.K_Soil_Air)});
        l.Line("Sediment-Air", Col{55}, It{l.F(ch.K_Sed_Air)});
        l.Line("Suspended Particles-Air", Col{55}, It{l.F(ch.K_SusSed_Air)});
        l.Line("Fish-Air", Col{55}, It{l.F(ch.K_Fish_Air)});
        l.Line("Aerosol-Air", Col{55}, It{l.F(ch.K_Aerosol_Air)}, Col{75}, It{dash});
        return;
    }
    l.Line(Col{55}, "Dimensionless", Col{75}, "L/kg");
    if (ch.ChemType == 1) {
        l.Line("Log Octanol-Water Partition Coefficient", Col{55}, It{l.Fixed2(ch.LogKow)}, Col{75}, It{dash});
        l.Line("Octanol-Water Partition Coefficient", Col{55}, l.F(ch.Kow), Col{75}, dash);
        l.Line("Organic Carbon-Water Partition Coefficient", Col{55}, dash, Col{75}, l.F(ch.Koc));
        l.Line("Air-Water(Kaw)", Col{55}, l.F(ch.K_Air_Water), Col{75}, dash);
        l.Line("Soil-Water", Col{55}, l.F(ch.K_Soil_Water), Col{75}, l.F(ch.K_Soil_Water_Lkg));
        l.Line("Sediment-Water", Col{55}, l.F(ch.K_Sed_Water), Col{75}, l.F(ch.K_Sed_Water_Lkg));
        l.Line("Susp. Particles-Water", Col{55}, l.F(ch.K_SusSed_Water), Col{75}, l.F(ch.K_SusSed_Water_Lkg));
        l.Line("Fish-Water(Kfw)", Col{55}, l.F(ch.K_Fish_Water), Col{75}, l.F(ch.K_Fish_Water_Lkg));
        l.Line("Aerosol-Air", Col{55}, l.F(ch.K_Aerosol_Air), Col{75}, dash);
        return;
    }
    // Type 2: the coefficients to water are the user's, in L/kg for the solids.
    l.Line("Air-Water(Kaw)", Col{55}, It{l.F(ch.K_Air_Water)}, Col{75}, dash);
    l.Line("Soil-Water", Col{55}, l.F(ch.K_Soil_Water), Col{75}, It{l.F(ch.K_Soil_Water_Lkg)});
    l.Line("Sediment-Water", Col{55}, l.F(ch.K_Sed_Water), Col{75}, It{l.F(ch.K_Sed_Water_Lkg)});
    l.Line("Suspended Particles-Water", Col{55}, l.F(ch.K_SusSed_Water), Col{75}, It{l.F(ch.K_SusSed_Water_Lkg)});
    l.Line("Fish-Water(Kfw)", Col{55}, l.F(ch.K_Fish_Water), Col{75}, It{l.F(ch.K_Fish_Water_Lkg)});
    // Here the aerosol is related to water; the type 1 and type 3 rows print K_Aerosol_Air, a
    // different field.
    l.Line("Aerosol-Water", Col{55}, It{l.F(ch.K_Aerosol_Water)}, Col{75}, dash);
}

void PrintDegradation(Lines& l, const Chemical& ch) {
    l.Empty();
    l.Empty();
    l.Line(Ul{QStringLiteral("Degradation")});
    l.Empty();
    l.Line("Half-lives");
    l.Line(Col{30}, "hours", Col{50}, "days");
    for (int c = 0; c < 4; ++c)
        l.Line(report::kCompartmentLabels[c], Col{30}, It{l.F(ch.HalfLifeH[c])}, Col{50}, l.F(ch.HalfLifeD[c]));
}

// Pages 2 to 6 start alike: the page mark at column 116 on the first line.
void StartPage(Lines& l, int page) {
    // This sets no font size of its own. Page 1 and the sections with a 12-point heading go back
    // to 10 before they end.
    ReportWriter& w = l.writer();
    w.NewPage();
    w.SetItalic(false);
    w.SetUnderline(false);
    w.At(report::kLabelX, 1000);
    w.Column(116);
    // The total of 6 is fixed text, so adding or dropping a page in PrintSim means changing it
    // here too.
    w.Text(QStringLiteral("p.%1 of 6").arg(page));
    w.LineEnd();
}

}  // namespace

void PrintSim(ReportWriter& w, const Model& model, const ReportInfo& info) {
    Lines l(w, info.DecimalPoint);
    PrintIdentification(l, model, info);
    PrintChemicalProperties(l, model.Chemical, info);
    PrintPartitionCoefficients(l, model.Chemical);
    PrintDegradation(l, model.Chemical);

    StartPage(l, 2);
    report::PrintAreasandDepths(l, model);
    report::PrintEnvProp(l, model);
    report::PrintTransVel(l, model);
    StartPage(l, 3);
    report::PrintLevIResults(l, model);
    StartPage(l, 4);
    // PrintSystemTotals must come first: it sets size 10 for the two sections after it, which set
    // none. PrintAreasandDepths does the same for page 2.
    report::PrintSystemTotals(l, model);
    report::PrintConcentrations(l, model);
    report::PrintL2Losses(l, model);
    StartPage(l, 5);
    report::PrintMassBalance(l, model);
    report::PrintPhaseProp(l, model);
    StartPage(l, 6);
    report::PrintLosses(l, model);
    report::PrintIntermedia(l, model);
    report::PrintProcessDValues(l, model);
}

// Only the territory counts, not the language: US English gives Letter, British English gives A4.
QPageSize DefaultPaper(const QLocale& locale) {
    switch (locale.territory()) {
        case QLocale::UnitedStates:
        case QLocale::Canada:
        case QLocale::Mexico:
        case QLocale::Philippines:
        case QLocale::Chile:
        case QLocale::Colombia:
            return QPageSize(QPageSize::Letter);
        default:
            return QPageSize(QPageSize::A4);
    }
}

void SetReportPage(QPagedPaintDevice& device, const QPageSize& paper) {
    const double quarterInch = 0.25;
    // Replaces size, orientation and margins in one step. On Letter, 8.5 by 11 inches, the
    // printable area becomes 8 by 10.5 inches.
    device.setPageLayout(QPageLayout(paper, QPageLayout::Portrait,
                                     QMarginsF(quarterInch, quarterInch, quarterInch, quarterInch), QPageLayout::Inch));
}

std::string PrintTables(QPagedPaintDevice& device, const Model& model, const ReportInfo& info,
                        std::vector<PrintedText>* items) {
    QPainter painter;
    if (!painter.begin(&device)) return "The document could not be started on the printer or file.";
    ReportWriter w(painter, device);
    PrintSim(w, model, info);
    // Filled once all pages are painted but before the document is ended, so the caller has the
    // items even when ending fails. When the painter cannot begin, items is left untouched.
    if (items) *items = w.Items();
    // Ended by hand because the painter's destructor would also end the document but could not
    // report a failure.
    if (!painter.end()) return "The document could not be finished on the printer or file.";
    return {};
}

}  // namespace quarn
