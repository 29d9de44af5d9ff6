// The Level II panel of the results window: system totals, concentrations
// and the losses by advection or reaction.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/General.h"
#include "gui/views/ViewGrid.h"
#include "gui/views/frmResultsParts.h"

namespace quarn {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kTop = Qt::AlignHCenter | Qt::AlignTop;

// Marks a cell for which the chosen unit has no figure. The name is local to this source file, so
// the Level III source can define its own without a clash.
const QString kDash = QStringLiteral("-");

}  // namespace

// Creates the three Level II tabs and joins each unit choice to the method that refills what it
// governs. It must run before LoadLevel2, which writes through the label pointers and grids set
// here; no result is shown yet. The fill callbacks hold a plain this pointer, so the Impl has to
// outlive the controls that can trigger them.
void frmResults::Impl::BuildLevel2(QTabWidget* tabs) {
    // System Totals: the labels across the top, the unit frames at the left
    // and the grid beside them.
    {
        // The page has no parent until addTab at the end of this block hands it to the tab widget,
        // which then owns it together with the labels, frames and grid created on it.
        auto* page = new QWidget;
        lblL2Fugacity = NewValueLabel(page, QStringLiteral("lblL2Fugacity"));
        lblL2EmissRate = NewValueLabel(page, QStringLiteral("lblL2EmissRate"));
        lblL2VZ = NewValueLabel(page, QStringLiteral("lblL2VZ"), QStringLiteral("Total of VZ Products:"));
        lblL2TotalVZ = NewValueLabel(page, QStringLiteral("lblL2TotalVZ"));
        lblL2Total = NewValueLabel(page, QStringLiteral("lblL2Total"));
        lblL2Amount = NewValueLabel(page, QStringLiteral("lblL2Amount"));
        QGroupBox* moles = NewOptionFrame(page, QStringLiteral("FrameMoles"), QStringLiteral("Amount unit"),
                                          {QStringLiteral("optL2Moles_0"), QStringLiteral("optL2Moles_1")}, optL2Moles);
        QGroupBox* days = NewOptionFrame(page, QStringLiteral("FrameDays"), QStringLiteral("Time unit"),
                                         {QStringLiteral("optL2Hours_0"), QStringLiteral("optL2Hours_1")}, optL2Hours);
        optL2Moles.SetFill([this](int i) { FillL2Moles(i); });
        optL2Hours.SetFill([this](int i) { FillL2Hours(i); });
        // Six rows: headings in 0 to 2, then advection, reaction and total in 3, 4 and 5. The load
        // and fill methods address cells by these fixed numbers, so a change to the row layout has
        // to be made there as well.
        GridL2SystemTotals = NewResultGrid(page, QStringLiteral("GridL2SystemTotals"), 6, 4, {1500, 1100, 1300, 1400},
                                           {kLeft, kLeft, kLeft, kLeft}, 3);
        // A heading row a little lower than the others, as tall as its text.
        QTableWidget* grid = GridL2SystemTotals.grid;
        grid->setRowHeight(0, std::max(Twips(200), grid->fontMetrics().height()));

        auto* layout = new QVBoxLayout(page);
        layout->addWidget(lblL2Fugacity);
        layout->addWidget(lblL2EmissRate);
        // The stretch at the end of the row keeps caption and value side by side at the left when
        // the window is widened.
        auto* vzRow = new QHBoxLayout;
        vzRow->addWidget(lblL2VZ);
        vzRow->addWidget(lblL2TotalVZ);
        vzRow->addStretch(1);
        layout->addLayout(vzRow);
        auto* amountRow = new QHBoxLayout;
        amountRow->addWidget(lblL2Total);
        amountRow->addWidget(lblL2Amount);
        amountRow->addStretch(1);
        layout->addLayout(amountRow);
        layout->addSpacing(Twips(120));

        auto* lower = new QHBoxLayout;
        lower->setSpacing(Twips(240));
        auto* frames = new QVBoxLayout;
        frames->addWidget(moles);
        frames->addWidget(days);
        frames->addStretch(1);
        lower->addLayout(frames);
        lower->addWidget(grid, 0, Qt::AlignLeft | Qt::AlignTop);
        lower->addStretch(1);
        // The stretch factor of 1 gives spare height to this part of the page rather than to the
        // labels above it.
        layout->addLayout(lower, 1);
        // The ampersand is not shown: it makes the T of Totals the shortcut letter of the tab.
        tabs->addTab(page, QStringLiteral("System &Totals"));
    }

    // Concentrations.
    {
        QGroupBox* conc = NewOptionFrame(tabs, QStringLiteral("FrameL2Units_0"), QStringLiteral("Concentration unit"),
                                         {QStringLiteral("optL2ConcUnits_0"), QStringLiteral("optL2ConcUnits_1"),
                                          QStringLiteral("optL2ConcUnits_2")},
                                         optL2ConcUnits);
        QGroupBox* amount = NewOptionFrame(tabs, QStringLiteral("FrameL2Units_1"), QStringLiteral("Amount unit"),
                                           {QStringLiteral("optL2AmountUnits_0"), QStringLiteral("optL2AmountUnits_1"),
                                            QStringLiteral("optL2AmountUnits_2")},
                                           optL2AmountUnits);
        optL2ConcUnits.SetFill([this](int i) { FillL2Conc(i); });
        optL2AmountUnits.SetFill([this](int i) { FillL2Amount(i); });
        // Eight rows: two of headings, then the six phases at phase index + 2. The concentration
        // unit acts on column 3 and the amount unit on column 4, so the two choices are
        // independent of each other.
        GridL2Concentrations = NewResultGrid(tabs, QStringLiteral("GridL2Concentrations"), 8, 5,
                                             {1600, 1150, 900, 1600, 1200}, {kLeft, kLeft, kTop, kTop, kLeft}, 2);
        AddResultPage(tabs, QStringLiteral("Concentrations"), {conc, amount}, {GridL2Concentrations.grid});
    }

    // Losses.
    {
        QGroupBox* process = NewOptionFrame(tabs, QStringLiteral("FrameL2Losses"), QStringLiteral("Loss process"),
                                            {QStringLiteral("optL2Advect"), QStringLiteral("optL2React")}, optL2Process,
                                            QStringLiteral("Loss Process"));
        // The captions of this tab are set once, while the window is built. The other two tabs get
        // theirs in their load methods.
        optL2Process.SetCaptions({QStringLiteral("Advection"), QStringLiteral("Reaction")});
        QGroupBox* time = NewOptionFrame(tabs, QStringLiteral("FrameL2ResTime"), QStringLiteral("Time unit"),
                                         {QStringLiteral("optL2Time_0"), QStringLiteral("optL2Time_1")}, optL2Time);
        optL2Time.SetCaptions({QStringLiteral("hours"), QStringLiteral("days")});
        QGroupBox* rate =
            NewOptionFrame(tabs, QStringLiteral("FrameL2Rate"), QStringLiteral("Rate unit"),
                           {QStringLiteral("optL2RateofLoss_0"), QStringLiteral("optL2RateofLoss_1")}, optL2RateofLoss);
        optL2RateofLoss.SetCaptions({QStringLiteral("mol/h"), QStringLiteral("kg/h")});
        // A change of process redraws the grid through a whole view, since the headings differ as
        // well as the numbers. An index other than 0 or 1 leaves the grid as it is.
        optL2Process.SetFill([this](int i) {
            if (i == 0) L2AdvectionView();
            if (i == 1) L2ReactionView();
        });
        optL2Time.SetFill([this](int i) { FillL2Time(i); });
        optL2RateofLoss.SetFill([this](int i) { FillL2Rate(i); });
        grdL2Losses = NewResultGrid(tabs, QStringLiteral("grdL2Losses"), 8, 6, {1200, 1000},
                                    {kLeft, kTop, kTop, kTop, kTop, kTop}, 3);
        AddResultPage(tabs, QStringLiteral("Losses"), {process, time, rate}, {grdL2Losses.grid});
    }
}

// Loads the whole panel. LoadGridL2SystemTotals writes just the parts that do not depend on a
// unit, and the two selections below bring in the rest through FillL2Moles and FillL2Hours. The
// other two load methods make their own selections.
void frmResults::Impl::LoadLevel2() {
    LoadGridL2SystemTotals();
    // Level II has a single fugacity for the whole system, so a label is enough; Level III has one
    // per compartment and shows them in a grid column.
    lblL2Fugacity->setText(QStringLiteral("Fugacity: ") + FN(state.model.LevelIIResult.Fugacity) +
                           QStringLiteral(" Pa"));
    optL2Moles.Select(0);
    optL2Hours.Select(0);
    LoadGridL2Concentrations();
    LoadgridL2Losses();
}

// ---- System Totals ----------------------------------------------------------------

void frmResults::Impl::LoadGridL2SystemTotals() {
    const LevelIIResult& r = state.model.LevelIIResult;
    optL2Moles.SetCaptions({QStringLiteral("mol"), QStringLiteral("kg")});
    optL2Hours.SetCaptions({QStringLiteral("hours"), QStringLiteral("days")});

    const ResultGrid& g = GridL2SystemTotals;
    // Three methods share the row names: Reaction is written here, Advection in FillL2Moles and
    // Total in FillL2Hours. Column 0 is complete once all three have run.
    g.Put(4, 0, QStringLiteral("Reaction"));
    g.Bold(1, 1, QStringLiteral("Losses"));
    g.Bold(1, 2, QStringLiteral("D Values"));
    g.Bold(2, 2, QStringLiteral("mol/Pa.h"));
    g.Bold(0, 3, QStringLiteral("Residence"));
    g.Bold(1, 3, QStringLiteral("Time"));
    // The D values have no unit choice, so they are written at load and FillL2Moles leaves column
    // 2 alone.
    g.Num(3, 2, r.DAdvTotal);
    g.Num(4, 2, r.DReactTotal);
    g.Num(5, 2, r.DTotal);
}

// Rewrites what depends on the amount unit: the emission rate, the total amount and the losses in
// column 1. Index 0 is mol and 1 is kg, in the order of the captions. Both sets are stored
// results, so switching to and fro adds no rounding.
void frmResults::Impl::FillL2Moles(int i) {
    const Model& m = state.model;
    const LevelIIResult& r = m.LevelIIResult;
    const ResultGrid& g = GridL2SystemTotals;
    switch (i) {
        case 0:
            lblL2EmissRate->setText(QStringLiteral("Emission Rate of Chemical: ") + FN(m.Emissions.RateL2MolH) +
                                    QStringLiteral(" mol/h"));
            lblL2Amount->setText(FN(r.TotalAmountMol) + QStringLiteral(" mol"));
            g.Bold(2, 1, QStringLiteral("mol"));
            g.Num(3, 1, r.AdvTotalMol);
            g.Num(4, 1, r.ReactTotalMol);
            g.Num(5, 1, r.LossTotalMol);
            break;
        case 1:
            lblL2EmissRate->setText(QStringLiteral("Emission Rate of Chemical: ") + FN(m.Emissions.RateL2KgH) +
                                    QStringLiteral(" kg/h"));
            lblL2Amount->setText(FN(r.TotalAmountKg) + QStringLiteral(" kg"));
            g.Bold(2, 1, QStringLiteral("kg"));
            g.Num(3, 1, r.AdvTotalKg);
            g.Num(4, 1, r.ReactTotalKg);
            g.Num(5, 1, r.LossTotalKg);
            break;
        // Returning, rather than breaking, also skips the common part below, so an unknown index
        // changes nothing on the page.
        default:
            return;
    }
    // These texts are the same for both units. The VZ total stays in mol/Pa even when kg is
    // chosen.
    g.Put(3, 0, QStringLiteral("Advection"));
    lblL2TotalVZ->setText(FN(m.TotalVZ[0]) + QStringLiteral(" mol/Pa"));
    lblL2Total->setText(QStringLiteral("Total Amount of Chemical in System: "));
}

void frmResults::Impl::FillL2Hours(int i) {
    const ResultGrid& g = GridL2SystemTotals;
    // In this grid the time unit stands in row 2 and the times in column 3. The Level III mass
    // balance uses the same function with 1 and 2, as it has one heading row less. When it returns
    // false, the Total label is not written.
    if (!FillResidenceTimes(g, 2, 3, state.model.LevelIIResult, i)) return;
    g.Put(5, 0, QStringLiteral("Total"));
}

// ---- Concentrations ---------------------------------------------------------------

void frmResults::Impl::LoadGridL2Concentrations() {
    const Model& m = state.model;
    // The caption order fixes what the index means in FillL2Conc: 0 is per cubic metre in mol, 1
    // the same in grams, 2 micrograms per gram. Reordering the captions needs the same change in
    // the switch there.
    optL2ConcUnits.SetCaptions(
        {QStringLiteral("mol/m") + Cubed(), QStringLiteral("g/m") + Cubed(), Micro() + QStringLiteral("g/g of solid")});
    optL2AmountUnits.SetCaptions({QStringLiteral("mol"), QStringLiteral("kg"), QStringLiteral("%")});

    const ResultGrid& g = GridL2Concentrations;
    g.Put(0, 0, QStringLiteral(" "));
    g.Bold(0, 1, QStringLiteral("Z Value"));
    g.Bold(0, 2, QStringLiteral("VZ"));
    g.Bold(0, 3, QStringLiteral("Conc."));
    g.Bold(0, 4, QStringLiteral("Amount"));
    g.Bold(1, 1, QStringLiteral("mol/m") + Cubed() + QStringLiteral(".Pa"));
    g.Bold(1, 2, QStringLiteral("mol/Pa"));
    // The names follow the phase index of the result arrays: four compartments, then suspended
    // particles and fish. With k = 4, Susp. Particles goes to row 6 beside Phase[4] and VZ[4].
    // Another order would put numbers beside the wrong name.
    const QStringList phases =
        CompartmentNames() + QStringList{QStringLiteral("Susp. Particles"), QStringLiteral("Fish")};
    for (int k = 0; k < 6; ++k) {
        g.Put(k + 2, 0, phases.at(k));
        g.Num(k + 2, 1, m.ZValues.Phase[k]);
        // Levels I and II share the VZ products.
        g.Num(k + 2, 2, m.LevelIResult.VZ[k]);
    }
    // The numbers and unit headings of columns 3 and 4 come from these selections, so they follow
    // the captions set above.
    optL2ConcUnits.Select(0);
    optL2AmountUnits.Select(0);
}

// Rewrites column 3 for one unit. Each of the three units writes all six rows, with a number or a
// dash, so no figure of the previous unit is left under the new heading.
void frmResults::Impl::FillL2Conc(int i) {
    const LevelIIResult& r = state.model.LevelIIResult;
    const ResultGrid& g = GridL2Concentrations;
    switch (i) {
        case 0:
            g.Bold(1, 3, QStringLiteral("mol/m ") + Cubed());
            for (int k = 0; k < 6; ++k) g.Num(k + 2, 3, r.ConcMol[k]);
            break;
        case 1:
            g.Bold(1, 3, QStringLiteral("g/m ") + Cubed());
            for (int k = 0; k < 6; ++k) g.Num(k + 2, 3, r.ConcG[k]);
            break;
        case 2:
            g.Bold(1, 3, Micro() + QStringLiteral("g/g"));
            // The first two phases have no figure per gram of solid, and entries 0 and 1 of
            // ConcUgG are not read. The loop therefore starts at k = 2, which lands in row 4.
            g.Put(2, 3, kDash);
            g.Put(3, 3, kDash);
            for (int k = 2; k < 6; ++k) g.Num(k + 2, 3, r.ConcUgG[k]);
            break;
        default:
            break;
    }
}

void frmResults::Impl::FillL2Amount(int i) {
    const LevelIIResult& r = state.model.LevelIIResult;
    const ResultGrid& g = GridL2Concentrations;
    // Pointers save copying the arrays and are used within this call alone. Their order has to
    // match the units below and the captions of optL2AmountUnits: index 2 shows Percent under the
    // heading %.
    const Vec6* values[3] = {&r.AmountMol, &r.AmountKg, &r.Percent};
    const char* units[3] = {"mol", "kg", "%"};
    // This has to come before the indexing below, where an index outside 0 to 2 would read beyond
    // both arrays.
    if (i < 0 || i > 2) return;
    g.Bold(1, 4, QString::fromLatin1(units[i]));
    for (int k = 0; k < 6; ++k) g.Num(k + 2, 4, (*values[i])[k]);
}

// ---- Losses -----------------------------------------------------------------------

void frmResults::Impl::LoadgridL2Losses() { optL2Process.Select(0); }

// Draws the losses grid for advection. It is reached through the process choice, which
// LoadgridL2Losses sets to its first entry.
void frmResults::Impl::L2AdvectionView() {
    const Model& m = state.model;
    const LevelIIResult& r = m.LevelIIResult;
    const ResultGrid& g = grdL2Losses;
    // Total is the fifth name, so i = 4 puts it in row 7, the last row of the grid.
    const QStringList rows = CompartmentNames() + QStringList{QStringLiteral("Total")};
    for (int i = 0; i < 5; ++i) g.Put(i + 3, 0, rows.at(i));
    g.Bold(0, 1, QStringLiteral("Residence"));
    // A change of loss process starts again in hours and mol/h.
    optL2Time.Select(0);
    // The unit selections lead to FillL2Time and FillL2Rate, which ask L2Process whose figures to
    // show. The process group must therefore already stand on advection when this view runs.
    optL2RateofLoss.Select(0);

    // The soil has no advective outflow.
    g.Put(0, 2, QString());
    // The reaction view has a third heading line, Rate, in this column. The cell above is blanked
    // so that the word does not stay over the flow rates.
    g.Bold(1, 2, QStringLiteral("Flow Rate"));
    g.Bold(2, 2, QStringLiteral("m") + Cubed() + QStringLiteral("/h"));
    g.Bold(1, 3, QStringLiteral("D Values"));
    g.Bold(2, 3, QStringLiteral("mol/Pa.h"));
    g.Bold(0, 4, QStringLiteral("Rate of"));
    g.Bold(1, 4, QStringLiteral("Loss"));
    g.Put(0, 5, QString());
    g.Bold(1, 5, QStringLiteral("% of Total"));
    g.Bold(2, 5, QStringLiteral("  Losses"));
    // Level II takes its flows from AdvFlowL12, while the Level III view passes AdvFlowL3. The
    // columns are otherwise filled by the same function.
    FillAdvectionColumns(g, m.Environment.AdvFlowL12, r);
}

// Draws the same grid for reaction, on top of what the advection view left. A heading cell that
// the two views use differently has to be set or blanked in both.
void frmResults::Impl::L2ReactionView() {
    const Model& m = state.model;
    const LevelIIResult& r = m.LevelIIResult;
    const ResultGrid& g = grdL2Losses;
    // Column 0 and (1,1) keep what the advection view wrote: the rows' names
    // and "Time".
    g.Bold(0, 1, QStringLiteral("Half-Life"));
    optL2Time.Select(0);
    g.Bold(0, 2, QStringLiteral("Rate"));
    g.Bold(1, 2, QStringLiteral("Constant"));
    g.Bold(2, 2, QStringLiteral("1/h"));
    g.Bold(1, 3, QStringLiteral("D Values"));
    g.Bold(2, 3, QStringLiteral("mol/Pa.h"));
    g.Bold(0, 4, QStringLiteral("Rate of"));
    g.Bold(1, 4, QStringLiteral("Loss"));
    optL2RateofLoss.Select(0);
    g.Put(0, 5, QString());
    g.Bold(1, 5, QStringLiteral("% of Total"));
    g.Bold(2, 5, QStringLiteral("  Losses"));
    FillReactionColumns(g, m, r);
}

// Tells the fill methods whose figures to read. Whatever is not advection counts as reaction, even
// when neither button is selected; L3Process reports that case separately.
LossProcess frmResults::Impl::L2Process() const {
    return optL2Process.IsSelected(0) ? LossProcess::Advection : LossProcess::Reaction;
}

void frmResults::Impl::FillL2Time(int i) { FillLossTime(grdL2Losses, state.model, L2Process(), i); }

void frmResults::Impl::FillL2Rate(int i) {
    FillLossRate(grdL2Losses, state.model.LevelIIResult, L2Process(), i);
}

}  // namespace quarn
