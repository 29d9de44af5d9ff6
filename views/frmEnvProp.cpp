/*
 * Sets up the standard environment in the shared model and shows it in a modal dialog of three
 * tabs: areas and depths, fractions and densities with side tables, and transport velocities.
 * Opening the dialog therefore changes the model; the constructor runs the setup first, then
 * builds the widgets, and only then calls the load methods, which read the environment back out of
 * the model. If the setup fails, the dialog is still built from the environment the model holds,
 * and a warning is shown at the end of the constructor. As reject() does nothing, OK is the way
 * out.
 */
#include "frmEnvProp.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "BusyCursor.h"
#include "Engine.h"
#include "General.h"
#include "HelpViewer.h"
#include "MessageBox.h"
#include "TitleBand.h"
#include "ViewGrid.h"

namespace quarn {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Returns a bold copy of the widget's font and leaves the widget itself unchanged. A points value
// of 0 keeps the current size, since setPointSizeF needs a size above zero.
QFont BoldFont(const QWidget* w, qreal points = 0) {
    QFont f = w->font();
    f.setBold(true);
    if (points > 0) f.setPointSizeF(points);
    return f;
}

}  // namespace

// Keeps the state by reference, so the state must outlive the dialog, along with pointers to the
// widgets that are filled or used after they are created. Qt parents own those widgets. The load
// methods use the pointers unchecked, so they may run only once the constructor has created every
// grid and label.
struct frmEnvProp::Impl {
    AppState& state;
    TitleBand* band = nullptr;
    QLabel* lblEnvName = nullptr;
    QTabWidget* tabs = nullptr;
    QTableWidget* grdAreas = nullptr;
    QTableWidget* grdEnvProp = nullptr;
    QTableWidget* grdTransVel = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* help = nullptr;
    // Value labels of the organic carbon / lipid and residence time pairs.
    QLabel* lblOCLSusp = nullptr;
    QLabel* lblOCLFish = nullptr;
    QLabel* lblOCLSoilSol = nullptr;
    QLabel* lblOCLSedSol = nullptr;
    // Indexed like AdvResTimeH in the environment: air, water, soil, sediment.
    QLabel* lblART[4] = {};

    explicit Impl(AppState& s) : state(s) {}

    void LoadGrdAreas();
    void LoadGrdEnvProp();
    void LoadGrdTransVel();
};

// Chooses the unit texts and leaves the writing of the cells to FillAreasGrid.
void frmEnvProp::Impl::LoadGrdAreas() {
    // This screen writes the area unit with a space before the square.
    FillAreasGrid(grdAreas, state.model.Environment, QStringLiteral("m ") + state.UnitSymbols.Squared,
                  QStringLiteral("m") + state.UnitSymbols.Cubed, false);
}

// Fills the fractions and densities grid and also, despite its name, the value labels of the two
// side tables, so those labels must exist before it is called.
void frmEnvProp::Impl::LoadGrdEnvProp() {
    const Environment& e = state.model.Environment;
    QTableWidget* g = grdEnvProp;
    const QString dash = QStringLiteral("-");

    // The fixed captions are plain literals, while the two number columns are strings, so that a
    // cell can hold a formatted value, a dash or a heading.
    struct Row {
        const char* name;
        const char* phase;
        QString fraction;
        QString density;
    };
    // Rows 0 and 1 together form a two-line heading. The media follow as air in rows 2 to 4, water
    // in 5 to 8, soil in 9 to 12 and sediment in 13 to 15. A medium's name stands only on its
    // first row, the bulk one. A dash in the fraction column marks bulk rows and also pure air and
    // liquid water, for which no fraction is shown.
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
    // The 16 must equal both the number of entries in rows and the row count given to MakeGrid for
    // this grid, so adding a row means changing all three.
    for (int r = 0; r < 16; ++r) {
        SetCell(g, r, 0, QString::fromLatin1(rows[r].name), kLeft);
        SetCell(g, r, 1, QString::fromLatin1(rows[r].phase), kLeft);
        SetCell(g, r, 2, rows[r].fraction, kCentre);
        SetCell(g, r, 3, rows[r].density, kCentre);
    }

    // OrgCarbonFrac is read at 1 for suspended particles, 2 for soil solids and 3 for sediment
    // solids. The fish value is a lipid fraction and comes from a field of its own, which is why
    // the indexes do not run straight through the four labels.
    lblOCLSusp->setText(G(e.OrgCarbonFrac[1]));
    lblOCLFish->setText(G(e.FishLipidFrac));
    lblOCLSoilSol->setText(G(e.OrgCarbonFrac[2]));
    lblOCLSedSol->setText(G(e.OrgCarbonFrac[3]));
    for (int c = 0; c < 4; ++c) lblART[c]->setText(G(e.AdvResTimeH[c]));
}

// Writes just the heading row with its two units; FillTransportVelocityRows writes the velocities
// from the environment.
void frmEnvProp::Impl::LoadGrdTransVel() {
    const Environment& e = state.model.Environment;
    QTableWidget* g = grdTransVel;
    SetCell(g, 0, 0, QString(), kLeft);
    SetCell(g, 0, 1, QStringLiteral("m/hour"), kRight);
    SetCell(g, 0, 2, QStringLiteral("m/year"), kRight);
    FillTransportVelocityRows(g, e);
}

// Does everything needed before the dialog is shown: environment setup, widgets, contents, then
// size and position. The steps depend on each other in that order, because the load methods need
// both the updated model and the finished widgets.
frmEnvProp::frmEnvProp(AppState& state, QWidget* parent) : QDialog(parent), d(new Impl(state)) {
    setObjectName(QStringLiteral("frmEnvProp"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    const QString title = QStringLiteral("Environmental Properties");
    setWindowTitle(title);

    // Declared outside the block below so that the text outlives the busy pointer and can be shown
    // once that block has ended.
    QString fault;
    {
        BusyCursor busy;
        // This writes to the shared model, so it has to come before anything reads the
        // environment, including the name label and the load methods.
        const ComputeOutcome outcome = SetStandardEnvironment(state.model);
        if (!outcome.ok) {
            // A failure is only noted here. Construction goes on, and the tables are filled from
            // state.model.Environment as it stands. The %1 is replaced by the data temperature in
            // kelvin.
            fault = QStringLiteral(
                        "The standard environment could not be set up: the air density cannot be "
                        "calculated for the chemical's data temperature of %1 K.\r\n\r\n"
                        "Check the data temperature on the Chemical Properties screen. The values "
                        "shown here are those of the last environment that was set up.")
                        .arg(G(state.model.Chemical.DataTempK));
        }

        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 8);
        outer->setSpacing(6);

        d->band = new TitleBand(title, this);
        d->band->setObjectName(QStringLiteral("lblTitle"));
        d->band->setAccessibleName(title);
        outer->addWidget(d->band);

        auto* body = new QVBoxLayout;
        body->setContentsMargins(8, 0, 8, 0);
        body->setSpacing(6);
        outer->addLayout(body);

        // Name of the environment (left) and the note that nothing can be changed (right).
        auto* top = new QHBoxLayout;
        auto* frameName = new QGroupBox(this);
        frameName->setObjectName(QStringLiteral("FrameEnvName"));
        frameName->setAccessibleName(QStringLiteral("Environment name"));
        auto* nameLayout = new QHBoxLayout(frameName);
        nameLayout->setContentsMargins(12, 4, 12, 4);
        d->lblEnvName = new QLabel(frameName);
        d->lblEnvName->setObjectName(QStringLiteral("lblEnvName"));
        d->lblEnvName->setAlignment(Qt::AlignCenter);
        d->lblEnvName->setFont(BoldFont(this, 9.75));
        d->lblEnvName->setMinimumWidth(Twips(2800));
        nameLayout->addWidget(d->lblEnvName);

        auto* frameNote = new QGroupBox(this);
        frameNote->setObjectName(QStringLiteral("FrameNoChanges"));
        frameNote->setAccessibleName(QStringLiteral("Note"));
        auto* noteLayout = new QHBoxLayout(frameNote);
        noteLayout->setContentsMargins(12, 4, 12, 4);
        auto* note = new QLabel(QStringLiteral("NOTE: No changes may be made to values"), frameNote);
        note->setObjectName(QStringLiteral("lblNoChanges"));
        note->setAccessibleName(note->text());
        note->setAlignment(Qt::AlignCenter);
        noteLayout->addWidget(note);
        top->addWidget(frameName);
        // The stretch between the two frames takes the spare width, which pushes the name to the
        // left edge and the note to the right.
        top->addStretch(1);
        top->addWidget(frameNote);
        body->addLayout(top);

        d->tabs = new QTabWidget(this);
        d->tabs->setObjectName(QStringLiteral("SSTab1"));
        d->tabs->setAccessibleName(QStringLiteral("Environment tables"));
        body->addWidget(d->tabs);

        // Tab 1: areas, depths and volumes.
        auto* pageAreas = new QWidget;
        auto* areasLayout = new QVBoxLayout(pageAreas);
        // Seven rows by six columns, with one width for each column; the grid handed to
        // FillAreasGrid has this shape.
        d->grdAreas = MakeGrid(QStringLiteral("grdAreas"), 7, 6, {1000, 800, 1300, 1300, 1200, 1200}, pageAreas);
        areasLayout->addWidget(d->grdAreas, 0, Qt::AlignHCenter | Qt::AlignTop);
        areasLayout->addStretch(1);
        d->tabs->addTab(pageAreas, QStringLiteral("&Areas and Depths"));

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
        // Builds a framed table of caption and value pairs and returns the frame for the caller to
        // place. The lists captions and names must be equally long, and values must have room for
        // as many pointers, since one counter runs through all three. The value labels start empty
        // and get their text in LoadGrdEnvProp.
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
            // The heading spans both columns of row 0, so pair i goes to row i + 1.
            grid->addWidget(head, 0, 0, 1, 2, Qt::AlignHCenter);
            for (int i = 0; i < captions.size(); ++i) {
                auto* caption = new QLabel(captions[i], frame);
                // The suffix tells the two labels of a pair apart: "lblOCLFish_0" is the caption
                // and "lblOCLFish_1" its value.
                caption->setObjectName(names[i] + QStringLiteral("_0"));
                caption->setAccessibleName(captions[i]);
                auto* value = new QLabel(frame);
                value->setObjectName(names[i] + QStringLiteral("_1"));
                // The value label takes the caption as its accessible name, so a screen reader can
                // say which quantity the number belongs to.
                value->setAccessibleName(captions[i]);
                value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid->addWidget(caption, i + 1, 0);
                grid->addWidget(value, i + 1, 1);
                values[i] = value;
            }
            return frame;
        };
        // makePairs fills an array, but these four labels are kept as separate members, so they
        // pass through this local array and are copied out below.
        QLabel* ocl[4] = {};
        side->addWidget(makePairs(QStringLiteral("frameEnvPropOCL"), QStringLiteral("Organic Carbon and Lipid (g/g)"),
                                  {QStringLiteral("Suspended Particles"), QStringLiteral("Fish"),
                                   QStringLiteral("Soil Solids"), QStringLiteral("Sediment Soilds")},
                                  {QStringLiteral("lblOCLSusp"), QStringLiteral("lblOCLFish"),
                                   QStringLiteral("lblOCLSoilSol"), QStringLiteral("lblOCLSedSol")},
                                  pageProps, ocl));
        // The indexes follow the caption order given above: suspended particles, fish, soil
        // solids, sediment solids. Reordering the captions without these lines would put values
        // beside the wrong captions.
        d->lblOCLSusp = ocl[0];
        d->lblOCLFish = ocl[1];
        d->lblOCLSoilSol = ocl[2];
        d->lblOCLSedSol = ocl[3];
        // The residence time labels are already an array in Impl, so makePairs writes to it
        // directly. The caption order must match the index order of AdvResTimeH.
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
        auto* pageVel = new QWidget;
        auto* velLayout = new QVBoxLayout(pageVel);
        // The 13 rows are one heading row, written by LoadGrdTransVel, and 12 rows for velocities.
        d->grdTransVel = MakeGrid(QStringLiteral("grdTransVel"), 13, 3, {2750, 1000, 1000}, pageVel);
        velLayout->addWidget(d->grdTransVel, 0, Qt::AlignHCenter | Qt::AlignTop);
        velLayout->addStretch(1);
        d->tabs->addTab(pageVel, QStringLiteral("Transport Velocities"));

        auto* buttons = new QHBoxLayout;
        d->ok = new QPushButton(QStringLiteral("O&K"), this);
        d->ok->setObjectName(QStringLiteral("cmdEP_OK"));
        d->ok->setAccessibleName(QStringLiteral("OK"));
        d->ok->setDefault(true);
        d->ok->setAutoDefault(true);
        d->help = new QPushButton(QStringLiteral("&Help"), this);
        d->help->setObjectName(QStringLiteral("cmdEP_Help"));
        d->help->setAccessibleName(QStringLiteral("Help"));
        // Keeps Enter on OK even while Help has the focus, because an auto-default button would
        // take over as the default when focused.
        d->help->setAutoDefault(false);
        buttons->addStretch(1);
        buttons->addWidget(d->ok);
        buttons->addSpacing(Twips(600));
        buttons->addWidget(d->help);
        buttons->addStretch(1);
        body->addLayout(buttons);

        connect(d->ok, &QPushButton::clicked, this, &QDialog::accept);
        // Greys the band and returns the focus to OK before the help topic opens, so Help is no
        // longer the focused button when the call is made.
        connect(d->help, &QPushButton::clicked, this, [this] {
            d->band->setGrey();
            d->ok->setFocus();
            OpenHelpTopic(d->state, this, d->band, QStringLiteral("ENVPROP"));
        });

        d->lblEnvName->setText(QString::fromStdString(state.model.Environment.EnvName));
        // The accessible name is copied from the label, so it has to be set after the text.
        d->lblEnvName->setAccessibleName(d->lblEnvName->text());
        // By now all three grids and the side labels exist, and the model holds the environment to
        // show. Fitting and sizing follow the loads so that they work on filled cells.
        d->LoadGrdAreas();
        d->LoadGrdEnvProp();
        d->LoadGrdTransVel();
        for (QTableWidget* g : {d->grdAreas, d->grdEnvProp, d->grdTransVel}) {
            FitGrid(g);
            PaintGridBackground(g, this);
        }
        d->tabs->setCurrentIndex(0);

        // With this constraint the layout holds the dialog at its size hint, so the user cannot
        // resize it and it follows the hint if the contents change.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        // Applies the final size before the dialog is centred; centring first would place it by a
        // size it does not keep.
        adjustSize();
        CentreOnScreen(this);
        d->ok->setFocus();
    }

    // Told after the pointer is back to normal; the screen still opens.
    if (!fault.isEmpty()) ShowMessage(this, fault, title, StyleWarning);
}

// Deletes the Impl alone. The widgets are children of the dialog and go with the QWidget base
// destructor, which runs after this.
frmEnvProp::~frmEnvProp() { delete d; }

// QDialog routes window close requests through reject() too, so those are ignored along with Esc,
// and accept() from the OK button ends the dialog.
void frmEnvProp::reject() {
    // The screen has no Cancel: Esc leaves it open, like the missing close box.
}

}  // namespace quarn
