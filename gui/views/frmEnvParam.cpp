/*
 * Shows the environment of the current model as three read-only tables in a dialog: areas and
 * depths, phase properties, and transport velocities. The constructor builds the tabs and their
 * grids, has each loader write its grid once from the model, then fits and fixes the window size.
 * Values are turned into text at that moment, so a later change to the model does not reach a
 * window that is already open. The loaders share the grid pointers and the application state held
 * in Impl, and need the tabs to exist before they run.
 */
#include "gui/views/frmEnvParam.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/General.h"
#include "gui/views/ViewFrame.h"
#include "gui/views/ViewGrid.h"

namespace quarn {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kTop = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

// Holds a reference to the application state, which must therefore outlive the dialog. The grid
// pointers stay null until the constructor has added the tabs.
struct frmEnvParam::Impl {
    AppState& state;
    QTableWidget* grdAreas = nullptr;
    QTableWidget* grdEnvProp = nullptr;
    QTableWidget* grdTransVel = nullptr;
    QPushButton* ok = nullptr;

    explicit Impl(AppState& s) : state(s) {}

    void LoadGrdAreas();
    void LoadGrdEnvProp();
    void LoadGrdTransVel();
};

// The unit labels are joined from "m" and the symbols in the state, so the headings follow
// whatever form of squared and cubed is set there.
void frmEnvParam::Impl::LoadGrdAreas() {
    FillAreasGrid(grdAreas, state.model.Environment, QStringLiteral("m") + state.UnitSymbols.Squared,
                  QStringLiteral("m") + state.UnitSymbols.Cubed, true);
}

// Lays the whole table out as text first, then copies it cell by cell. Bulk rows carry density,
// residence time and flows, and show a dash for volume; the sub-phase rows beneath them carry the
// volumes and leave the flows as dashes.
void frmEnvParam::Impl::LoadGrdEnvProp() {
    const Environment& e = state.model.Environment;
    QTableWidget* g = grdEnvProp;
    const QString blank = QStringLiteral(" ");
    const QString dash = QStringLiteral("-");
    const QString& cubed = state.UnitSymbols.Cubed;
    // Residence time in hours and in days side by side; sub-phases show a
    // dash pair where a residence time of their own has no meaning.
    auto RT = [&e](int c) { return FN(e.AdvResTimeH[c]) + QStringLiteral("      ") + FN(e.AdvResTimeD[c]); };
    const QString D = QStringLiteral("-        -");
    // Blank filler for the sub-phases of soil and sediment, whose residence time cell stays empty;
    // those of air and water show the dash pair instead.
    const QString S = QStringLiteral("        ");

    // Three heading rows, then 3 for air, 4 for water, 4 for soil and 3 for sediment make 17. A
    // heading reads downwards over its rows: column 5 gives "Advect Res.", "Time", "hours
    // days". Each row needs exactly 8 entries, because the loop below reads indexes 0 to 7 with
    // at(). A new row means changing this count, the loop bound and the grid size in the
    // constructor together.
    const QStringList rows[17] = {
        {blank, blank, blank, blank, QStringLiteral("Org. Carbon"), QStringLiteral("Advect Res."),
         QStringLiteral("Advect Flow"), QStringLiteral("Advect Flow")},
        {blank, QStringLiteral(" Volume"), QStringLiteral("Volume"), QStringLiteral("Density"),
         QStringLiteral("& Lipid"), QStringLiteral("Time"), QStringLiteral("Rate L II"), QStringLiteral("Rate L III")},
        {QString(), QStringLiteral("Fractions"), QStringLiteral("   m") + cubed, QStringLiteral(" kg/m") + cubed,
         QStringLiteral("g/g"), QStringLiteral("hours     days"), QStringLiteral("m") + cubed + QStringLiteral("/h"),
         QStringLiteral("m") + cubed + QStringLiteral("/h")},
        {QStringLiteral(" Air:  Bulk"), dash, dash, FN(e.BulkDensity[Air]), dash, RT(Air), FN(e.AdvFlowL12[Air]),
         FN(e.AdvFlowL3[Air])},
        {QStringLiteral("       Pure Air"), dash, FN(e.SubVolL3[Air][Gas]), FN(e.Density[Air][Gas]), dash, D, dash,
         dash},
        {QStringLiteral("       Aerosol"), FN(e.VolFrac[Air][Solids]), FN(e.SubVolL3[Air][Solids]),
         FN(e.Density[Air][Solids]), dash, D, dash, dash},
        {QStringLiteral(" Water: Bulk"), dash, dash, FN(e.BulkDensity[Water]), dash, RT(Water), FN(e.AdvFlowL12[Water]),
         FN(e.AdvFlowL3[Water])},
        {QStringLiteral("        Liquid"), dash, FN(e.SubVolL3[Water][Liquid]), FN(e.Density[Water][Liquid]), dash, D,
         dash, dash},
        {QStringLiteral("       Susp. Particles "), FN(e.VolFrac[Water][Solids]), FN(e.SubVolL3[Water][Solids]),
         FN(e.Density[Water][Solids]), FN(e.OrgCarbonFrac[1]), D, dash, dash},
        {QStringLiteral("       Fish"), FN(e.VolFrac[Water][Biota]), FN(e.SubVolL3[Water][Biota]),
         FN(e.Density[Water][Biota]), FN(e.FishLipidFrac), D, dash, dash},
        // The soil has no advective outflow: both flows show as a dash.
        {QStringLiteral(" Soil: Bulk"), dash, dash, FN(e.BulkDensity[Soil]), dash, RT(Soil), dash, dash},
        {QStringLiteral("       Air"), FN(e.VolFrac[Soil][Gas]), FN(e.SubVolL3[Soil][Gas]), FN(e.Density[Soil][Gas]),
         dash, S, dash, dash},
        {QStringLiteral("       Water"), FN(e.VolFrac[Soil][Liquid]), FN(e.SubVolL3[Soil][Liquid]),
         FN(e.Density[Soil][Liquid]), dash, S, dash, dash},
        {QStringLiteral("       Solid"), FN(e.VolFrac[Soil][Solids]), FN(e.SubVolL3[Soil][Solids]),
         FN(e.Density[Soil][Solids]), FN(e.OrgCarbonFrac[2]), S, dash, dash},
        {QStringLiteral(" Sediment: Bulk"), dash, dash, FN(e.BulkDensity[Sediment]), dash, RT(Sediment),
         FN(e.AdvFlowL12[Sediment]), FN(e.AdvFlowL3[Sediment])},
        {QStringLiteral("       Water"), FN(e.VolFrac[Sediment][Liquid]), FN(e.SubVolL3[Sediment][Liquid]),
         FN(e.Density[Sediment][Liquid]), dash, S, dash, dash},
        {QStringLiteral("       Solid"), FN(e.VolFrac[Sediment][Solids]), FN(e.SubVolL3[Sediment][Solids]),
         FN(e.Density[Sediment][Solids]), FN(e.OrgCarbonFrac[3]), S, dash, dash},
    };
    for (int r = 0; r < 17; ++r) {
        for (int c = 0; c < 8; ++c) {
            // Columns 0 to 2 are left aligned; columns 3 to 7 are centred at the top of the cell.
            const Qt::Alignment a = c == 0 ? kLeft : (c <= 2 ? kLeft : kTop);
            SetCell(g, r, c, rows[r].at(c), a, r < 3);
        }
    }
}

// Writes only the heading row here and leaves the velocities to FillTransportVelocityRows.
void frmEnvParam::Impl::LoadGrdTransVel() {
    const Environment& e = state.model.Environment;
    QTableWidget* g = grdTransVel;
    SetCell(g, 0, 0, QStringLiteral("Transport Velocity Parameters"), kLeft, true);
    SetCell(g, 0, 1, QStringLiteral("m/h"), kRight, true);
    SetCell(g, 0, 2, QStringLiteral("m/y"), kRight, true);
    FillTransportVelocityRows(g, e);
}

frmEnvParam::frmEnvParam(AppState& state, QWidget* parent) : QDialog(parent), d(new Impl(state)) {
    // Lives until the constructor returns, so it spans building, filling and sizing.
    BusyCursor busy;
    const ViewFrame view =
        BuildViewFrame(this, QStringLiteral("frmEnvParam"), QStringLiteral("Environmental Parameters"));

    auto* top = new QHBoxLayout;
    QLabel* lblEnvName =
        NewFramedName(this, QStringLiteral("FrameEnvName"), QStringLiteral("Environment name"),
                      QStringLiteral("lblEnvName"), QString::fromStdString(state.model.Environment.EnvName), 2800);
    lblEnvName->setAccessibleName(lblEnvName->text());
    top->addStretch(1);
    // The label sits inside its frame, so the frame, its parent, is what goes into the layout; the
    // stretch before it pushes it to the right.
    top->addWidget(lblEnvName->parentWidget());
    view.body->addLayout(top);

    QTabWidget* tabs = AddViewTabs(this, view.body, QStringLiteral("Environment tables"));
    d->grdAreas = AddGridTab(tabs, QStringLiteral("&Areas and Depths"), QStringLiteral("grdAreas"), 7, 6,
                             {1000, 800, 2000, 2000, 1500, 1500});
    // The 17 rows and 8 columns must match the table in LoadGrdEnvProp, and the list gives one
    // width per column.
    d->grdEnvProp = AddGridTab(tabs, QStringLiteral("Environmental Properties"), QStringLiteral("grdEnvProp"), 17, 8,
                               {1450, 950, 875, 700, 1200, 1250, 1200, 1250});
    d->grdTransVel = AddGridTab(tabs, QStringLiteral("Transport Velocities"), QStringLiteral("grdTransVel"), 13, 3,
                                {2750, 1000, 1000});

    d->ok = AddOkHelpRow(this, view, QStringLiteral("cmdEP_OK"), QStringLiteral("cmdEP_Help"), state,
                         QStringLiteral("ENVPARA"));

    // The grids are filled before FitGrids is called on them, and the window takes its size only
    // after that.
    d->LoadGrdAreas();
    d->LoadGrdEnvProp();
    d->LoadGrdTransVel();
    FitGrids({d->grdAreas, d->grdEnvProp, d->grdTransVel}, this);
    tabs->setCurrentIndex(0);

    // With this constraint the dialog keeps to its layout's size hint and the user cannot resize
    // it. The size is settled before centring, which would otherwise work from an outdated one.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CentreOnScreen(this);
    d->ok->setFocus();
}

frmEnvParam::~frmEnvParam() { delete d; }

// QDialog also routes the window's close button through reject(), so that leaves the view open
// too.
void frmEnvParam::reject() {
    // The screen has no Cancel button: Esc leaves it open.
}

}  // namespace quarn
