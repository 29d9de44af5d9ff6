/*
 * Shows how the amounts of a chemical in air, water, soil and sediment rise while an emission
 * lasts and fall after it stops, as a plot and a table of characteristic times. The constructor
 * computes the characteristic times once, builds the widgets, then draws a first course from the
 * default times. Each later press of Draw reads the boxes into a scenario in hours, computes the
 * course and stores it with the axis settings; Plot then turns that stored state into the chart
 * and its spoken description. The axis buttons, the description and the saved file work from this
 * stored course, not from the boxes, so an edit counts for nothing until Draw succeeds.
 */
#include "gui/analysis/frmTimeCourse.h"

#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/rules/FieldRules.h"
#include "core/text/FormatNumber.h"
#include "gui/analysis/AnalysisFrame.h"
#include "gui/analysis/AnalysisWorkbooks.h"
#include "gui/graphics/PictureMenu.h"
#include "gui/help/HelpViewer.h"
#include "gui/views/GridCopy.h"
#include "gui/views/ViewGrid.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/CsvSaveDialog.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/FailureAction.h"
#include "gui/widgets/FixedView.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {
namespace {

// Besides the window title and the band, this names the plot's picture menu and ends the file name
// offered by Save Data, so changing it changes those too.
const QString kTitle = QStringLiteral("Time Course");
const QString kSaveTitle = QStringLiteral("Save Data");

// The table's rows: the total first, then the compartments.
constexpr int kRowParts[kTimeCourseParts] = {kTimeCourseTotal, 0, 1, 2, 3};

// The four characteristic times, in the order of CharacteristicTimeFields.
const QString kTimeNames[kCharacteristicTimeFieldCount] = {
    QStringLiteral("Rise to 50 %"), QStringLiteral("Rise to 95 %"), QStringLiteral("Fall to 50 %"),
    QStringLiteral("Fall to 5 %")};

// A time or an amount as the window shows it; a part that has no such time
// says so.
QString Shown(double value) { return std::isfinite(value) ? FN(value) : QStringLiteral("n/a"); }

QString PartName(int part) { return QString::fromLatin1(TimeCoursePartName(part)); }

// Stores the enumerator as each item's data, which UnitOf reads back, so the caption can change
// without affecting the calculation.
QComboBox* NewUnitBox(QWidget* parent, const QString& name, const QString& spoken, TimeUnit initial) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(spoken);
    for (TimeUnit u : {TimeUnit::Hours, TimeUnit::Days, TimeUnit::Years})
        box->addItem(UnitName(u), static_cast<int>(u));
    // Uses the enumerator's value as a list index, which holds only while the loop above lists the
    // units in the order of their values, from 0. Reordering that list alone would preselect the
    // wrong unit.
    box->setCurrentIndex(static_cast<int>(initial));
    return box;
}

TimeUnit UnitOf(const QComboBox* box) { return static_cast<TimeUnit>(box->currentData().toInt()); }

// The unit the table starts in: the one that writes the longest of the
// chemical's times best. Under three days in hours, under three years in
// days, else in years (a metal's 8.81E+05 d reads as 2412 years).
TimeUnit TableUnitFor(const CharacteristicTimesResult& times) {
    // Stays 0 when no part has a finite time, and the table then starts in hours.
    double longest = 0;
    for (const CharacteristicTimes& part : times.parts)
        for (const auto& field : CharacteristicTimeFields(part))
            if (std::isfinite(field.value)) longest = std::max(longest, field.value);
    // The comparison is strict: a longest time of 71 h stays in hours, while exactly 72 h already
    // moves the table to days.
    if (longest < 3 * kHoursPerDay) return TimeUnit::Hours;
    if (longest < 3 * kHoursPerYear) return TimeUnit::Days;
    return TimeUnit::Years;
}

// Two option buttons, linear and logarithmic, in a frame of their own.
QGroupBox* NewAxisFrame(QWidget* parent, const QString& name, const QString& title, const QString& linearName,
                        const QString& linearCaption, const QString& logName, const QString& logCaption,
                        QRadioButton*& log) {
    // Radio buttons exclude each other within one parent. Without a separate frame for each axis,
    // choosing a logarithmic time axis would switch off the choice made for the amounts.
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    auto* linear = new QRadioButton(linearCaption, frame);
    linear->setObjectName(linearName);
    // The logarithmic button alone is handed back through the reference. The linear one is its
    // opposite, so reading or watching this one is enough to know the axis.
    log = new QRadioButton(logCaption, frame);
    log->setObjectName(logName);
    // Said with the axis it sets: "Time axis linear".
    linear->setAccessibleName(title + QStringLiteral(" linear"));
    log->setAccessibleName(title + QStringLiteral(" logarithmic"));
    // Happens before any handler is connected, so this first choice triggers no redraw; Draw reads
    // the buttons itself when it makes the first plot.
    linear->setChecked(true);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(linear);
    row->addWidget(log);
    row->addStretch(1);
    return frame;
}

}  // namespace

frmTimeCourse::frmTimeCourse(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    // Lives until the constructor returns, so it covers the characteristic times and the first
    // course as well as the building of the widgets.
    BusyCursor busy;
    setObjectName(QStringLiteral("frmTimeCourse"));
    setWindowFlags(kFixedDialogFlags);
    setModal(true);
    // The course is that of the environment in use; the title bar says which.
    setWindowTitle(kTitle + QStringLiteral(" in ") + QString::fromStdString(state_.model.Environment.EnvName));
    // Takes over just the parent's window colour; the other palette entries stay the dialog's own.
    if (parent) {
        QPalette p = palette();
        p.setColor(QPalette::Window, parent->palette().color(QPalette::Window));
        setPalette(p);
    }

    // Must come before the widgets: the starting unit of the table, the table's cells and the
    // choice between Draw and an empty plot at the end all depend on this outcome. A failure does
    // not stop the window from opening; it leaves computed_ false and the message in problem_,
    // which Description repeats.
    const CharacteristicTimesOutcome own = ComputeCharacteristicTimes(state_.model);
    computed_ = own.ok;
    if (own.ok) {
        times_ = own.result;
    } else {
        problem_ = QString::fromStdString(own.fault.message);
    }

    const AnalysisFrame frame = MakeAnalysisFrame(this, kTitle, QString::fromStdString(state_.model.Chemical.ChemName));
    band_ = frame.band;
    QVBoxLayout* body = frame.body;

    auto* middle = new QHBoxLayout;
    middle->setSpacing(12);
    body->addLayout(middle, 1);

    // Left: the scenario, the axes and what the emission is.
    auto* left = new QVBoxLayout;
    auto* scenario = new QGroupBox(QStringLiteral("Scenario"), this);
    scenario->setObjectName(QStringLiteral("FrameScenario"));
    auto* boxes = new QGridLayout(scenario);
    // The default times, 1 and 2 with both units set to years, are what the first Draw reads: one
    // year of emission followed by one year of decline.
    txtTStop_ = new QLineEdit(QStringLiteral("1"), scenario);
    // ReadScenario passes this object name to CheckPositiveBox along with the text, so it is more
    // than a label for finding the widget.
    txtTStop_->setObjectName(QStringLiteral("txtTStop"));
    txtTEnd_ = new QLineEdit(QStringLiteral("2"), scenario);
    txtTEnd_->setObjectName(QStringLiteral("txtTEnd"));
    QLabel* stopCaption =
        NewCaption(scenario, QStringLiteral("lblTStop"), QStringLiteral("Emission &stops at"), txtTStop_);
    QLabel* endCaption = NewCaption(scenario, QStringLiteral("lblTEnd"), QStringLiteral("Course &ends at"), txtTEnd_);
    txtTStop_->setAccessibleName(QStringLiteral("Emission stops at"));
    txtTEnd_->setAccessibleName(QStringLiteral("Course ends at"));
    cboTStopUnit_ =
        NewUnitBox(scenario, QStringLiteral("cboTStopUnit"), QStringLiteral("Stop time unit"), TimeUnit::Years);
    cboTEndUnit_ =
        NewUnitBox(scenario, QStringLiteral("cboTEndUnit"), QStringLiteral("End time unit"), TimeUnit::Years);
    for (QLineEdit* box : {txtTStop_, txtTEnd_}) box->setFixedWidth(Twips(1000));
    boxes->addWidget(stopCaption, 0, 0);
    boxes->addWidget(txtTStop_, 0, 1);
    boxes->addWidget(cboTStopUnit_, 0, 2);
    boxes->addWidget(endCaption, 1, 0);
    boxes->addWidget(txtTEnd_, 1, 1);
    boxes->addWidget(cboTEndUnit_, 1, 2);
    QPushButton* draw = NewDialogButton(scenario, QStringLiteral("cmdDraw"), QStringLiteral("Dra&w"), Twips(1095));
    draw->setToolTip(QStringLiteral("Compute and plot the course of these times"));
    boxes->addWidget(draw, 2, 0, 1, 3, Qt::AlignLeft);
    left->addWidget(scenario, 0, Qt::AlignLeft);

    QGroupBox* timeFrame = NewAxisFrame(this, QStringLiteral("FrameTimeAxis"), QStringLiteral("Time axis"),
                                        QStringLiteral("optTimeLinear"), QStringLiteral("&Linear"),
                                        QStringLiteral("optTimeLog"), QStringLiteral("Lo&garithmic"), optTimeLog_);
    QGroupBox* amountFrame = NewAxisFrame(
        this, QStringLiteral("FrameAmountAxis"), QStringLiteral("Amount axis"), QStringLiteral("optAmountLinear"),
        QStringLiteral("Li&near"), QStringLiteral("optAmountLog"), QStringLiteral("L&ogarithmic"), optAmountLog_);
    left->addWidget(timeFrame, 0, Qt::AlignLeft);
    left->addWidget(amountFrame, 0, Qt::AlignLeft);

    const Emissions& e = state_.model.Emissions;
    auto* lblEmission = new QLabel(this);
    lblEmission->setObjectName(QStringLiteral("lblEmission"));
    lblEmission->setWordWrap(true);
    // The four rates are taken by position, 0 to 3 for air, water, soil and sediment, the same
    // order as the words in the sentence.
    lblEmission->setText(QStringLiteral("From an empty environment, the Level III emissions (kg/h: air %1, water %2, "
                                        "soil %3, sediment %4) hold until the stop, then cease.")
                             .arg(FN(e.RateL3KgH[0]), FN(e.RateL3KgH[1]), FN(e.RateL3KgH[2]), FN(e.RateL3KgH[3])));
    left->addWidget(lblEmission, 0, Qt::AlignLeft);
    left->addStretch(1);
    const int leftWidth = Twips(4200);
    // The casts give the braced list a single element type, which the loop needs because the
    // widgets are of different classes. One shared width lines up the frames and lets the wrapped
    // label break at their edge.
    for (QWidget* w : {static_cast<QWidget*>(scenario), static_cast<QWidget*>(timeFrame),
                       static_cast<QWidget*>(amountFrame), static_cast<QWidget*>(lblEmission)})
        w->setFixedWidth(leftWidth);
    middle->addLayout(left, 0);

    // Right: the plot.
    plot_ = NewAnalysisChart(this, QStringLiteral("chtTimeCourse"), QStringLiteral("Plot of the amounts against time"),
                             10500, 5700);
    AddPictureMenu(plot_, kTitle);
    middle->addWidget(plot_, 1, Qt::AlignTop);

    // Below: the characteristic times.
    auto* timesCaption =
        new QLabel(QStringLiteral("Characteristic times of the chemical: from empty under the constant emission, the "
                                  "time to rise to 50 % and 95 % of the steady state; from the steady state after the "
                                  "emission stops, the time to fall to 50 % and 5 %."),
                   this);
    timesCaption->setObjectName(QStringLiteral("lblTimes"));
    timesCaption->setWordWrap(true);
    body->addWidget(timesCaption);
    // One column per time, in the unit the user picks: hours for a volatile
    // chemical, years for a metal that stays for centuries.
    cboTimesUnit_ = NewUnitBox(this, QStringLiteral("cboTimesUnit"), QStringLiteral("Characteristic times unit"),
                               computed_ ? TableUnitFor(times_) : TimeUnit::Days);
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(NewCaption(this, QStringLiteral("lblTimesUnit"), QStringLiteral("Times &in"), cboTimesUnit_));
    unitRow->addWidget(cboTimesUnit_);
    unitRow->addStretch(1);
    body->addLayout(unitRow);
    // One heading row plus a row for each part; the columns are the part's name, its steady state
    // and the four times, six in all, matching the six widths. A further characteristic time would
    // need a width here and a name in kTimeNames.
    grid_ = MakeGrid(QStringLiteral("grdTimes"), 1 + kTimeCourseParts, 2 + kCharacteristicTimeFieldCount,
                     {1100, 1500, 1500, 1500, 1500, 1500}, this);
    grid_->setAccessibleName(QStringLiteral("Characteristic times"));
    PaintGridBackground(grid_, this);
    MakeGridCopyable(grid_);
    // Needs both the grid and the unit box to exist, since the headings and the conversion read
    // the unit from the box.
    FillTable();
    body->addWidget(grid_, 0, Qt::AlignLeft);

    QPushButton* copy = NewDialogButton(this, QStringLiteral("cmdCopy"), QStringLiteral("&Copy"), Twips(1095));
    QPushButton* picture = NewDialogButton(this, QStringLiteral("cmdPicture"), QStringLiteral("&Picture"), Twips(1095));
    QPushButton* save =
        NewDialogButton(this, QStringLiteral("cmdSaveData"), QStringLiteral("Save &Data") + QChar(0x2026), Twips(1095));
    // Both reject and cmdHelp_Click look this button up by its object name. If the name changed,
    // Esc would no longer close the window.
    QPushButton* ok = NewDialogButton(this, QStringLiteral("cmdOK"), QStringLiteral("O&K"), Twips(1095));
    QPushButton* help = NewDialogButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"), Twips(1095));
    for (QPushButton* b : {draw, copy, picture, save, ok, help}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    copy->setToolTip(QStringLiteral("Copy the table, tab-separated"));
    save->setToolTip(QStringLiteral("Save the plotted amounts as a CSV file"));
    {
        // The Picture button offers the same two actions as the plot's own menu.
        auto* menu = new QMenu(picture);
        FillPictureMenu(menu, plot_, kTitle);
        picture->setMenu(menu);
    }
    QHBoxLayout* buttons = frame.buttons;
    buttons->addWidget(copy);
    buttons->addWidget(picture);
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(help);

    // Enter in a time box draws the course it gives; OK closes.
    draw->setDefault(true);
    connect(draw, &QPushButton::clicked, this, &frmTimeCourse::Draw);
    connect(copy, &QPushButton::clicked, this, &frmTimeCourse::cmdCopy_Click);
    connect(save, &QPushButton::clicked, this, &frmTimeCourse::cmdSaveData_Click);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, &frmTimeCourse::cmdHelp_Click);
    // Changing the unit rewrites the table from the stored hours; neither the times nor the plot
    // is computed again.
    connect(cboTimesUnit_, &QComboBox::currentIndexChanged, this, [this] { FillTable(); });
    connect(txtTStop_, &QLineEdit::textChanged, this, &frmTimeCourse::TimeTextChanged);
    connect(txtTEnd_, &QLineEdit::textChanged, this, &frmTimeCourse::TimeTextChanged);
    // The time axis takes new times, spaced for it; the amount axis only
    // redraws. Both keep the scenario of the last Draw, whatever the boxes
    // hold meanwhile.
    connect(optTimeLog_, &QRadioButton::toggled, this, [this] {
        // Recorded even when nothing was computed. The signal comes from the logarithmic button on
        // being switched on and on being switched off, so one connection serves both directions.
        axes_.logTime = optTimeLog_->isChecked();
        if (!computed_) return;
        BusyCursor busy;
        // Recomputes from the scenario kept in series_, because the spacing of the points depends
        // on the axis. If this fails, the earlier points stay and are plotted on the newly chosen
        // axis.
        const TimeCourseOutcome course =
            ComputeTimeCourse(state_.model, series_.scenario, kTimeCourseMinPoints, axes_.logTime);
        if (course.ok) series_ = course.series;
        Plot();
    });
    connect(optAmountLog_, &QRadioButton::toggled, this, [this] {
        // The stored amounts serve both kinds of amount axis, so no calculation is needed here.
        axes_.logAmount = optAmountLog_->isChecked();
        Plot();
    });

    if (computed_) {
        Draw();
    } else {
        // Draw returns at once without results, so Plot is called directly; it gives the chart a
        // description that states the problem.
        Plot();
        // Draw and Save Data both need a course. Copy and Picture stay enabled, although the table
        // then holds just its headings and part names.
        for (QWidget* w : {static_cast<QWidget*>(draw), static_cast<QWidget*>(save)}) w->setEnabled(false);
    }

    FitAnalysisWindow(this, ok, {middle});
    ok->setFocus();
}

frmTimeCourse::~frmTimeCourse() = default;

// Clicking the button rather than calling the base class makes the dialog finish as accepted.
// Closing the window from its title bar also arrives here, since QDialog turns a close into a
// reject.
void frmTimeCourse::reject() {
    // Esc leaves the window as OK does.
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("cmdOK"))) ok->click();
}

// Checks in two stages: each box by itself, then the pair as a scenario. The first failure ends
// the reading, so the user meets one message at a time. The scenario may already be filled in when
// the pair is refused, so a caller must use it only when the result is true, as Draw does.
bool frmTimeCourse::ReadScenario(TimeCourseScenario& scenario) {
    Validation& v = state_.Validation;
    // Clears what an earlier check left in the shared validation state before the boxes are tried
    // again.
    v.ErrorFound = false;
    for (QLineEdit* box : {txtTStop_, txtTEnd_}) {
        const CheckVerdict verdict = CheckPositiveBox(box->text().toStdString(), box->objectName().toStdString(), v);
        if (verdict.failed) {
            ApplyVerdict(this, verdict, v);
            return false;
        }
    }
    // Everything past this point is in hours, whatever the boxes show: 2 with the unit set to days
    // becomes 48. The text is parsed only after both boxes have passed their check.
    scenario.tStopH = ParseFieldValue(txtTStop_->text().toStdString()).exact * HoursPer(UnitOf(cboTStopUnit_));
    scenario.tEndH = ParseFieldValue(txtTEnd_->text().toStdString()).exact * HoursPer(UnitOf(cboTEndUnit_));
    // The pair can be judged only after conversion. A stop of 2 days and an end of 1 year hold the
    // numbers 2 and 1, yet the end is the later time.
    const std::string why = CheckTimeCourseScenario(scenario);
    if (!why.empty()) {
        // Both boxes hold good numbers; the end is what the user moves.
        ApplyFailure(this, txtTEnd_, false, true, QString::fromStdString(why),
                     QString::fromStdString(v.TitleOutsideBounds), v);
        return false;
    }
    return true;
}

// Replaces the stored course only after the boxes have been accepted and the calculation has
// succeeded. On a failure the previous plot stays, together with the scenario that the time axis
// buttons and Save Data rely on.
bool frmTimeCourse::Draw() {
    if (!computed_) return false;
    TimeCourseScenario scenario;
    if (!ReadScenario(scenario)) return false;
    TimeCourseOutcome course;
    {
        // The inner block ends this object's life before the outcome is examined, so it no longer
        // exists when the warning below waits for an answer.
        BusyCursor busy;
        course = ComputeTimeCourse(state_.model, scenario, kTimeCourseMinPoints, optTimeLog_->isChecked());
    }
    if (!course.ok) {
        const int answer = ShowMessage(this, QString::fromStdString(course.fault.message), kTitle, StyleWarning);
        state_.Validation.Answer = std::to_string(answer);
        return false;
    }
    series_ = course.series;
    // The plot's time unit follows the box of the end time and is taken over here alone, so
    // choosing another unit has no effect on the plot until the next Draw. The stop time may be
    // given in a different unit, since both are stored in hours.
    axes_.unit = UnitOf(cboTEndUnit_);
    axes_.logTime = optTimeLog_->isChecked();
    axes_.logAmount = optAmountLog_->isChecked();
    Plot();
    return true;
}

// Every redraw passes through here, which keeps the spoken description in step with the picture.
// Callers set series_ and axes_ first, because both the chart and the text are made from them.
void frmTimeCourse::Plot() {
    DrawTimeCourse(plot_, series_, axes_);
    plot_->setAccessibleDescription(Description());
}

// Rewrites the whole table, headings included, so it can run again whenever the unit changes. The
// stored times stay in hours and are divided on the way to the cells, so switching units back and
// forth loses no precision.
void frmTimeCourse::FillTable() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    SetCell(grid_, 0, 0, QStringLiteral("Amount in"), Qt::AlignLeft | Qt::AlignVCenter, true);
    SetCell(grid_, 0, 1, QStringLiteral("Steady state (kg)"), right, true);
    const TimeUnit unit = UnitOf(cboTimesUnit_);
    const double perUnit = HoursPer(unit);
    for (int k = 0; k < kCharacteristicTimeFieldCount; ++k)
        SetCell(grid_, 0, 2 + k, kTimeNames[k] + QStringLiteral(" (%1)").arg(UnitName(unit)), right, true);
    for (int row = 0; row < kTimeCourseParts; ++row) {
        // Translates a table row into a part index. Row 0 is the total and lands in grid row 1,
        // under the headings; row 2 is part 1 and lands in grid row 3.
        const int part = kRowParts[row];
        SetCell(grid_, row + 1, 0, PartName(part), Qt::AlignLeft | Qt::AlignVCenter, true);
        // Without results a row gets its name and nothing more; times_ holds no computed values to
        // show.
        if (!computed_) continue;
        const auto p = static_cast<std::size_t>(part);
        SetCell(grid_, row + 1, 1, Shown(times_.steadyStateKg[p]), right);
        const auto fields = CharacteristicTimeFields(times_.parts[p]);
        for (int k = 0; k < kCharacteristicTimeFieldCount; ++k) {
            // A stored 48 h becomes 2 when the unit is days. A time that is infinite or not a
            // number remains so after the division, and Shown still writes it as n/a.
            SetCell(grid_, row + 1, 2 + k, Shown(fields[static_cast<std::size_t>(k)].value / perUnit), right);
        }
    }
    // Comes after the cells are written, as a change of unit alters the texts the columns have to
    // hold.
    WidenGrid(grid_);
    NameGridHeaders(grid_, 1);
}

// Puts the plot and the characteristic times into words for a screen reader. It reads stored state
// and changes nothing, and it gives times in hours and days whatever units the window is set to.
QString frmTimeCourse::Description() const {
    const QString chemName = QString::fromStdString(state_.model.Chemical.ChemName);
    // The name and the problem go into a single arg call, so a percent sign followed by a digit
    // inside the chemical's name is not taken for the next placeholder.
    if (!computed_) return QStringLiteral("The time course of %1 could not be computed. %2").arg(chemName, problem_);
    const TimeCourseScenario& s = series_.scenario;
    QStringList words;
    words.append(QStringLiteral("Amount (kg) of %1 in air, water, soil, sediment and in total against time, "
                                "on a %2 time axis in %3 and a %4 amount axis.")
                     .arg(chemName, axes_.logTime ? QStringLiteral("logarithmic") : QStringLiteral("linear"),
                          UnitName(axes_.unit),
                          axes_.logAmount ? QStringLiteral("logarithmic") : QStringLiteral("linear")));
    // Lists the amounts at one point of the course in index order, with the compartments before
    // the total, unlike the table, which puts the total first. An index beyond the stored amounts
    // gives n/a instead of reading past the end.
    const auto amountsAt = [this](std::size_t i) {
        QStringList parts;
        for (int part = 0; part < kTimeCourseParts; ++part) {
            const std::vector<double>& a = series_.amountKg[static_cast<std::size_t>(part)];
            parts.append(
                QStringLiteral("%1 %2").arg(PartName(part), i < a.size() ? Shown(a[i]) : QStringLiteral("n/a")));
        }
        return parts.join(QStringLiteral(", "));
    };
    // Skips both sentences for an empty course. The last index is size() - 1, which would wrap
    // around to a huge number if there were no points.
    if (!series_.timesH.empty()) {
        words.append(QStringLiteral("The emission stops at %1 h (%2 d), marked by a dashed line; amounts then: %3.")
                         .arg(FN(s.tStopH), FN(s.tStopH / kHoursPerDay), amountsAt(series_.stopIndex)));
        words.append(QStringLiteral("At the end, %1 h (%2 d): %3.")
                         .arg(FN(s.tEndH), FN(s.tEndH / kHoursPerDay), amountsAt(series_.timesH.size() - 1)));
    }
    words.append(QStringLiteral("Characteristic times in hours (days):"));
    for (int row = 0; row < kTimeCourseParts; ++row) {
        const int part = kRowParts[row];
        const CharacteristicTimes& t = times_.parts[static_cast<std::size_t>(part)];
        // A part that receives no chemical gets one plain sentence instead of four times that
        // would each read n/a.
        if (!t.applicable) {
            words.append(QStringLiteral("%1: not applicable, it receives no chemical.").arg(PartName(part)));
            continue;
        }
        const auto fields = CharacteristicTimeFields(t);
        QStringList items;
        for (int k = 0; k < kCharacteristicTimeFieldCount; ++k) {
            // Hours come first and days follow in parentheses, so 48 h is accompanied by 2. The
            // division is done before Shown, which keeps a missing time as n/a in both places.
            const double hours = fields[static_cast<std::size_t>(k)].value;
            items.append(
                QStringLiteral("%1 %2 (%3)").arg(kTimeNames[k].toLower(), Shown(hours), Shown(hours / kHoursPerDay)));
        }
        words.append(QStringLiteral("%1: %2.").arg(PartName(part), items.join(QStringLiteral(", "))));
    }
    return words.join(QLatin1Char(' '));
}

// Saves the course last stored, which may differ from what the boxes now say. Both writers are
// handed over as functions, so the workbook or the CSV text is produced only if SaveAnalysisData
// calls for it. They capture by reference and are valid only while this call lasts.
bool frmTimeCourse::SaveData(const QString& path) {
    return SaveAnalysisData(
        this, state_, path, kSaveTitle,
        [&] { return WriteTimeCourseWorkbook(path, series_, state_.model.Chemical.ChemName); },
        [&] { return TimeCourseCsvText(series_); });
}

void frmTimeCourse::cmdSaveData_Click() {
    const QString path =
        AskCsvFileName(this, kSaveTitle,
                       QString::fromStdString(state_.model.Chemical.ChemName) + QStringLiteral(" - ") + kTitle, true);
    // An empty path means no file was chosen, and nothing is written. The result of SaveData is
    // not needed here.
    if (!path.isEmpty()) SaveData(path);
}

TimeUnit frmTimeCourse::TimesUnit() const { return UnitOf(cboTimesUnit_); }

void frmTimeCourse::cmdCopy_Click() {
    // The whole table, whatever cells were selected.
    grid_->clearSelection();
    // Must follow the clearing of the selection, since the text is built from the grid as it
    // stands at this moment.
    QApplication::clipboard()->setText(GridCopyText(grid_));
}

void frmTimeCourse::cmdHelp_Click() {
    band_->setGrey();
    // Moves the focus off the Help button before the topic opens, so OK is the focused button in
    // this window.
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("cmdOK"))) ok->setFocus();
    OpenHelpTopic(state_, this, band_, QStringLiteral("TIMECOURSE"));
}

void frmTimeCourse::TimeTextChanged() {
    // Any edit takes a highlight left by a failed check off both boxes.
    SetHighlight(txtTStop_, false);
    SetHighlight(txtTEnd_, false);
}

}  // namespace quarn
