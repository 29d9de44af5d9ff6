/*
 * Builds a dialog with a tick list of environments beside a table that is computed afresh when a
 * list item changes. The constructor fills entries_ and the list in the same order, then wires the
 * list to Recompute, which picks the ticked entries by row number, has the columns computed and
 * writes one cell per quantity and column. Quantities supplies the rows as captions paired with
 * functions that read a column, so a new row needs just a new entry there. CopyText reads the
 * finished table back, so it gives what the cells show.
 */
#include "gui/analysis/frmCompareEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

#include "core/environment/EnvironmentRules.h"
#include "core/environment/Temperature.h"
#include "core/screening/EnvironmentComparison.h"
#include "gui/analysis/AnalysisFrame.h"
#include "gui/help/HelpViewer.h"
#include "gui/views/ViewGrid.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/FixedView.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {

namespace {

const QString kTitle = QStringLiteral("Compare Environments");

// One row of the table: its caption and its value in a computed column.
struct Quantity {
    QString caption;
    std::function<double(const EnvironmentComparisonColumn&)> value;
    bool screening = false;  // Pov or CTD: empty where the screening failed
};

// The order of the entries is the order of the table's rows, 24 in all: 2 fugacities, 4 + 4 + 4
// values by box, the total amount, 4 concentrations, 3 residence times, then Pov and CTD.
// Recompute writes its failure text in the first one.
std::vector<Quantity> Quantities(const UnitSymbols& u) {
    const QString cubed = u.Cubed.isEmpty() ? QStringLiteral("³") : u.Cubed;
    const char* boxes[4] = {"air", "water", "soil", "sediment"};
    const QString concUnits[4] = {QStringLiteral("ng/m") + cubed, QStringLiteral("ng/L"), QStringLiteral("ng/g"),
                                  QStringLiteral("ng/g")};
    std::vector<Quantity> q;
    q.push_back({QStringLiteral("Fugacity, Level I (Pa)"), [](const auto& c) { return double(c.levelIFugacityPa); }});
    q.push_back({QStringLiteral("Fugacity, Level II (Pa)"), [](const auto& c) { return double(c.levelIIFugacityPa); }});
    // Index i picks the name from boxes and the element from the Level III arrays, so both must
    // keep the same box order. It is captured by value because the functions are called long after
    // the loop variable is gone.
    for (int i = 0; i < 4; ++i)
        q.push_back({QStringLiteral("Fugacity, Level III, %1 (Pa)").arg(QLatin1String(boxes[i])),
                     [i](const auto& c) { return double(c.levelIII.Fugacity[size_t(i)]); }});
    for (int i = 0; i < 4; ++i)
        q.push_back({QStringLiteral("Distribution, Level III, %1 (%)").arg(QLatin1String(boxes[i])),
                     [i](const auto& c) { return double(c.levelIII.Percent[size_t(i)]); }});
    for (int i = 0; i < 4; ++i)
        q.push_back({QStringLiteral("Amount, Level III, %1 (kg)").arg(QLatin1String(boxes[i])),
                     [i](const auto& c) { return double(c.levelIII.AmountKg[size_t(i)]); }});
    q.push_back({QStringLiteral("Amount, Level III, total (kg)"),
                 [](const auto& c) { return double(c.levelIII.TotalAmountKg); }});
    for (int i = 0; i < 4; ++i)
        q.push_back({QStringLiteral("Concentration, Level III, %1 (%2)").arg(QLatin1String(boxes[i]), concUnits[i]),
                     [i](const auto& c) { return double(c.levelIII.ConcDisplay[size_t(i)]); }});
    q.push_back({QStringLiteral("Residence time, overall (h)"),
                 [](const auto& c) { return double(c.levelIII.ResTimeOverallH); }});
    q.push_back({QStringLiteral("Residence time, reaction (h)"),
                 [](const auto& c) { return double(c.levelIII.ResTimeReactH); }});
    q.push_back({QStringLiteral("Residence time, advection (h)"),
                 [](const auto& c) { return double(c.levelIII.ResTimeAdvH); }});
    q.push_back({QStringLiteral("Pov (d)"), [](const auto& c) { return c.screening.PovD; }, true});
    q.push_back({QStringLiteral("CTD (km)"), [](const auto& c) { return c.screening.CtdKm; }, true});
    return q;
}

}  // namespace

frmCompareEnv::frmCompareEnv(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("frmCompareEnv"));
    setWindowTitle(kTitle);
    const AnalysisFrame frame = MakeAnalysisFrame(this, kTitle, QString::fromStdString(state.model.Chemical.ChemName));
    band_ = frame.band;

    auto* middle = new QHBoxLayout;
    middle->setSpacing(12);
    frame.body->addLayout(middle, 1);

    // Left: the environments to compare, ticked.
    auto* left = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("&Environments:"), this);
    caption->setObjectName(QStringLiteral("lblEnvironments"));
    lstEnvironments_ = new QListWidget(this);
    lstEnvironments_->setObjectName(QStringLiteral("lstEnvironments"));
    lstEnvironments_->setAccessibleName(QStringLiteral("Environments to compare"));
    caption->setBuddy(lstEnvironments_);
    QString error;
    // When the list can't be read, the warning belongs to parent, as this window is not on screen
    // yet; the constructor then goes on with whatever entries_ holds.
    if (!SessionEnvironments(state).List(entries_, error)) ShowMessage(parent, error, kTitle, StyleWarning);
    // Row i of the list must stay entry i of entries_, because Recompute looks up the inputs by
    // row. An entry that can't be used is therefore listed greyed out instead of being skipped.
    for (const EnvironmentEntry& e : entries_) {
        auto* item = new QListWidgetItem(QString::fromStdString(e.inputs.EnvName), lstEnvironments_);
        const bool usable = e.problem.empty() && !CheckEnvironment(e.inputs);
        // Without item flags the user can't tick the row, and tick below is false for it, so
        // Recompute never picks unusable inputs.
        item->setFlags(usable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable : Qt::NoItemFlags);
        // The Standard and the environment in use to begin with.
        const bool tick = usable && (SameEnvironmentName(e.inputs.EnvName, kStandardEnvironmentName) ||
                                     SameEnvironmentName(e.inputs.EnvName, state.EnvironmentInUse.EnvName));
        item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        if (!usable) item->setToolTip(QString::fromStdString(e.problem));
    }
    lstEnvironments_->setFixedWidth(Twips(3300));
    left->addWidget(caption);
    left->addWidget(lstEnvironments_, 1);
    middle->addLayout(left);

    // Right: the table, a column per ticked environment.
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("grdCompare"));
    grid_->setAccessibleName(QStringLiteral("The chemical in each environment"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setStretchLastSection(false);
    middle->addWidget(grid_, 1);

    auto* copy = NewDialogButton(this, QStringLiteral("cmdCopy"), QStringLiteral("&Copy"), Twips(1095));
    auto* ok = NewDialogButton(this, QStringLiteral("cmdOK"), QStringLiteral("O&K"), Twips(1095));
    auto* help = NewDialogButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"), Twips(1095));
    copy->setToolTip(QStringLiteral("Copy the table, tab-separated"));
    ok->setDefault(true);
    frame.body->addLayout(CentredButtonRow({copy, ok, help}, Twips(240)));
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(CopyText()); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this, ok] {
        band_->setGrey();
        ok->setFocus();
        OpenHelpTopic(state_, this, band_, QStringLiteral("ENVCOMPARE"));
    });
    // Connected after the list is filled: setCheckState emits itemChanged, so an earlier
    // connection would run Recompute for the entries one by one, and before grid_ exists.
    connect(lstEnvironments_, &QListWidget::itemChanged, this, [this] { Recompute(); });

    // The ticks set above reached no slot, so the first table is asked for here.
    Recompute();
    FixDialogSize(this, 13800, 7600);
    MakeFixedView(this, ok);
    CentreOnScreen(this);
    ok->setFocus();
}

frmCompareEnv::~frmCompareEnv() = default;

void frmCompareEnv::Recompute() {
    BusyCursor busy;
    std::vector<EnvironmentInputs> chosen;
    for (int i = 0; i < lstEnvironments_->count(); ++i)
        if (lstEnvironments_->item(i)->checkState() == Qt::Checked) chosen.push_back(entries_[size_t(i)].inputs);
    // Each environment computes with the chemical as given, re-expressed at
    // its own temperature when it has one.
    const Chemical given = state_.ChemicalAsGiven ? *state_.ChemicalAsGiven : state_.model.Chemical;
    // The function passed below holds given and energies by reference; they are worked out once
    // and serve all the chosen environments.
    const PhaseChangeEnergies energies = EnergiesOf(state_.ChemicalEnergies);
    const std::vector<EnvironmentComparisonColumn> columns =
        CompareEnvironments(state_.model, chosen, [&given, &energies](const EnvironmentInputs& environment) {
            return ChemicalInEnvironment(given, energies, environment);
        });
    const std::vector<Quantity> quantities = Quantities(state_.UnitSymbols);

    // clear() also deletes the header items, and labels are given only to columns and rows that
    // exist, so the counts are set before the labels.
    grid_->clear();
    grid_->setColumnCount(int(columns.size()));
    grid_->setRowCount(int(quantities.size()));
    QStringList heads;
    for (const EnvironmentComparisonColumn& c : columns) heads.append(QString::fromStdString(c.environment));
    grid_->setHorizontalHeaderLabels(heads);
    QStringList rows;
    for (const Quantity& q : quantities) rows.append(q.caption);
    grid_->setVerticalHeaderLabels(rows);
    for (int c = 0; c < int(columns.size()); ++c) {
        const EnvironmentComparisonColumn& column = columns[size_t(c)];
        for (int r = 0; r < int(quantities.size()); ++r) {
            const Quantity& q = quantities[size_t(r)];
            QString text;
            // A failed column says so once, in its top cell, and stays blank below, while the
            // tooltip with the reason is on each of its cells. A column that computed but failed
            // the screening shows a dash in the Pov and CTD rows. In both cases q.value is not
            // called, so no meaningless number appears.
            if (!column.ok)
                text = r == 0 ? QStringLiteral("Not computed") : QString();
            else if (q.screening && !column.screened)
                text = QStringLiteral("-");
            else
                text = FN(q.value(column));
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!column.ok)
                item->setToolTip(QString::fromStdString(column.problem));
            else if (q.screening && !column.screened)
                item->setToolTip(QString::fromStdString(column.screeningProblem));
            // The table takes ownership of the item; clear() deletes it at the next Recompute.
            grid_->setItem(r, c, item);
        }
    }
    // The empty string takes back the note of an earlier call once there are columns again.
    grid_->setAccessibleDescription(columns.empty() ? QStringLiteral("No environment is ticked.") : QString());
}

// The header line begins with a tab to leave the corner above the row captions empty: two
// environments A and B give tab, A, tab, B. The header items are read without a check because
// Recompute labels them for the whole table; with nothing ticked, the lines hold just the
// captions.
QString frmCompareEnv::CopyText() const {
    QString out;
    for (int c = 0; c < grid_->columnCount(); ++c) out += QLatin1Char('\t') + grid_->horizontalHeaderItem(c)->text();
    out += QLatin1Char('\n');
    for (int r = 0; r < grid_->rowCount(); ++r) {
        out += grid_->verticalHeaderItem(r)->text();
        for (int c = 0; c < grid_->columnCount(); ++c)
            out += QLatin1Char('\t') + (grid_->item(r, c) ? grid_->item(r, c)->text() : QString());
        out += QLatin1Char('\n');
    }
    return out;
}

}  // namespace quarn
