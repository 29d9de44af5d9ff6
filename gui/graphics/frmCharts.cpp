/*
 * Builds a modal window that shows one chart of the four compartments at a time, picked by three
 * groups of option buttons: level, result and plot style. The six charts are created once and
 * share one grid cell, so a choice changes which one is visible and what it holds. A newly checked
 * button leads through Option_Click to ShowSelectedChart, which reads the choice back from the
 * buttons, and on to LoadCharts, which takes fresh values from the model in state_. The buttons
 * are the only record of the choice, so their object names and order matter.
 */
#include "gui/graphics/frmCharts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

#include "gui/graphics/CompartmentChart.h"
#include "gui/graphics/PictureMenu.h"
#include "gui/help/HelpViewer.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/FixedView.h"
#include "gui/widgets/General.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {
namespace {

const QString kLevelNames[3] = {QStringLiteral("Level I"), QStringLiteral("Level II"), QStringLiteral("Level III")};

// A frame of option buttons named prefix_0, prefix_1, ...
QGroupBox* OptionFrame(QWidget* parent, const QString& frameName, const QString& caption, const QString& prefix,
                       const QStringList& options, bool bold) {
    // Radio buttons exclude one another among the children of one parent, so a frame of its own
    // keeps each group independent. No button is checked here, and until one is, Checked gives -1
    // for the group.
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(frameName);
    frame->setAccessibleName(caption.isEmpty() ? QStringLiteral("Level") : caption);
    auto* column = new QVBoxLayout(frame);
    for (int i = 0; i < options.size(); ++i) {
        auto* option = new QRadioButton(options.at(i), frame);
        option->setObjectName(prefix + QStringLiteral("_%1").arg(i));
        if (bold) {
            QFont f = option->font();
            f.setBold(true);
            option->setFont(f);
        }
        column->addWidget(option);
    }
    return frame;
}

// The index of the checked option of a frame, -1 when none is.
int Checked(const QWidget* screen, const QString& prefix, int count) {
    // The count has to cover every option of the frame: with 3 instead of 4 for OptResult, a
    // checked OptResult_3 (Percent) would read as no choice and nothing would be redrawn. A button
    // that is not found counts as unchecked.
    for (int i = 0; i < count; ++i) {
        const auto* option = screen->findChild<QRadioButton*>(prefix + QStringLiteral("_%1").arg(i));
        if (option && option->isChecked()) return i;
    }
    return -1;
}

}  // namespace

frmCharts::frmCharts(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    BusyCursor busy;
    setObjectName(QStringLiteral("frmCharts"));
    setModal(true);
    setWindowTitle(QStringLiteral("Charts"));
    // The main window's background colour.
    if (parent) {
        QPalette p = palette();
        p.setColor(QPalette::Window, parent->palette().color(QPalette::Window));
        setPalette(p);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    outer->setSpacing(6);
    band_ = new TitleBand(QStringLiteral("Charts"), this);
    band_->setObjectName(QStringLiteral("lblTitle"));
    band_->setAccessibleName(QStringLiteral("Charts"));
    outer->addWidget(band_);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->setSpacing(10);
    outer->addLayout(body, 1);

    // Down the left side: level, result and plot style.
    auto* left = new QVBoxLayout;
    left->addWidget(OptionFrame(this, QStringLiteral("FrameLevel"), QString(), QStringLiteral("OptLevel"),
                                {kLevelNames[0], kLevelNames[1], kLevelNames[2]}, true));
    // LoadCharts passes the index of the checked button on as the result code, so the order of
    // these captions has to agree with the codes that ChartValues and ChartTitle take.
    left->addWidget(OptionFrame(this, QStringLiteral("FrameResults"), QStringLiteral("Select Data to Display"),
                                QStringLiteral("OptResult"),
                                {QStringLiteral("Fugacity"), QStringLiteral("Concentration"), QStringLiteral("Amount"),
                                 QStringLiteral("Percent")},
                                false));
    left->addWidget(OptionFrame(this, QStringLiteral("FramePlotStyle"), QStringLiteral("Select Plot Style"),
                                QStringLiteral("OptPlotStyle"),
                                {QStringLiteral("Bar Graph"), QStringLiteral("Pie Chart")}, false));
    left->addStretch(1);
    body->addLayout(left, 0);

    // To their right the six charts, all in one place.
    auto* right = new QVBoxLayout;
    auto* stack = new QGridLayout;
    const QStringList labels = CompartmentLabels(false);
    for (int level = 0; level < 3; ++level) {
        for (int style = 0; style < 2; ++style) {
            // The style index follows the OptPlotStyle buttons, 0 for bar and 1 for pie, and is
            // also the second index of charts_. Object names count levels from 1: the Level II pie
            // chart is charts_[1][1] and is named ChartL2_1.
            auto* chart =
                new CompartmentChart(style == 0 ? ChartStyle::Bar : ChartStyle::Pie, labels, kLevelNames[level], this);
            chart->setObjectName(QStringLiteral("ChartL%1_%2").arg(level + 1).arg(style));
            chart->setMinimumSize(Twips(6735), Twips(4935));
            AddPictureMenu(chart, QStringLiteral("Chart"));
            charts_[level][style] = chart;
            stack->addWidget(chart, 0, 0);
        }
    }
    right->addLayout(stack, 1);

    QPushButton* ok = NewDialogButton(this, QStringLiteral("cmd_OK"), QStringLiteral("O&K"), Twips(1095));
    QPushButton* help = NewDialogButton(this, QStringLiteral("cmd_Help"), QStringLiteral("&Help"), Twips(1095));
    for (QPushButton* b : {ok, help}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    // How the values show, in the room the button row had spare under the chart.
    for (const auto& [name, caption, accessible] : {std::tuple{"chkLogScale", "&Log scale", "Log scale"},
                                                    std::tuple{"chkShowValues", "Show &Values", "Show values"}}) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(QString::fromLatin1(accessible));
        buttons->addWidget(box);
    }
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    right->addLayout(buttons);
    body->addLayout(right, 1);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    MakeFixedView(this, ok);
    connect(help, &QPushButton::clicked, this, &frmCharts::cmd_Help_Click);
    auto* logScale = findChild<QCheckBox*>(QStringLiteral("chkLogScale"));
    auto* showValues = findChild<QCheckBox*>(QStringLiteral("chkShowValues"));
    // Index 0 of each level is its bar graph. All three are set, hidden ones too, so the scale
    // stays the same when another level is chosen.
    connect(logScale, &QCheckBox::toggled, this, [this](bool on) {
        for (auto& level : charts_) level[0]->SetLogScale(on);
    });
    connect(showValues, &QCheckBox::toggled, this, [this](bool on) {
        for (auto& level : charts_)
            for (CompartmentChart* chart : level) chart->SetShowValues(on);
    });
    // Only a bar graph has a value axis.
    connect(findChild<QRadioButton*>(QStringLiteral("OptPlotStyle_0")), &QRadioButton::toggled, logScale,
            &QCheckBox::setEnabled);

    // Load: every chart hidden, then the options chosen one group after the
    // other; only the last choice finds all three groups set, so the Level I
    // fugacity bar graph is drawn once.
    for (auto& level : charts_)
        for (CompartmentChart* chart : level) chart->hide();
    // These connections have to be in place before the first setChecked below, since it is the
    // toggled signal that draws the opening chart.
    for (QRadioButton* option : findChildren<QRadioButton*>())
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // Moving a choice emits toggled twice, off for the old button and on for the new one.
            // Acting on the second alone gives one redraw per choice.
            if (on) Option_Click();
        });
    findChild<QRadioButton*>(QStringLiteral("OptLevel_0"))->setChecked(true);
    findChild<QRadioButton*>(QStringLiteral("OptResult_0"))->setChecked(true);
    findChild<QRadioButton*>(QStringLiteral("OptPlotStyle_0"))->setChecked(true);

    FixDialogSize(this, 9660, 6375);
    CentreOnScreen(this);
    ok->setFocus();
}

// The charts, the title band and the buttons are child widgets, which Qt deletes with the window.
// The pointers in charts_ and band_ own nothing.
frmCharts::~frmCharts() = default;

// QDialog also sends a close request, such as the title bar's close button, through reject, so
// that leaves the window open as well. OK ends the dialog through accept, which does not pass
// here.
void frmCharts::reject() {
    // No Cancel button: Esc leaves the charts open.
}

// The test matters while the constructor makes the opening choices. Afterwards each group keeps
// one button checked, so every later choice passes it.
void frmCharts::Option_Click() {
    // A choice redraws only when the other two groups have theirs.
    if (Checked(this, QStringLiteral("OptLevel"), 3) < 0 || Checked(this, QStringLiteral("OptResult"), 4) < 0 ||
        Checked(this, QStringLiteral("OptPlotStyle"), 2) < 0)
        return;
    ShowSelectedChart();
}

void frmCharts::ShowSelectedChart() {
    const int level = Checked(this, QStringLiteral("OptLevel"), 3);
    const int style = Checked(this, QStringLiteral("OptPlotStyle"), 2);
    // A missing choice is -1, which must not reach LoadCharts as an index into charts_.
    if (level < 0 || style < 0) return;
    for (int l = 0; l < 3; ++l)
        for (int s = 0; s < 2; ++s) charts_[l][s]->setVisible(l == level && s == style);
    LoadCharts(level);
}

// The level is used as an index without a check, so callers must pass 0 to 2.
void frmCharts::LoadCharts(int level) {
    const int result = Checked(this, QStringLiteral("OptResult"), 4);
    if (result < 0) return;
    const std::array<float, 4> values = ChartValues(state_.model, level, result);
    const QString title = ChartTitle(result, state_.UnitSymbols);
    // The bar and pie charts of the level get the same values and title, though at most one of
    // them is visible. Charts of the other levels keep their earlier result; that does no harm on
    // screen, because choosing a level always comes through here and refills it.
    charts_[level][0]->Fill(values, title, 14);
    charts_[level][1]->Fill(values, title, 14);
}

// These three fill a level's charts with the result now selected but do not change which chart is
// visible.
void frmCharts::LoadChartsL1() { LoadCharts(0); }
void frmCharts::LoadChartsL2() { LoadCharts(1); }
void frmCharts::LoadChartsL3() { LoadCharts(2); }

void frmCharts::cmd_Help_Click() {
    band_->setGrey();
    // The focus leaves the Help button before the topic is opened. The OK button is looked up by
    // its object name because the window keeps no pointer to it.
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("cmd_OK"))) ok->setFocus();
    OpenHelpTopic(state_, this, band_, QStringLiteral("CHARTS"));
}

}  // namespace quarn
