/*
 * Lets the user pick a stored environment, sets the model up from it and shows the derived values
 * on three tabs. Reload reads the stored list into the drop-down and hands the selection to
 * Choose, which sets up the model and then refills the tables from state.model.Environment, not
 * from the chosen entry. New, Edit, Delete and Import come back through Reload once they succeed,
 * so the list, the model and the tables move together. The drop-down's index doubles as the index
 * into entries. The widgets must exist before the first Reload, because Choose writes to them.
 */
#include "gui/views/frmEnvProp.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/engine/Engine.h"
#include "core/environment/EnvironmentFile.h"
#include "core/environment/EnvironmentRules.h"
#include "core/environment/Temperature.h"
#include "gui/views/EnvironmentSetUp.h"
#include "gui/views/ViewFrame.h"
#include "gui/views/ViewGrid.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/CsvSaveDialog.h"
#include "gui/widgets/EnvironmentCatalog.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScreenParts.h"

namespace quarn {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Works on a copy of the widget's font and returns it, so the widget passed in keeps its own font.
QFont BoldFont(const QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    return f;
}

const QString kTitle = QStringLiteral("Environmental Properties");

}  // namespace

// Holds the screen's state and pointers to its widgets. The widgets belong to the dialog through
// Qt's parent links, so nothing here deletes them.
struct frmEnvProp::Impl {
    AppState& state;
    QComboBox* cboEnvName = nullptr;
    QLabel* lblNoChanges = nullptr;
    QPushButton* cmdEnvNew = nullptr;
    QPushButton* cmdEnvEdit = nullptr;
    QPushButton* cmdEnvDelete = nullptr;
    QPushButton* cmdEnvImport = nullptr;
    QPushButton* cmdEnvExport = nullptr;
    // The environment's temperature ("—" without one) and half-life rule.
    QLabel* lblEnvTemperature = nullptr;
    QLabel* lblHalfLifeRule = nullptr;
    // The temperature (K) the environment shown was set up at.
    float setUpAtK = 0;
    // Item i of the drop-down shows entries[i]. Reload fills both in the same order, and anything
    // that adds, removes or sorts items in one must do the same in the other, or Shown and Choose
    // act on the wrong environment.
    std::vector<EnvironmentEntry> entries;
    FileChooser chooseFile;
    EnvironmentNamePrompt namePrompt = DefaultEnvironmentNamePrompt();
    QTabWidget* tabs = nullptr;
    QTableWidget* grdAreas = nullptr;
    QTableWidget* grdEnvProp = nullptr;
    QTableWidget* grdTransVel = nullptr;
    // Null until the constructor adds the button row, which is why Choose tests it before use.
    QPushButton* ok = nullptr;
    // Value labels of the organic carbon / lipid and residence time pairs.
    QLabel* lblOCLSusp = nullptr;
    QLabel* lblOCLFish = nullptr;
    QLabel* lblOCLSoilSol = nullptr;
    QLabel* lblOCLSedSol = nullptr;
    // In the order air, water, soil, sediment, the same index as AdvResTimeH in LoadGrdEnvProp.
    QLabel* lblART[4] = {};

    explicit Impl(AppState& s) : state(s) {}

    void ShowTemperature(const EnvironmentInputs& inputs);
    void LoadGrdAreas();
    void LoadGrdEnvProp();
    void LoadGrdTransVel();

    // Reads the list again and selects `name` (the Standard when it is gone).
    void Reload(QWidget* screen, const QString& name);
    // Sets the model up from the entry chosen in the drop-down and shows it.
    void Choose(QWidget* screen, int index);
    const EnvironmentEntry* Shown() const;
    void NewEnvironment(QWidget* screen);
    void EditEnvironment(QWidget* screen);
    void DeleteEnvironment(QWidget* screen);
    void ImportEnvironment(QWidget* screen);
    void ExportEnvironment(QWidget* screen);
};

// Gives the entry selected in the drop-down, or null when nothing is selected (index -1) or the
// index lies beyond the list. The pointer leads into entries, so it must not be used after a
// Reload, which has that list read again.
const EnvironmentEntry* frmEnvProp::Impl::Shown() const {
    const int i = cboEnvName->currentIndex();
    return i >= 0 && i < int(entries.size()) ? &entries[size_t(i)] : nullptr;
}

// A failed read is reported but does not stop the method: the drop-down is then built from
// whatever entries holds, so the two still match.
void frmEnvProp::Impl::Reload(QWidget* screen, const QString& name) {
    QString error;
    if (!SessionEnvironments(state).List(entries, error)) ShowMessage(screen, error, kTitle, StyleWarning);
    // clear() and addItem() change the current index and would each send the signal that runs
    // Choose, setting the model up for environments nobody picked. The signals stay blocked to the
    // end of the method, so Choose runs once, by the direct call below.
    const QSignalBlocker quiet(cboEnvName);
    cboEnvName->clear();
    // Index 0 is the fallback when no name matches. If several names match, the last one wins,
    // because the loop does not stop at a hit.
    int chosen = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString entryName = QString::fromStdString(entries[i].inputs.EnvName);
        cboEnvName->addItem(entryName);
        if (SameEnvironmentName(entries[i].inputs.EnvName, name.toStdString())) chosen = int(i);
    }
    // A stored row that breaks a rule is listed so that it can be mended or
    // deleted, but it is not chosen unasked.
    if (!entries.empty() && !entries[size_t(chosen)].problem.empty()) chosen = 0;
    cboEnvName->setCurrentIndex(chosen);
    // Called directly because the blocked signal cannot do it, and because reselecting the same
    // index would send no signal even though the entry's values may have changed. With an empty
    // list chosen is 0, and Choose returns at once since 0 is not below the size 0.
    Choose(screen, chosen);
}

// Works in two stages. The temperature, the note and the buttons follow the chosen entry in any
// case; the model and the tables change only if the entry breaks no rule. After a broken entry the
// tables therefore still show the environment the model held before.
void frmEnvProp::Impl::Choose(QWidget* screen, int index) {
    if (index < 0 || index >= int(entries.size())) return;
    const EnvironmentEntry& entry = entries[size_t(index)];
    ShowTemperature(entry.inputs);
    const bool readOnly = entry.readOnly;
    // The label sits in a frame of its own. Hiding that parent removes the frame together with the
    // text, where hiding the label would leave an empty box.
    lblNoChanges->parentWidget()->setVisible(readOnly);
    cmdEnvEdit->setEnabled(!readOnly);
    cmdEnvDelete->setEnabled(!readOnly);
    // Nothing is computed in a broken environment: it can be mended or
    // deleted, not accepted.
    if (ok) ok->setEnabled(entry.problem.empty());
    if (!entry.problem.empty()) {
        // Leaves before the model, EnvironmentInUse and the remembered name are touched. Edit and
        // Delete were set above from readOnly, so a broken entry that is not read-only can still
        // be mended or removed.
        cmdEnvExport->setEnabled(false);
        ShowMessage(screen,
                    QStringLiteral("The environment \"%1\" cannot be used: %2\r\n\r\nEdit it to mend it, or delete it.")
                        .arg(QString::fromStdString(entry.inputs.EnvName), QString::fromStdString(entry.problem)),
                    kTitle, StyleWarning);
        return;
    }
    // Undoes the disabling done for a broken entry chosen earlier.
    cmdEnvExport->setEnabled(true);
    ComputeOutcome outcome;
    // Kept in a variable because it serves twice: as setUpAtK after a success and as the number in
    // the message after a failure.
    const float temperatureK = SetUpTemperatureK(state, entry.inputs);
    {
        // The inner block ends the life of the BusyCursor before the failure message further down
        // opens. The outcome is declared outside it so that it can still be tested there.
        BusyCursor busy;
        // As the next Compute will set it up: at the environment's own
        // temperature, else at the data temperature of the chemical as given.
        outcome = SetUpEnvironment(state, entry.inputs);
        // These three record what the model really holds, so they change on success alone. After a
        // failure setUpAtK keeps the earlier temperature, and showEvent tries the set-up again if
        // the wanted temperature differs from it.
        if (outcome.ok) {
            setUpAtK = temperatureK;
            state.EnvironmentInUse = entry.inputs;
            RememberEnvironmentName(state, QString::fromStdString(entry.inputs.EnvName));
        }
        // Runs after a failure too. The name comes from the model and not from the entry, so the
        // description tells which environment the tables belong to even when the drop-down shows
        // one that could not be set up.
        cboEnvName->setAccessibleDescription(QString::fromStdString(state.model.Environment.EnvName));
        LoadGrdAreas();
        LoadGrdEnvProp();
        LoadGrdTransVel();
    }
    if (!outcome.ok)
        ShowMessage(screen,
                    QStringLiteral("The environment could not be set up: the air density cannot be "
                                   "calculated for the chemical's data temperature of %1 K.\r\n\r\n"
                                   "Check the data temperature on the Chemical Properties screen. The values "
                                   "shown here are those of the last environment that was set up.")
                        .arg(G(temperatureK)),
                    kTitle, StyleWarning);
}

// Starts the editor on a copy of the environment shown, or of the standard one when none is
// selected. The copy is taken by value, so nothing done to it reaches entries.
void frmEnvProp::Impl::NewEnvironment(QWidget* screen) {
    const EnvironmentEntry* shown = Shown();
    EnvironmentInputs copy = shown ? shown->inputs : StandardEnvironmentInputs();
    // A copy needs a name of its own.
    const QString base = QStringLiteral("Copy of ") + QString::fromStdString(copy.EnvName);
    QString name = base;
    // Counts up until no listed entry has the name. With an environment named Lake, the first copy
    // is "Copy of Lake", the next "Copy of Lake (2)" and then "Copy of Lake (3)".
    for (int n = 2; FindEntry(entries, name); ++n) name = base + QStringLiteral(" (%1)").arg(n);
    copy.EnvName = name.toStdString();
    frmEnvEdit editor(state, SessionEnvironments(state), copy, true, namePrompt, screen);
    // The name comes from what the editor saved, not from the proposal, because the user may have
    // changed it. A cancelled editor leaves the list and the model as they were.
    if (editor.exec() == QDialog::Accepted) Reload(screen, QString::fromStdString(editor.Saved().EnvName));
}

// Tests readOnly again although Choose disables the button for such entries, so the rule also
// holds for a call that does not come from the button.
void frmEnvProp::Impl::EditEnvironment(QWidget* screen) {
    const EnvironmentEntry* shown = Shown();
    if (!shown || shown->readOnly) return;
    frmEnvEdit editor(state, SessionEnvironments(state), shown->inputs, false, namePrompt, screen);
    // Reloads even if the name is unchanged: the values may be new, and the model has to be set up
    // from them.
    if (editor.exec() == QDialog::Accepted) Reload(screen, QString::fromStdString(editor.Saved().EnvName));
}

void frmEnvProp::Impl::DeleteEnvironment(QWidget* screen) {
    const EnvironmentEntry* shown = Shown();
    if (!shown || shown->readOnly) return;
    // A copy of the name, so the question and the deletion do not depend on the pointer into
    // entries.
    const QString name = QString::fromStdString(shown->inputs.EnvName);
    if (ShowMessage(screen, QStringLiteral("Delete the environment \"%1\" from the database?").arg(name), kTitle,
                    StyleQuestion) != AnswerOk)
        return;
    QString error;
    // On failure the method stops without a Reload, so the entry stays selected and the model
    // stays set up from it.
    if (!SessionEnvironments(state).Delete(name, error)) {
        ShowMessage(screen, error, kTitle, StyleWarning);
        return;
    }
    // The deleted environment may be the one in the model. Reloading with the standard name sets
    // the model up from an environment that is still listed.
    Reload(screen, QString::fromLatin1(kStandardEnvironmentName));
}

// Passes three gates before anything on the screen changes: a file was chosen, it could be read,
// and the store accepted it. A failure at either of the last two is reported and ends the import,
// with the list and the model untouched.
void frmEnvProp::Impl::ImportEnvironment(QWidget* screen) {
    const QString path = chooseFile(screen, false, QString());
    if (path.isEmpty()) return;
    const EnvironmentFileResult read = ReadEnvironmentFile(path.toStdString());
    if (!read.ok) {
        ShowMessage(
            screen,
            QStringLiteral("The environment cannot be imported.\r\n\r\n%1").arg(QString::fromStdString(read.error)),
            kTitle, StyleWarning);
        return;
    }
    QString error;
    if (!SessionEnvironments(state).Add(read.inputs, error)) {
        ShowMessage(screen, error, kTitle, StyleWarning);
        return;
    }
    // Selects the imported environment, which also sets the model up from it.
    Reload(screen, QString::fromStdString(read.inputs.EnvName));
}

// Writes the inputs of the entry shown, not the values derived from them in the model. The
// environment's name is passed to the file prompt as the proposed file name.
void frmEnvProp::Impl::ExportEnvironment(QWidget* screen) {
    const EnvironmentEntry* shown = Shown();
    if (!shown) return;
    const QString path = chooseFile(screen, true, QString::fromStdString(shown->inputs.EnvName));
    if (path.isEmpty()) return;
    std::string error;
    if (!WriteEnvironmentFile(path.toStdString(), shown->inputs, error))
        ShowMessage(screen, QString::fromStdString(error), kTitle, StyleWarning);
}

void frmEnvProp::Impl::ShowTemperature(const EnvironmentInputs& inputs) {
    // Tests whether a temperature is given, not whether it differs from zero: an environment at 0
    // °C shows its number, and one without a temperature shows the dash.
    if (inputs.Temperature_C) {
        lblEnvTemperature->setText(G(*inputs.Temperature_C));
        // The labels live on from one choice to the next, so the explanation set for an
        // environment without a temperature has to be cleared here.
        lblEnvTemperature->setToolTip(QString());
        lblEnvTemperature->setAccessibleDescription(QString());
    } else {
        const QString meaning = QStringLiteral("None: each chemical at its own data temperature");
        lblEnvTemperature->setText(QStringLiteral("\u2014"));
        lblEnvTemperature->setToolTip(meaning);
        lblEnvTemperature->setAccessibleDescription(meaning);
    }
    lblHalfLifeRule->setText(QString::fromLatin1(HalfLifeTemperatureRuleName(inputs.HalfLifeRule).data()));
}

void frmEnvProp::Impl::LoadGrdAreas() {
    // This screen writes the area unit with a space before the square.
    FillAreasGrid(grdAreas, state.model.Environment, QStringLiteral("m ") + state.UnitSymbols.Squared,
                  QStringLiteral("m") + state.UnitSymbols.Cubed, false);
}

// Builds the rows as a table in memory and then copies them to the grid. A dash stands where no
// volume fraction is given: in the bulk rows, for pure air and for liquid water.
void frmEnvProp::Impl::LoadGrdEnvProp() {
    const Environment& e = state.model.Environment;
    QTableWidget* g = grdEnvProp;
    const QString dash = QStringLiteral("-");

    // The names are plain Latin-1 literals, while the other two are QString because they hold
    // formatted numbers or a unit with the symbol from UnitSymbols.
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
    // 16 is two heading rows plus 3 for air, 4 for water, 4 for soil and 3 for sediment. It must
    // equal the length of rows and the row count given to MakeGrid in the constructor, so a new
    // row means changing three places.
    for (int r = 0; r < 16; ++r) {
        SetCell(g, r, 0, QString::fromLatin1(rows[r].name), kLeft);
        SetCell(g, r, 1, QString::fromLatin1(rows[r].phase), kLeft);
        SetCell(g, r, 2, rows[r].fraction, kCentre);
        SetCell(g, r, 3, rows[r].density, kCentre);
    }

    // OrgCarbonFrac is indexed by compartment: 1 for the particles in water, 2 for soil, 3 for
    // sediment. Fish has a lipid fraction instead, kept in a field of its own.
    lblOCLSusp->setText(G(e.OrgCarbonFrac[1]));
    lblOCLFish->setText(G(e.FishLipidFrac));
    lblOCLSoilSol->setText(G(e.OrgCarbonFrac[2]));
    lblOCLSedSol->setText(G(e.OrgCarbonFrac[3]));
    for (int c = 0; c < 4; ++c) lblART[c]->setText(G(e.AdvResTimeH[c]));
}

// Writes the heading row itself and leaves the velocities to FillTransportVelocityRows.
void frmEnvProp::Impl::LoadGrdTransVel() {
    const Environment& e = state.model.Environment;
    QTableWidget* g = grdTransVel;
    SetCell(g, 0, 0, QString(), kLeft);
    SetCell(g, 0, 1, QStringLiteral("m/hour"), kRight);
    SetCell(g, 0, 2, QStringLiteral("m/year"), kRight);
    FillTransportVelocityRows(g, e);
}

// Builds the widgets first, then loads the list, then fixes the window's size. The order matters:
// Reload runs Choose, which writes to the labels, the grids and the OK button, and the size has to
// take in the loaded contents.
frmEnvProp::frmEnvProp(AppState& state, QWidget* parent) : QDialog(parent), d(new Impl(state)) {
    // The default prompt, used until SetFileChooser replaces it. An empty answer means the user
    // cancelled, and the callers then do nothing.
    d->chooseFile = [&state](QWidget* parent, bool save, const QString& proposed) {
        if (save) return AskCsvFileName(parent, QStringLiteral("Export Environment"), proposed);
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Import Environment"), QString(),
                                            QStringLiteral("CSV (*.csv)"), nullptr, QFileDialog::DontUseNativeDialog);
    };
    {
        BusyCursor busy;
        const ViewFrame view = BuildViewFrame(this, QStringLiteral("frmEnvProp"), kTitle);

        // The environment (left), the note that nothing can be changed (right,
        // for a read-only environment only), and what can be done with it.
        auto* top = new QHBoxLayout;
        auto* frameName = new QGroupBox(this);
        frameName->setObjectName(QStringLiteral("FrameEnvName"));
        frameName->setAccessibleName(QStringLiteral("Environment name"));
        auto* nameLayout = new QHBoxLayout(frameName);
        nameLayout->setContentsMargins(12, 4, 12, 4);
        d->cboEnvName = new QComboBox(frameName);
        d->cboEnvName->setObjectName(QStringLiteral("cboEnvName"));
        d->cboEnvName->setAccessibleName(QStringLiteral("Environment name"));
        // The width follows the 24 characters set below, not the longest name, so a long name
        // added later does not widen the window.
        d->cboEnvName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        d->cboEnvName->setMinimumContentsLength(24);
        QFont nameFont = d->cboEnvName->font();
        nameFont.setBold(true);
        d->cboEnvName->setFont(nameFont);
        nameLayout->addWidget(d->cboEnvName);
        d->lblNoChanges =
            NewFramedLabel(this, QStringLiteral("FrameNoChanges"), QStringLiteral("Note"),
                           QStringLiteral("lblNoChanges"), QStringLiteral("NOTE: No changes may be made to values"));
        d->lblNoChanges->setAccessibleName(d->lblNoChanges->text());
        top->addWidget(frameName);
        top->addStretch(1);
        top->addWidget(d->lblNoChanges->parentWidget());
        view.body->addLayout(top);

        d->cmdEnvNew = NewDialogButton(this, QStringLiteral("cmdEnvNew"), QStringLiteral("&New…"), 0);
        d->cmdEnvEdit = NewDialogButton(this, QStringLiteral("cmdEnvEdit"), QStringLiteral("&Edit…"), 0);
        d->cmdEnvDelete = NewDialogButton(this, QStringLiteral("cmdEnvDelete"), QStringLiteral("&Delete"), 0);
        d->cmdEnvImport = NewDialogButton(this, QStringLiteral("cmdEnvImport"), QStringLiteral("&Import…"), 0);
        d->cmdEnvExport = NewDialogButton(this, QStringLiteral("cmdEnvExport"), QStringLiteral("E&xport…"), 0);
        auto* actions = new QHBoxLayout;
        for (QPushButton* b : {d->cmdEnvNew, d->cmdEnvEdit, d->cmdEnvDelete, d->cmdEnvImport, d->cmdEnvExport}) {
            // Push buttons in a dialog are auto-default unless told otherwise, so pressing Enter
            // with the focus on one of these would click it, Delete included.
            b->setAutoDefault(false);
            actions->addWidget(b);
        }
        actions->addStretch(1);
        // The environment's temperature and half-life rule, beside what can
        // be done with it, so they show on every tab.
        d->lblEnvTemperature = new QLabel(this);
        d->lblEnvTemperature->setObjectName(QStringLiteral("lblEnvTemperature"));
        d->lblHalfLifeRule = new QLabel(this);
        d->lblHalfLifeRule->setObjectName(QStringLiteral("lblHalfLifeRule"));
        for (QLabel* value : {d->lblEnvTemperature, d->lblHalfLifeRule}) {
            value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            // A lower limit on the width: the text "REACH" plus 12 pixels. A shorter text such as
            // the dash then does not narrow the field and shift its neighbours.
            value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("REACH")) + 12);
            value->setAlignment(Qt::AlignCenter);
        }
        actions->addWidget(NewCaption(this, QStringLiteral("lblEnvTemperatureCaption"),
                                      QStringLiteral("Temperature (") + state.UnitSymbols.Degree + QStringLiteral("C)"),
                                      d->lblEnvTemperature));
        actions->addWidget(d->lblEnvTemperature);
        actions->addSpacing(8);
        actions->addWidget(NewCaption(this, QStringLiteral("lblHalfLifeRuleCaption"), QStringLiteral("Half-life rule"),
                                      d->lblHalfLifeRule));
        actions->addWidget(d->lblHalfLifeRule);
        view.body->addLayout(actions);
        connect(d->cmdEnvNew, &QPushButton::clicked, this, [this] { d->NewEnvironment(this); });
        connect(d->cmdEnvEdit, &QPushButton::clicked, this, [this] { d->EditEnvironment(this); });
        connect(d->cmdEnvDelete, &QPushButton::clicked, this, [this] { d->DeleteEnvironment(this); });
        connect(d->cmdEnvImport, &QPushButton::clicked, this, [this] { d->ImportEnvironment(this); });
        connect(d->cmdEnvExport, &QPushButton::clicked, this, [this] { d->ExportEnvironment(this); });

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
        // Builds a frame with the heading in row 0 and pair i in row i + 1, and hands the value
        // labels back through values. The names list and the values array must be at least as long
        // as captions. The name lblOCLFish, for instance, gives the caption lblOCLFish_0 and the
        // value lblOCLFish_1.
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
        // These four labels are separate members, so they come back through an array and are
        // handed out below in the order of the captions. The residence times need no such step,
        // because lblART is already an array.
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

        // Comes after the OK button is made, so that Choose can disable it if the first
        // environment is broken. It also performs the first set-up of the model.
        d->Reload(this, LastEnvironmentName(state));
        // From here on a pick by the user runs Choose. Changes made by Reload do not arrive here,
        // because it blocks the signals.
        connect(d->cboEnvName, &QComboBox::currentIndexChanged, this, [this](int i) { d->Choose(this, i); });
        FitGrids({d->grdAreas, d->grdEnvProp, d->grdTransVel}, this);
        d->tabs->setCurrentIndex(0);

        // The window keeps to the size its layout asks for, so the user cannot resize it.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        adjustSize();
        CentreOnScreen(this);
        d->ok->setFocus();
    }
}

// Frees the Impl alone; the widgets go with the dialog, which is their parent.
frmEnvProp::~frmEnvProp() { delete d; }

// The chooser must be callable, since Import and Export call it without testing it.
void frmEnvProp::SetFileChooser(FileChooser chooser) { d->chooseFile = std::move(chooser); }

// Takes effect for editors opened afterwards, as the prompt is passed along when New or Edit
// creates one.
void frmEnvProp::SetNamePrompt(EnvironmentNamePrompt prompt) { d->namePrompt = std::move(prompt); }

void frmEnvProp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const EnvironmentEntry* shown = d->Shown();
    // A broken entry is left alone, so its warning does not come up again at each showing.
    if (!shown || !shown->problem.empty()) return;
    // An exact comparison of floats is enough, because both values come from the same function: a
    // difference means that its inputs changed. For example, if the environment has no temperature
    // of its own and the chemical's data temperature went from 298 K to 293 K, Choose runs again.
    // At the first showing both are normally equal, as the constructor has just done the set-up.
    if (SetUpTemperatureK(d->state, shown->inputs) != d->setUpAtK) d->Choose(this, d->cboEnvName->currentIndex());
}

void frmEnvProp::reject() {
    // The screen has no Cancel: Esc leaves it open; its close box is its OK.
}

}  // namespace quarn
