// The Level III panel of the results window: mass balance, phase
// properties, losses, intermedia transport and the process D values.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/widgets/General.h"
#include "gui/views/ViewGrid.h"
#include "gui/views/frmResultsParts.h"

namespace quarn {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

const QString kDash = QStringLiteral("-");

// The rows of the phase properties grid from row 2: a bulk compartment or
// one of its sub-compartments [c][p].
struct PhaseRow {
    // Leading spaces indent a sub-compartment under its bulk row. The labels are plain ASCII,
    // which fromLatin1 takes over unchanged.
    const char* label;
    int c;
    int p;  // -1 for the bulk compartment
};
// Entry n is shown in row n + 2: Aerosol, entry 2, is in row 4 and the last, entry 13, in row 15.
// The load method and both fill methods of the grid go by this order, and FillL3Conc also
// addresses four rows by number. Moving an entry means changing those numbers too.
constexpr PhaseRow kPhaseRows[14] = {
    {" Air:  Bulk", Air, -1},           {"       Pure Air", Air, Gas},      {"       Aerosol", Air, Solids},
    {" Water: Bulk", Water, -1},        {"       Liquid", Water, Liquid},   {"       Susp. Particles ", Water, Solids},
    {"       Fish", Water, Biota},      {" Soil: Bulk", Soil, -1},          {"       Air", Soil, Gas},
    {"       Water", Soil, Liquid},     {"       Solid", Soil, Solids},     {" Sed: Bulk", Sediment, -1},
    {"       Water", Sediment, Liquid}, {"       Solid", Sediment, Solids},
};

// The seven intermedia routes, rows 3 to 9 of the transport grid.
struct Route {
    const char* label;
    // The pair indexes the transfer matrices as [from][to]. Swapping the two reads the opposite
    // direction, which is a separate figure.
    int from;
    int to;
};
// Entry n goes to row n + 3, so Water to Sediment, entry 3, is in row 6. The three methods that
// fill the transport grid read this one table, which keeps their columns in line. Water to soil is
// not among the routes, though its D value is listed in the process grid.
constexpr Route kRoutes[7] = {
    {"Air to Water", Air, Water},           {"Air to Soil", Air, Soil}, {"Water to Air", Water, Air},
    {"Water to Sediment", Water, Sediment}, {"Soil to Air", Soil, Air}, {"Soil to Water", Soil, Water},
    {"Sediment to Water", Sediment, Water},
};

}  // namespace

// Creates the five Level III tabs and connects the unit choices to their fill methods. It must run
// before LoadLevel3, which uses the labels, grids and FrameTime set here. As on the Level II
// panel, the callbacks hold a plain this pointer and depend on the Impl staying alive.
void frmResults::Impl::BuildLevel3(QTabWidget* tabs) {
    // Mass Balance: the unit frames and the amount in the environment at the
    // left, the two grids one above the other at the right.
    {
        QGroupBox* resTime = NewOptionFrame(tabs, QStringLiteral("FrameResTime"), QStringLiteral("Time unit"),
                                            {QStringLiteral("optRT_0"), QStringLiteral("optRT_1")}, optRT);
        QGroupBox* rates = NewOptionFrame(tabs, QStringLiteral("FrameMB"), QStringLiteral("Rate unit"),
                                          {QStringLiteral("optMB_0"), QStringLiteral("optMB_1")}, optMB);
        optRT.SetFill([this](int i) { FillRT(i); });
        optMB.SetFill([this](int i) { FillMB(i); });

        // The amount in a thin black box.
        auto* box = new QFrame(tabs);
        box->setObjectName(QStringLiteral("FrameChemAmount"));
        box->setFrameShape(QFrame::Box);
        box->setLineWidth(1);
        // A plain QFrame::Box draws its line in the WindowText colour, so this sets the line to
        // black whatever the colour scheme. The palette is copied, changed and set again, since
        // palette() gives read access alone.
        QPalette p = box->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        box->setPalette(p);
        auto* inBox = new QVBoxLayout(box);
        inBox->setContentsMargins(6, 4, 6, 4);
        lblAmtChem =
            NewValueLabel(box, QStringLiteral("lblAmtChem"), QStringLiteral("Amount of Chemical in Environment"));
        // Wrapping lets the long caption break into several lines instead of widening the column
        // of unit frames.
        lblAmtChem->setWordWrap(true);
        lblChemAmount = NewValueLabel(box, QStringLiteral("lblChemAmount"));
        lblChemAmount->setAlignment(Qt::AlignCenter);
        inBox->addWidget(lblAmtChem);
        inBox->addWidget(lblChemAmount);

        // Seven rows: two of headings, the four compartments in 2 to 5 and the total in 6.
        GridL3MassBalance = NewResultGrid(tabs, QStringLiteral("GridL3MassBalance"), 7, 4, {2000, 1600, 1600, 1600},
                                          {kLeft, kLeft, kLeft, kLeft}, 2);
        // Five rows: two of headings, then advection, reaction and overall in 2, 3 and 4. FillMB
        // supplies the loss rates in column 1 and FillRT the residence times in column 2.
        GridL3MassBalanceII = NewResultGrid(tabs, QStringLiteral("GridL3MassBalanceII"), 5, 3, {1800, 1400, 1800},
                                            {kLeft, kLeft, kLeft}, 2);
        // The amount box goes in with the unit frames, so it takes its place below them in the
        // same list.
        AddResultPage(tabs, QStringLiteral("Mass Balance"), {resTime, rates, box},
                      {GridL3MassBalance.grid, GridL3MassBalanceII.grid});
    }

    // Phase Props.
    {
        QGroupBox* conc = NewOptionFrame(tabs, QStringLiteral("FrameL3ConcUnits"), QStringLiteral("Concentration unit"),
                                         {QStringLiteral("optL3ConcUnits_0"), QStringLiteral("optL3ConcUnits_1"),
                                          QStringLiteral("optL3ConcUnits_2")},
                                         optL3ConcUnits);
        QGroupBox* amount = NewOptionFrame(tabs, QStringLiteral("FrameL3AmountUnits"), QStringLiteral("Amount unit"),
                                           {QStringLiteral("optL3AmountUnits_0"), QStringLiteral("optL3AmountUnits_1"),
                                            QStringLiteral("optL3AmountUnits_2")},
                                           optL3AmountUnits);
        optL3ConcUnits.SetFill([this](int i) { FillL3Conc(i); });
        optL3AmountUnits.SetFill([this](int i) { FillL3Amount(i); });
        // Sixteen rows: two of headings and the fourteen of kPhaseRows. The two counts have to
        // change together.
        GridL3PhaseProps = NewResultGrid(tabs, QStringLiteral("GridL3PhaseProps"), 16, 4, {1500, 1200, 1300, 1500},
                                         {kLeft, kRight, kRight, kRight}, 2);
        AddResultPage(tabs, QStringLiteral("Phase Props."), {conc, amount}, {GridL3PhaseProps.grid});
    }

    // Losses. The loss process frame is captioned when the window opens, the
    // time frame when the panel loads.
    {
        FrameOpt = NewOptionFrame(tabs, QStringLiteral("FrameOpt"), QStringLiteral("Loss process"),
                                  {QStringLiteral("optAdvect"), QStringLiteral("optReaction")}, optL3Process);
        optL3Process.SetCaptions({QStringLiteral("Advection"), QStringLiteral("Reaction")});
        // This frame is kept in a member because LoadLevel3 sets its title later. The rate frame
        // needs no later access and stays a local variable.
        FrameTime = NewOptionFrame(tabs, QStringLiteral("FrameTime"), QStringLiteral("Time unit"),
                                   {QStringLiteral("OptTime_0"), QStringLiteral("OptTime_1")}, OptTime);
        QGroupBox* rate =
            NewOptionFrame(tabs, QStringLiteral("FrameRateofLoss"), QStringLiteral("Rate unit"),
                           {QStringLiteral("optRateofLoss_0"), QStringLiteral("optRateofLoss_1")}, optRateofLoss);
        // The process choice redraws the headings as well as the numbers through one of the two
        // views. Another index leaves the grid as it is.
        optL3Process.SetFill([this](int i) {
            if (i == 0) L3AdvectionView();
            if (i == 1) L3ReactionView();
        });
        OptTime.SetFill([this](int i) { FillL3Time(i); });
        optRateofLoss.SetFill([this](int i) { FillL3Rate(i); });
        GridL3Losses = NewResultGrid(tabs, QStringLiteral("GridL3Losses"), 8, 6, {800, 1100, 1100, 1200, 850, 1000},
                                     {kLeft, kRight, kRight, kRight, kRight, kRight}, 3);
        AddResultPage(tabs, QStringLiteral("Losses"), {FrameOpt, FrameTime, rate}, {GridL3Losses.grid});
    }

    // Intermedia Trans.
    {
        QGroupBox* halftime =
            NewOptionFrame(tabs, QStringLiteral("FrameHalftime"), QStringLiteral("Time unit"),
                           {QStringLiteral("optHalftime_0"), QStringLiteral("optHalftime_1")}, optHalftime);
        QGroupBox* rates = NewOptionFrame(tabs, QStringLiteral("FrameRates"), QStringLiteral("Rate unit"),
                                          {QStringLiteral("OptRates_0"), QStringLiteral("OptRates_1")}, OptRates);
        optHalftime.SetFill([this](int i) { FillHalftime(i); });
        OptRates.SetFill([this](int i) { FillRates(i); });
        // Ten rows: three of headings and the seven of kRoutes.
        GridL3InterTrans = NewResultGrid(tabs, QStringLiteral("GridL3InterTrans"), 10, 5,
                                         {1500, 1100, 1200, 1100, 1700}, {kLeft, kRight, kRight, kRight, kCentre}, 3);
        AddResultPage(tabs, QStringLiteral("Intermedia Trans."), {halftime, rates}, {GridL3InterTrans.grid});
    }

    // Process D Values: the grid alone.
    GridL3DValues = NewResultGrid(tabs, QStringLiteral("GridL3DValues"), 15, 4, {2800, 1200, 2300, 1175},
                                  {kLeft, kLeft, kLeft, kLeft}, 1);
    // The list of frames is empty because the D values are shown in one unit, mol/Pa.h, and so
    // offer no choice.
    AddResultPage(tabs, QStringLiteral("Process D Values"), {}, {GridL3DValues.grid});
}

// Loads the whole panel from the Level III result. On the tabs with unit choices the captions are
// set before the first unit is selected, and the selection then brings in the numbers through the
// fill methods. The D value grid has no choices and is complete after its load method.
void frmResults::Impl::LoadLevel3() {
    LoadGridL3MassBalance();
    LoadGridL3MassBalanceII();
    optMB.Select(0);
    optRT.Select(0);

    LoadGridL3PhaseProps();

    // This call draws the view of whichever process is selected at the moment; advection is
    // selected after it, and the units last. The process has to be settled before the units,
    // because FillL3Time and FillL3Rate ask L3Process whose figures to show.
    LoadGridL3Losses();
    optL3Process.Select(0);
    FrameTime->setTitle(QStringLiteral("Residence Time"));
    OptTime.SetCaptions({QStringLiteral("hours"), QStringLiteral("days")});
    OptTime.Select(0);
    optRateofLoss.SetCaptions({QStringLiteral("mol/h"), QStringLiteral("kg/h")});
    optRateofLoss.Select(0);

    LoadGridL3InterTrans();
    optHalftime.Select(0);
    OptRates.Select(0);

    LoadGridL3DValues();
}

// ---- Mass Balance -----------------------------------------------------------------

void frmResults::Impl::LoadGridL3MassBalance() {
    const LevelIIIResult& r = state.model.LevelIIIResult;
    optRT.SetCaptions({QStringLiteral("hours"), QStringLiteral("days")});
    optMB.SetCaptions({QStringLiteral("mol/h"), QStringLiteral("kg/h")});

    const ResultGrid& g = GridL3MassBalance;
    g.Bold(0, 1, QStringLiteral("Emission "));
    g.Bold(0, 2, QStringLiteral("Fugacity"));
    g.Bold(0, 3, QStringLiteral("VZ"));
    g.Bold(1, 2, QStringLiteral("Pa"));
    g.Bold(1, 3, QStringLiteral("mol/Pa"));
    // Compartment c goes to row c + 2. Fugacity and VZ have no unit choice and are written at
    // load, while the emissions in column 1 are left to FillMB.
    for (int c = 0; c < 4; ++c) {
        g.Put(c + 2, 0, CompartmentNames().at(c));
        g.Num(c + 2, 2, r.Fugacity[c]);
        g.Num(c + 2, 3, r.VZ[c]);
    }
    // Fugacities and VZ products of different compartments do not add up.
    g.Put(6, 0, QStringLiteral("Total"));
    g.Put(6, 2, kDash);
    g.Put(6, 3, kDash);
}

// Writes the fixed texts of the lower grid. Its numbers and unit headings depend on the two unit
// choices and come from FillMB and FillRT.
void frmResults::Impl::LoadGridL3MassBalanceII() {
    const ResultGrid& g = GridL3MassBalanceII;
    g.Bold(0, 1, QStringLiteral("Loss Rate "));
    g.Bold(0, 2, QStringLiteral("Residence Time"));
    g.Put(2, 0, QStringLiteral("Advection"));
    g.Put(3, 0, QStringLiteral("Reaction"));
    g.Put(4, 0, QStringLiteral("Overall"));
}

// One rate unit governs three places, which therefore change together: the emissions in the upper
// grid, the loss rates in the lower one and the amount in the box. The amount is a stock, so its
// label reads mol or kg without the per hour.
void frmResults::Impl::FillMB(int i) {
    const Model& m = state.model;
    const Emissions& e = m.Emissions;
    const LevelIIIResult& r = m.LevelIIIResult;
    const ResultGrid& g = GridL3MassBalance;
    const ResultGrid& loss = GridL3MassBalanceII;
    switch (i) {
        case 0:
            g.Bold(1, 1, QStringLiteral("mol/h"));
            for (int c = 0; c < 4; ++c) g.Num(c + 2, 1, e.RateL3MolH[c]);
            // The total is a stored result, not a sum made here. It is the one number in row 6,
            // beside the dashes for fugacity and VZ.
            g.Num(6, 1, e.TotalL3MolH);
            lblChemAmount->setText(FN(r.TotalAmountMol) + QStringLiteral(" mol"));
            loss.Bold(1, 1, QStringLiteral("mol/h"));
            loss.Num(2, 1, r.AdvTotalMol);
            loss.Num(3, 1, r.ReactTotalMol);
            loss.Num(4, 1, r.LossTotalMol);
            break;
        case 1:
            g.Bold(1, 1, QStringLiteral("kg/h"));
            for (int c = 0; c < 4; ++c) g.Num(c + 2, 1, e.RateL3KgH[c]);
            g.Num(6, 1, e.TotalL3KgH);
            lblChemAmount->setText(FN(r.TotalAmountKg) + QStringLiteral(" kg"));
            loss.Bold(1, 1, QStringLiteral("kg/h"));
            loss.Num(2, 1, r.AdvTotalKg);
            loss.Num(3, 1, r.ReactTotalKg);
            loss.Num(4, 1, r.LossTotalKg);
            break;
        default:
            break;
    }
}

void frmResults::Impl::FillRT(int i) {
    // In this grid the time unit stands in row 1 and the times in column 2. The Level II totals
    // grid passes 2 and 3 to the same function.
    FillResidenceTimes(GridL3MassBalanceII, 1, 2, state.model.LevelIIIResult, i);
}

// ---- Phase Props. -----------------------------------------------------------------

void frmResults::Impl::LoadGridL3PhaseProps() {
    const ZValues& z = state.model.ZValues;
    // The index handed to FillL3Conc follows this order, with the per-gram unit last as index 2.
    // The amount captions below stand in the same relation to FillL3Amount.
    optL3ConcUnits.SetCaptions({QStringLiteral("mol/m") + Cubed(), QStringLiteral("g/m") + Cubed(),
                                Micro() + QStringLiteral("g/g of solids")});
    optL3AmountUnits.SetCaptions({QStringLiteral(" mol"), QStringLiteral(" kg"), QStringLiteral(" %")});

    const ResultGrid& g = GridL3PhaseProps;
    g.Bold(0, 1, QStringLiteral(" Z Value"));
    g.Bold(0, 2, QStringLiteral("  Amount"));
    g.Bold(0, 3, QStringLiteral("Conc."));
    g.Bold(1, 1, QStringLiteral("mol/m") + Cubed() + QStringLiteral("Pa"));
    for (int i = 0; i < 14; ++i) {
        const PhaseRow& row = kPhaseRows[i];
        g.Put(i + 2, 0, QString::fromLatin1(row.label));
        // A negative p stands for the bulk row and has to be tested first, as it is no valid index
        // into Sub. For example, Soil: Bulk in row 9 reads Bulk[Soil], and the soil's Water in row
        // 11 reads Sub[Soil][Liquid].
        g.Num(i + 2, 1, row.p < 0 ? z.Bulk[row.c] : z.Sub[row.c][row.p]);
    }
    // These selections fill columns 3 and 2, for which this method has written the top headings
    // alone.
    optL3ConcUnits.Select(0);
    optL3AmountUnits.Select(0);
}

void frmResults::Impl::FillL3Amount(int i) {
    const LevelIIIResult& r = state.model.LevelIIIResult;
    const ResultGrid& g = GridL3PhaseProps;
    // Bulk and sub-compartment figures are stored apart, so the unit index picks from two lists
    // and from the headings in parallel. The three must keep the order mol, kg, percent, which is
    // also that of the captions.
    const Vec4* bulk[3] = {&r.AmountMol, &r.AmountKg, &r.Percent};
    const Mat4* sub[3] = {&r.SubAmountMol, &r.SubAmountKg, &r.SubPercent};
    const char* heads[3] = {"     mol", "      kg", "      %"};
    // Keeps an index outside 0 to 2 from reading beyond the three arrays. The column then stays as
    // it was.
    if (i < 0 || i > 2) return;
    g.Bold(1, 2, QString::fromLatin1(heads[i]));
    for (int n = 0; n < 14; ++n) {
        const PhaseRow& row = kPhaseRows[n];
        // The same choice between bulk and sub-compartment as for the Z values, so amount and Z
        // value in a row belong to the same phase.
        g.Num(n + 2, 2, row.p < 0 ? (*bulk[i])[row.c] : (*sub[i])[row.c][row.p]);
    }
}

void frmResults::Impl::FillL3Conc(int i) {
    const LevelIIIResult& r = state.model.LevelIIIResult;
    const ResultGrid& g = GridL3PhaseProps;
    switch (i) {
        case 0:
        // The two units per volume differ just in their source arrays and heading, so they share
        // one loop over the table.
        case 1: {
            // Both branches name stored objects of the same type, so the references bind to the
            // results themselves and nothing is copied.
            const Vec4& bulk = i == 0 ? r.ConcMol : r.ConcG;
            const Mat4& sub = i == 0 ? r.SubConcMol : r.SubConcG;
            g.Bold(1, 3, (i == 0 ? QStringLiteral("  mol/m") : QStringLiteral("g/m")) + Cubed());
            for (int n = 0; n < 14; ++n) {
                const PhaseRow& row = kPhaseRows[n];
                g.Num(n + 2, 3, row.p < 0 ? bulk[row.c] : sub[row.c][row.p]);
            }
            break;
        }
        case 2:
            // Only the solids have a concentration per gram.
            g.Bold(1, 3, Micro() + QStringLiteral("g/g"));
            // The dashes go in first, over the fourteen phase rows, and wipe out the figures of
            // the previous unit. The numbers below then replace four of them, so this order
            // matters.
            for (int row = 2; row <= 15; ++row) g.Put(row, 3, kDash);
            // The row numbers follow kPhaseRows: the aerosol is entry 2 and so row 4, the
            // suspended particles entry 5 in row 7, the soil solid entry 10 in row 12 and the
            // sediment solid entry 13 in row 15. Fish, in row 8, keeps its dash.
            g.Num(4, 3, r.ConcUgGAerosol);
            g.Num(7, 3, r.ConcUgGSusPart);
            g.Num(12, 3, r.ConcUgGSoilSolids);
            g.Num(15, 3, r.ConcUgGSedSolids);
            break;
        default:
            break;
    }
}

// ---- Losses -----------------------------------------------------------------------

void frmResults::Impl::LoadGridL3Losses() {
    // The row names are written here and not in a view, unlike on the Level II panel, so neither
    // of the two views touches column 0.
    const QStringList rows = {QStringLiteral(" Air"), QStringLiteral(" Water"), QStringLiteral(" Soil"),
                              QStringLiteral(" Sediment"), QStringLiteral(" Total")};
    for (int i = 0; i < 5; ++i) GridL3Losses.Put(i + 3, 0, rows.at(i));
    // Redraws the grid without changing the selected process. When neither button is selected, the
    // reaction branch is taken while L3Process reports None to the fill methods.
    if (optL3Process.IsSelected(0))
        L3AdvectionView();
    else
        L3ReactionView();
}

// Draws the losses grid for advection. It is called by the process choice and also directly by
// LoadGridL3Losses.
void frmResults::Impl::L3AdvectionView() {
    const Model& m = state.model;
    const LevelIIIResult& r = m.LevelIIIResult;
    const ResultGrid& g = GridL3Losses;
    // The time and rate units stay as chosen when the loss process changes.
    g.Bold(0, 1, QStringLiteral("Residence"));
    // Calling the fill method directly leaves the buttons untouched, where Level II selects the
    // first unit again. If the first button is not selected, index 1 is taken, which means days
    // here and kg/h for the rate below.
    FillL3Time(OptTime.IsSelected(0) ? 0 : 1);

    // Clears the word Rate, which the reaction view writes in this cell as the first of its three
    // heading lines.
    g.Put(0, 2, QString());
    g.Bold(1, 2, QStringLiteral("Flow Rate"));
    g.Bold(2, 2, QStringLiteral("m") + Cubed() + QStringLiteral("/h"));
    g.Bold(1, 3, QStringLiteral("D Values"));
    g.Bold(2, 3, QStringLiteral("mol/Pa.h"));
    g.Bold(0, 4, QStringLiteral("Rate of"));
    g.Bold(1, 4, QStringLiteral(" Loss"));
    FillL3Rate(optRateofLoss.IsSelected(0) ? 0 : 1);
    g.Put(0, 5, QString());
    g.Bold(1, 5, QStringLiteral("% of Total"));
    g.Bold(2, 5, QStringLiteral("  Losses"));
    // The flows come from the Level III set of the environment, not from the one used on the Level
    // II panel.
    FillAdvectionColumns(g, m.Environment.AdvFlowL3, r);
}

// Draws the same grid for reaction, writing over the advection headings. Both unit choices are
// carried over in the same way as in the advection view.
void frmResults::Impl::L3ReactionView() {
    const Model& m = state.model;
    const LevelIIIResult& r = m.LevelIIIResult;
    const ResultGrid& g = GridL3Losses;
    // The heading Half-life stands in row 1 alone, so Residence, which the advection view leaves
    // above it, is cleared.
    g.Put(0, 1, QString());
    g.Bold(1, 1, QStringLiteral("Half-life"));
    // Half-lives and residence times share column 1. Which process is meant follows from
    // L3Process, so the selection must have changed before this view is called through the process
    // choice.
    FillL3Time(OptTime.IsSelected(0) ? 0 : 1);

    g.Bold(0, 2, QStringLiteral("Rate"));
    g.Bold(1, 2, QStringLiteral("Constant"));
    g.Bold(2, 2, QStringLiteral("1/h"));
    g.Bold(1, 3, QStringLiteral("D Values"));
    g.Bold(2, 3, QStringLiteral("mol/Pa.h"));
    g.Bold(0, 4, QStringLiteral("Rate of"));
    g.Bold(1, 4, QStringLiteral("Loss"));
    FillL3Rate(optRateofLoss.IsSelected(0) ? 0 : 1);
    g.Put(0, 5, QString());
    g.Bold(1, 5, QStringLiteral("% of Total"));
    g.Bold(2, 5, QStringLiteral("  Losses"));
    FillReactionColumns(g, m, r);
}

// Unlike L2Process this has a third answer: with no button selected it gives None, so FillLossTime
// and FillLossRate are told of that state instead of taking it for reaction.
LossProcess frmResults::Impl::L3Process() const {
    if (optL3Process.IsSelected(0)) return LossProcess::Advection;
    return optL3Process.IsSelected(1) ? LossProcess::Reaction : LossProcess::None;
}

void frmResults::Impl::FillL3Time(int i) { FillLossTime(GridL3Losses, state.model, L3Process(), i); }

void frmResults::Impl::FillL3Rate(int i) {
    FillLossRate(GridL3Losses, state.model.LevelIIIResult, L3Process(), i);
}

// ---- Intermedia Trans. ------------------------------------------------------------

void frmResults::Impl::LoadGridL3InterTrans() {
    const LevelIIIResult& r = state.model.LevelIIIResult;
    optHalftime.SetCaptions({QStringLiteral("hours"), QStringLiteral("days")});
    OptRates.SetCaptions({QStringLiteral("mol/h"), QStringLiteral("kg/h")});

    const ResultGrid& g = GridL3InterTrans;
    for (int row = 0; row < 3; ++row) g.Put(row, 0, QStringLiteral(" "));
    g.Bold(1, 2, QStringLiteral("Equiv. Flows"));
    g.Bold(2, 2, QStringLiteral("   m") + Cubed() + QStringLiteral("/h"));
    g.Bold(1, 3, QStringLiteral("D Values"));
    g.Bold(2, 3, QStringLiteral("mol/Pa.h"));
    // Equivalent flows and D values have no unit choice and are written once at load. Columns 1
    // and 4 depend on a unit and are left to FillHalftime and FillRates.
    for (int n = 0; n < 7; ++n) {
        const Route& route = kRoutes[n];
        g.Put(n + 3, 0, QString::fromLatin1(route.label));
        g.Num(n + 3, 2, r.EquivFlow[route.from][route.to]);
        g.Num(n + 3, 3, r.DTransfer[route.from][route.to]);
    }
}

void frmResults::Impl::FillHalftime(int i) {
    const LevelIIIResult& r = state.model.LevelIIIResult;
    const ResultGrid& g = GridL3InterTrans;
    // Without this test the comparisons with 0 below would treat an index such as 2 or -1 as days.
    if (i < 0 || i > 1) return;
    // Hours and days are two stored matrices, so changing the unit picks another one and converts
    // nothing.
    const Mat4& time = i == 0 ? r.TransHalfTimeH : r.TransHalfTimeD;
    g.Bold(1, 1, QStringLiteral("Half-times"));
    g.Bold(2, 1, i == 0 ? QStringLiteral("   hours") : QStringLiteral("   days"));
    // Rows follow kRoutes as in the load method: n = 6, Sediment to Water, reads
    // time[Sediment][Water] into row 9.
    for (int n = 0; n < 7; ++n) g.Num(n + 3, 1, time[kRoutes[n].from][kRoutes[n].to]);
}

void frmResults::Impl::FillRates(int i) {
    const LevelIIIResult& r = state.model.LevelIIIResult;
    const ResultGrid& g = GridL3InterTrans;
    // As for the half-times, an index beyond the two choices would otherwise pass for the second
    // one, here kg/h.
    if (i < 0 || i > 1) return;
    const Mat4& rate = i == 0 ? r.TransRateMol : r.TransRateKg;
    g.Bold(0, 4, QStringLiteral("Rates of"));
    g.Bold(1, 4, QStringLiteral("Transport"));
    g.Bold(2, 4, i == 0 ? QStringLiteral("        mol/h     ") : QStringLiteral("         kg/h     "));
    // The same route order as in the other columns, so a rate stands in the row of its own
    // half-time, flow and D value.
    for (int n = 0; n < 7; ++n) g.Num(n + 3, 4, rate[kRoutes[n].from][kRoutes[n].to]);
}

// ---- Process D Values -------------------------------------------------------------

void frmResults::Impl::LoadGridL3DValues() {
    // The grid holds two lists side by side: single processes in columns 0 and 1, combined D
    // values in 2 and 3. They share rows to save height alone, so a figure at the right is not the
    // total of the process on its own row.
    const LevelIIIResult& r = state.model.LevelIIIResult;
    const ResultGrid& g = GridL3DValues;
    g.Bold(0, 0, QStringLiteral("Individual"));
    g.Bold(0, 1, QStringLiteral("mol/Pa.h"));
    g.Bold(0, 2, QStringLiteral("Totals"));
    g.Bold(0, 3, QStringLiteral("mol/Pa.h"));

    // The runoff processes (stored 12 and 13) show before the three sediment
    // processes (stored 9 to 11), beside the soil-water totals.
    const struct {
        // The table is built anew at each call because its last member holds addresses inside the
        // current result. Made static, it would keep the addresses from the first call, even after
        // that state was gone.
        const char* process;
        // Position in DProcess, which is not the row order. For example, n = 9 shows Soil-Water
        // runoff(water), stored as 12, in row 10.
        int index;
        const char* total;
        const float* value;  // null: no total on this row
    } rows[14] = {
        {"Air-Water diffusion(air-side)", AirWaterDiffAirSide, "", nullptr},
        {"Air-Water diffusion(water-side)", AirWaterDiffWaterSide, "Air-Water diffusion", &r.DAirWaterDiff},
        {"Rain dissolution to water", RainToWater, "Air-Water exchange  ", &r.DTransfer[Air][Water]},
        {"Rain dissolution to soil", RainToSoil, "Water-Air exchange  ", &r.DTransfer[Water][Air]},
        {"Aerosol deposition to water", AerosolToWater, "", nullptr},
        {"Aerosol deposition to soil", AerosolToSoil, "Soil-Air diffusion  ", &r.DSoilAirDiff},
        {"Soil-Air diffusion(air-phase)", SoilAirDiffAirPhase, "Air-Soil exchange  ", &r.DTransfer[Air][Soil]},
        {"Soil-Air diffusion(water-phase)", SoilAirDiffWaterPhase, "Soil-Air exchange  ", &r.DTransfer[Soil][Air]},
        {"Soil-Air diffusion(boundary layer)", SoilAirBoundaryLayer, "", nullptr},
        {"Soil-Water runoff(water)", SoilWaterRunoffWater, "Water-Soil exchange  ", &r.DTransfer[Water][Soil]},
        {"Soil-Water runoff(solids)", SoilWaterRunoffSolids, "Soil-Water exchange  ", &r.DTransfer[Soil][Water]},
        {"Water-Sediment diffusion", WaterSedimentDiff, "", nullptr},
        {"Water-Sediment deposition", WaterSedimentDeposition, "Sediment-Water exchange  ",
         &r.DTransfer[Sediment][Water]},
        {"Sediment-Water resuspension", SedimentResuspension, "Water-Sediment exchange  ",
         &r.DTransfer[Water][Sediment]},
    };
    // The place in the table decides the row and the index member decides the number. Fourteen
    // entries below one heading row fill the fifteen rows of the grid, so a new process needs a
    // larger count here and in BuildLevel3.
    for (int n = 0; n < 14; ++n) {
        g.Put(n + 1, 0, QString::fromLatin1(rows[n].process));
        g.Num(n + 1, 1, r.DProcess[rows[n].index]);
        g.Put(n + 1, 2, QString::fromLatin1(rows[n].total));
        // The pointer is tested before it is read. A row without a total gets an empty cell rather
        // than a zero, which would look like a result.
        g.Put(n + 1, 3, rows[n].value ? FN(*rows[n].value) : QString());
    }
}

}  // namespace quarn
