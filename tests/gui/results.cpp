// The results window: every grid of the three levels in every unit choice,
// cell by cell with its weight; the level switch and its resets; the loss
// views of Levels II and III; the window's size and names; copying a grid;
// OK and Help. Expected numbers are the stored result fields formatted here;
// expected headings are the window's own texts.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "gui/widgets/AppState.h"
#include "core/engine/Engine.h"
#include "core/text/FormatNumber.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/TitleBand.h"
#include "tests/gui/ViewGrids.h"
#include "gui/views/frmResults.h"

using namespace quarn;
using namespace quarn::test;

namespace {

const QString kCu = QString(QChar(179));
const QString kMu = QString(QChar(181));
const QString kDash = QStringLiteral("-");

// A stored value as the window must show it.
QString N(float value) {
    const QString point = QLocale::system().decimalPoint();
    const char p = point.size() == 1 && point.at(0).unicode() < 0x80 ? static_cast<char>(point.at(0).unicode()) : '.';
    return QString::fromStdString(FormatNumber(value, p));
}

// Builds the expected cells of one grid: H for a bold heading, T for plain text.
struct Table {
    std::vector<Styled> cells;
    void H(int r, int c, const QString& t) { cells.push_back({r, c, t, true}); }
    void T(int r, int c, const QString& t) { cells.push_back({r, c, t, false}); }
    void V(int r, int c, float v) { T(r, c, N(v)); }
};

const QStringList kCompartments = {QStringLiteral("Air"), QStringLiteral("Water"), QStringLiteral("Soil"),
                                   QStringLiteral("Sediment")};

// ---- chemicals ------------------------------------------------------------------

void CommonInputs(Chemical& ch, const char* name, int type) {
    ch.ChemName = name;
    ch.ChemType = static_cast<std::int16_t>(type);
    ch.MolMass = 78.11f;
    ch.DataTempC = 25.0f;
    ch.DataTempK = 298.15f;
    ch.HalfLifeH = {17.0f, 170.0f, 550.0f, 1700.0f};
}

void SetChemical(AppState& state, int type) {
    Chemical& ch = state.model.Chemical;
    switch (type) {
        case 1:
            CommonInputs(ch, "Benzene", 1);
            ch.WatSol_g = 1780.0f;
            ch.VapPress = 12700.0f;
            ch.LogKow = 2.13f;
            ch.MeltPtC = 5.53f;
            break;
        case 2:
            CommonInputs(ch, "Involatile salt", 2);
            ch.K_Air_Water = 1e-5f;
            ch.K_Aerosol_Water = 2000.0f;
            ch.K_Soil_Water_Lkg = 10.0f;
            ch.K_Sed_Water_Lkg = 20.0f;
            ch.K_SusSed_Water_Lkg = 50.0f;
            ch.K_Fish_Water_Lkg = 3.0f;
            break;
        default:
            CommonInputs(ch, "Insoluble polymer", 3);
            ch.K_Water_Air = 5000.0f;
            ch.K_Soil_Air = 1e5f;
            ch.K_Sed_Air = 2e5f;
            ch.K_SusSed_Air = 3e5f;
            ch.K_Fish_Air = 1e4f;
            ch.K_Aerosol_Air = 1e7f;
            break;
    }
}

// ---- expected grids -------------------------------------------------------------

Table L1(const Model& m, int conc, int amount) {
    const LevelIResult& r = m.LevelIResult;
    Table t;
    t.H(0, 1, QStringLiteral(" Z Value"));
    t.H(0, 2, QStringLiteral("  VZ"));
    t.H(0, 3, QStringLiteral("Conc."));
    t.H(0, 4, QStringLiteral("  Amount"));
    t.H(1, 1, QStringLiteral("mol/m") + kCu + QStringLiteral("Pa"));
    t.H(1, 2, QStringLiteral("mol/Pa"));
    t.H(1, 3,
        QStringList{QStringLiteral(" mol/m") + kCu, QStringLiteral(" g/m") + kCu, kMu + QStringLiteral("g/g")}.at(
            conc));
    t.H(1, 4, QStringList{QStringLiteral("   mol"), QStringLiteral("  kg"), QStringLiteral("  %")}.at(amount));
    const QStringList names =
        kCompartments + QStringList{QStringLiteral("Suspended Particles"), QStringLiteral("Fish")};
    const Vec6* concs[3] = {&r.ConcMol, &r.ConcG, &r.ConcUgG};
    const Vec6* amounts[3] = {&r.AmountMol, &r.AmountKg, &r.Percent};
    for (int k = 0; k < 6; ++k) {
        t.T(k + 2, 0, names.at(k));
        t.V(k + 2, 1, m.ZValues.Phase[k]);
        t.V(k + 2, 2, r.VZ[k]);
        if (conc == 2 && k < 2)
            t.T(k + 2, 3, kDash);
        else
            t.V(k + 2, 3, (*concs[conc])[k]);
        t.V(k + 2, 4, (*amounts[amount])[k]);
    }
    return t;
}

Table L2Totals(const Model& m, int moles, int hours) {
    const LevelIIResult& r = m.LevelIIResult;
    Table t;
    t.H(0, 3, QStringLiteral("Residence"));
    t.H(1, 1, QStringLiteral("Losses"));
    t.H(1, 2, QStringLiteral("D Values"));
    t.H(1, 3, QStringLiteral("Time"));
    t.H(2, 1, moles == 0 ? QStringLiteral("mol") : QStringLiteral("kg"));
    t.H(2, 2, QStringLiteral("mol/Pa.h"));
    t.H(2, 3, hours == 0 ? QStringLiteral("hours") : QStringLiteral("days"));
    t.T(3, 0, QStringLiteral("Advection"));
    t.T(4, 0, QStringLiteral("Reaction"));
    t.T(5, 0, QStringLiteral("Total"));
    const float losses[2][3] = {{r.AdvTotalMol, r.ReactTotalMol, r.LossTotalMol},
                                {r.AdvTotalKg, r.ReactTotalKg, r.LossTotalKg}};
    const float d[3] = {r.DAdvTotal, r.DReactTotal, r.DTotal};
    const float times[2][3] = {{r.ResTimeAdvH, r.ResTimeReactH, r.ResTimeOverallH},
                               {r.ResTimeAdvD, r.ResTimeReactD, r.ResTimeOverallD}};
    for (int i = 0; i < 3; ++i) {
        t.V(i + 3, 1, losses[moles][i]);
        t.V(i + 3, 2, d[i]);
        t.V(i + 3, 3, times[hours][i]);
    }
    return t;
}

Table L2Conc(const Model& m, int conc, int amount) {
    const LevelIIResult& r = m.LevelIIResult;
    Table t;
    t.T(0, 0, QStringLiteral(" "));
    t.H(0, 1, QStringLiteral("Z Value"));
    t.H(0, 2, QStringLiteral("VZ"));
    t.H(0, 3, QStringLiteral("Conc."));
    t.H(0, 4, QStringLiteral("Amount"));
    t.H(1, 1, QStringLiteral("mol/m") + kCu + QStringLiteral(".Pa"));
    t.H(1, 2, QStringLiteral("mol/Pa"));
    t.H(1, 3,
        QStringList{QStringLiteral("mol/m ") + kCu, QStringLiteral("g/m ") + kCu, kMu + QStringLiteral("g/g")}.at(
            conc));
    t.H(1, 4, QStringList{QStringLiteral("mol"), QStringLiteral("kg"), QStringLiteral("%")}.at(amount));
    const QStringList names = kCompartments + QStringList{QStringLiteral("Susp. Particles"), QStringLiteral("Fish")};
    const Vec6* concs[3] = {&r.ConcMol, &r.ConcG, &r.ConcUgG};
    const Vec6* amounts[3] = {&r.AmountMol, &r.AmountKg, &r.Percent};
    for (int k = 0; k < 6; ++k) {
        t.T(k + 2, 0, names.at(k));
        t.V(k + 2, 1, m.ZValues.Phase[k]);
        t.V(k + 2, 2, m.LevelIResult.VZ[k]);  // the Level II VZ products are the Level I array
        if (conc == 2 && k < 2)
            t.T(k + 2, 3, kDash);
        else
            t.V(k + 2, 3, (*concs[conc])[k]);
        t.V(k + 2, 4, (*amounts[amount])[k]);
    }
    return t;
}

// The losses grid of either level. Level III writes its row names with a
// leading space, blanks (0,1) and heads the half-life column "Half-life" in
// the reaction view, and heads the advection rate " Loss".
struct LossFields {
    const Vec4& advFlow;
    const Vec4& dAdv;
    const Vec4& advMol;
    const Vec4& advKg;
    const Vec4& advPercent;
    float advPercentTotal;
    const Vec4& dReact;
    const Vec4& reactMol;
    const Vec4& reactKg;
    const Vec4& reactPercent;
    float reactPercentTotal;
};

Table Losses(const Model& m, const LossFields& f, bool level3, int process, int time, int rate) {
    Table t;
    const QString lead = level3 ? QStringLiteral(" ") : QString();
    for (int c = 0; c < 4; ++c) t.T(c + 3, 0, lead + kCompartments.at(c));
    t.T(7, 0, lead + QStringLiteral("Total"));
    t.H(2, 1, time == 0 ? QStringLiteral("hours") : QStringLiteral("days"));
    t.H(2, 4, rate == 0 ? QStringLiteral("mol/h") : QStringLiteral("kg/h"));
    t.H(1, 3, QStringLiteral("D Values"));
    t.H(2, 3, QStringLiteral("mol/Pa.h"));
    t.H(0, 4, QStringLiteral("Rate of"));
    t.H(1, 5, QStringLiteral("% of Total"));
    t.H(2, 5, QStringLiteral("  Losses"));
    if (process == 0) {
        t.H(0, 1, QStringLiteral("Residence"));
        t.H(1, 1, QStringLiteral("Time"));
        t.H(1, 2, QStringLiteral("Flow Rate"));
        t.H(2, 2, QStringLiteral("m") + kCu + QStringLiteral("/h"));
        t.H(1, 4, level3 ? QStringLiteral(" Loss") : QStringLiteral("Loss"));
        const Vec4& resTime = time == 0 ? m.Environment.AdvResTimeH : m.Environment.AdvResTimeD;
        const Vec4& lossRate = rate == 0 ? f.advMol : f.advKg;
        for (int c = 0; c < 4; ++c) {
            if (c == Soil) {
                for (int col = 1; col <= 5; ++col) t.T(c + 3, col, kDash);
                continue;
            }
            t.V(c + 3, 1, resTime[c]);
            t.V(c + 3, 2, f.advFlow[c]);
            t.V(c + 3, 3, f.dAdv[c]);
            t.V(c + 3, 4, lossRate[c]);
            t.V(c + 3, 5, f.advPercent[c]);
        }
        t.V(7, 5, f.advPercentTotal);
    } else {
        if (level3) {
            t.H(1, 1, QStringLiteral("Half-life"));
        } else {
            t.H(0, 1, QStringLiteral("Half-Life"));
            t.H(1, 1, QStringLiteral("Time"));
        }
        t.H(0, 2, QStringLiteral("Rate"));
        t.H(1, 2, QStringLiteral("Constant"));
        t.H(2, 2, QStringLiteral("1/h"));
        t.H(1, 4, QStringLiteral("Loss"));
        const Vec4& halfLife = time == 0 ? m.Chemical.HalfLifeH : m.Chemical.HalfLifeD;
        const Vec4& lossRate = rate == 0 ? f.reactMol : f.reactKg;
        for (int c = 0; c < 4; ++c) {
            t.V(c + 3, 1, halfLife[c]);
            t.V(c + 3, 2, m.Chemical.RateConst[c]);
            t.V(c + 3, 3, f.dReact[c]);
            t.V(c + 3, 4, lossRate[c]);
            t.V(c + 3, 5, f.reactPercent[c]);
        }
        t.V(7, 5, f.reactPercentTotal);
    }
    return t;
}

Table L2Losses(const Model& m, int process, int time, int rate) {
    const LevelIIResult& r = m.LevelIIResult;
    const LossFields f{m.Environment.AdvFlowL12, r.DAdv,   r.AdvRateMol,   r.AdvRateKg,   r.AdvPercent,
                       r.AdvPercentTotal,        r.DReact, r.ReactRateMol, r.ReactRateKg, r.ReactPercent,
                       r.ReactPercentTotal};
    return Losses(m, f, false, process, time, rate);
}

Table L3Losses(const Model& m, int process, int time, int rate) {
    const LevelIIIResult& r = m.LevelIIIResult;
    const LossFields f{m.Environment.AdvFlowL3, r.DAdv,   r.AdvRateMol,   r.AdvRateKg,   r.AdvPercent,
                       r.AdvPercentTotal,       r.DReact, r.ReactRateMol, r.ReactRateKg, r.ReactPercent,
                       r.ReactPercentTotal};
    return Losses(m, f, true, process, time, rate);
}

Table L3MassBalance(const Model& m, int mb) {
    const Emissions& e = m.Emissions;
    const LevelIIIResult& r = m.LevelIIIResult;
    Table t;
    t.H(0, 1, QStringLiteral("Emission "));
    t.H(0, 2, QStringLiteral("Fugacity"));
    t.H(0, 3, QStringLiteral("VZ"));
    t.H(1, 1, mb == 0 ? QStringLiteral("mol/h") : QStringLiteral("kg/h"));
    t.H(1, 2, QStringLiteral("Pa"));
    t.H(1, 3, QStringLiteral("mol/Pa"));
    for (int c = 0; c < 4; ++c) {
        t.T(c + 2, 0, kCompartments.at(c));
        t.V(c + 2, 1, mb == 0 ? e.RateL3MolH[c] : e.RateL3KgH[c]);
        t.V(c + 2, 2, r.Fugacity[c]);
        t.V(c + 2, 3, r.VZ[c]);
    }
    t.T(6, 0, QStringLiteral("Total"));
    t.V(6, 1, mb == 0 ? e.TotalL3MolH : e.TotalL3KgH);
    t.T(6, 2, kDash);
    t.T(6, 3, kDash);
    return t;
}

Table L3MassBalanceII(const Model& m, int mb, int rt) {
    const LevelIIIResult& r = m.LevelIIIResult;
    Table t;
    t.H(0, 1, QStringLiteral("Loss Rate "));
    t.H(0, 2, QStringLiteral("Residence Time"));
    t.H(1, 1, mb == 0 ? QStringLiteral("mol/h") : QStringLiteral("kg/h"));
    t.H(1, 2, rt == 0 ? QStringLiteral("hours") : QStringLiteral("days"));
    const QString names[3] = {QStringLiteral("Advection"), QStringLiteral("Reaction"), QStringLiteral("Overall")};
    const float losses[2][3] = {{r.AdvTotalMol, r.ReactTotalMol, r.LossTotalMol},
                                {r.AdvTotalKg, r.ReactTotalKg, r.LossTotalKg}};
    const float times[2][3] = {{r.ResTimeAdvH, r.ResTimeReactH, r.ResTimeOverallH},
                               {r.ResTimeAdvD, r.ResTimeReactD, r.ResTimeOverallD}};
    for (int i = 0; i < 3; ++i) {
        t.T(i + 2, 0, names[i]);
        t.V(i + 2, 1, losses[mb][i]);
        t.V(i + 2, 2, times[rt][i]);
    }
    return t;
}

Table L3Phase(const Model& m, int conc, int amount) {
    const LevelIIIResult& r = m.LevelIIIResult;
    struct Row {
        const char* label;
        int c;
        int p;  // -1: bulk
    };
    const Row rows[14] = {
        {" Air:  Bulk", 0, -1},  {"       Pure Air", 0, 0}, {"       Aerosol", 0, 2},
        {" Water: Bulk", 1, -1}, {"       Liquid", 1, 1},   {"       Susp. Particles ", 1, 2},
        {"       Fish", 1, 3},   {" Soil: Bulk", 2, -1},    {"       Air", 2, 0},
        {"       Water", 2, 1},  {"       Solid", 2, 2},    {" Sed: Bulk", 3, -1},
        {"       Water", 3, 1},  {"       Solid", 3, 2},
    };
    Table t;
    t.H(0, 1, QStringLiteral(" Z Value"));
    t.H(0, 2, QStringLiteral("  Amount"));
    t.H(0, 3, QStringLiteral("Conc."));
    t.H(1, 1, QStringLiteral("mol/m") + kCu + QStringLiteral("Pa"));
    t.H(1, 2,
        QStringList{QStringLiteral("     mol"), QStringLiteral("      kg"), QStringLiteral("      %")}.at(amount));
    t.H(1, 3,
        QStringList{QStringLiteral("  mol/m") + kCu, QStringLiteral("g/m") + kCu, kMu + QStringLiteral("g/g")}.at(
            conc));
    const Vec4* bulkAmount[3] = {&r.AmountMol, &r.AmountKg, &r.Percent};
    const Mat4* subAmount[3] = {&r.SubAmountMol, &r.SubAmountKg, &r.SubPercent};
    const Vec4* bulkConc[2] = {&r.ConcMol, &r.ConcG};
    const Mat4* subConc[2] = {&r.SubConcMol, &r.SubConcG};
    for (int i = 0; i < 14; ++i) {
        const Row& row = rows[i];
        const int g = i + 2;
        const bool bulk = row.p < 0;
        t.T(g, 0, QString::fromLatin1(row.label));
        t.V(g, 1, bulk ? m.ZValues.Bulk[row.c] : m.ZValues.Sub[row.c][row.p]);
        t.V(g, 2, bulk ? (*bulkAmount[amount])[row.c] : (*subAmount[amount])[row.c][row.p]);
        if (conc < 2) {
            t.V(g, 3, bulk ? (*bulkConc[conc])[row.c] : (*subConc[conc])[row.c][row.p]);
        } else if (g == 4) {
            t.V(g, 3, r.ConcUgGAerosol);
        } else if (g == 7) {
            t.V(g, 3, r.ConcUgGSusPart);
        } else if (g == 12) {
            t.V(g, 3, r.ConcUgGSoilSolids);
        } else if (g == 15) {
            t.V(g, 3, r.ConcUgGSedSolids);
        } else {
            t.T(g, 3, kDash);
        }
    }
    return t;
}

Table L3InterTrans(const Model& m, int half, int rates) {
    const LevelIIIResult& r = m.LevelIIIResult;
    const struct {
        const char* label;
        int from;
        int to;
    } routes[7] = {{"Air to Water", 0, 1},      {"Air to Soil", 0, 2}, {"Water to Air", 1, 0},
                   {"Water to Sediment", 1, 3}, {"Soil to Air", 2, 0}, {"Soil to Water", 2, 1},
                   {"Sediment to Water", 3, 1}};
    Table t;
    for (int row = 0; row < 3; ++row) t.T(row, 0, QStringLiteral(" "));
    t.H(1, 1, QStringLiteral("Half-times"));
    t.H(2, 1, half == 0 ? QStringLiteral("   hours") : QStringLiteral("   days"));
    t.H(1, 2, QStringLiteral("Equiv. Flows"));
    t.H(2, 2, QStringLiteral("   m") + kCu + QStringLiteral("/h"));
    t.H(1, 3, QStringLiteral("D Values"));
    t.H(2, 3, QStringLiteral("mol/Pa.h"));
    t.H(0, 4, QStringLiteral("Rates of"));
    t.H(1, 4, QStringLiteral("Transport"));
    t.H(2, 4, rates == 0 ? QStringLiteral("        mol/h     ") : QStringLiteral("         kg/h     "));
    for (int i = 0; i < 7; ++i) {
        const int f = routes[i].from;
        const int to = routes[i].to;
        t.T(i + 3, 0, QString::fromLatin1(routes[i].label));
        t.V(i + 3, 1, half == 0 ? r.TransHalfTimeH[f][to] : r.TransHalfTimeD[f][to]);
        t.V(i + 3, 2, r.EquivFlow[f][to]);
        t.V(i + 3, 3, r.DTransfer[f][to]);
        t.V(i + 3, 4, rates == 0 ? r.TransRateMol[f][to] : r.TransRateKg[f][to]);
    }
    return t;
}

Table L3DValues(const Model& m) {
    const LevelIIIResult& r = m.LevelIIIResult;
    const struct {
        const char* process;
        int stored;
        const char* total;
        const float* value;
    } rows[14] = {
        {"Air-Water diffusion(air-side)", 0, "", nullptr},
        {"Air-Water diffusion(water-side)", 1, "Air-Water diffusion", &r.DAirWaterDiff},
        {"Rain dissolution to water", 2, "Air-Water exchange  ", &r.DTransfer[0][1]},
        {"Rain dissolution to soil", 3, "Water-Air exchange  ", &r.DTransfer[1][0]},
        {"Aerosol deposition to water", 4, "", nullptr},
        {"Aerosol deposition to soil", 5, "Soil-Air diffusion  ", &r.DSoilAirDiff},
        {"Soil-Air diffusion(air-phase)", 6, "Air-Soil exchange  ", &r.DTransfer[0][2]},
        {"Soil-Air diffusion(water-phase)", 7, "Soil-Air exchange  ", &r.DTransfer[2][0]},
        {"Soil-Air diffusion(boundary layer)", 8, "", nullptr},
        {"Soil-Water runoff(water)", 12, "Water-Soil exchange  ", &r.DTransfer[1][2]},
        {"Soil-Water runoff(solids)", 13, "Soil-Water exchange  ", &r.DTransfer[2][1]},
        {"Water-Sediment diffusion", 9, "", nullptr},
        {"Water-Sediment deposition", 10, "Sediment-Water exchange  ", &r.DTransfer[3][1]},
        {"Sediment-Water resuspension", 11, "Water-Sediment exchange  ", &r.DTransfer[1][3]},
    };
    Table t;
    t.H(0, 0, QStringLiteral("Individual"));
    t.H(0, 1, QStringLiteral("mol/Pa.h"));
    t.H(0, 2, QStringLiteral("Totals"));
    t.H(0, 3, QStringLiteral("mol/Pa.h"));
    for (int i = 0; i < 14; ++i) {
        t.T(i + 1, 0, QString::fromLatin1(rows[i].process));
        t.V(i + 1, 1, r.DProcess[rows[i].stored]);
        if (rows[i].value) {
            t.T(i + 1, 2, QString::fromLatin1(rows[i].total));
            t.V(i + 1, 3, *rows[i].value);
        }
    }
    return t;
}

// ---- driving the window ---------------------------------------------------------

QRadioButton* Option(QWidget* screen, const char* name) {
    return screen->findChild<QRadioButton*>(QString::fromLatin1(name));
}

void Pick(QWidget* screen, const char* name) {
    QRadioButton* b = Option(screen, name);
    QVERIFY2(b, name);
    b->click();
    QVERIFY2(b->isChecked(), name);
}

QString Indexed(const char* group, int i) { return QString::fromLatin1(group) + QStringLiteral("_%1").arg(i); }

void PickIndexed(QWidget* screen, const char* group, int i) {
    const QByteArray name = Indexed(group, i).toLatin1();
    Pick(screen, name.constData());
}

QTableWidget* Grid(QWidget* screen, const char* name) {
    return screen->findChild<QTableWidget*>(QString::fromLatin1(name));
}

// The popup menu open on the window, if any.
QMenu* OpenMenu(QWidget* window) {
    for (QMenu* menu : window->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (menu->isVisible()) return menu;
    return nullptr;
}

const char* const kGrids[10] = {"GridL1Results",     "GridL2SystemTotals",  "GridL2Concentrations", "grdL2Losses",
                                "GridL3MassBalance", "GridL3MassBalanceII", "GridL3PhaseProps",     "GridL3Losses",
                                "GridL3InterTrans",  "GridL3DValues"};

// Where the tests ask for screenshots, every tab of every level is saved.
void SaveShots(QWidget* screen, const QString& name) {
    const QByteArray dir = qgetenv("QUARN_SHOT_DIR");
    if (dir.isEmpty()) return;
    screen->show();
    const char* panels[3] = {"tabLevel1", "tabLevel2", "tabLevel3"};
    for (int level = 0; level < 3; ++level) {
        PickIndexed(screen, "OptLevel", level);
        auto* tabs = screen->findChild<QTabWidget*>(QString::fromLatin1(panels[level]));
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            screen->grab().save(QString::fromLocal8Bit(dir) +
                                QStringLiteral("/results-%1-L%2-tab%3.png").arg(name).arg(level + 1).arg(i));
        }
        tabs->setCurrentIndex(0);
    }
    PickIndexed(screen, "OptLevel", 0);
}

}  // namespace

class ResultsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        state = AppState{};
        InitSession(state, dir.path());
    }
    void cleanup() { SetMessageHandler({}); }

    void everyGridInEveryUnit_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("type 1") << 1;
        QTest::newRow("type 2") << 2;
        QTest::newRow("type 3") << 3;
    }
    void everyGridInEveryUnit() {
        QFETCH(int, type);
        SetChemical(state, type);
        Compute();
        const Model& m = state.model;
        frmResults screen(state);

        // Opening: Level I in mol/m³ and mol.
        QCOMPARE(screen.windowTitle(), QStringLiteral("QUARN Results"));
        QCOMPARE(Label(&screen, "lblTitle"), QStringLiteral("QUARN Results"));
        QCOMPARE(Label(&screen, "lblChemName"), QString::fromStdString(m.Chemical.ChemName));
        QCOMPARE(Label(&screen, "lblEnvName"), QStringLiteral("QUARN Standard"));
        QVERIFY(Option(&screen, "OptLevel_0")->isChecked());
        QVERIFY(Option(&screen, "optL1ConcUnits_0")->isChecked());
        QVERIFY(Option(&screen, "optL1AmountUnits_0")->isChecked());
        QCOMPARE(Label(&screen, "lblFugacity"),
                 QStringLiteral("Fugacity: ") + N(m.LevelIResult.Fugacity) + QStringLiteral(" Pa"));
        QCOMPARE(Label(&screen, "lblTotal"),
                 QStringLiteral("Total VZ: ") + N(m.TotalVZ[0]) + QStringLiteral(" mol/Pa"));
        const QString emissionMol = QStringLiteral("Emission: ") + N(m.Emissions.AmountL1Mol) + QStringLiteral(" mol");
        const QString emissionKg = QStringLiteral("Emission: ") + N(m.Emissions.AmountL1Kg) + QStringLiteral(" kg");
        QCOMPARE(Label(&screen, "lblEmission"), emissionMol);
        CHECK_GRID(&screen, "GridL1Results", L1(m, 0, 0).cells);

        // Level I: every concentration with every amount; % leaves the
        // emission in the unit it last showed.
        for (int conc = 0; conc < 3; ++conc) {
            PickIndexed(&screen, "optL1ConcUnits", conc);
            for (int amount = 0; amount < 3; ++amount) {
                PickIndexed(&screen, "optL1AmountUnits", amount);
                CHECK_GRID(&screen, "GridL1Results", L1(m, conc, amount).cells);
                QCOMPARE(Label(&screen, "lblEmission"), amount == 0 ? emissionMol : emissionKg);
            }
        }

        // Level II.
        PickIndexed(&screen, "OptLevel", 1);
        QCOMPARE(Label(&screen, "lblL2Fugacity"),
                 QStringLiteral("Fugacity: ") + N(m.LevelIIResult.Fugacity) + QStringLiteral(" Pa"));
        QCOMPARE(Label(&screen, "lblL2VZ"), QStringLiteral("Total of VZ Products:"));
        QCOMPARE(Label(&screen, "lblL2TotalVZ"), N(m.TotalVZ[0]) + QStringLiteral(" mol/Pa"));
        QCOMPARE(Label(&screen, "lblL2Total"), QStringLiteral("Total Amount of Chemical in System: "));
        for (int moles = 0; moles < 2; ++moles) {
            PickIndexed(&screen, "optL2Moles", moles);
            for (int hours = 0; hours < 2; ++hours) {
                PickIndexed(&screen, "optL2Hours", hours);
                CHECK_GRID(&screen, "GridL2SystemTotals", L2Totals(m, moles, hours).cells);
            }
            QCOMPARE(Label(&screen, "lblL2EmissRate"),
                     QStringLiteral("Emission Rate of Chemical: ") +
                         (moles == 0 ? N(m.Emissions.RateL2MolH) + QStringLiteral(" mol/h")
                                     : N(m.Emissions.RateL2KgH) + QStringLiteral(" kg/h")));
            QCOMPARE(Label(&screen, "lblL2Amount"), moles == 0
                                                        ? N(m.LevelIIResult.TotalAmountMol) + QStringLiteral(" mol")
                                                        : N(m.LevelIIResult.TotalAmountKg) + QStringLiteral(" kg"));
        }
        CHECK_GRID(&screen, "GridL2Concentrations", L2Conc(m, 0, 0).cells);
        for (int conc = 0; conc < 3; ++conc) {
            PickIndexed(&screen, "optL2ConcUnits", conc);
            for (int amount = 0; amount < 3; ++amount) {
                PickIndexed(&screen, "optL2AmountUnits", amount);
                CHECK_GRID(&screen, "GridL2Concentrations", L2Conc(m, conc, amount).cells);
            }
        }
        CHECK_GRID(&screen, "grdL2Losses", L2Losses(m, 0, 0, 0).cells);

        // Level III.
        PickIndexed(&screen, "OptLevel", 2);
        QCOMPARE(Label(&screen, "lblAmtChem"), QStringLiteral("Amount of Chemical in Environment"));
        for (int mb = 0; mb < 2; ++mb) {
            PickIndexed(&screen, "optMB", mb);
            for (int rt = 0; rt < 2; ++rt) {
                PickIndexed(&screen, "optRT", rt);
                CHECK_GRID(&screen, "GridL3MassBalance", L3MassBalance(m, mb).cells);
                CHECK_GRID(&screen, "GridL3MassBalanceII", L3MassBalanceII(m, mb, rt).cells);
            }
            QCOMPARE(Label(&screen, "lblChemAmount"), mb == 0
                                                          ? N(m.LevelIIIResult.TotalAmountMol) + QStringLiteral(" mol")
                                                          : N(m.LevelIIIResult.TotalAmountKg) + QStringLiteral(" kg"));
        }
        CHECK_GRID(&screen, "GridL3PhaseProps", L3Phase(m, 0, 0).cells);
        for (int conc = 0; conc < 3; ++conc) {
            PickIndexed(&screen, "optL3ConcUnits", conc);
            for (int amount = 0; amount < 3; ++amount) {
                PickIndexed(&screen, "optL3AmountUnits", amount);
                CHECK_GRID(&screen, "GridL3PhaseProps", L3Phase(m, conc, amount).cells);
            }
        }
        CHECK_GRID(&screen, "GridL3Losses", L3Losses(m, 0, 0, 0).cells);
        CHECK_GRID(&screen, "GridL3InterTrans", L3InterTrans(m, 0, 0).cells);
        for (int half = 0; half < 2; ++half) {
            PickIndexed(&screen, "optHalftime", half);
            for (int rates = 0; rates < 2; ++rates) {
                PickIndexed(&screen, "OptRates", rates);
                CHECK_GRID(&screen, "GridL3InterTrans", L3InterTrans(m, half, rates).cells);
            }
        }
        CHECK_GRID(&screen, "GridL3DValues", L3DValues(m).cells);
        // No process carries the chemical from water straight into soil.
        QCOMPARE(Cell(&screen, "GridL3DValues", 10, 3), QStringLiteral("0"));

        if (type == 1) SaveShots(&screen, QStringLiteral("type1"));
    }

    // Level II: a change of loss process starts again in hours and mol/h.
    // Level III: the time and rate choices survive it.
    void lossViewsOfLevelsTwoAndThree() {
        SetChemical(state, 1);
        Compute();
        const Model& m = state.model;
        frmResults screen(state);

        PickIndexed(&screen, "OptLevel", 1);
        for (int process = 0; process < 2; ++process) {
            Pick(&screen, process == 0 ? "optL2Advect" : "optL2React");
            QVERIFY(Option(&screen, "optL2Time_0")->isChecked());
            QVERIFY(Option(&screen, "optL2RateofLoss_0")->isChecked());
            CHECK_GRID(&screen, "grdL2Losses", L2Losses(m, process, 0, 0).cells);
            for (int time = 0; time < 2; ++time) {
                PickIndexed(&screen, "optL2Time", time);
                for (int rate = 0; rate < 2; ++rate) {
                    PickIndexed(&screen, "optL2RateofLoss", rate);
                    CHECK_GRID(&screen, "grdL2Losses", L2Losses(m, process, time, rate).cells);
                }
            }
        }
        // Back from reaction in days and kg/h: advection in hours and mol/h.
        Pick(&screen, "optL2Advect");
        CHECK_GRID(&screen, "grdL2Losses", L2Losses(m, 0, 0, 0).cells);

        PickIndexed(&screen, "OptLevel", 2);
        auto* frameTime = screen.findChild<QGroupBox*>(QStringLiteral("FrameTime"));
        QCOMPARE(frameTime->title(), QStringLiteral("Residence Time"));
        QCOMPARE(screen.findChild<QGroupBox*>(QStringLiteral("FrameOpt"))->title(), QStringLiteral("Loss Process"));
        int time = 0;
        int rate = 0;
        for (const char* process : {"optAdvect", "optReaction", "optAdvect", "optReaction"}) {
            Pick(&screen, process);
            const int p = process[3] == 'A' ? 0 : 1;
            CHECK_GRID(&screen, "GridL3Losses", L3Losses(m, p, time, rate).cells);
            QCOMPARE(frameTime->title(), QStringLiteral("Residence Time"));
            for (time = 0; time < 2; ++time) {
                PickIndexed(&screen, "OptTime", time);
                for (rate = 0; rate < 2; ++rate) {
                    PickIndexed(&screen, "optRateofLoss", rate);
                    CHECK_GRID(&screen, "GridL3Losses", L3Losses(m, p, time, rate).cells);
                }
            }
            // Leave a mixed choice for the next process: days and mol/h.
            time = 1;
            rate = 0;
            PickIndexed(&screen, "optRateofLoss", 0);
        }
    }

    // Every switch of level reloads the panel in its first units and keeps
    // the tab shown inside it; the window keeps its size.
    void levelSwitchResetsThePanel() {
        SetChemical(state, 1);
        Compute();
        const Model& m = state.model;
        frmResults screen(state);
        screen.show();
        const QSize size = screen.size();
        auto* levels = screen.findChild<QStackedWidget*>();
        QVERIFY(levels);
        auto panel = [&screen](int level) {
            return screen.findChild<QTabWidget*>(QStringLiteral("tabLevel%1").arg(level + 1));
        };
        QCOMPARE(panel(0)->tabText(0), QStringLiteral("Level I Results"));
        const QStringList level2Tabs = {QStringLiteral("System &Totals"), QStringLiteral("Concentrations"),
                                        QStringLiteral("Losses")};
        const QStringList level3Tabs = {QStringLiteral("Mass Balance"), QStringLiteral("Phase Props."),
                                        QStringLiteral("Losses"), QStringLiteral("Intermedia Trans."),
                                        QStringLiteral("Process D Values")};
        for (int i = 0; i < 3; ++i) QCOMPARE(panel(1)->tabText(i), level2Tabs.at(i));
        for (int i = 0; i < 5; ++i) QCOMPARE(panel(2)->tabText(i), level3Tabs.at(i));

        PickIndexed(&screen, "optL1ConcUnits", 2);
        PickIndexed(&screen, "optL1AmountUnits", 1);
        PickIndexed(&screen, "OptLevel", 1);
        for (int level = 0; level < 3; ++level) QCOMPARE(panel(level)->isVisible(), level == 1);
        PickIndexed(&screen, "optL2Moles", 1);
        PickIndexed(&screen, "optL2Hours", 1);
        PickIndexed(&screen, "optL2ConcUnits", 1);
        PickIndexed(&screen, "optL2AmountUnits", 2);
        Pick(&screen, "optL2React");
        PickIndexed(&screen, "optL2Time", 1);
        panel(1)->setCurrentIndex(2);

        PickIndexed(&screen, "OptLevel", 2);
        for (int level = 0; level < 3; ++level) QCOMPARE(panel(level)->isVisible(), level == 2);
        PickIndexed(&screen, "optMB", 1);
        PickIndexed(&screen, "optRT", 1);
        PickIndexed(&screen, "optL3ConcUnits", 2);
        PickIndexed(&screen, "optL3AmountUnits", 1);
        Pick(&screen, "optReaction");
        PickIndexed(&screen, "OptTime", 1);
        PickIndexed(&screen, "optRateofLoss", 1);
        PickIndexed(&screen, "optHalftime", 1);
        PickIndexed(&screen, "OptRates", 1);
        panel(2)->setCurrentIndex(4);
        QCOMPARE(screen.size(), size);

        PickIndexed(&screen, "OptLevel", 0);
        for (int level = 0; level < 3; ++level) QCOMPARE(panel(level)->isVisible(), level == 0);
        QVERIFY(Option(&screen, "optL1ConcUnits_0")->isChecked());
        QVERIFY(Option(&screen, "optL1AmountUnits_0")->isChecked());
        CHECK_GRID(&screen, "GridL1Results", L1(m, 0, 0).cells);
        QCOMPARE(Label(&screen, "lblEmission"),
                 QStringLiteral("Emission: ") + N(m.Emissions.AmountL1Mol) + QStringLiteral(" mol"));

        PickIndexed(&screen, "OptLevel", 1);
        QCOMPARE(panel(1)->currentIndex(), 2);
        for (const char* name : {"optL2Moles_0", "optL2Hours_0", "optL2ConcUnits_0", "optL2AmountUnits_0",
                                 "optL2Advect", "optL2Time_0", "optL2RateofLoss_0"})
            QVERIFY2(Option(&screen, name)->isChecked(), name);
        CHECK_GRID(&screen, "GridL2SystemTotals", L2Totals(m, 0, 0).cells);
        CHECK_GRID(&screen, "GridL2Concentrations", L2Conc(m, 0, 0).cells);
        CHECK_GRID(&screen, "grdL2Losses", L2Losses(m, 0, 0, 0).cells);

        PickIndexed(&screen, "OptLevel", 2);
        QCOMPARE(panel(2)->currentIndex(), 4);
        for (const char* name : {"optMB_0", "optRT_0", "optL3ConcUnits_0", "optL3AmountUnits_0", "optAdvect",
                                 "OptTime_0", "optRateofLoss_0", "optHalftime_0", "OptRates_0"})
            QVERIFY2(Option(&screen, name)->isChecked(), name);
        CHECK_GRID(&screen, "GridL3MassBalance", L3MassBalance(m, 0).cells);
        CHECK_GRID(&screen, "GridL3MassBalanceII", L3MassBalanceII(m, 0, 0).cells);
        CHECK_GRID(&screen, "GridL3PhaseProps", L3Phase(m, 0, 0).cells);
        CHECK_GRID(&screen, "GridL3Losses", L3Losses(m, 0, 0, 0).cells);
        CHECK_GRID(&screen, "GridL3InterTrans", L3InterTrans(m, 0, 0).cells);
        CHECK_GRID(&screen, "GridL3DValues", L3DValues(m).cells);
        QCOMPARE(screen.size(), size);
    }

    // No degradation anywhere. With every half-life Negligible (1E+11 h) the
    // reaction residence time is 1 / k = 1E+11 / 0.693 = 1.443E+11 h at both
    // levels (6.01E+09 d). Only when the reactions remove less than 1E-11
    // mol/h does the engine store its stand-in times: 2.4E+12 h (1E+11 d) at
    // Level II and 1E+11 h at Level III.
    void noDegradationAnywhere_data() {
        QTest::addColumn<float>("halfLife");
        QTest::addColumn<QString>("level2Hours");
        QTest::addColumn<QString>("level2Days");
        QTest::addColumn<QString>("level3Hours");
        QTest::newRow("all Negligible") << 1e11f << QStringLiteral("1.44E+11") << QStringLiteral("6.01E+09")
                                        << QStringLiteral("1.44E+11");
        QTest::newRow("no reaction at all")
            << 1e30f << QStringLiteral("2.40E+12") << QStringLiteral("1.00E+11") << QStringLiteral("1.00E+11");
    }
    void noDegradationAnywhere() {
        QFETCH(float, halfLife);
        QFETCH(QString, level2Hours);
        QFETCH(QString, level2Days);
        QFETCH(QString, level3Hours);
        SetChemical(state, 1);
        state.model.Chemical.HalfLifeH = {halfLife, halfLife, halfLife, halfLife};
        Compute();
        const Model& m = state.model;
        frmResults screen(state);
        PickIndexed(&screen, "OptLevel", 1);
        CHECK_GRID(&screen, "GridL2SystemTotals", L2Totals(m, 0, 0).cells);
        QCOMPARE(Cell(&screen, "GridL2SystemTotals", 4, 3), level2Hours);
        PickIndexed(&screen, "optL2Hours", 1);
        CHECK_GRID(&screen, "GridL2SystemTotals", L2Totals(m, 0, 1).cells);
        QCOMPARE(Cell(&screen, "GridL2SystemTotals", 4, 3), level2Days);
        Pick(&screen, "optL2React");
        CHECK_GRID(&screen, "grdL2Losses", L2Losses(m, 1, 0, 0).cells);

        PickIndexed(&screen, "OptLevel", 2);
        for (int rt = 0; rt < 2; ++rt) {
            PickIndexed(&screen, "optRT", rt);
            CHECK_GRID(&screen, "GridL3MassBalanceII", L3MassBalanceII(m, 0, rt).cells);
        }
        PickIndexed(&screen, "optRT", 0);
        QCOMPARE(Cell(&screen, "GridL3MassBalanceII", 3, 2), level3Hours);
        Pick(&screen, "optReaction");
        CHECK_GRID(&screen, "GridL3Losses", L3Losses(m, 1, 0, 0).cells);
    }

    // The grids: plain read-only cells on the window's colour, selectable,
    // named for a screen reader, each text in full, in their columns'
    // alignment; the names bands elide a long name and the window keeps its
    // size.
    void gridsAndNameBands() {
        SetChemical(state, 1);
        Compute();
        QSize size;
        {
            frmResults screen(state);
            size = screen.size();
            QCOMPARE(screen.minimumSize(), screen.maximumSize());
            // Rows, the reference width of each column in twips, and each
            // column's alignment: L left, C centred, R right.
            const struct {
                const char* grid;
                int rows;
                std::vector<int> widths;
                const char* align;
            } shapes[] = {
                {"GridL1Results", 8, {1600, 1050, 1050, 1050, 1050}, "LLLLL"},
                {"GridL2SystemTotals", 6, {1500, 1100, 1300, 1400}, "LLLL"},
                {"GridL2Concentrations", 8, {1600, 1150, 900, 1600, 1200}, "LLCCL"},
                {"grdL2Losses", 8, {1200, 1000, 1000, 1000, 1000, 1000}, "LCCCCC"},
                {"GridL3MassBalance", 7, {2000, 1600, 1600, 1600}, "LLLL"},
                {"GridL3MassBalanceII", 5, {1800, 1400, 1800}, "LLL"},
                {"GridL3PhaseProps", 16, {1500, 1200, 1300, 1500}, "LRRR"},
                {"GridL3Losses", 8, {800, 1100, 1100, 1200, 850, 1000}, "LRRRRR"},
                {"GridL3InterTrans", 10, {1500, 1100, 1200, 1100, 1700}, "LRRRC"},
                {"GridL3DValues", 15, {2800, 1200, 2300, 1175}, "LLLL"},
            };
            for (const auto& s : shapes) {
                QTableWidget* g = Grid(&screen, s.grid);
                QVERIFY2(g, s.grid);
                QCOMPARE(g->rowCount(), s.rows);
                QCOMPARE(g->columnCount(), int(s.widths.size()));
                QCOMPARE(g->accessibleName(), QString::fromLatin1(s.grid));
                QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
                QCOMPARE(g->selectionMode(), QAbstractItemView::ExtendedSelection);
                QVERIFY(g->focusPolicy() & Qt::TabFocus);
                QVERIFY(g->horizontalHeader()->isHidden() && g->verticalHeader()->isHidden());
                QCOMPARE(g->palette().color(QPalette::Base), screen.palette().color(QPalette::Window));
                for (int c = 0; c < g->columnCount(); ++c) {
                    QVERIFY2(g->columnWidth(c) >= Twips(s.widths[size_t(c)]), s.grid);
                    const int a = g->item(3, c)->textAlignment() & Qt::AlignHorizontal_Mask;
                    const int expected = s.align[c] == 'L'   ? Qt::AlignLeft
                                         : s.align[c] == 'C' ? Qt::AlignHCenter
                                                             : Qt::AlignRight;
                    QVERIFY2(a == expected, qPrintable(QStringLiteral("%1 column %2").arg(s.grid).arg(c)));
                }
            }
            // The Level II concentrations and losses stand at the top of their cells.
            QCOMPARE(Grid(&screen, "GridL2Concentrations")->item(3, 2)->textAlignment() & Qt::AlignVertical_Mask,
                     int(Qt::AlignTop));
            QCOMPARE(Grid(&screen, "grdL2Losses")->item(3, 2)->textAlignment() & Qt::AlignVertical_Mask,
                     int(Qt::AlignTop));
            QCOMPARE(Grid(&screen, "GridL3Losses")->item(3, 2)->textAlignment() & Qt::AlignVertical_Mask,
                     int(Qt::AlignVCenter));

            // Every control of every tab lies inside its page: the window is
            // large enough for its largest panel.
            screen.show();
            const char* panels[3] = {"tabLevel1", "tabLevel2", "tabLevel3"};
            for (int level = 0; level < 3; ++level) {
                PickIndexed(&screen, "OptLevel", level);
                auto* tabs = screen.findChild<QTabWidget*>(QString::fromLatin1(panels[level]));
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    QWidget* page = tabs->widget(i);
                    QTRY_VERIFY(page->isVisible());
                    QTest::qWait(20);  // the layouts settle
                    for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                        QVERIFY2(page->rect().contains(w->geometry()),
                                 qPrintable(w->objectName() + QStringLiteral(" outside its page")));
                }
            }
            PickIndexed(&screen, "OptLevel", 0);

            // Every text of every choice shows in full.
            SaveShots(&screen, QStringLiteral("short-name"));
            auto fits = [&screen]() {
                for (const char* name : kGrids) {
                    QTableWidget* g = Grid(&screen, name);
                    for (int r = 0; r < g->rowCount(); ++r)
                        for (int c = 0; c < g->columnCount(); ++c) {
                            const QTableWidgetItem* item = g->item(r, c);
                            if (QFontMetrics(item->font()).horizontalAdvance(item->text()) >= g->columnWidth(c))
                                return false;
                        }
                }
                return true;
            };
            for (const char* choice :
                 {"optL1ConcUnits_2", "optL1AmountUnits_1", "OptLevel_1", "optL2Moles_1", "optL2Hours_1",
                  "optL2ConcUnits_2", "optL2React", "optL2Time_1", "optL2RateofLoss_1", "OptLevel_2", "optMB_1",
                  "optRT_1", "optL3ConcUnits_1", "optL3AmountUnits_2", "optReaction", "OptTime_1", "optRateofLoss_1",
                  "optHalftime_1", "OptRates_1"}) {
                Pick(&screen, choice);
                QVERIFY2(fits(), choice);
                QCOMPARE(screen.size(), size);
            }
        }

        const QString longName = QStringLiteral("2,2',3,3',4,4',5,5',6,6'-Decachlorobiphenyl ") +
                                 QString(120, QLatin1Char('x')) + QStringLiteral(" (a very long name)");
        state.model.Chemical.ChemName = longName.toStdString();
        frmResults screen(state);
        QCOMPARE(screen.size(), size);
        auto* name = screen.findChild<QLabel*>(QStringLiteral("lblChemName"));
        QCOMPARE(name->text(), longName);
        QCOMPARE(name->toolTip(), longName);
        screen.show();
        QVERIFY(name->fontMetrics().horizontalAdvance(longName) > name->width());  // drawn elided
        SaveShots(&screen, QStringLiteral("long-name"));
    }

    // Copy puts the selected cells, or the whole grid, on the clipboard as
    // tab-separated rows, without the spaces that align the texts on screen.
    void copyingAGrid() {
        SetChemical(state, 1);
        Compute();
        const LevelIIIResult& r = state.model.LevelIIIResult;
        frmResults screen(state);
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        PickIndexed(&screen, "OptLevel", 2);
        QTableWidget* g = Grid(&screen, "GridL3MassBalanceII");
        g->clearSelection();
        g->setFocus();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
        const QString whole = QStringLiteral("\tLoss Rate\tResidence Time\n") + QStringLiteral("\tmol/h\thours\n") +
                              QStringLiteral("Advection\t") + N(r.AdvTotalMol) + QLatin1Char('\t') + N(r.ResTimeAdvH) +
                              QLatin1Char('\n') + QStringLiteral("Reaction\t") + N(r.ReactTotalMol) +
                              QLatin1Char('\t') + N(r.ResTimeReactH) + QLatin1Char('\n') + QStringLiteral("Overall\t") +
                              N(r.LossTotalMol) + QLatin1Char('\t') + N(r.ResTimeOverallH) + QLatin1Char('\n');
        QCOMPARE(QGuiApplication::clipboard()->text(), whole);

        // Two cells of a column and the one beside the lower: the rectangle
        // they span, the unselected cell left empty.
        g->setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 1), true);
        g->setRangeSelected(QTableWidgetSelectionRange(3, 2, 3, 2), true);
        // The Copy of the grid's menu, opened from the keyboard.
        QTest::keyClick(g, Qt::Key_Menu);
        QMenu* menu = OpenMenu(&screen);
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("GridMenu"));
        QCOMPARE(menu->actions().size(), 1);
        QAction* copy = menu->actions().first();
        QCOMPARE(copy->text(), QStringLiteral("Copy"));
        copy->trigger();
        menu->close();
        QCOMPARE(QGuiApplication::clipboard()->text(), N(r.AdvTotalMol) + QStringLiteral("\t\n") + N(r.ReactTotalMol) +
                                                           QLatin1Char('\t') + N(r.ResTimeReactH) + QLatin1Char('\n'));
        // Still read-only: typing changes nothing.
        g->setCurrentCell(2, 1);
        QTest::keyClicks(g, QStringLiteral("99"));
        QCOMPARE(g->item(2, 1)->text(), N(r.AdvTotalMol));
        QVERIFY(screen.isVisible());
    }

    // The grid's menu opens from the keyboard, at the current cell, as a
    // popup menu of the window, so assistive technologies announce it.
    void gridMenuFromTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void gridMenuFromTheKeyboard() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SetChemical(state, 1);
        Compute();
        frmResults screen(state);
        screen.show();
        QTableWidget* g = Grid(&screen, "GridL1Results");
        g->setCurrentCell(4, 2);
        QTest::keyClick(g, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QMenu* menu = OpenMenu(&screen);
        QVERIFY(menu);
        QCOMPARE(menu->parentWidget(), &screen);
        QAccessibleInterface* announced = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(announced);
        QCOMPARE(announced->role(), QAccessible::PopupMenu);
        QVERIFY(!announced->state().invisible);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Copy"));
        // At the current cell, not at the pointer.
        const QRect cell = g->visualRect(g->model()->index(4, 2));
        QVERIFY(menu->geometry().contains(g->viewport()->mapToGlobal(cell.center())));
        menu->close();
        // Another key that is no menu key opens none.
        QApplication::processEvents();
        QTest::keyClick(g, Qt::Key_F10);
        QVERIFY(!OpenMenu(&screen));
    }

    // A screen reader hears a cell with the headings of its row and column,
    // which are cells of the grid itself, in the units chosen at the time.
    void cellsReadWithTheirHeadings() {
        SetChemical(state, 1);
        Compute();
        const Model& m = state.model;
        frmResults screen(state);
        const QString cu = QString(QChar(179));
        const struct {
            const char* choice;  // picked first, when given
            const char* grid;
            int row;
            int column;
            QString rowHead;
            QString columnHead;
            QString text;
        } cells[] = {
            {nullptr, "GridL1Results", 2, 1, "Air", "Z Value mol/m" + cu + "Pa", N(m.ZValues.Phase[0])},
            {nullptr, "GridL1Results", 7, 4, "Fish", "Amount mol", N(m.LevelIResult.AmountMol[5])},
            {"optL1AmountUnits_1", "GridL1Results", 3, 4, "Water", "Amount kg", N(m.LevelIResult.AmountKg[1])},
            {"OptLevel_1", "GridL2SystemTotals", 4, 3, "Reaction", "Residence Time hours",
             N(m.LevelIIResult.ResTimeReactH)},
            {"optL2Hours_1", "GridL2SystemTotals", 4, 3, "Reaction", "Residence Time days",
             N(m.LevelIIResult.ResTimeReactD)},
            {"OptLevel_2", "GridL3MassBalance", 3, 2, "Water", "Fugacity Pa", N(m.LevelIIIResult.Fugacity[1])},
            {"optL3AmountUnits_1", "GridL3PhaseProps", 2, 2, "Air: Bulk", "Amount kg", N(m.LevelIIIResult.AmountKg[0])},
            {nullptr, "GridL3DValues", 1, 1, "Air-Water diffusion(air-side)", "mol/Pa.h",
             N(m.LevelIIIResult.DProcess[AirWaterDiffAirSide])},
            // A heading cell has no row heading.
            {nullptr, "GridL1Results", 0, 1, "", "Z Value mol/m" + cu + "Pa", " Z Value"},
        };
        for (const auto& c : cells) {
            if (c.choice) Pick(&screen, c.choice);
            const QString where = QStringLiteral("%1(%2,%3)").arg(QString::fromLatin1(c.grid)).arg(c.row).arg(c.column);
            QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid(&screen, c.grid));
            QVERIFY2(grid && grid->tableInterface(), qPrintable(where));
            QAccessibleInterface* cell = grid->tableInterface()->cellAt(c.row, c.column);
            QVERIFY2(cell && cell->tableCellInterface(), qPrintable(where));
            QCOMPARE(cell->text(QAccessible::Name), c.text);
            // Qt makes the heading cells afresh for each call and leaves them
            // to the caller (they are not in its interface cache, and only
            // the cache may delete an interface).
            const QList<QAccessibleInterface*> rows = cell->tableCellInterface()->rowHeaderCells();
            const QList<QAccessibleInterface*> columns = cell->tableCellInterface()->columnHeaderCells();
            const bool one = rows.size() == 1 && columns.size() == 1;
            const QString rowHead = one ? rows.first()->text(QAccessible::Name) : QString();
            const QString columnHead = one ? columns.first()->text(QAccessible::Name) : QString();
            for (QAccessibleInterface* made : rows + columns)
                QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(made));
            QVERIFY2(one, qPrintable(where));
            QVERIFY2(rowHead == c.rowHead, qPrintable(where + QStringLiteral(" row: ") + rowHead));
            QVERIFY2(columnHead == c.columnHead, qPrintable(where + QStringLiteral(" column: ") + columnHead));
        }
    }

    void okClosesAndHelpShowsTheResultsTopic() {
        SetChemical(state, 1);
        Compute();
        frmResults screen(state);
        auto* ok = screen.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        auto* help = screen.findChild<QPushButton*>(QStringLiteral("cmdHelp"));
        QVERIFY(ok && help);
        QCOMPARE(ok->text(), QStringLiteral("O&K"));
        QCOMPARE(help->text(), QStringLiteral("&Help"));
        QVERIFY(ok->isDefault());
        QVERIFY(ok->font().bold() && help->font().bold());
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));

        auto* band = screen.findChild<TitleBand*>(QStringLiteral("lblTitle"));
        QString topic;
        QColor bandWhileOpen;
        QWidget* focusWhileOpen = nullptr;
        QTimer::singleShot(0, [&] {
            QWidget* viewer = QApplication::activeModalWidget();
            if (!viewer) return;
            topic = state.Session.HelpTopic;
            bandWhileOpen = band->colour();
            focusWhileOpen = screen.focusWidget();
            for (QPushButton* b : viewer->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("C&lose")) b->click();
        });
        help->click();
        QCOMPARE(topic, QStringLiteral("RESULTS"));
        QCOMPARE(bandWhileOpen, TitleBand::GreyColour());
        QCOMPARE(focusWhileOpen, ok);
        QCOMPARE(band->colour(), TitleBand::ActiveColour());

        // Esc leaves the window open; Enter is OK.
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(screen.isVisible());
        QTest::keyClick(&screen, Qt::Key_Return);
        QVERIFY(!screen.isVisible());
        QCOMPARE(screen.result(), int(QDialog::Accepted));
    }

private:
    // The environment, the default emissions and Compute, as the main window
    // leaves them before Results can be pressed.
    void Compute() {
        Model& model = state.model;
        QVERIFY(SetStandardEnvironment(model).ok);
        model.Emissions.AmountL1Kg = 100000;
        model.Emissions.RateL2KgH = 1000;
        model.Emissions.RateL3KgH = {1000, 1000, 1000, 0};
        const ComputeOutcome outcome = ComputeModel(model);
        QVERIFY2(outcome.ok, DescribeFault(outcome.fault).c_str());
    }

    QTemporaryDir dir;
    AppState state;
};

QTEST_MAIN(ResultsTest)
#include "results.moc"
