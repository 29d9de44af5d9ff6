/*
 * Computes persistence and travel distance for the current chemical and the reference chemicals
 * and shows them as a table and a logarithmic scatter plot, which can be copied, saved or painted
 * on a page. The constructor computes first, since FillTable, FillPlot and SaveData read the
 * stored computed_, result_ and references_. When computed_ is false, problem_ is shown in place
 * of result_, and the references are still plotted. The plot's labels are collected while the
 * points are added and placed together at the end. PaintPage reuses the window's table, texts and
 * chart, so it needs them laid out.
 */
#include "gui/analysis/frmScreening.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "gui/analysis/AnalysisFrame.h"
#include "gui/analysis/AnalysisWorkbooks.h"
#include "gui/analysis/PlotLabels.h"
#include "gui/graphics/PictureMenu.h"
#include "gui/help/HelpViewer.h"
#include "gui/views/GridCopy.h"
#include "gui/views/ViewGrid.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/CsvSaveDialog.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/FixedView.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {
namespace {

const QString kTitle = QStringLiteral("Persistence and Transport");
const QString kModes[3] = {QStringLiteral("Air"), QStringLiteral("Water"), QStringLiteral("Soil")};

// The longest chemical name the plot writes beside its point; the whole name
// is in the label's tooltip, the window's name line and the plot's
// description.
constexpr int kPlotNameChars = 32;

// A name of 32 characters is kept whole; one of 33 becomes its first 31 and an ellipsis, 32 again.
QString PlotName(const QString& name) {
    return name.size() <= kPlotNameChars ? name : name.left(kPlotNameChars - 1) + QChar(0x2026);
}

// A logarithmic axis whose ticks are the powers of ten from lo to hi,
// written in the program's number format (0.100, 1.00, 10.0, 100,
// 1.00E+05): the log axis places the points and draws nothing; the category
// axis beside it, on the decimal logarithm of the same range, draws the line,
// the ticks, their texts and the grid.
void AddPowerAxis(QChart* chart, Qt::Alignment side, const QString& title, double lo, double hi,
                  QLogValueAxis*& placing) {
    placing = new QLogValueAxis(chart);
    placing->setBase(10);
    placing->setRange(lo, hi);
    placing->setVisible(false);
    chart->addAxis(placing, side);
    auto* shown = new QCategoryAxis(chart);
    shown->setObjectName(QStringLiteral("PowerAxis"));
    shown->setTitleText(title);
    // lo and hi must be powers of ten, as LogRange returns them. Rounding makes up for log10
    // giving a hair less than the whole number, where a plain cast would lose a decade: 0.1 and
    // 1000 give -1 and 3.
    const int first = int(std::lround(std::log10(lo)));
    const int last = int(std::lround(std::log10(hi)));
    shown->setRange(first, last);
    shown->setStartValue(first);
    shown->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Every power when there is room, else every second or third one; across
    // the plot, where the labels stand side by side, at most five of them.
    const int span = last - first;
    // Across, a span of 4 decades gives step 1 and 5 labels, 5 gives step 2 and 3 labels, 8 gives
    // step 2 and 5 labels, 9 gives step 3 and 4 labels. Upwards, steps of 2 begin at a span of 9
    // and steps of 3 at 13.
    const int step = side == Qt::AlignBottom ? std::max(1, (span + 3) / 4) : span > 12 ? 3 : span > 8 ? 2 : 1;
    // A label is never cut short: the steps above leave it its room.
    shown->setTruncateLabels(false);
    for (int k = first; k <= last; ++k) {
        // Counting starts at first, so the lowest power has its tick while the highest may go
        // without: from 0 to 5 in steps of 2, the ticks are at 0, 2 and 4.
        if ((k - first) % step != 0) continue;
        shown->append(FN(std::pow(10.0, k)), k);
    }
    chart->addAxis(shown, side);
}

// Powers of ten that hold every value with room for the labels.
std::pair<double, double> LogRange(const std::vector<double>& values) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (double v : values) {
        // Written as !(v > 0) so that a NaN is skipped too, along with zero and negative values,
        // which have no logarithm.
        if (!(v > 0) || !std::isfinite(v)) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (lo > hi) return {0.1, 10};
    // Halving and tripling before rounding outwards keeps points off the frame: 3 and 400 give 1.5
    // and 1200, hence 1 to 10000, and a smallest value of exactly 1 starts the axis at 0.1.
    return {std::pow(10.0, std::floor(std::log10(lo / 2))), std::pow(10.0, std::ceil(std::log10(hi * 3)))};
}

// One series per point, because marker size, colour and label format are set here for a series as
// a whole. The chart owns it once it is added; the caller must still attach the axes, which works
// only after addSeries.
QScatterSeries* Point(QChart* chart, double x, double y, const QString& label, const QColor& colour, qreal size) {
    auto* s = new QScatterSeries(chart);
    s->append(x, y);
    s->setMarkerSize(size);
    s->setColor(colour);
    s->setBorderColor(colour.darker(150));
    s->setPointLabelsFormat(label);
    s->setPointLabelsVisible(!label.isEmpty());
    s->setPointLabelsClipping(false);
    s->setPointLabelsColor(colour.darker(170));
    chart->addSeries(s);
    return s;
}

}  // namespace

frmScreening::frmScreening(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    BusyCursor busy;
    setObjectName(QStringLiteral("frmScreening"));
    setWindowFlags(kFixedDialogFlags);
    setModal(true);
    setWindowTitle(kTitle);
    if (parent) {
        QPalette p = palette();
        p.setColor(QPalette::Window, parent->palette().color(QPalette::Window));
        setPalette(p);
    }

    const ScreeningOutcome own = ComputeScreening(state_.model);
    computed_ = own.ok;
    if (own.ok) {
        result_ = own.result;
    } else {
        problem_ = QString::fromStdString(DescribeScreeningFault(own.fault));
    }
    references_ = ComputeReferences(state_.Session.DatabasePath, state_.EnvironmentInUse);

    const AnalysisFrame frame = MakeAnalysisFrame(this, kTitle, QString::fromStdString(state_.model.Chemical.ChemName));
    band_ = frame.band;
    QVBoxLayout* body = frame.body;

    auto* middle = new QHBoxLayout;
    middle->setSpacing(12);
    body->addLayout(middle, 1);

    // Left: the table, the largest values, the references left out, the buttons.
    auto* left = new QVBoxLayout;
    grid_ = MakeGrid(QStringLiteral("grdScreening"), 4, 4, {1500, 1300, 1300, 1700}, this);
    grid_->setAccessibleName(QStringLiteral("Persistence and travel distance by emission mode"));
    PaintGridBackground(grid_, this);
    MakeGridCopyable(grid_);
    FillTable();
    left->addWidget(grid_);

    lblOverall_ = new QLabel(this);
    lblOverall_->setObjectName(QStringLiteral("lblOverall"));
    lblOverall_->setWordWrap(true);
    lblOverall_->setFixedWidth(grid_->width());
    if (computed_) {
        lblOverall_->setText(QStringLiteral("Pov = %1 d, the largest of the three modes.\nCTD = %2 km, the larger of "
                                            "air and water.")
                                 .arg(FN(result_.PovD), FN(result_.CtdKm)));
    } else {
        lblOverall_->setText(problem_);
    }
    left->addWidget(lblOverall_);

    lblMissing_ = new QLabel(this);
    lblMissing_->setObjectName(QStringLiteral("lblMissing"));
    lblMissing_->setWordWrap(true);
    lblMissing_->setFixedWidth(grid_->width());
    lblMissing_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QStringList notes;
    if (!references_.missing.isEmpty()) {
        notes.append(QStringLiteral("Reference chemicals not in the database, left out: ") +
                     references_.missing.join(QStringLiteral("; ")) + QLatin1Char('.'));
    }
    if (!references_.failed.isEmpty()) {
        notes.append(QStringLiteral("Reference chemicals that could not be computed, left out: ") +
                     references_.failed.join(QStringLiteral("; ")));
    }
    if (!references_.storeProblem.isEmpty()) notes.append(references_.storeProblem);
    lblMissing_->setText(notes.join(QLatin1Char('\n')));
    lblMissing_->setToolTip(lblMissing_->text());
    left->addWidget(lblMissing_, 1);

    QPushButton* copy = NewDialogButton(this, QStringLiteral("cmdCopy"), QStringLiteral("&Copy"), Twips(1095));
    QPushButton* picture = NewDialogButton(this, QStringLiteral("cmdPicture"), QStringLiteral("&Picture"), Twips(1095));
    QPushButton* save =
        NewDialogButton(this, QStringLiteral("cmdSaveData"), QStringLiteral("Save &Data") + QChar(0x2026), Twips(1095));
    QPushButton* ok = NewDialogButton(this, QStringLiteral("cmdOK"), QStringLiteral("O&K"), Twips(1095));
    QPushButton* help = NewDialogButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"), Twips(1095));
    for (QPushButton* b : {copy, picture, save, ok, help}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    copy->setToolTip(QStringLiteral("Copy the table, tab-separated"));
    save->setToolTip(QStringLiteral("Save the table and the plotted points as a CSV file or a workbook"));
    ok->setDefault(true);
    frame.buttons->addWidget(copy);
    frame.buttons->addWidget(picture);
    frame.buttons->addWidget(save);
    frame.buttons->addStretch(1);
    frame.buttons->addWidget(ok);
    frame.buttons->addWidget(help);
    middle->addLayout(left, 0);

    // Right: the plot.
    plot_ = NewAnalysisChart(this, QStringLiteral("chtScreening"),
                             QStringLiteral("Plot of persistence against travel distance"), 8400, 6300);
    FillPlot();
    AddPictureMenu(plot_, QStringLiteral("Persistence"));
    {
        // The Picture button offers the same two actions as the plot's own menu.
        auto* menu = new QMenu(picture);
        menu->setObjectName(QStringLiteral("PictureMenu"));
        FillPictureMenu(menu, plot_, QStringLiteral("Persistence"));
        picture->setMenu(menu);
    }
    middle->addWidget(plot_, 1, Qt::AlignTop);

    connect(copy, &QPushButton::clicked, this, &frmScreening::cmdCopy_Click);
    connect(save, &QPushButton::clicked, this, &frmScreening::cmdSaveData_Click);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, &frmScreening::cmdHelp_Click);

    FitAnalysisWindow(this, ok, {middle});
    ok->setFocus();
}

frmScreening::~frmScreening() = default;

// Closing the window from its title bar arrives here too. Clicking OK runs accept, so exec()
// returns Accepted whichever way the user leaves; the button is found by its object name, which
// therefore must stay cmdOK.
void frmScreening::reject() {
    // Esc leaves the window as OK does.
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("cmdOK"))) ok->click();
}

// Row 0 and column 0 hold the headings, so a mode stands in the row one above its index: air 1,
// water 2, soil 3. When nothing was computed, the mode names stay and the value cells are not set;
// PaintPage passes over cells without text.
void frmScreening::FillTable() {
    SetCell(grid_, 0, 0, QStringLiteral("Emission to"), Qt::AlignLeft | Qt::AlignVCenter, true);
    SetCell(grid_, 0, 1, QStringLiteral("Pov (d)"), Qt::AlignRight | Qt::AlignVCenter, true);
    SetCell(grid_, 0, 2, QStringLiteral("CTD (km)"), Qt::AlignRight | Qt::AlignVCenter, true);
    SetCell(grid_, 0, 3, QStringLiteral("Export by air (%)"), Qt::AlignRight | Qt::AlignVCenter, true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int mode = 0; mode < 3; ++mode) {
        SetCell(grid_, mode + 1, 0, kModes[mode], Qt::AlignLeft | Qt::AlignVCenter, true);
        if (!computed_) continue;
        SetCell(grid_, mode + 1, 1, FN(result_.PovModeD[static_cast<std::size_t>(mode)]), right);
    }
    if (computed_) {
        // CTD is defined for the air and the water mode, the export for the air mode.
        SetCell(grid_, 1, 2, FN(result_.CtdAirKm), right);
        SetCell(grid_, 2, 2, FN(result_.CtdWaterKm), right);
        SetCell(grid_, 1, 3, FN(result_.ExportAirPercent), right);
    }
    FitGrid(grid_);
    NameGridHeaders(grid_, 1);
}

// Order matters here: the values fix the ranges, the ranges fix the axes, and a series must be in
// the chart before it can be attached to them. The chart is rebuilt whole on each call.
void frmScreening::FillPlot() {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 16, 4));
    // The view lets go of its earlier chart (the one it made for itself, or
    // an earlier plot), not deletes it, when it takes this one.
    QChart* earlier = plot_->chart();
    plot_->setChart(chart);
    delete earlier;

    const QString chemName = QString::fromStdString(state_.model.Chemical.ChemName);
    std::vector<double> xs, ys;
    for (const ReferencePoint& r : references_.points) {
        xs.push_back(r.result.PovD);
        ys.push_back(r.result.CtdKm);
    }
    if (computed_) {
        xs.push_back(result_.PovD);
        ys.push_back(result_.CtdKm);
    }
    const auto [xMin, xMax] = LogRange(xs);
    const auto [yMin, yMax] = LogRange(ys);

    QLogValueAxis* xAxis = nullptr;
    QLogValueAxis* yAxis = nullptr;
    AddPowerAxis(chart, Qt::AlignBottom, QStringLiteral("Pov (d)"), xMin, xMax, xAxis);
    AddPowerAxis(chart, Qt::AlignLeft, QStringLiteral("CTD (km)"), yMin, yMax, yAxis);
    std::vector<PlotLabel> labels;
    // Records the position, colour and marker size of the series as they are now, so it is called
    // once those are final. The order of the calls is the order in which the labels compete for a
    // place.
    const auto label = [&labels](QScatterSeries* s, const QString& text, bool bold) {
        QFont f = s->pointLabelsFont();
        f.setBold(bold);
        labels.push_back({s->at(0), s, text, f, s->pointLabelsColor(), s->markerSize()});
    };
    // Both axes are the hidden logarithmic ones; the visible category axes count in powers and
    // would put the points elsewhere.
    auto attach = [&](QAbstractSeries* s) {
        s->attachAxis(xAxis);
        s->attachAxis(yAxis);
    };

    QStringList words;
    words.append(
        QStringLiteral("Overall persistence Pov (d) against travel distance CTD (km), both on logarithmic "
                       "scales."));

    // PCB 28 marks the boundaries: what lies above and right of both is POP-like.
    const ReferencePoint* boundary = nullptr;
    QScatterSeries* quadrant = nullptr;
    // boundary points into references_.points, which stays unchanged in this method. The first
    // entry of ReferenceChemicals() is the one that marks the boundary, so the order of that list
    // matters; if no point carries its label, boundary stays null.
    for (const ReferencePoint& r : references_.points)
        if (r.label == QLatin1String(ReferenceChemicals().front().label)) boundary = &r;
    if (boundary) {
        QPen dashed(QColor(90, 90, 90));
        dashed.setStyle(Qt::DashLine);
        dashed.setWidthF(1.2);
        auto* vertical = new QLineSeries(chart);
        vertical->append(boundary->result.PovD, yMin);
        vertical->append(boundary->result.PovD, yMax);
        vertical->setPen(dashed);
        auto* horizontal = new QLineSeries(chart);
        horizontal->append(xMin, boundary->result.CtdKm);
        horizontal->append(xMax, boundary->result.CtdKm);
        horizontal->setPen(dashed);
        for (QLineSeries* line : {vertical, horizontal}) {
            chart->addSeries(line);
            attach(line);
        }
        // The quadrant's name near its upper right corner.
        const double x = std::sqrt(std::max(boundary->result.PovD, xMin) * xMax);
        // Goes 12 % of the logarithmic distance down from the top: with yMax 10000 and a boundary
        // at 100, 100 to the power 0.12 is about 1.74, which puts the name near 5750.
        const double y = yMax / std::pow(yMax / std::max(boundary->result.CtdKm, yMin), 0.12);
        quadrant = Point(chart, x, y, QStringLiteral("POP-like"), QColor(150, 30, 30), 0.1);
        // The point is just a carrier for the text, so its marker is made invisible. The label
        // colour was set apart in Point and stays dark red for label to pick up.
        quadrant->setColor(Qt::transparent);
        quadrant->setBorderColor(Qt::transparent);
        attach(quadrant);
        words.append(QStringLiteral("Dashed boundary lines at the values of PCB 28: Pov %1 d and CTD %2 km; above "
                                    "and right of both is the POP-like quadrant.")
                         .arg(FN(boundary->result.PovD), FN(boundary->result.CtdKm)));
    } else {
        words.append(QStringLiteral("No boundary lines: PCB 28 is not among the reference chemicals."));
    }

    std::vector<std::pair<QScatterSeries*, QString>> referenceLabels;
    for (const ReferencePoint& r : references_.points) {
        // The chemical itself among the references, at its own place: its own
        // name says it once. Elsewhere (other values than the database's) the
        // reference keeps its name.
        const auto near = [](double a, double b) { return a > 0 && b > 0 && std::abs(std::log10(a / b)) < 0.005; };
        // near accepts a difference below 0.005 in log10, about 1.2 %: 100 and 101 differ by
        // 0.0043 and count as the same place, 100 and 102 by 0.0086 and don't. A zero or negative
        // value is never near, which also keeps the logarithm defined.
        const bool itself = computed_ && r.name.compare(chemName, Qt::CaseInsensitive) == 0 &&
                            near(r.result.PovD, result_.PovD) && near(r.result.CtdKm, result_.CtdKm);
        QScatterSeries* point =
            Point(chart, r.result.PovD, r.result.CtdKm, itself ? QString() : r.label, QColor(40, 90, 150), 8);
        attach(point);
        if (!itself) referenceLabels.emplace_back(point, r.label);
        // The strings go in by one arg call, so a percent sign with a digit inside a chemical name
        // is not taken for the next place marker.
        words.append(QStringLiteral("%1: Pov %2 d, CTD %3 km.").arg(r.name, FN(r.result.PovD), FN(r.result.CtdKm)));
    }
    if (computed_) {
        // Drawn last, so it lies on top of a reference at the same place.
        auto* own = Point(chart, result_.PovD, result_.CtdKm, PlotName(chemName), QColor(200, 30, 30), 13);
        QFont f = own->pointLabelsFont();
        f.setBold(true);
        own->setPointLabelsFont(f);
        attach(own);
        // The chemical's own name first: it gets the best place.
        label(own, chemName, true);
        // Position 1 is right after the sentence on the axes, ahead of the boundary and reference
        // sentences already in the list.
        words.insert(1, QStringLiteral("This chemical, %1: Pov %2 d, CTD %3 km.")
                            .arg(chemName, FN(result_.PovD), FN(result_.CtdKm)));
    } else {
        words.insert(1, QStringLiteral("This chemical, %1, could not be computed.").arg(chemName));
    }
    // The closed system and the references are those of the environment in use.
    const QString inEnvironment =
        QStringLiteral("Computed in %1.").arg(QString::fromStdString(state_.model.Environment.EnvName));
    chart->setTitle(inEnvironment);
    // Must follow the insert at position 1: done before it, the chemical's sentence would land
    // ahead of the one on the axes.
    words.prepend(inEnvironment);
    if (quadrant) label(quadrant, QStringLiteral("POP-like"), true);
    for (const auto& [point, text] : referenceLabels) label(point, text, false);
    // The labels are drawn apart from the series, placed clear of each other
    // and of the points.
    for (QAbstractSeries* s : chart->series())
        if (auto* scatter = qobject_cast<QScatterSeries*>(s)) scatter->setPointLabelsVisible(false);
    PlaceLabels(chart, std::move(labels));
    plot_->setAccessibleDescription(words.join(QLatin1Char(' ')));
}

// Paints from the live widgets: table cells, label texts and chart. y is the running position from
// the top in device units, moved on by the height of what has been drawn; the plot comes last and
// gets the rest. The caller's painter state is restored at the end.
void frmScreening::PaintPage(QPainter& painter, QPagedPaintDevice& device, const QStringList& heading) {
    if (!isVisible()) {
        // The plot lays out (its axes, its labels) only once shown: shown
        // where no one sees it.
        setAttribute(Qt::WA_DontShowOnScreen);
        show();
    }
    if (layout()) layout()->activate();
    // Handling posted events can post new ones, such as a layout after a resize, so one pass may
    // not be enough. Other waiting events, user input included, are handled here too.
    for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();

    painter.save();
    const QRectF page(0, 0, device.width(), device.height());
    QFont body = font();
    body.setPointSizeF(10);
    QFont bold = body;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(14);
    painter.setPen(Qt::black);
    qreal y = page.top();
    // Draws wrapped text in what is left of the page and moves y by the height really used, so a
    // long heading pushes down what follows.
    const auto line = [&](const QString& text, const QFont& f, int flags = Qt::AlignLeft) {
        painter.setFont(f);
        QRectF used;
        painter.drawText(QRectF(page.left(), y, page.width(), page.height() - y), flags | Qt::TextWordWrap, text,
                         &used);
        y += used.height();
    };
    line(kTitle, title, Qt::AlignHCenter);
    y += QFontMetricsF(body, &device).height() * 0.5;
    for (const QString& h : heading) line(h, body);
    line(QStringLiteral("Chemical: ") + QString::fromStdString(state_.model.Chemical.ChemName), bold);
    y += QFontMetricsF(body, &device).height() * 0.5;

    // The table, its columns in proportion to the window's.
    const QFontMetricsF fm(body, &device);
    const qreal rowHeight = fm.height() * 1.5;
    const qreal pad = fm.averageCharWidth();
    const qreal tableWidth = std::min(page.width(), fm.averageCharWidth() * 80);
    int gridWidth = 0;
    for (int c = 0; c < grid_->columnCount(); ++c) gridWidth += grid_->columnWidth(c);
    qreal x = page.left();
    std::vector<qreal> lefts;
    for (int c = 0; c < grid_->columnCount(); ++c) {
        lefts.push_back(x);
        // Window widths in the ratio 15:13:13:17 on a table 2900 wide give left edges at 0, 750,
        // 1400, 2050 and, added after the loop, the right edge 2900. The max avoids a division by
        // zero when the columns have no width.
        x += tableWidth * grid_->columnWidth(c) / std::max(gridWidth, 1);
    }
    lefts.push_back(x);
    const qreal top = y;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        for (int c = 0; c < grid_->columnCount(); ++c) {
            const QTableWidgetItem* item = grid_->item(r, c);
            if (!item || item->text().trimmed().isEmpty()) continue;
            painter.setFont(item->font().bold() ? bold : body);
            const QRectF cell(lefts[std::size_t(c)] + pad, y,
                              lefts[std::size_t(c) + 1] - lefts[std::size_t(c)] - 2 * pad, rowHeight);
            painter.drawText(cell, int(item->textAlignment()), item->text().trimmed());
        }
        y += rowHeight;
    }
    QPen pen(Qt::gray);
    pen.setWidthF(std::max(1.0, device.logicalDpiX() / 150.0));
    painter.setPen(pen);
    for (int r = 0; r <= grid_->rowCount(); ++r)
        painter.drawLine(QPointF(lefts.front(), top + r * rowHeight), QPointF(lefts.back(), top + r * rowHeight));
    // y still stands at the table's lower edge here, so the upright lines must be drawn before it
    // moves on.
    for (qreal at : lefts) painter.drawLine(QPointF(at, top), QPointF(at, y));
    painter.setPen(Qt::black);
    y += fm.height() * 0.5;
    line(lblOverall_->text(), body);
    if (!lblMissing_->text().isEmpty()) line(lblMissing_->text(), body);
    y += fm.height();

    // The plot, as large as the rest of the page allows, drawn as lines
    // and text.
    if (QChart* chart = plot_->chart()) {
        const QRectF source = chart->sceneBoundingRect();
        const qreal room = page.bottom() - y;
        // When the texts have filled the page there is no room, and the plot is left out rather
        // than drawn with a scale of zero or less.
        if (!source.isEmpty() && room > 0) {
            // The smaller ratio keeps the plot's shape and fits both ways: a chart of 560 by 420
            // on a page 1000 wide with 600 left is scaled by 1.43 to 800 by 600 and starts 100
            // from the left.
            const qreal scale = std::min(page.width() / source.width(), room / source.height());
            const QRectF target(page.left() + (page.width() - source.width() * scale) / 2, y, source.width() * scale,
                                source.height() * scale);
            chart->scene()->render(&painter, target, source);
        }
    }
    painter.restore();
}

void frmScreening::cmdCopy_Click() {
    // The whole table, whatever cells were selected.
    grid_->clearSelection();
    QApplication::clipboard()->setText(GridCopyText(grid_));
}

// The workbook and the CSV text get the same data; own is null when the chemical could not be
// computed, and the references are passed on all the same. The two functions hold path, the names
// and points by reference, so they must be called before SaveData returns.
bool frmScreening::SaveData(const QString& path) {
    const std::string chemName = state_.model.Chemical.ChemName;
    const std::string envName = state_.model.Environment.EnvName;
    const ScreeningResult* own = computed_ ? &result_ : nullptr;
    std::vector<ScreeningPoint> points;
    for (const ReferencePoint& r : references_.points) points.push_back({r.name.toStdString(), r.result});
    return SaveAnalysisData(
        this, state_, path, QStringLiteral("Save Data"),
        [&] { return WriteScreeningWorkbook(path, chemName, envName, own, points); },
        [&] { return ScreeningCsvText(chemName, envName, own, points); });
}

void frmScreening::cmdSaveData_Click() {
    const QString path =
        AskCsvFileName(this, QStringLiteral("Save Data"),
                       QString::fromStdString(state_.model.Chemical.ChemName) + QStringLiteral(" - ") + kTitle, true);
    // An empty path means no file was chosen, so nothing is saved.
    if (!path.isEmpty()) SaveData(path);
}

void frmScreening::cmdHelp_Click() {
    band_->setGrey();
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("cmdOK"))) ok->setFocus();
    OpenHelpTopic(state_, this, band_, QStringLiteral("SCREENING"));
}

}  // namespace quarn
