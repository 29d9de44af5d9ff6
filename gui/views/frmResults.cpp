/*
 * Shows the model's Level I, II and III results in three stacked tab panels, with radio buttons
 * that pick units and views. Choosing a level makes SwitchLevel load its panel from state.model;
 * choosing an option runs that group's fill step, which rewrites the cells concerned. Selecting an
 * option from code takes the same path, so loading a table also sets its options. The constructor
 * relies on this: it builds the panels, runs through the levels and their combinations of options
 * to find the largest size, and then fixes the window at it.
 */
#include "gui/views/frmResults.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/views/GridCopy.h"
#include "gui/views/ViewFrame.h"
#include "gui/views/ViewGrid.h"
#include "gui/views/frmResultsParts.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/General.h"
#include "gui/widgets/TitleBand.h"

namespace quarn {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

void MakeBold(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// Runs every combination of the groups' options, calling settle after each.
void EveryChoice(const std::vector<OptionGroup*>& groups, size_t first, const std::function<void()>& settle) {
    // Each call handles one group and leaves the later ones to the next call, so the last group
    // changes fastest. Two groups of three options give 3 × 3 = 9 calls of settle. With no groups
    // settle runs once; a group without options stops it from running at all.
    if (first == groups.size()) {
        settle();
        return;
    }
    for (int i = 0; i < groups[first]->Count(); ++i) {
        groups[first]->Select(i);
        EveryChoice(groups, first + 1, settle);
    }
}

// Forgets the sizes a layout and the layouts inside it have worked out.
void ForgetSizes(QLayout* layout) {
    // Reaches layouts nested directly in this one. A layout that belongs to a child widget is not
    // reached from here, which is why NeededSize goes through the widgets too.
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i)->layout()) ForgetSizes(inner);
}

// The size the window needs now. Until a window shows, its layouts keep the
// sizes they first worked out, so every size is asked for afresh.
QSize NeededSize(QDialog* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        w->updateGeometry();
        if (w->layout()) ForgetSizes(w->layout());
    }
    // The window is not among its own children, so its layout needs a call of its own. It comes
    // last, before the size is asked for.
    ForgetSizes(window->layout());
    return window->sizeHint();
}

}  // namespace

// ---- shared parts ---------------------------------------------------------------

void OptionGroup::Add(QRadioButton* button) {
    // The position in the group becomes the option's number, so the order of the Add calls decides
    // which index the fill step receives.
    const int index = static_cast<int>(buttons_.size());
    buttons_.push_back(button);
    // One change sends toggled twice, from the button going off and from the one coming on;
    // testing on makes it a single fill. The fill step is looked up when the signal arrives, so it
    // may be set after the buttons are added. The lambda keeps the group's address, so the group
    // must not be moved or copied elsewhere once it has buttons.
    QObject::connect(button, &QRadioButton::toggled, button, [this, index](bool on) {
        if (on && fill_) fill_(index);
    });
}

// Stops at the shorter of the two lists: extra captions are ignored, and buttons without a caption
// keep their text.
void OptionGroup::SetCaptions(const QStringList& captions) {
    for (int i = 0; i < Count() && i < captions.size(); ++i) buttons_[i]->setText(captions.at(i));
}

// Leaves option i selected with its fill step run once, whether or not it was selected before. A
// button that is already checked sends no toggled signal, so the fill is then called directly.
// Loading new results depends on this. An index out of range does nothing.
void OptionGroup::Select(int i) {
    if (i < 0 || i >= Count()) return;
    if (buttons_[i]->isChecked()) {
        if (fill_) fill_(i);
    } else {
        buttons_[i]->setChecked(true);  // runs the fill step through toggled
    }
}

// An index out of range counts as not selected.
bool OptionGroup::IsSelected(int i) const { return i >= 0 && i < Count() && buttons_[i]->isChecked(); }

// Writes a cell with its column's alignment, so the column must exist in align; NewResultGrid
// makes that list as long as the grid is wide.
void ResultGrid::Put(int row, int column, const QString& text, bool bold) const {
    SetCell(grid, row, column, text, align.at(column), bold);
    // Cells in the heading rows and in column 0 act as headers, so the header names are renewed
    // when one changes. With two heading rows, writing (1, 3) or (5, 0) renews them and writing
    // (5, 3) does not.
    if (row < headingRows || column == 0) NameGridHeaders(grid, headingRows, row, column);
}

void ResultGrid::Num(int row, int column, float value) const { Put(row, column, FN(value)); }

// The buttons exclude each other because they share the frame as parent, so one frame must hold
// one group. They start without text; SetCaptions supplies it, since some captions contain unit
// symbols known only at run time.
QGroupBox* NewOptionFrame(QWidget* parent, const QString& frameName, const QString& accessibleName,
                          const QStringList& optionNames, OptionGroup& group, const QString& caption) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(frameName);
    frame->setAccessibleName(accessibleName);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(8, caption.isEmpty() ? 4 : 2, 8, 4);
    layout->setSpacing(2);
    for (const QString& name : optionNames) {
        auto* option = new QRadioButton(frame);
        option->setObjectName(name);
        layout->addWidget(option);
        group.Add(option);
    }
    return frame;
}

QLabel* NewValueLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Without this a label guesses the format and could take text containing angle brackets for
    // markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

ResultGrid NewResultGrid(QWidget* parent, const QString& name, int rows, int columns,
                         std::initializer_list<int> widthsTwips, std::initializer_list<Qt::Alignment> align,
                         int headingRows) {
    ResultGrid g;
    g.grid = MakeGrid(name, rows, columns, widthsTwips, parent);
    g.headingRows = headingRows;
    NameGridHeaders(g.grid, headingRows);
    MakeGridCopyable(g.grid);
    g.align.assign(align.begin(), align.end());
    // Brings the list to one alignment per column, so that Put can look up any column: 3
    // alignments for 5 columns gain two left-aligned ones, and surplus ones are cut off.
    g.align.resize(static_cast<size_t>(columns), kLeft);
    return g;
}

// Lays out one tab page with an optional column of labels and options at the left and the grids
// beside it.
QWidget* AddResultPage(QTabWidget* tabs, const QString& caption, std::initializer_list<QWidget*> left,
                       std::initializer_list<QWidget*> right) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setSpacing(Twips(240));
    if (left.size() > 0) {
        auto* column = new QVBoxLayout;
        column->setSpacing(Twips(120));
        for (QWidget* w : left) {
            // The widgets were created on the tab widget, before the page existed. They move to
            // the page here and are deleted with it.
            w->setParent(page);
            column->addWidget(w);
        }
        column->addStretch(1);
        row->addLayout(column);
    }
    auto* grids = new QVBoxLayout;
    grids->setSpacing(Twips(120));
    for (QWidget* w : right) {
        w->setParent(page);
        grids->addWidget(w, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    grids->addStretch(1);
    row->addLayout(grids);
    // Takes up the spare width, so the grids stay at the left at their own size.
    row->addStretch(1);
    tabs->addTab(page, caption);
    return page;
}

// Built once and shared. The order is the index order of the result arrays, as LoadGridL1Results
// uses it, so it must not be changed for display.
const QStringList& CompartmentNames() {
    static const QStringList names = {QStringLiteral("Air"), QStringLiteral("Water"), QStringLiteral("Soil"),
                                      QStringLiteral("Sediment")};
    return names;
}

QString frmResults::Impl::Cubed() const { return state.UnitSymbols.Cubed; }
QString frmResults::Impl::Micro() const { return state.UnitSymbols.Micro; }

// ---- the window -----------------------------------------------------------------

frmResults::frmResults(AppState& state, QWidget* parent) : QDialog(parent), d(new Impl(state, this)) {
    BusyCursor busy;
    const ViewFrame view = BuildViewFrame(this, QStringLiteral("frmResults"), QStringLiteral("QUARN Results"));
    d->band = view.band;

    // The chemical's name at the left, the environment's at the right.
    auto* names = new QHBoxLayout;
    // Kept as ElidedLabel because LoadGridL1Results later calls setFullText on both names. The
    // casts hold only as long as NewFramedName creates that type.
    d->lblChemName = static_cast<ElidedLabel*>(
        NewFramedName(this, QStringLiteral("FrameChemName"), QStringLiteral("Chemical name"),
                      QStringLiteral("lblChemName"), QString::fromStdString(state.model.Chemical.ChemName), 4800));
    d->lblEnvName = static_cast<ElidedLabel*>(
        NewFramedName(this, QStringLiteral("FrameEnvName"), QStringLiteral("Environment name"),
                      QStringLiteral("lblEnvName"), QString::fromStdString(state.model.Environment.EnvName), 2800));
    names->addWidget(d->lblChemName->parentWidget());
    names->addStretch(1);
    names->addWidget(d->lblEnvName->parentWidget());
    view.body->addLayout(names);
    AddTemperatureNote(this, view, state);

    // The level selector at the left, the panel of the chosen level beside it.
    auto* middle = new QHBoxLayout;
    QGroupBox* levelFrame =
        NewOptionFrame(this, QStringLiteral("FrameOptions"), QStringLiteral("Level"),
                       {QStringLiteral("OptLevel_0"), QStringLiteral("OptLevel_1"), QStringLiteral("OptLevel_2")},
                       d->OptLevel, QStringLiteral("Level"));
    MakeBold(levelFrame);
    d->OptLevel.SetCaptions({QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III")});
    // Option i stands for page i of the stack. Nothing may be selected before the panels below are
    // built, because SwitchLevel writes to their grids.
    d->OptLevel.SetFill([this](int level) { d->SwitchLevel(level); });
    auto* selector = new QVBoxLayout;
    selector->addWidget(levelFrame);
    selector->addStretch(1);
    middle->addLayout(selector);

    d->levels = new QStackedWidget(this);
    const char* panelNames[3] = {"tabLevel1", "tabLevel2", "tabLevel3"};
    const char* panelTexts[3] = {"Level I results", "Level II results", "Level III results"};
    for (int i = 0; i < 3; ++i) {
        d->tabLevel[i] = new QTabWidget(d->levels);
        d->tabLevel[i]->setObjectName(QString::fromLatin1(panelNames[i]));
        d->tabLevel[i]->setAccessibleName(QString::fromLatin1(panelTexts[i]));
        d->levels->addWidget(d->tabLevel[i]);
    }
    d->BuildLevel1(d->tabLevel[0]);
    d->BuildLevel2(d->tabLevel[1]);
    d->BuildLevel3(d->tabLevel[2]);
    middle->addWidget(d->levels, 1);
    view.body->addLayout(middle, 1);

    d->ok = AddOkHelpRow(this, view, QStringLiteral("cmdOK"), QStringLiteral("cmdHelp"), state,
                         QStringLiteral("RESULTS"), Qt::AlignRight);
    MakeBold(d->ok);
    MakeBold(findChild<QPushButton*>(QStringLiteral("cmdHelp")));

    for (const ResultGrid* g : d->Grids()) PaintGridBackground(g->grid, this);
    d->FrameOpt->setTitle(QStringLiteral("Loss Process"));

    // The grids and the labels that show results take the width of the
    // widest text any choice shows, and the window the size of its largest
    // state, so that no choice clips a number, moves a grid or resizes the
    // window.
    QList<QLabel*> values;
    // The title band and the two names do not depend on the options, so they are left out of the
    // measuring.
    for (QLabel* label : findChildren<QLabel*>())
        if (label != d->band && label != d->lblChemName && label != d->lblEnvName) values.append(label);
    QHash<QLabel*, int> widest;
    QSize largest;
    // The window is not shown yet, so its style and fonts may still have to be applied; sizes
    // measured before that could be wrong.
    ensurePolished();
    for (int level = 0; level < 3; ++level) {
        d->OptLevel.Select(level);
        for (const std::vector<OptionGroup*>& choices : d->ChoiceSets(level)) {
            EveryChoice(choices, 0, [this, &values, &widest, &largest] {
                // The grids are widened before the window is measured, so the new column widths
                // count in the size taken below. A label not yet in the hash counts as width 0.
                for (const ResultGrid* g : d->Grids()) WidenGrid(g->grid);
                for (QLabel* label : values) widest[label] = std::max(widest.value(label), label->sizeHint().width());
                largest = largest.expandedTo(NeededSize(this));
            });
        }
    }
    for (QLabel* label : values) label->setMinimumWidth(widest.value(label));
    // The minimum widths just set can make the window need more room than any single state did, so
    // it is measured once more.
    largest = largest.expandedTo(NeededSize(this));

    d->OptLevel.Select(0);
    // The size is fixed at the largest one found, but not below the minimum given here.
    setFixedSize(largest.expandedTo(QSize(Twips(9510), Twips(6270))));
    CentreOnScreen(this);
    d->ok->setFocus();
}

frmResults::~frmResults() { delete d; }

void frmResults::reject() {
    // The window has no Cancel button: Esc leaves it open.
}

// These pass straight to the Impl, so a single table can be refilled from outside the class
// without access to its parts.
void frmResults::LoadGridL1Results() { d->LoadGridL1Results(); }
void frmResults::LoadGridL2SystemTotals() { d->LoadGridL2SystemTotals(); }
void frmResults::LoadGridL2Concentrations() { d->LoadGridL2Concentrations(); }
void frmResults::LoadgridL2Losses() { d->LoadgridL2Losses(); }
void frmResults::LoadGridL3MassBalance() { d->LoadGridL3MassBalance(); }
void frmResults::LoadGridL3MassBalanceII() { d->LoadGridL3MassBalanceII(); }
void frmResults::LoadGridL3PhaseProps() { d->LoadGridL3PhaseProps(); }
void frmResults::LoadGridL3Losses() { d->LoadGridL3Losses(); }
void frmResults::LoadGridL3InterTrans() { d->LoadGridL3InterTrans(); }
void frmResults::LoadGridL3DValues() { d->LoadGridL3DValues(); }

// Loads the level's tables at every switch, so they show what the model holds at that moment.
void frmResults::Impl::SwitchLevel(int level) {
    // The panel's own tab stays where the user left it.
    levels->setCurrentIndex(level);
    switch (level) {
        case 0:
            LoadGridL1Results();
            break;
        case 1:
            LoadLevel2();
            break;
        case 2:
            LoadLevel3();
            break;
        default:
            break;
    }
}

// The constructor paints and widens the grids listed here. A new grid must be added, or its
// columns keep their first widths and long numbers may be cut off. The pointers lead to members
// and last as long as the Impl.
std::vector<const ResultGrid*> frmResults::Impl::Grids() const {
    return {&GridL1Results,       &GridL2SystemTotals, &GridL2Concentrations, &grdL2Losses,      &GridL3MassBalance,
            &GridL3MassBalanceII, &GridL3PhaseProps,   &GridL3Losses,         &GridL3InterTrans, &GridL3DValues};
}

// Each inner list holds groups to be tried in combination; separate lists are tried one after the
// other, which keeps the number of states small. Two lists of 9 states take 18 steps, where
// combining them would take 81. Within a list an earlier group is selected before the later ones,
// so a group that resets others must stand ahead of them.
std::vector<std::vector<OptionGroup*>> frmResults::Impl::ChoiceSets(int level) {
    switch (level) {
        case 0:
            return {{&optL1ConcUnits, &optL1AmountUnits}};
        case 1:
            // The loss process comes first: its views reset the time and rate.
            return {{&optL2Moles, &optL2Hours},
                    {&optL2ConcUnits, &optL2AmountUnits},
                    {&optL2Process, &optL2Time, &optL2RateofLoss}};
        case 2:
            return {{&optMB, &optRT},
                    {&optL3ConcUnits, &optL3AmountUnits},
                    {&optL3Process, &OptTime, &optRateofLoss},
                    {&optHalftime, &OptRates}};
        default:
            return {};
    }
}

// ---- Level I --------------------------------------------------------------------

void frmResults::Impl::BuildLevel1(QTabWidget* tabs) {
    // A temporary parent: AddResultPage moves the widgets to the page it creates.
    QWidget* host = tabs;
    lblFugacity = NewValueLabel(host, QStringLiteral("lblFugacity"));
    lblTotal = NewValueLabel(host, QStringLiteral("lblTotal"));
    lblEmission = NewValueLabel(host, QStringLiteral("lblEmission"));
    QGroupBox* conc = NewOptionFrame(
        host, QStringLiteral("FrameConcUnits"), QStringLiteral("Concentration unit"),
        {QStringLiteral("optL1ConcUnits_0"), QStringLiteral("optL1ConcUnits_1"), QStringLiteral("optL1ConcUnits_2")},
        optL1ConcUnits);
    QGroupBox* amount = NewOptionFrame(host, QStringLiteral("frameAmountUnits"), QStringLiteral("Amount unit"),
                                       {QStringLiteral("optL1AmountUnits_0"), QStringLiteral("optL1AmountUnits_1"),
                                        QStringLiteral("optL1AmountUnits_2")},
                                       optL1AmountUnits);
    optL1ConcUnits.SetFill([this](int i) { FillL1Conc(i); });
    optL1AmountUnits.SetFill([this](int i) { FillL1Amount(i); });

    // Two heading rows and six phases make 8 rows; the columns are the phase, Z, VZ, concentration
    // and amount.
    GridL1Results = NewResultGrid(host, QStringLiteral("GridL1Results"), 8, 5, {1600, 1050, 1050, 1050, 1050},
                                  {kLeft, kLeft, kLeft, kLeft, kLeft}, 2);
    AddResultPage(tabs, QStringLiteral("Level I Results"), {lblFugacity, lblTotal, lblEmission, conc, amount},
                  {GridL1Results.grid});
}

// Writes the parts that do not depend on a unit, columns 0 to 2 and the labels above, and leaves
// columns 3 and 4 to the two fill steps.
void frmResults::Impl::LoadGridL1Results() {
    const Model& m = state.model;
    const LevelIResult& r = m.LevelIResult;
    lblFugacity->setText(QStringLiteral("Fugacity: ") + FN(r.Fugacity) + QStringLiteral(" Pa"));
    lblTotal->setText(QStringLiteral("Total VZ: ") + FN(m.TotalVZ[0]) + QStringLiteral(" mol/Pa"));
    // Set here only: every opening loads Level I first, so they always name
    // the current environment and chemical.
    lblEnvName->setFullText(QString::fromStdString(m.Environment.EnvName));
    lblChemName->setFullText(QString::fromStdString(m.Chemical.ChemName));

    optL1ConcUnits.SetCaptions({QStringLiteral("mol/m") + Cubed(), QStringLiteral("g/m") + Cubed(),
                                Micro() + QStringLiteral("g/g of solids")});
    optL1AmountUnits.SetCaptions({QStringLiteral(" mol"), QStringLiteral(" kg"), QStringLiteral(" %")});

    const ResultGrid& g = GridL1Results;
    g.Bold(0, 1, QStringLiteral(" Z Value"));
    g.Bold(0, 2, QStringLiteral("  VZ"));
    g.Bold(0, 3, QStringLiteral("Conc."));
    g.Bold(0, 4, QStringLiteral("  Amount"));
    g.Bold(1, 1, QStringLiteral("mol/m") + Cubed() + QStringLiteral("Pa"));
    g.Bold(1, 2, QStringLiteral("mol/Pa"));
    const QStringList phases =
        CompartmentNames() + QStringList{QStringLiteral("Suspended Particles"), QStringLiteral("Fish")};
    // Row k + 2 skips the two heading rows: air (k = 0) is in row 2 and fish (k = 5) in row 7. The
    // names must stand in the order of the result arrays.
    for (int k = 0; k < 6; ++k) {
        g.Put(k + 2, 0, phases.at(k));
        g.Num(k + 2, 1, m.ZValues.Phase[k]);
        g.Num(k + 2, 2, r.VZ[k]);
    }

    // Selecting is what fills columns 3 and 4, even if the first option is already on. Each load
    // therefore returns both units to mol.
    optL1ConcUnits.Select(0);
    optL1AmountUnits.Select(0);
}

// Rewrites column 3 alone, unit heading included. The cases follow the order of the captions set
// in LoadGridL1Results.
void frmResults::Impl::FillL1Conc(int i) {
    const LevelIResult& r = state.model.LevelIResult;
    const ResultGrid& g = GridL1Results;
    switch (i) {
        case 0:
            g.Bold(1, 3, QStringLiteral(" mol/m") + Cubed());
            for (int k = 0; k < 6; ++k) g.Num(k + 2, 3, r.ConcMol[k]);
            break;
        case 1:
            g.Bold(1, 3, QStringLiteral(" g/m") + Cubed());
            for (int k = 0; k < 6; ++k) g.Num(k + 2, 3, r.ConcG[k]);
            break;
        case 2:
            // Air and water hold no solids to refer a concentration to.
            g.Bold(1, 3, Micro() + QStringLiteral("g/g"));
            g.Put(2, 3, QStringLiteral("-"));
            g.Put(3, 3, QStringLiteral("-"));
            // Starts at soil (k = 2, row 4), because rows 2 and 3 have just received the dash. The
            // other two units write all six rows, so the dashes do not remain after a change.
            for (int k = 2; k < 6; ++k) g.Num(k + 2, 3, r.ConcUgG[k]);
            break;
        default:
            break;
    }
}

// Rewrites column 4 and, for mol and kg, the emission label. Going from kg to % leaves the
// emission in kg, while going from mol to % leaves it in mol.
void frmResults::Impl::FillL1Amount(int i) {
    const Model& m = state.model;
    const LevelIResult& r = m.LevelIResult;
    const ResultGrid& g = GridL1Results;
    switch (i) {
        case 0:
            g.Bold(1, 4, QStringLiteral("   mol"));
            for (int k = 0; k < 6; ++k) g.Num(k + 2, 4, r.AmountMol[k]);
            lblEmission->setText(QStringLiteral("Emission: ") + FN(m.Emissions.AmountL1Mol) + QStringLiteral(" mol"));
            break;
        case 1:
            g.Bold(1, 4, QStringLiteral("  kg"));
            for (int k = 0; k < 6; ++k) g.Num(k + 2, 4, r.AmountKg[k]);
            lblEmission->setText(QStringLiteral("Emission: ") + FN(m.Emissions.AmountL1Kg) + QStringLiteral(" kg"));
            break;
        case 2:
            // The emission keeps the unit it was last shown in.
            g.Bold(1, 4, QStringLiteral("  %"));
            for (int k = 0; k < 6; ++k) g.Num(k + 2, 4, r.Percent[k]);
            break;
        default:
            break;
    }
}

}  // namespace quarn
