/*
 * Shows one chemical's properties, partition coefficients and half-lives in three read-only
 * tables. The constructor builds the frame, names, tabs and buttons, then has the three refresh
 * methods write the cells from the chemical in the application state. Only after that does it fit
 * the grids and fix the window's size, as both depend on the texts. The chemical's type decides
 * which rows carry values. The state is held by reference and must outlive the dialog.
 */
#include "gui/views/frmChemParam.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "gui/views/ViewFrame.h"
#include "gui/views/ViewGrid.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/General.h"

namespace quarn {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

const QString kBlank = QStringLiteral(" ");
const QString kDash = QStringLiteral("-");

// Log Kow always reads with two decimals ("2.13", "0.50", "10.00"), whatever
// its magnitude, in the user's decimal separator.
QString TwoDecimals(float value) {
    // A value of -0.004 becomes "-0.00" here and loses its sign below, while -0.006 reads "-0.01"
    // and keeps it.
    QString text = QString::number(static_cast<double>(value), 'f', 2);
    // A value that rounds to zero carries no sign.
    if (text == QStringLiteral("-0.00")) text.remove(0, 1);
    // QString::number writes a point in every locale, so that is the character to replace: 2.126
    // becomes "2.13" and then "2,13" where the comma is the separator. A separator of more than
    // one character leaves the point in place.
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point != QStringLiteral(".")) text.replace(QLatin1Char('.'), point.at(0));
    return text;
}

// Writes one row of a grid, each cell with its column's alignment.
void PutRow(QTableWidget* grid, int row, const QStringList& texts, const QList<Qt::Alignment>& alignments) {
    // The loop runs over the texts, so the alignment list must be at least as long as the row.
    for (int c = 0; c < texts.size(); ++c) SetCell(grid, row, c, texts.at(c), alignments.at(c));
}

}  // namespace

// The dialog's private data. The grids and the button are borrowed pointers to widgets that the
// dialog owns through Qt's parent tree, so deleting this frees none of them.
struct frmChemParam::Impl {
    AppState& state;
    QTableWidget* grdChemProp = nullptr;
    QTableWidget* grdPartCoeff = nullptr;
    QTableWidget* grdHL = nullptr;
    QPushButton* ok = nullptr;

    explicit Impl(AppState& s) : state(s) {}
};

void frmChemParam::RefreshChemProp() {
    const Chemical& ch = d->state.model.Chemical;
    const UnitSymbols& u = d->state.UnitSymbols;
    // Numbers right-aligned against their unit, which follows left-aligned.
    const QList<Qt::Alignment> a = {kLeft, kRight, kLeft, kRight, kLeft};
    QTableWidget* g = d->grdChemProp;

    PutRow(g, 0, {QStringLiteral("Molar Mass"), G(ch.MolMass), QStringLiteral("g/mol"), kBlank, kBlank}, a);
    PutRow(g, 1,
           {QStringLiteral("Data Temperature"), G(ch.DataTempC), u.Degree + QStringLiteral("C"), G(ch.DataTempK),
            QStringLiteral("K")},
           a);

    // Rows 0 and 1 are already written, as they apply to every type. The other seven are
    // overwritten with blanks rather than skipped, so a refresh after a change of type leaves no
    // old values standing.
    if (ch.ChemType != 1) {
        // Types 2 and 3 are described by partition coefficients alone: the
        // physical-chemical rows have nothing to show.
        for (int r = 2; r <= 8; ++r) PutRow(g, r, {kBlank, kBlank, kBlank, kBlank, kBlank}, a);
        return;
    }

    PutRow(g, 2,
           {QStringLiteral("Henry's Law Constant"), FN(ch.HenryConst),
            QStringLiteral("Pa.m") + u.Cubed + QStringLiteral("/mol"), kBlank, kBlank},
           a);
    PutRow(g, 3,
           {QStringLiteral("Water Solubility"), FN(ch.WatSol_g), QStringLiteral("g/m") + u.Cubed, FN(ch.WatSol_mol),
            QStringLiteral("mol/m") + u.Cubed},
           a);
    PutRow(g, 4, {QStringLiteral("Vapour Pressure"), FN(ch.VapPress), QStringLiteral("Pa"), kBlank, kBlank}, a);
    PutRow(g, 5, {QStringLiteral("Log Kow"), TwoDecimals(ch.LogKow), kBlank, kBlank, kBlank}, a);
    PutRow(g, 6, {QStringLiteral("Melting Point"), G(ch.MeltPtC), u.Degree + QStringLiteral("C"), kBlank, kBlank}, a);

    // A fugacity ratio is only computed for a chemical that is solid at the
    // data temperature; a liquid shows dashes instead.
    const bool solid = ch.MeltPtC > ch.DataTempC;
    // A melting point of 80 °C with data at 25 °C counts as solid. One of exactly 25 °C does not,
    // as the comparison is strict.
    PutRow(g, 7, {QStringLiteral("Fugacity Ratio"), solid ? FN(ch.FugRatio) : kDash, kBlank, kBlank, kBlank}, a);
    // The unit goes blank together with the value, so a dash never stands beside "Pa".
    PutRow(g, 8,
           {QStringLiteral("Sub-cooled Liquid VP"), solid ? FN(ch.SubcooledVP) : kDash,
            solid ? QStringLiteral("Pa") : kBlank, kBlank, kBlank},
           a);
}

void frmChemParam::RefreshPartCoeff() {
    const Chemical& ch = d->state.model.Chemical;
    const QList<Qt::Alignment> a = {kLeft, kRight, kRight};
    QTableWidget* g = d->grdPartCoeff;

    // The second column holds the dimensionless form and the third the L/kg form; a dash marks a
    // form that is not given for that row.
    PutRow(g, 0, {kBlank, QStringLiteral("Dimensionless"), QStringLiteral("  L/kg")}, a);

    // Type 1 fills rows 1 to 9, types 2 and 3 only rows 1 to 6. Those two blank rows 7 to 9, which
    // would otherwise keep type 1's texts after a change of type.
    switch (ch.ChemType) {
        case 1:
            PutRow(g, 1, {QStringLiteral("Log Octanol-Water (Log Kow)"), TwoDecimals(ch.LogKow), kDash}, a);
            PutRow(g, 2, {QStringLiteral("Octanol-Water (Kow)"), FN(ch.Kow), kDash}, a);
            // The organic carbon row that follows is the reverse of its neighbours: its value
            // stands under L/kg and the dash under the dimensionless heading.
            PutRow(g, 3, {QStringLiteral("Organic C-Water"), kDash, FN(ch.Koc)}, a);
            PutRow(g, 4, {QStringLiteral("Air-Water (Kaw)"), FN(ch.K_Air_Water), kDash}, a);
            PutRow(g, 5, {QStringLiteral("Soil-Water"), FN(ch.K_Soil_Water), FN(ch.K_Soil_Water_Lkg)}, a);
            PutRow(g, 6, {QStringLiteral("Sediment-Water"), FN(ch.K_Sed_Water), FN(ch.K_Sed_Water_Lkg)}, a);
            PutRow(g, 7,
                   {QStringLiteral("Suspended Particles-Water"), FN(ch.K_SusSed_Water), FN(ch.K_SusSed_Water_Lkg)}, a);
            PutRow(g, 8, {QStringLiteral("Fish-Water (Kfw)"), FN(ch.K_Fish_Water), FN(ch.K_Fish_Water_Lkg)}, a);
            PutRow(g, 9, {QStringLiteral("Aerosol-Air"), FN(ch.K_Aerosol_Air), kDash}, a);
            break;
        case 2:
            PutRow(g, 1, {QStringLiteral("Air-Water"), FN(ch.K_Air_Water), kDash}, a);
            PutRow(g, 2, {QStringLiteral("Soil-Water"), FN(ch.K_Soil_Water), FN(ch.K_Soil_Water_Lkg)}, a);
            PutRow(g, 3, {QStringLiteral("Sediment-Water"), FN(ch.K_Sed_Water), FN(ch.K_Sed_Water_Lkg)}, a);
            PutRow(g, 4, {QStringLiteral("Susp. Particles-Water"), FN(ch.K_SusSed_Water), FN(ch.K_SusSed_Water_Lkg)},
                   a);
            PutRow(g, 5, {QStringLiteral("Fish-Water"), FN(ch.K_Fish_Water), FN(ch.K_Fish_Water_Lkg)}, a);
            PutRow(g, 6, {QStringLiteral("Aerosol-Water"), FN(ch.K_Aerosol_Water), kDash}, a);
            for (int r = 7; r <= 9; ++r) PutRow(g, r, {kBlank, kBlank, kBlank}, a);
            break;
        case 3:
            // Coefficients relative to air have no L/kg form.
            PutRow(g, 1, {QStringLiteral("Water-Air"), FN(ch.K_Water_Air), kDash}, a);
            PutRow(g, 2, {QStringLiteral("Soil-Air"), FN(ch.K_Soil_Air), kDash}, a);
            PutRow(g, 3, {QStringLiteral("Sediment-Air"), FN(ch.K_Sed_Air), kDash}, a);
            PutRow(g, 4, {QStringLiteral("Susp. Particles-Air"), FN(ch.K_SusSed_Air), kDash}, a);
            PutRow(g, 5, {QStringLiteral("Fish-Air"), FN(ch.K_Fish_Air), kDash}, a);
            PutRow(g, 6, {QStringLiteral("Aerosol-Air"), FN(ch.K_Aerosol_Air), kDash}, a);
            for (int r = 7; r <= 9; ++r) PutRow(g, r, {kBlank, kBlank, kBlank}, a);
            break;
        default:
            // An unknown type has no coefficients to show; only the heading row.
            break;
    }
}

void frmChemParam::RefreshHalfLife() {
    const Chemical& ch = d->state.model.Chemical;
    const QList<Qt::Alignment> a = {kLeft, kRight, kRight};
    QTableWidget* g = d->grdHL;

    PutRow(g, 0, {kBlank, QStringLiteral("hours"), QStringLiteral("days")}, a);
    const QString names[4] = {QStringLiteral("Air"), QStringLiteral("Water"), QStringLiteral("Soil"),
                              QStringLiteral("Sediment")};
    // One index picks the name, the hours and the days, so the names must keep the order of the
    // half-life arrays. Air, index 0, lands in row 1 below the heading.
    for (int c = 0; c < 4; ++c) PutRow(g, c + 1, {names[c], FN(ch.HalfLifeH[c]), FN(ch.HalfLifeD[c])}, a);
}

frmChemParam::frmChemParam(AppState& state, QWidget* parent) : QDialog(parent), d(new Impl(state)) {
    // This object lives until the constructor returns, so it spans the filling and fitting as well
    // as the building.
    BusyCursor busy;
    const ViewFrame view = BuildViewFrame(this, QStringLiteral("frmChemParam"), QStringLiteral("Chemical Parameters"));

    // The chemical's name on the left, its type on the right.
    const Chemical& ch = state.model.Chemical;
    auto* top = new QHBoxLayout;
    QLabel* lblChemName = NewFramedName(this, QStringLiteral("FrameChemName"), QStringLiteral("Chemical name"),
                                        QStringLiteral("lblChemName"), QString::fromStdString(ch.ChemName), 4000);
    // The framed label helpers give the accessible name to the group box only, so the label needs
    // one of its own.
    lblChemName->setAccessibleName(QStringLiteral("Chemical name"));
    QLabel* lblChemType =
        NewFramedLabel(this, QStringLiteral("FrameChemType"), QStringLiteral("Chemical type"),
                       QStringLiteral("lblChemType"), QStringLiteral("Chemical Type ") + QString::number(ch.ChemType));
    lblChemType->setAccessibleName(QStringLiteral("Chemical type"));
    lblChemType->setMinimumWidth(Twips(2000));
    // The group box goes into the row, not the label: adding the label itself would take it out of
    // its frame. The stretch of 1 gives the name all the spare width, while the type keeps its
    // own.
    top->addWidget(lblChemName->parentWidget(), 1);
    top->addSpacing(Twips(600));
    top->addWidget(lblChemType->parentWidget(), 0);
    view.body->addLayout(top);
    // Called between the names and the tabs because the note is added at the body's current end.
    AddTemperatureNote(this, view, state);

    QTabWidget* tabs = AddViewTabs(this, view.body, QStringLiteral("Chemical tables"), 1);
    // The counts here and below must cover the fixed positions the refresh methods write: rows 0
    // to 8 for the properties, 0 to 9 for the coefficients and 0 to 4 for the half-lives.
    d->grdChemProp = AddGridTab(tabs, QStringLiteral("Ch&emical Properties"), QStringLiteral("grdChemProp"), 9, 5,
                                {2000, 1000, 1000, 1000, 1200});
    d->grdPartCoeff = AddGridTab(tabs, QStringLiteral("Par&tition Coefficients"), QStringLiteral("grdPartCoeff"), 10, 3,
                                 {2500, 1500, 1000});
    d->grdHL = AddGridTab(tabs, QStringLiteral("Degradation"), QStringLiteral("grdHL"), 5, 3, {1500, 1000, 1000});

    d->ok = AddOkHelpRow(this, view, QStringLiteral("cmdCP_OK"), QStringLiteral("cmdCP_Help"), state,
                         QStringLiteral("CHEMPARA"));

    RefreshChemProp();
    RefreshPartCoeff();
    RefreshHalfLife();
    FitGrids({d->grdChemProp, d->grdPartCoeff, d->grdHL}, this);
    tabs->setCurrentIndex(0);

    // The reference size, or larger when the desktop font needs more room.
    layout()->activate();
    // The layout is activated first so that the hint takes in the fitted grids. Each direction
    // takes the larger value on its own: a hint that is narrower but taller than the reference
    // gives the reference width and the hint's height.
    setFixedSize(sizeHint().expandedTo(QSize(Twips(8595), Twips(6375))));
    // Centring halves the window's size, so it has to come after the size is fixed.
    CentreOnScreen(this);
    d->ok->setFocus();
}

// The private data goes first; the child widgets are destroyed afterwards by the base class, so
// nothing that runs then may use d.
frmChemParam::~frmChemParam() { delete d; }

// QDialog calls this when Esc is pressed, and the base version would close the dialog as rejected.
// The base is not called, so the view ends through the accept that OK is connected to.
void frmChemParam::reject() {
    // The view has no Cancel button: Esc leaves it open.
}

}  // namespace quarn
