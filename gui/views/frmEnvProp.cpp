#include "gui/views/frmEnvProp.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/widgets/BusyCursor.h"
#include "core/engine/Engine.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/views/ViewFrame.h"
#include "gui/views/ViewGrid.h"

namespace quarn {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

QFont BoldFont(const QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    return f;
}

}  // namespace

struct frmEnvProp::Impl {
    AppState& state;
    QLabel* lblEnvName = nullptr;
    QTabWidget* tabs = nullptr;
    QTableWidget* grdAreas = nullptr;
    QTableWidget* grdEnvProp = nullptr;
    QTableWidget* grdTransVel = nullptr;
    QPushButton* ok = nullptr;
    // Value labels of the organic carbon / lipid and residence time pairs.
    QLabel* lblOCLSusp = nullptr;
    QLabel* lblOCLFish = nullptr;
    QLabel* lblOCLSoilSol = nullptr;
    QLabel* lblOCLSedSol = nullptr;
    QLabel* lblART[4] = {};

    explicit Impl(AppState& s) : state(s) {}

    void LoadGrdAreas();
    void LoadGrdEnvProp();
    void LoadGrdTransVel();
};

void frmEnvProp::Impl::LoadGrdAreas() {
    // This screen writes the area unit with a space before the square.
    FillAreasGrid(grdAreas, state.model.Environment, QStringLiteral("m ") + state.UnitSymbols.Squared,
                  QStringLiteral("m") + state.UnitSymbols.Cubed, false);
}

void frmEnvProp::Impl::LoadGrdEnvProp() {
    const Environment& e = state.model.Environment;
    QTableWidget* g = grdEnvProp;
    const QString dash = QStringLiteral("-");

    struct Row {
        const char* name;
        const char* phase;
        QString fraction;
        QString density;
    };
    const Row rows[] = {
        {"", "", QStringLiteral("Volume"), QStringLiteral("Density")},
        {" ", "", QStringLiteral("Fractions"), QStringLiteral("kg/m") + state.UnitSymbols.Cubed},
        {" Air:", "Bulk", dash, FN(e.BulkDensity[Air])},
        {"", "Pure Air", dash, FN(e.Density[Air][Gas])},
        {"", "Aerosol", FN(e.VolFrac[Air][Solids]), FN(e.Density[Air][Solids])},
        {"Water:", "Bulk", dash, FN(e.BulkDensity[Water])},
        {"", "Liquid", dash, FN(e.Density[Water][Liquid])},
        {"", "Susp. Part.", FN(e.VolFrac[Water][Solids]), FN(e.Density[Water][Solids])},
        {"", "Fish", FN(e.VolFrac[Water][Biota]), FN(e.Density[Water][Biota])},
        {"Soil:", "Bulk", dash, FN(e.BulkDensity[Soil])},
        {"", "Air", FN(e.VolFrac[Soil][Gas]), FN(e.Density[Soil][Gas])},
        {"", "Water", FN(e.VolFrac[Soil][Liquid]), FN(e.Density[Soil][Liquid])},
        {"", "Solid", FN(e.VolFrac[Soil][Solids]), FN(e.Density[Soil][Solids])},
        {"Sediment:", "Bulk", dash, FN(e.BulkDensity[Sediment])},
        {"", "Water", FN(e.VolFrac[Sediment][Liquid]), FN(e.Density[Sediment][Liquid])},
        {"", "Solid", FN(e.VolFrac[Sediment][Solids]), FN(e.Density[Sediment][Solids])},
    };
    for (int r = 0; r < 16; ++r) {
        SetCell(g, r, 0, QString::fromLatin1(rows[r].name), kLeft);
        SetCell(g, r, 1, QString::fromLatin1(rows[r].phase), kLeft);
        SetCell(g, r, 2, rows[r].fraction, kCentre);
        SetCell(g, r, 3, rows[r].density, kCentre);
    }

    lblOCLSusp->setText(G(e.OrgCarbonFrac[1]));
    lblOCLFish->setText(G(e.FishLipidFrac));
    lblOCLSoilSol->setText(G(e.OrgCarbonFrac[2]));
    lblOCLSedSol->setText(G(e.OrgCarbonFrac[3]));
    for (int c = 0; c < 4; ++c) lblART[c]->setText(G(e.AdvResTimeH[c]));
}

void frmEnvProp::Impl::LoadGrdTransVel() {
    const Environment& e = state.model.Environment;
    QTableWidget* g = grdTransVel;
    SetCell(g, 0, 0, QString(), kLeft);
    SetCell(g, 0, 1, QStringLiteral("m/hour"), kRight);
    SetCell(g, 0, 2, QStringLiteral("m/year"), kRight);
    FillTransportVelocityRows(g, e);
}

frmEnvProp::frmEnvProp(AppState& state, QWidget* parent) : QDialog(parent), d(new Impl(state)) {
    const QString title = QStringLiteral("Environmental Properties");

    QString fault;
    {
        BusyCursor busy;
        const ComputeOutcome outcome = SetStandardEnvironment(state.model);
        if (!outcome.ok) {
            fault = QStringLiteral(
                        "The standard environment could not be set up: the air density cannot be "
                        "calculated for the chemical's data temperature of %1 K.\r\n\r\n"
                        "Check the data temperature on the Chemical Properties screen. The values "
                        "shown here are those of the last environment that was set up.")
                        .arg(G(state.model.Chemical.DataTempK));
        }

        const ViewFrame view = BuildViewFrame(this, QStringLiteral("frmEnvProp"), title);

        // Name of the environment (left) and the note that nothing can be changed (right).
        auto* top = new QHBoxLayout;
        d->lblEnvName =
            NewFramedName(this, QStringLiteral("FrameEnvName"), QStringLiteral("Environment name"),
                          QStringLiteral("lblEnvName"), QString::fromStdString(state.model.Environment.EnvName), 2800);
        d->lblEnvName->setAccessibleName(d->lblEnvName->text());
        QLabel* note =
            NewFramedLabel(this, QStringLiteral("FrameNoChanges"), QStringLiteral("Note"),
                           QStringLiteral("lblNoChanges"), QStringLiteral("NOTE: No changes may be made to values"));
        note->setAccessibleName(note->text());
        top->addWidget(d->lblEnvName->parentWidget());
        top->addStretch(1);
        top->addWidget(note->parentWidget());
        view.body->addLayout(top);

        d->tabs = AddViewTabs(this, view.body, QStringLiteral("Environment tables"));

        // Tab 1: areas, depths and volumes.
        d->grdAreas = AddGridTab(d->tabs, QStringLiteral("&Areas and Depths"), QStringLiteral("grdAreas"), 7, 6,
                                 {1000, 800, 1300, 1300, 1200, 1200});

        // Tab 2: volume fractions and densities, organic carbon and lipid, residence times.
        auto* pageProps = new QWidget;
        auto* propsLayout = new QHBoxLayout(pageProps);
        auto* frameVolDen = new QGroupBox(pageProps);
        frameVolDen->setObjectName(QStringLiteral("frameEnvPropVolDen"));
        frameVolDen->setAccessibleName(QStringLiteral("Volume fractions and densities"));
        auto* volDenLayout = new QVBoxLayout(frameVolDen);
        volDenLayout->setContentsMargins(6, 6, 6, 6);
        d->grdEnvProp = MakeGrid(QStringLiteral("grdEnvProp"), 16, 4, {1000, 1000, 1000, 1000}, frameVolDen);
        volDenLayout->addWidget(d->grdEnvProp);
        propsLayout->addWidget(frameVolDen, 0, Qt::AlignTop);

        auto* side = new QVBoxLayout;
        auto makePairs = [this](const QString& frameName, const QString& heading, const QStringList& captions,
                                const QStringList& names, QWidget* page, QLabel** values) {
            auto* frame = new QGroupBox(page);
            frame->setObjectName(frameName);
            frame->setAccessibleName(heading);
            auto* grid = new QGridLayout(frame);
            grid->setHorizontalSpacing(16);
            auto* head = new QLabel(heading, frame);
            head->setFont(BoldFont(this));
            head->setAccessibleName(heading);
            grid->addWidget(head, 0, 0, 1, 2, Qt::AlignHCenter);
            for (int i = 0; i < captions.size(); ++i) {
                auto* caption = new QLabel(captions[i], frame);
                caption->setObjectName(names[i] + QStringLiteral("_0"));
                caption->setAccessibleName(captions[i]);
                auto* value = new QLabel(frame);
                value->setObjectName(names[i] + QStringLiteral("_1"));
                value->setAccessibleName(captions[i]);
                value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid->addWidget(caption, i + 1, 0);
                grid->addWidget(value, i + 1, 1);
                values[i] = value;
            }
            return frame;
        };
        QLabel* ocl[4] = {};
        side->addWidget(makePairs(QStringLiteral("frameEnvPropOCL"), QStringLiteral("Organic Carbon and Lipid (g/g)"),
                                  {QStringLiteral("Suspended Particles"), QStringLiteral("Fish"),
                                   QStringLiteral("Soil Solids"), QStringLiteral("Sediment Soilds")},
                                  {QStringLiteral("lblOCLSusp"), QStringLiteral("lblOCLFish"),
                                   QStringLiteral("lblOCLSoilSol"), QStringLiteral("lblOCLSedSol")},
                                  pageProps, ocl));
        d->lblOCLSusp = ocl[0];
        d->lblOCLFish = ocl[1];
        d->lblOCLSoilSol = ocl[2];
        d->lblOCLSedSol = ocl[3];
        side->addWidget(makePairs(
            QStringLiteral("frameART"), QStringLiteral("Advective Residence Time (hours)"),
            {QStringLiteral("Air"), QStringLiteral("Water"), QStringLiteral("Soil"), QStringLiteral("Sediment")},
            {QStringLiteral("lblARTAIR"), QStringLiteral("lblARTWATER"), QStringLiteral("lblARTSOIL"),
             QStringLiteral("lblARTSED")},
            pageProps, d->lblART));
        side->addStretch(1);
        propsLayout->addLayout(side);
        d->tabs->addTab(pageProps, QStringLiteral("Environmental Properties"));

        // Tab 3: transport velocities.
        d->grdTransVel = AddGridTab(d->tabs, QStringLiteral("Transport Velocities"), QStringLiteral("grdTransVel"), 13,
                                    3, {2750, 1000, 1000});

        d->ok = AddOkHelpRow(this, view, QStringLiteral("cmdEP_OK"), QStringLiteral("cmdEP_Help"), state,
                             QStringLiteral("ENVPROP"));

        d->LoadGrdAreas();
        d->LoadGrdEnvProp();
        d->LoadGrdTransVel();
        FitGrids({d->grdAreas, d->grdEnvProp, d->grdTransVel}, this);
        d->tabs->setCurrentIndex(0);

        layout()->setSizeConstraint(QLayout::SetFixedSize);
        adjustSize();
        CentreOnScreen(this);
        d->ok->setFocus();
    }

    // Told after the pointer is back to normal; the screen still opens.
    if (!fault.isEmpty()) ShowMessage(this, fault, title, StyleWarning);
}

frmEnvProp::~frmEnvProp() { delete d; }

void frmEnvProp::reject() {
    // The screen has no Cancel: Esc leaves it open; its close box is its OK.
}

}  // namespace quarn
