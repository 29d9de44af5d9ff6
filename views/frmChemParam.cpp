/*
 * Builds and fills a modal dialog that shows the current chemical's data as text in three tabbed
 * grids. The constructor does all the work in a fixed order: it creates the widgets and grids,
 * calls the three refresh methods, fits and paints the grids, then fixes the window size. The
 * refresh methods read the chemical from the shared AppState through the private Impl and write
 * nothing back to it. The chemical's type decides which rows carry values and which are blanked or
 * dashed. The dialog closes through OK, since reject() is overridden to do nothing.
 */
#include "frmChemParam.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "BusyCursor.h"
#include "General.h"
#include "HelpViewer.h"
#include "TitleBand.h"
#include "ViewGrid.h"

namespace quarn {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// kBlank fills a cell that has nothing to say, while kDash marks a quantity that does not apply to
// this chemical or has no form in that column's unit.
const QString kBlank = QStringLiteral(" ");
const QString kDash = QStringLiteral("-");

// Log Kow always reads with two decimals ("2.13", "0.50", "10.00"), whatever
// its magnitude, in the user's decimal separator.
QString TwoDecimals(float value) {
    // QString::number ignores the locale, so the text has a plain '.' at this point and the test
    // for "-0.00" below can rely on it. For example, -0.004 gives "-0.00" and leaves as "0.00",
    // while -0.25 keeps its sign.
    QString text = QString::number(static_cast<double>(value), 'f', 2);
    // A value that rounds to zero carries no sign.
    if (text == QStringLiteral("-0.00")) text.remove(0, 1);
    // The separator is swapped last: done earlier, a comma locale would turn the text into "-0,00"
    // and the sign test would miss it.
    const QString point = QLocale::system().decimalPoint();
    // A separator longer than one character cannot replace a single QChar, so in that case the '.'
    // stays.
    if (point.size() == 1 && point != QStringLiteral(".")) text.replace(QLatin1Char('.'), point.at(0));
    return text;
}

// Writes one row of a grid, each cell with its column's alignment.
void PutRow(QTableWidget* grid, int row, const QStringList& texts, const QList<Qt::Alignment>& alignments) {
    // The length of texts sets how many cells are written, so alignments must have at least as
    // many entries, and cells further right keep what they had.
    for (int c = 0; c < texts.size(); ++c) SetCell(grid, row, c, texts.at(c), alignments.at(c));
}

}  // namespace

// Holds the application state by reference, so that state must outlive the dialog. The widget
// pointers are null until the constructor sets them, and the widgets belong to their Qt parents,
// not to this struct.
struct frmChemParam::Impl {
    AppState& state;
    TitleBand* band = nullptr;
    QTableWidget* grdChemProp = nullptr;
    QTableWidget* grdPartCoeff = nullptr;
    QTableWidget* grdHL = nullptr;
    QPushButton* ok = nullptr;

    explicit Impl(AppState& s) : state(s) {}
};

// Fills the nine rows of the properties grid, laid out as name, value, unit, second value, second
// unit. Rows 0 and 1 are written for every chemical type, rows 2 to 8 get values only for type 1.
// The grid must already exist with at least 9 rows and 5 columns.
void frmChemParam::RefreshChemProp() {
    const Chemical& ch = d->state.model.Chemical;
    const UnitSymbols& u = d->state.UnitSymbols;
    // Numbers right-aligned against their unit, which follows left-aligned.
    const QList<Qt::Alignment> a = {kLeft, kRight, kLeft, kRight, kLeft};
    QTableWidget* g = d->grdChemProp;

    PutRow(g, 0, {QStringLiteral("Molar Mass"), G(ch.MolMass), QStringLiteral("g/mol"), kBlank, kBlank}, a);
    // The temperature uses both value and unit pairs, Celsius first and then kelvin. Water
    // solubility below does the same with mass and molar units.
    PutRow(g, 1,
           {QStringLiteral("Data Temperature"), G(ch.DataTempC), u.Degree + QStringLiteral("C"), G(ch.DataTempK),
            QStringLiteral("K")},
           a);

    // The test is for "not type 1", so a type outside 1 to 3 also gets the blank rows.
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
    // Both temperatures are in Celsius and the comparison is strict: a melting point of 80 at 25
    // degrees counts as solid and shows the ratio, while a melting point of exactly 25 counts as
    // liquid and shows a dash.
    PutRow(g, 7, {QStringLiteral("Fugacity Ratio"), solid ? FN(ch.FugRatio) : kDash, kBlank, kBlank, kBlank}, a);
    // The unit is blanked along with the value, so a liquid does not show a dash followed by "Pa".
    PutRow(g, 8,
           {QStringLiteral("Sub-cooled Liquid VP"), solid ? FN(ch.SubcooledVP) : kDash,
            solid ? QStringLiteral("Pa") : kBlank, kBlank, kBlank},
           a);
}

// Fills the coefficient grid, with the heading in row 0 and one coefficient per row below it.
// Column 1 holds the dimensionless form and column 2 the L/kg form, with a dash where a form is
// not given. Type 1 uses all nine data rows; types 2 and 3 use six and blank the other three.
void frmChemParam::RefreshPartCoeff() {
    const Chemical& ch = d->state.model.Chemical;
    const QList<Qt::Alignment> a = {kLeft, kRight, kRight};
    QTableWidget* g = d->grdPartCoeff;

    PutRow(g, 0, {kBlank, QStringLiteral("Dimensionless"), QStringLiteral("  L/kg")}, a);

    switch (ch.ChemType) {
        case 1:
            PutRow(g, 1, {QStringLiteral("Log Octanol-Water (Log Kow)"), TwoDecimals(ch.LogKow), kDash}, a);
            PutRow(g, 2, {QStringLiteral("Octanol-Water (Kow)"), FN(ch.Kow), kDash}, a);
            // Organic carbon-water is the one row here with only an L/kg value, so its dash stands
            // in the dimensionless column.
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
            // Type 2 states the aerosol coefficient against water, where types 1 and 3 state it
            // against air, so this row reads a different field.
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

// Fills one row per medium with the half-life in hours and in days. Both values are read from the
// model; neither is worked out from the other here.
void frmChemParam::RefreshHalfLife() {
    const Chemical& ch = d->state.model.Chemical;
    const QList<Qt::Alignment> a = {kLeft, kRight, kRight};
    QTableWidget* g = d->grdHL;

    PutRow(g, 0, {kBlank, QStringLiteral("hours"), QStringLiteral("days")}, a);
    // The order of the names must follow the index order of HalfLifeH and HalfLifeD, because the
    // same counter picks the name and both values.
    const QString names[4] = {QStringLiteral("Air"), QStringLiteral("Water"), QStringLiteral("Soil"),
                              QStringLiteral("Sediment")};
    // The heading takes row 0, so medium c lands in row c + 1; soil, at index 2, is written to row
    // 3.
    for (int c = 0; c < 4; ++c) PutRow(g, c + 1, {names[c], FN(ch.HalfLifeH[c]), FN(ch.HalfLifeD[c])}, a);
}

frmChemParam::frmChemParam(AppState& state, QWidget* parent) : QDialog(parent), d(new Impl(state)) {
    BusyCursor busy;
    setObjectName(QStringLiteral("frmChemParam"));
    // CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back just
    // the title, so there is no close box to press.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    const QString title = QStringLiteral("Chemical Parameters");
    setWindowTitle(title);

    auto* outer = new QVBoxLayout(this);
    // The outer layout has no side margins so that the title band reaches both edges; the body
    // layout below adds its own margin for everything else.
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

    // The chemical's name on the left, its type on the right.
    const Chemical& ch = state.model.Chemical;
    auto* top = new QHBoxLayout;
    auto* frameName = new QGroupBox(this);
    frameName->setObjectName(QStringLiteral("FrameChemName"));
    frameName->setAccessibleName(QStringLiteral("Chemical name"));
    auto* nameLayout = new QHBoxLayout(frameName);
    nameLayout->setContentsMargins(12, 4, 12, 4);
    auto* lblChemName = new QLabel(QString::fromStdString(ch.ChemName), frameName);
    lblChemName->setObjectName(QStringLiteral("lblChemName"));
    lblChemName->setAccessibleName(QStringLiteral("Chemical name"));
    lblChemName->setAlignment(Qt::AlignCenter);
    QFont nameFont = lblChemName->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(9.75);
    lblChemName->setFont(nameFont);
    lblChemName->setMinimumWidth(Twips(4000));
    nameLayout->addWidget(lblChemName);

    auto* frameType = new QGroupBox(this);
    frameType->setObjectName(QStringLiteral("FrameChemType"));
    frameType->setAccessibleName(QStringLiteral("Chemical type"));
    auto* typeLayout = new QHBoxLayout(frameType);
    typeLayout->setContentsMargins(12, 4, 12, 4);
    auto* lblChemType = new QLabel(QStringLiteral("Chemical Type ") + QString::number(ch.ChemType), frameType);
    lblChemType->setObjectName(QStringLiteral("lblChemType"));
    lblChemType->setAccessibleName(QStringLiteral("Chemical type"));
    lblChemType->setAlignment(Qt::AlignCenter);
    lblChemType->setMinimumWidth(Twips(2000));
    typeLayout->addWidget(lblChemType);

    // The name frame has the stretch factor, so spare width goes to the name and the type frame
    // stays at its natural size.
    top->addWidget(frameName, 1);
    top->addSpacing(Twips(600));
    top->addWidget(frameType, 0);
    body->addLayout(top);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    tabs->setAccessibleName(QStringLiteral("Chemical tables"));
    body->addWidget(tabs, 1);

    // Puts a finished grid at the top centre of its page, with the stretch taking the space below.
    // The pages are created without a parent because addTab hands them to the tab widget, which
    // then owns them and the grids inside.
    auto addGridTab = [tabs](QTableWidget* grid, QWidget* page, const QString& caption) {
        auto* l = new QVBoxLayout(page);
        l->addWidget(grid, 0, Qt::AlignHCenter | Qt::AlignTop);
        l->addStretch(1);
        tabs->addTab(page, caption);
    };
    auto* pageProps = new QWidget;
    // The row and column counts here and in the two calls below must match what the refresh
    // methods write: 9 by 5, 10 by 3 and 5 by 3, heading rows included.
    d->grdChemProp = MakeGrid(QStringLiteral("grdChemProp"), 9, 5, {2000, 1000, 1000, 1000, 1200}, pageProps);
    addGridTab(d->grdChemProp, pageProps, QStringLiteral("Ch&emical Properties"));
    auto* pageCoeff = new QWidget;
    d->grdPartCoeff = MakeGrid(QStringLiteral("grdPartCoeff"), 10, 3, {2500, 1500, 1000}, pageCoeff);
    addGridTab(d->grdPartCoeff, pageCoeff, QStringLiteral("Par&tition Coefficients"));
    auto* pageHL = new QWidget;
    d->grdHL = MakeGrid(QStringLiteral("grdHL"), 5, 3, {1500, 1000, 1000}, pageHL);
    addGridTab(d->grdHL, pageHL, QStringLiteral("Degradation"));

    auto* buttons = new QHBoxLayout;
    d->ok = new QPushButton(QStringLiteral("O&K"), this);
    d->ok->setObjectName(QStringLiteral("cmdCP_OK"));
    d->ok->setAccessibleName(QStringLiteral("OK"));
    d->ok->setDefault(true);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("cmdCP_Help"));
    help->setAccessibleName(QStringLiteral("Help"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter
    // would press Help whenever Help had the focus.
    help->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(d->ok);
    buttons->addSpacing(Twips(600));
    buttons->addWidget(help);
    buttons->addStretch(1);
    body->addLayout(buttons);

    connect(d->ok, &QPushButton::clicked, this, &QDialog::accept);
    // The band is greyed and the focus moved off Help before the topic opens. The dialog is the
    // connection's context object, so the slot cannot run after the dialog is gone.
    connect(help, &QPushButton::clicked, this, [this] {
        d->band->setGrey();
        d->ok->setFocus();
        OpenHelpTopic(d->state, this, d->band, QStringLiteral("CHEMPARA"));
    });

    // The cells are filled before the grids are fitted and before the size hint is read, so the
    // window size is taken from the finished contents.
    RefreshChemProp();
    RefreshPartCoeff();
    RefreshHalfLife();
    for (QTableWidget* g : {d->grdChemProp, d->grdPartCoeff, d->grdHL}) {
        FitGrid(g);
        PaintGridBackground(g, this);
    }
    tabs->setCurrentIndex(0);

    // The reference size, or larger when the desktop font needs more room.
    layout()->activate();
    // expandedTo takes the larger width and the larger height separately: with a reference of 570
    // by 420 pixels, a hint of 600 by 400 would give 600 by 420.
    setFixedSize(sizeHint().expandedTo(QSize(Twips(8595), Twips(6375))));
    CentreOnScreen(this);
    d->ok->setFocus();
}

// Frees just the Impl; the widgets it points to are deleted afterwards by the QWidget base
// destructor.
frmChemParam::~frmChemParam() { delete d; }

// QDialog also sends a window close request through reject(), so a close from the keyboard or the
// window system is ignored as well. The OK button works because it calls accept().
void frmChemParam::reject() {
    // The view has no Cancel button: Esc leaves it open.
}

}  // namespace quarn
