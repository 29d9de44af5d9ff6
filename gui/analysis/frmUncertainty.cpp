/*
 * Runs an uncertainty analysis of the chemical in use and shows its results in a modal dialog.
 * ModelComputed lists the inputs that can vary and keeps a confidence factor for each;
 * cmdRun_Click hands the factors, sample count and seed to a background job, and RunFinished takes
 * the outcome back. Only a run that ends well replaces the held result, its histograms, chemical
 * name and seed, so these four belong together and outlive a cancelled or failed run. The row
 * selected in the outputs table decides what both charts show. ShowState derives the buttons and
 * the out-of-date notice afresh from that state, so code that changes the state must call it
 * afterwards.
 */
#include "gui/analysis/frmUncertainty.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/environment/Temperature.h"
#include "core/results/ResultsFile.h"
#include "core/text/FormatNumber.h"
#include "core/uncertainty/UncertaintyCsv.h"
#include "gui/analysis/AnalysisFrame.h"
#include "gui/analysis/AnalysisWorkbooks.h"
#include "gui/analysis/UncertaintyRun.h"
#include "gui/graphics/PictureMenu.h"
#include "gui/help/HelpViewer.h"
#include "gui/views/GridCopy.h"
#include "gui/views/ViewGrid.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/CsvSaveDialog.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/FixedView.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {
namespace {

// The headings below stand in the order in which FillOutputs writes its cells: the name, then the
// six numbers. A line break in a heading makes a two-line header; cmdCopy_Click turns it into a
// space.
const QString kTitle = QStringLiteral("Uncertainty");
const QStringList kOutputHeadings = {QStringLiteral("Output"),
                                     QStringLiteral("Value"),
                                     QStringLiteral("P2.5"),
                                     QStringLiteral("P50"),
                                     QStringLiteral("P97.5"),
                                     QStringLiteral("Cf_out"),
                                     QStringLiteral("Cf_out\nanalytic")};

// How often the progress bar looks at the samples drawn (ms).
constexpr int kPollMs = 50;

// Text of one output cell. Infinities and NaN, which a statistic without a usable value may hold,
// read as n/a instead of being formatted as numbers.
QString Cell(double value) { return std::isfinite(value) ? FN(value) : QStringLiteral("n/a"); }

// The flags leave out Qt::ItemIsEditable, so a cell stays closed to typing even in the inputs
// table, whose edit triggers are on. The item has no owner until setItem gives it to a table.
QTableWidgetItem* ReadOnlyItem(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

// Makes an empty table with the look both grids share. The caller must still pass it to
// FixColumns: the horizontal scroll bar is off here, so a table narrower than its columns would
// hide some of them with no way to reach them.
QTableWidget* NewTable(QWidget* parent, const QString& name, const QString& spoken, const QStringList& headings) {
    auto* table = new QTableWidget(0, int(headings.size()), parent);
    table->setObjectName(name);
    table->setAccessibleName(spoken);
    table->setHorizontalHeaderLabels(headings);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    // A long name or unit wraps onto a second line rather than being cut.
    table->setWordWrap(true);
    // Row heights follow the wrapped text; the default section size alone would show just the
    // first line of a long name.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Copy, Ctrl+C and the context menu of the result grids; Tab leaves.
    MakeGridCopyable(table);
    return table;
}

// Columns of fixed widths and a table just wide enough for them beside its
// vertical scroll bar, so every column shows whole.
void FixColumns(QTableWidget* table, std::initializer_list<int> widths, int height) {
    int total = 2 * table->frameWidth();
    int c = 0;
    // At a larger desktop font the number columns grow to hold a number in
    // scientific notation, and every column its heading.
    const QFontMetrics fm(table->font());
    // A sample as long as a negative number in scientific notation, plus some room for the cell's
    // margins, sets the least width of a number column.
    const int number = fm.horizontalAdvance(QStringLiteral("-8.88E+88")) + 10;
    for (int w : widths) {
        const QTableWidgetItem* head = table->horizontalHeaderItem(c);
        // The first column holds names, which wrap, so only its heading sets a least width. With a
        // sample number 75 pixels wide after padding, a number column asked to be 60 becomes 75,
        // or more if a line of its heading needs more.
        int least = c == 0 ? 0 : number;
        if (head)
            for (const QString& line : head->text().split(QLatin1Char('\n')))
                least = std::max(least, fm.horizontalAdvance(line) + 14);
        w = std::max(w, least);
        table->setColumnWidth(c++, w);
        total += w;
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The vertical scroll bar is always on, so its width can be counted in once here and the
    // columns stay whole however many rows arrive later.
    total += table->verticalScrollBar()->sizeHint().width();
    table->setFixedSize(total, height);
}

// A whole number typed into a box: the program's own reading of a number
// (a point as separator, no thousands separators) that holds no fraction.
bool ReadWhole(const QString& text, double* value) {
    // Text that does not parse and text with a fraction both give false and leave *value alone:
    // 2.5 fails because its floor is 2. The range is the caller's to check.
    const FieldValue v = ParseFieldValue(text.toStdString());
    if (v.status != FieldParse::Ok || v.exact != std::floor(v.exact)) return false;
    *value = v.exact;
    return true;
}

// Reads a decimal seed over the whole unsigned 64-bit range, which a double could not hold
// exactly; ReadWhole is therefore not used for it. On empty text, other characters or overflow the
// result is false and *seed is unchanged.
bool ReadSeed(const QString& text, std::uint64_t* seed) {
    bool ok = false;
    const qulonglong s = text.trimmed().toULongLong(&ok, 10);
    if (ok) *seed = s;
    return ok;
}

QChartView* NewChartView(QWidget* parent, const QString& name, const QString& spoken) {
    return NewAnalysisChart(parent, name, spoken, 5700, 4350);
}

// The view takes chart; the chart it showed before is deleted (the view only
// lets go of it).
void ReplaceChart(QChartView* view, QChart* chart, const QString& words) {
    QChart* earlier = view->chart();
    // The new chart goes in before the old one is deleted, so the view never points at a deleted
    // chart. The description is replaced with it, so that a screen reader does not speak of the
    // earlier chart.
    view->setChart(chart);
    delete earlier;
    view->setAccessibleDescription(words);
}

}  // namespace

// Builds the widgets, then the timer and the job, then connects them, and only then fills them
// through ModelComputed. That order matters: ModelComputed ends in ShowState, which asks job_
// whether it is running and touches the buttons, boxes and labels.
frmUncertainty::frmUncertainty(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("frmUncertainty"));
    setWindowFlags(kFixedDialogFlags);
    setModal(true);
    setWindowTitle(kTitle);
    // Takes over the parent's window colour so that the dialog matches the window it was opened
    // from.
    if (parent) {
        QPalette p = palette();
        p.setColor(QPalette::Window, parent->palette().color(QPalette::Window));
        setPalette(p);
    }

    const AnalysisFrame frame = MakeAnalysisFrame(this, kTitle, QString());
    band_ = frame.band;
    name_ = frame.name;
    QVBoxLayout* body = frame.body;

    // Top: the varied inputs, the run's settings, the histogram.
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    body->addLayout(top);
    auto* inputsColumn = new QVBoxLayout;
    inputs_ = NewTable(this, QStringLiteral("grdInputs"), QStringLiteral("Varied inputs"),
                       {QStringLiteral("Input"), QStringLiteral("Value"), QStringLiteral("Cf")});
    inputs_->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers apply to the whole table, but only the Cf cells carry the editable flag, so
    // typing on a name or a value opens no editor.
    inputs_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    FixColumns(inputs_, {Twips(3200), Twips(1150), Twips(800)}, Twips(4350) - 22);
    inputs_->setToolTip(
        QStringLiteral("Cf: 95 % of the draws lie between value/Cf and value\u00D7Cf (1 to 100; 1 "
                       "holds the input at its value)"));
    QLabel* inputsCaption =
        NewCaption(this, QStringLiteral("lblInputs"), QStringLiteral("&Varied inputs (edit Cf):"), inputs_);
    inputsColumn->addWidget(inputsCaption);
    inputsColumn->addWidget(inputs_, 0, Qt::AlignLeft);
    top->addLayout(inputsColumn);

    auto* settings = new QGridLayout;
    settings->setVerticalSpacing(6);
    samples_ = new QLineEdit(QString::number(kDefaultSamples), this);
    samples_->setObjectName(QStringLiteral("txtSamples"));
    samples_->setFixedWidth(Twips(1300));
    samples_->setToolTip(QStringLiteral("100 to 1000000"));
    seed_ = new QLineEdit(QStringLiteral("1"), this);
    seed_->setObjectName(QStringLiteral("txtSeed"));
    seed_->setFixedWidth(Twips(1300));
    settings->addWidget(NewCaption(this, QStringLiteral("lblSamples"), QStringLiteral("&Samples (N):"), samples_), 0,
                        0);
    settings->addWidget(samples_, 0, 1);
    settings->addWidget(NewCaption(this, QStringLiteral("lblSeed"), QStringLiteral("S&eed:"), seed_), 1, 0);
    settings->addWidget(seed_, 1, 1);
    run_ = NewDialogButton(this, QStringLiteral("cmdRun"), QStringLiteral("&Run"), Twips(1095));
    cancel_ = NewDialogButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Ca&ncel"), Twips(1095));
    settings->addWidget(run_, 2, 0);
    settings->addWidget(cancel_, 2, 1, Qt::AlignLeft);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("prgRun"));
    progress_->setAccessibleName(QStringLiteral("Samples drawn"));
    // A range of 0 to 0 would make Qt show a moving busy bar; 0 to 1 with value 0 shows an empty
    // bar until a run sets the real range.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    settings->addWidget(progress_, 3, 0, 1, 2);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    settings->addWidget(status_, 4, 0, 1, 2);
    outOfDate_ = new QLabel(this);
    outOfDate_->setObjectName(QStringLiteral("lblOutOfDate"));
    outOfDate_->setWordWrap(true);
    outOfDate_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    {
        QPalette p = outOfDate_->palette();
        p.setColor(QPalette::WindowText, QColor(170, 20, 20));
        outOfDate_->setPalette(p);
        QFont f = outOfDate_->font();
        f.setBold(true);
        outOfDate_->setFont(f);
    }
    settings->addWidget(outOfDate_, 5, 0, 1, 2);
    // The empty row below the labels takes the spare height, which keeps the boxes and buttons
    // together at the top.
    settings->setRowStretch(6, 1);
    auto* settingsBox = new QWidget(this);
    settingsBox->setLayout(settings);
    // A fixed width makes the status and out-of-date texts wrap within this column instead of
    // widening it and pushing the histogram aside.
    settingsBox->setFixedWidth(Twips(2800));
    settings->setContentsMargins(0, 0, 0, 0);
    top->addWidget(settingsBox);

    histogram_ = NewChartView(this, QStringLiteral("chtHistogram"), QStringLiteral("Histogram of the selected output"));
    top->addWidget(histogram_, 1, Qt::AlignTop | Qt::AlignRight);

    // Below: the outputs, the shares of variance of the selected one.
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    body->addLayout(bottom);
    auto* outputsColumn = new QVBoxLayout;
    outputs_ = NewTable(this, QStringLiteral("grdOutputs"), QStringLiteral("Outputs"), kOutputHeadings);
    outputs_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outputs_->setSelectionBehavior(QAbstractItemView::SelectRows);
    FixColumns(outputs_, {Twips(3300), Twips(900), Twips(900), Twips(900), Twips(900), Twips(900), Twips(900)},
               Twips(4350) - 22);
    QLabel* outputsCaption = NewCaption(this, QStringLiteral("lblOutputs"), QStringLiteral("&Outputs:"), outputs_);
    outputsColumn->addWidget(outputsCaption);
    outputsColumn->addWidget(outputs_, 0, Qt::AlignLeft);
    // A tall chart of shares beside it leaves the table at the top.
    outputsColumn->addStretch(1);
    bottom->addLayout(outputsColumn);
    shares_ =
        NewChartView(this, QStringLiteral("chtShares"), QStringLiteral("Shares of variance of the selected output"));
    bottom->addWidget(shares_, 1, Qt::AlignTop | Qt::AlignRight);

    copy_ = NewDialogButton(this, QStringLiteral("cmdCopy"), QStringLiteral("&Copy"), Twips(1095));
    picture_ = NewDialogButton(this, QStringLiteral("cmdPicture"), QStringLiteral("&Picture"), Twips(1095));
    save_ =
        NewDialogButton(this, QStringLiteral("cmdSave"), QStringLiteral("Save Res&ults") + QChar(0x2026), Twips(1500));
    ok_ = NewDialogButton(this, QStringLiteral("cmdOK"), QStringLiteral("O&K"), Twips(1095));
    QPushButton* help = NewDialogButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"), Twips(1095));
    for (QPushButton* b : {run_, cancel_, copy_, picture_, save_, ok_, help}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    copy_->setToolTip(QStringLiteral("Copy the table of outputs, tab-separated"));
    save_->setToolTip(QStringLiteral("Save every statistic, sensitivity coefficient and share to a CSV file"));
    QHBoxLayout* buttons = frame.buttons;
    for (QPushButton* b : {copy_, picture_, save_}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(help);

    AddPictureMenu(histogram_, QStringLiteral("Uncertainty histogram"));
    AddPictureMenu(shares_, QStringLiteral("Uncertainty shares"));
    {
        // The Picture button offers each chart's two actions.
        auto* menu = new QMenu(picture_);
        menu->setObjectName(QStringLiteral("PictureMenu"));
        FillPictureMenu(menu->addMenu(QStringLiteral("&Histogram")), histogram_,
                        QStringLiteral("Uncertainty histogram"));
        FillPictureMenu(menu->addMenu(QStringLiteral("&Shares of Variance")), shares_,
                        QStringLiteral("Uncertainty shares"));
        // With a menu set, pressing the button opens it, so picture_ needs no clicked connection
        // below.
        picture_->setMenu(menu);
    }

    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    job_ = new UncertaintyRun(this);
    // The count is polled by the timer rather than signalled for each sample, so a run of a
    // million samples does not flood the event loop. The timer runs only between cmdRun_Click and
    // RunFinished.
    connect(poll_, &QTimer::timeout, this, [this] { progress_->setValue(int(job_->SamplesDone())); });
    connect(job_, &UncertaintyRun::finished, this, &frmUncertainty::RunFinished);
    connect(inputs_, &QTableWidget::itemChanged, this, &frmUncertainty::InputChanged);
    connect(samples_, &QLineEdit::textChanged, this, &frmUncertainty::ShowState);
    connect(seed_, &QLineEdit::textChanged, this, &frmUncertainty::ShowState);
    // Moving sideways within a row also changes the current cell; comparing the rows avoids
    // rebuilding both charts for the same output.
    connect(outputs_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous) ShowOutput(row);
    });
    connect(run_, &QPushButton::clicked, this, &frmUncertainty::cmdRun_Click);
    connect(cancel_, &QPushButton::clicked, this, &frmUncertainty::cmdCancel_Click);
    connect(copy_, &QPushButton::clicked, this, &frmUncertainty::cmdCopy_Click);
    connect(save_, &QPushButton::clicked, this, &frmUncertainty::cmdSave_Click);
    connect(ok_, &QPushButton::clicked, this, &frmUncertainty::cmdOK_Click);
    connect(help, &QPushButton::clicked, this, &frmUncertainty::cmdHelp_Click);

    // ModelComputed is meant for a model that changed after a run and sets computedSince_. At
    // opening there is no earlier run to be out of date, so the flag is cleared again.
    ModelComputed();
    computedSince_ = false;
    ShowOutput(-1);
    FitAnalysisWindow(this, ok_, {top, bottom});
    run_->setFocus();
}

// The run, a child, stops and lets go of its threads as it is deleted.
frmUncertainty::~frmUncertainty() = default;

bool frmUncertainty::Running() const { return job_->Running(); }

// Lists the inputs anew for the model now in state_ and marks any held result as out of date.
// Factors are matched by input name: if inputs A and B had factors 3 and 10 and the new list is B
// and C, B keeps 10 and C gets its default. The factor of an input that drops out of the list is
// forgotten.
void frmUncertainty::ModelComputed() {
    // A factor the user chose stays with its input.
    // The inputs drawn are the chemical's as given.
    Model given = state_.model;
    if (state_.ChemicalAsGiven) given.Chemical = *state_.ChemicalAsGiven;
    std::vector<UncertainInput> fresh = UncertainInputs(given);
    std::vector<double> cf;
    for (const UncertainInput& in : fresh) {
        // The lookup needs the old candidates_ and cf_, which are parallel by index, so both are
        // replaced only after the loop and always together.
        const int earlier = FindUncertainInput(candidates_, in.name);
        cf.push_back(earlier >= 0 ? cf_[std::size_t(earlier)] : in.defaultCf);
    }
    candidates_ = std::move(fresh);
    cf_ = std::move(cf);
    name_->setFullText(QString::fromStdString(state_.model.Chemical.ChemName));
    // The runs are in the environment in use; the title bar says which.
    setWindowTitle(kTitle + QStringLiteral(" in ") + QString::fromStdString(state_.model.Environment.EnvName));
    computedSince_ = true;
    FillInputs();
    ShowState();
}

// Tells whether the held result differs from what Run would now be asked for. Without a result
// there is nothing to be out of date.
bool frmUncertainty::OutOfDate() const {
    if (!result_.ok) return false;
    // The factors are compared by value, so changing one from 3 to 5 and back to 3 clears the
    // notice again. computedSince_ is a plain flag and stays set until the next run starts.
    if (computedSince_ || cf_ != result_.cf) return true;
    double n = 0;
    std::uint64_t seed = 0;
    // A box that cannot be read counts as changed, so the notice also shows while a box is empty
    // in the middle of an edit.
    return !ReadWhole(samples_->text(), &n) || long(n) != result_.samples || !ReadSeed(seed_->text(), &seed) ||
           seed != resultSeed_;
}

void frmUncertainty::FillInputs() {
    // Setting items emits itemChanged, which InputChanged would take for edits by the user; the
    // blocker holds the signals back for the whole fill.
    const QSignalBlocker quiet(inputs_);
    inputs_->setRowCount(int(candidates_.size()));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const UncertainInput& in = candidates_[i];
        QTableWidgetItem* name = ReadOnlyItem(QString::fromStdString(in.label), Qt::AlignLeft | Qt::AlignVCenter);
        name->setToolTip(QString::fromStdString(in.name));
        inputs_->setItem(int(i), 0, name);
        inputs_->setItem(int(i), 1, ReadOnlyItem(FN(in.value), right));
        // The cell shows the factor rounded to float, while cf_ keeps the double. The run and
        // OutOfDate use cf_, never the cell's text.
        auto* cf = new QTableWidgetItem(G(float(cf_[i])));
        cf->setTextAlignment(right);
        cf->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        inputs_->setItem(int(i), 2, cf);
    }
    NameRowHeaders(inputs_);
}

// Takes over an edited confidence factor if it is a number from 1 to 100, both ends included;
// otherwise puts the kept factor back in the cell and tells the user. Entering 0.5 where 3 was
// kept shows 3 again.
void frmUncertainty::InputChanged(QTableWidgetItem* item) {
    if (item->column() != 2) return;
    const std::size_t row = std::size_t(item->row());
    if (row >= cf_.size()) return;
    const FieldValue v = ParseFieldValue(item->text().toStdString());
    const bool good = v.status == FieldParse::Ok && v.exact >= 1 && v.exact <= 100;
    // The setText calls below would emit itemChanged and enter this method again. On that second
    // pass the rounded text would be read back and replace the exact factor in cf_.
    const QSignalBlocker quiet(inputs_);
    if (good) {
        cf_[row] = v.exact;
        item->setText(G(float(v.exact)));
        ShowState();
        return;
    }
    // The factor stays as it was; the message waits until the cell's editor
    // has closed, so it does not take the focus from an editor mid-commit.
    item->setText(G(float(cf_[row])));
    const QString label = QString::fromStdString(candidates_[row].label);
    const QString kept = G(float(cf_[row]));
    // The label and the factor are copied into the lambda because the list may have been rebuilt
    // by the time it runs; for the same reason the row is checked again before it is selected.
    // With this as context, the call is dropped if the window is deleted first.
    QTimer::singleShot(0, this, [this, label, kept, row] {
        Tell(QStringLiteral("The confidence factor entered for\r\n%1\r\nis outside the allowed range. It must be a "
                            "number\r\nfrom 1 to 100 (1 holds the input at its value).\r\nThe factor stays %2.")
                 .arg(label, kept),
             QStringLiteral("Confidence Factor"));
        if (row < std::size_t(inputs_->rowCount())) inputs_->setCurrentCell(int(row), 2);
        inputs_->setFocus();
    });
}

// Run and Cancel follow the job, while saving, copying and pictures follow the held result, so an
// earlier result can still be saved during a new run.
void frmUncertainty::ShowState() {
    const bool running = Running();
    run_->setEnabled(!running);
    cancel_->setEnabled(running && !job_->Cancelling());
    save_->setEnabled(result_.ok);
    copy_->setEnabled(result_.ok);
    picture_->setEnabled(result_.ok);
    const bool stale = OutOfDate();
    QString text;
    // If the chemical itself changed, the notice names the one the results belong to, since the
    // window's name line already shows the new one. Any other change gets the general text.
    if (stale && resultChemical_ != state_.model.Chemical.ChemName) {
        text = QStringLiteral("These results are of %1 and out of date: Run computes them for this chemical.")
                   .arg(QString::fromStdString(resultChemical_));
    } else if (stale) {
        text = QStringLiteral(
            "These results are out of date: the inputs changed after the run. Run again to bring "
            "them up to date.");
    }
    outOfDate_->setText(text);
    outOfDate_->setVisible(stale);
}

// Shows result_ in the table and charts, keeping the selected row where the new table still has
// it. On the first fill currentRow is -1, which selects row 0.
void frmUncertainty::FillOutputs() {
    // With signals on, currentCellChanged could draw charts in the middle of the fill.
    const QSignalBlocker quiet(outputs_);
    outputs_->setRowCount(int(result_.outputs.size()));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (std::size_t i = 0; i < result_.outputs.size(); ++i) {
        const UncertainOutput& out = result_.outputs[i];
        const int r = int(i);
        QTableWidgetItem* name = ReadOnlyItem(OutputCaption(out), Qt::AlignLeft | Qt::AlignVCenter);
        name->setToolTip(OutputCaption(out));
        outputs_->setItem(r, 0, name);
        const double values[6] = {out.value, out.p2_5, out.p50, out.p97_5, out.cf, out.cfAnalytic};
        for (int c = 0; c < 6; ++c) outputs_->setItem(r, c + 1, ReadOnlyItem(Cell(values[c]), right));
    }
    NameRowHeaders(outputs_);
    const int keep = outputs_->currentRow();
    const int row = keep >= 0 && keep < outputs_->rowCount() ? keep : 0;
    if (outputs_->rowCount() > 0) outputs_->selectRow(row);
    // Called directly, because the blocker holds back the signal and because the same row now
    // stands for new results, which the row comparison in the connection would skip.
    ShowOutput(outputs_->rowCount() > 0 ? row : -1);
}

// Draws both charts for one output. An index of -1, or one past the outputs, gives the placeholder
// charts.
void frmUncertainty::ShowOutput(int index) {
    if (index < 0 || std::size_t(index) >= result_.outputs.size()) {
        for (QChartView* view : {histogram_, shares_}) {
            // One empty chart per view: each view owns its chart and ReplaceChart deletes it
            // later, so a shared one would be deleted twice.
            auto* empty = new QChart;
            empty->legend()->hide();
            empty->setTitle(QStringLiteral("No results yet"));
            ReplaceChart(view, empty, QStringLiteral("No results yet: Run draws the samples."));
        }
        return;
    }
    const UncertainOutput& out = result_.outputs[std::size_t(index)];
    QString words;
    const LogHistogram histogram =
        std::size_t(index) < histograms_.size() ? histograms_[std::size_t(index)] : LogHistogram{};
    QChart* chart = NewHistogramChart(out, histogram, &words);
    // The histogram's words must be handed over here, before the next call writes the shares'
    // description into the same string.
    ReplaceChart(histogram_, chart, words);
    chart = NewSharesChart(result_, out, &words);
    // As tall as its names need: the content scrolls when the window has no room.
    shares_->setMinimumHeight(std::max(shares_->minimumSizeHint().height(),
                                       int(std::ceil(chart->minimumHeight())) + 2 * shares_->frameWidth()));
    ReplaceChart(shares_, chart, words);
}

// Checks the boxes, builds the settings and starts the job. The first check that fails tells the
// user and stops, so a rejected box leaves the earlier result, the progress bar and the status as
// they were.
void frmUncertainty::cmdRun_Click() {
    if (Running()) return;
    double n = 0;
    if (!ReadWhole(samples_->text(), &n) || n < kMinSamples || n > kMaxSamples) {
        Tell(QStringLiteral("The number of samples must be a whole number\r\nfrom 100 to 1000000. Please enter a "
                            "valid number."),
             QStringLiteral("Number of Samples"));
        samples_->setFocus();
        samples_->selectAll();
        return;
    }
    std::uint64_t seed = 0;
    if (!ReadSeed(seed_->text(), &seed)) {
        Tell(QStringLiteral("The seed must be a whole number\r\nfrom 0 to 18446744073709551615. Please enter a "
                            "valid number."),
             QStringLiteral("Seed"));
        seed_->setFocus();
        seed_->selectAll();
        return;
    }
    if (candidates_.empty()) {
        Tell(QStringLiteral("This chemical has no inputs that can be varied."), kTitle);
        return;
    }

    UncertaintySettings settings;
    // The cast is exact: n has passed ReadWhole and the range check, so it is whole and no larger
    // than kMaxSamples.
    settings.samples = long(n);
    settings.seed = seed;
    settings.stream = UncertaintyStream(state_.model.Chemical.ChemName);
    settings.cf = cf_;
    settings.screening = true;
    settings.keepSamples = true;
    if (state_.ChemicalAsGiven) {
        // The stored inputs are drawn; each draw is re-expressed at the
        // environment's temperature, as the model's chemical was.
        settings.asGiven = &*state_.ChemicalAsGiven;
        settings.reexpress = ReexpressionIn(EnergiesOf(state_.ChemicalEnergies), state_.EnvironmentInUse);
    }
    // Progress, status and timer change only after the job has accepted the start, so a refused
    // start leaves no sign of a run on the window.
    if (!job_->Start(state_.model, settings)) return;
    computedSince_ = false;
    progress_->setRange(0, int(settings.samples));
    progress_->setValue(0);
    status_->setText(QStringLiteral("Drawing %1 samples\u2026").arg(settings.samples));
    poll_->start();
    // This must follow Start, since ShowState asks the job whether it is running. Focus then goes
    // to Cancel because Run has just been disabled.
    ShowState();
    cancel_->setFocus();
}

// Handles the three ways a run can end: cancelled, failed or completed. The first two empty the
// progress bar and leave result_ and its companions alone, so the table and charts keep showing
// the earlier run.
void frmUncertainty::RunFinished() {
    poll_->stop();
    UncertaintyResult ended = job_->TakeResult();
    if (ended.cancelled) {
        progress_->setValue(0);
        status_->setText(result_.ok ? QStringLiteral("Run cancelled: nothing of it is kept. The results below are "
                                                     "those of the run before.")
                                    : QStringLiteral("Run cancelled: nothing of it is kept."));
    } else if (!ended.ok) {
        progress_->setValue(0);
        status_->setText(QString());
        const QString problem = QString::fromStdString(ended.problem);
        Tell(problem.isEmpty() ? QStringLiteral("The uncertainty analysis could not be run.") : problem, kTitle);
    } else {
        progress_->setValue(progress_->maximum());
        result_ = std::move(ended);
        histograms_ = job_->TakeHistograms();
        // The chemical's name and the seed come from the job, not from state_ or the seed box,
        // since either may have changed while the samples were drawn.
        resultChemical_ = job_->model().Chemical.ChemName;
        resultSeed_ = job_->settings().seed;
        QString said = QStringLiteral("%1 samples, %2 used.").arg(result_.samples).arg(result_.used);
        if (result_.faulted > 0)
            said += QStringLiteral(" %1 left out: their calculation faulted.").arg(result_.faulted);
        if (result_.redrawn > 0)
            said += QStringLiteral(" %1 draws outside the input rules were drawn again.").arg(result_.redrawn);
        status_->setText(said);
        FillOutputs();
    }
    // Comes after result_ is settled, since the buttons and the notice depend on it.
    ShowState();
    // Set by cmdOK_Click when OK was pressed during a run. It is cleared before closing, so that a
    // later run in the same window object would not close it unasked.
    if (closeWhenStopped_) {
        closeWhenStopped_ = false;
        accept();
    } else {
        run_->setFocus();
    }
    emit runEnded();
}

// Only asks the job to stop. The run counts as ended when RunFinished is called; until then
// ShowState keeps Run disabled, and Cancel too once the job reports that it is cancelling.
void frmUncertainty::cmdCancel_Click() {
    if (!Running()) return;
    job_->Cancel();
    status_->setText(QStringLiteral("Cancelling\u2026"));
    ShowState();
}

void frmUncertainty::reject() {
    // Esc stops a run; with none running it leaves the window as OK does.
    if (Running()) {
        cmdCancel_Click();
        return;
    }
    ok_->click();
}

// Closes at once when idle. During a run it only notes the wish to close and cancels; RunFinished
// then calls accept.
void frmUncertainty::cmdOK_Click() {
    if (Running()) {
        // The window closes once the run has let go of its threads.
        closeWhenStopped_ = true;
        cmdCancel_Click();
        return;
    }
    accept();
}

void frmUncertainty::cmdCopy_Click() {
    // The whole table with its headings, whatever row is selected.
    QString text =
        kOutputHeadings.join(QLatin1Char('\t')).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
    // The selection is cleared so that the copy covers every row, then put back. Signals are
    // blocked meanwhile, so the charts are not redrawn for a selection that ends where it began.
    const int row = outputs_->currentRow();
    {
        const QSignalBlocker quiet(outputs_);
        outputs_->clearSelection();
        text += GridCopyText(outputs_);
        if (row >= 0) outputs_->selectRow(row);
    }
    QApplication::clipboard()->setText(text);
}

// Suggests a file name from the chemical the results belong to, which may no longer be the one in
// the model. An empty path means the user gave no name, and nothing is written.
void frmUncertainty::cmdSave_Click() {
    if (!result_.ok) return;
    band_->setGrey();
    const QString path =
        AskCsvFileName(this, QStringLiteral("Save Uncertainty Results"),
                       QString::fromStdString(resultChemical_) + QStringLiteral(" - Uncertainty"), true);
    band_->restore();
    if (!path.isEmpty()) SaveResults(path);
}

// Writes the held result as a workbook or as CSV, depending on the path. Both writers return an
// empty string on success and the reason otherwise; a reason is shown to the user and gives false.
bool frmUncertainty::SaveResults(const QString& path) {
    std::string failure;
    {
        // The inner block ends the busy cursor before any message appears, so the user does not
        // answer it under a wait cursor.
        BusyCursor busy;
        failure = IsWorkbookPath(path) ? WriteUncertaintyWorkbook(path, result_, resultChemical_, resultSeed_)
                                       : WriteFileAtomically(QFile::encodeName(path).toStdString(),
                                                             UncertaintyCsvText(result_, resultChemical_, resultSeed_));
    }
    if (failure.empty()) return true;
    Tell(QStringLiteral("The results could not be saved to\r\n") + path + QStringLiteral("\r\n\r\n") +
             QString::fromStdString(failure) + QStringLiteral("\r\n\r\nAny earlier file of that name is unchanged."),
         QStringLiteral("Save Uncertainty Results"));
    return false;
}

void frmUncertainty::cmdHelp_Click() {
    band_->setGrey();
    ok_->setFocus();
    OpenHelpTopic(state_, this, band_, QStringLiteral("UNCERTAINTY"));
}

// Shows a warning over this window and records the button chosen, as text, in the shared
// validation state.
void frmUncertainty::Tell(const QString& text, const QString& title) {
    const int answer = ShowMessage(this, text, title, StyleWarning);
    state_.Validation.Answer = std::to_string(answer);
}

}  // namespace quarn
