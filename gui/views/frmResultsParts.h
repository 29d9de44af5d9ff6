// Inside the results window: its controls, the option groups with the fill
// step each runs, and the load and fill operations of the three panels.
// frmResults.cpp holds the window and Level I, frmResultsL2.cpp Level II and
// frmResultsL3.cpp Level III.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

#include "gui/views/frmResults.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace quarn {

class ElidedLabel;
class TitleBand;

// A group of option buttons and the fill step they run: selecting an option,
// by the user or by the window, runs the step once with its index.
class OptionGroup {
public:
    void Add(QRadioButton* button);
    void SetFill(std::function<void(int)> fill) { fill_ = std::move(fill); }
    void SetCaptions(const QStringList& captions);

    // Selects option i and runs the fill step for it, also when i was
    // already selected.
    void Select(int i);
    bool IsSelected(int i) const;
    int Count() const { return static_cast<int>(buttons_.size()); }

private:
    std::vector<QRadioButton*> buttons_;
    std::function<void(int)> fill_;
};

// A result grid with the alignment of each of its columns. Its first
// headingRows rows head the columns and its first column heads the rows: a
// screen reader is given both with every cell.
struct ResultGrid {
    QTableWidget* grid = nullptr;
    std::vector<Qt::Alignment> align;
    int headingRows = 0;

    void Put(int row, int column, const QString& text, bool bold = false) const;
    void Bold(int row, int column, const QString& text) const { Put(row, column, text, true); }
    // A stored result through FormatNumber.
    void Num(int row, int column, float value) const;
};

// The loss grids of Levels II and III share their columns: residence time or
// half-life (1), flow rate or rate constant (2), D values (3), rate of loss
// (4) and share of the losses (5), a row per compartment from row 3 and the
// total in row 7. The soil has no advective outflow: its advection cells
// show a dash. Result is LevelIIResult or LevelIIIResult.
enum class LossProcess { Advection, Reaction, None };

// Column 1 in hours (i = 0) or days (i = 1).
void FillLossTime(const ResultGrid& g, const Model& m, LossProcess process, int i);

// Column 4 in mol/h (i = 0) or kg/h (i = 1).
template <class Result>
void FillLossRate(const ResultGrid& g, const Result& r, LossProcess process, int i);

// Columns 2, 3 and 5 of the advection view (flow is the level's advective
// flow in m3/h) or of the reaction view.
template <class Result>
void FillAdvectionColumns(const ResultGrid& g, const Vec4& flow, const Result& r);
template <class Result>
void FillReactionColumns(const ResultGrid& g, const Model& m, const Result& r);

// The advection, reaction and overall residence times in hours (i = 0) or
// days (i = 1): the unit in unitRow, the three times in the rows below it,
// all in one column. False, writing nothing, for any other i.
template <class Result>
bool FillResidenceTimes(const ResultGrid& g, int unitRow, int column, const Result& r, int i);

struct frmResults::Impl {
    AppState& state;
    frmResults* window;

    TitleBand* band = nullptr;
    QPushButton* ok = nullptr;
    ElidedLabel* lblChemName = nullptr;
    ElidedLabel* lblEnvName = nullptr;
    OptionGroup OptLevel;
    QStackedWidget* levels = nullptr;
    QTabWidget* tabLevel[3] = {};

    // Level I.
    QLabel* lblFugacity = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblEmission = nullptr;
    OptionGroup optL1ConcUnits;
    OptionGroup optL1AmountUnits;
    ResultGrid GridL1Results;

    // Level II.
    QLabel* lblL2Fugacity = nullptr;
    QLabel* lblL2EmissRate = nullptr;
    QLabel* lblL2VZ = nullptr;
    QLabel* lblL2TotalVZ = nullptr;
    QLabel* lblL2Total = nullptr;
    QLabel* lblL2Amount = nullptr;
    OptionGroup optL2Moles;
    OptionGroup optL2Hours;
    OptionGroup optL2ConcUnits;
    OptionGroup optL2AmountUnits;
    OptionGroup optL2Process;  // optL2Advect, optL2React
    OptionGroup optL2Time;
    OptionGroup optL2RateofLoss;
    ResultGrid GridL2SystemTotals;
    ResultGrid GridL2Concentrations;
    ResultGrid grdL2Losses;

    // Level III.
    QLabel* lblAmtChem = nullptr;
    QLabel* lblChemAmount = nullptr;
    QGroupBox* FrameOpt = nullptr;
    QGroupBox* FrameTime = nullptr;
    OptionGroup optRT;
    OptionGroup optMB;
    OptionGroup optL3ConcUnits;
    OptionGroup optL3AmountUnits;
    OptionGroup optL3Process;  // optAdvect, optReaction
    OptionGroup OptTime;
    OptionGroup optRateofLoss;
    OptionGroup optHalftime;
    OptionGroup OptRates;
    ResultGrid GridL3MassBalance;
    ResultGrid GridL3MassBalanceII;
    ResultGrid GridL3PhaseProps;
    ResultGrid GridL3Losses;
    ResultGrid GridL3InterTrans;
    ResultGrid GridL3DValues;

    Impl(AppState& s, frmResults* w) : state(s), window(w) {}

    // Building the panels (once, when the window is made).
    void BuildLevel1(QTabWidget* tabs);
    void BuildLevel2(QTabWidget* tabs);
    void BuildLevel3(QTabWidget* tabs);

    // The level switch: shows the level's panel and reloads it.
    void SwitchLevel(int level);

    void LoadGridL1Results();
    void FillL1Conc(int i);
    void FillL1Amount(int i);

    void LoadLevel2();
    void LoadGridL2SystemTotals();
    void FillL2Moles(int i);
    void FillL2Hours(int i);
    void LoadGridL2Concentrations();
    void FillL2Conc(int i);
    void FillL2Amount(int i);
    void LoadgridL2Losses();
    void L2AdvectionView();
    void L2ReactionView();
    LossProcess L2Process() const;
    void FillL2Time(int i);
    void FillL2Rate(int i);

    void LoadLevel3();
    void LoadGridL3MassBalance();
    void LoadGridL3MassBalanceII();
    void FillMB(int i);
    void FillRT(int i);
    void LoadGridL3PhaseProps();
    void FillL3Amount(int i);
    void FillL3Conc(int i);
    void LoadGridL3Losses();
    void L3AdvectionView();
    void L3ReactionView();
    LossProcess L3Process() const;
    void FillL3Time(int i);
    void FillL3Rate(int i);
    void LoadGridL3InterTrans();
    void FillHalftime(int i);
    void FillRates(int i);
    void LoadGridL3DValues();

    // Every result grid, and the option groups of each level whose choices
    // change what the grids and labels show (for sizing the window).
    std::vector<const ResultGrid*> Grids() const;
    std::vector<std::vector<OptionGroup*>> ChoiceSets(int level);

    QString Cubed() const;
    QString Micro() const;
};

// The parts the panels are built from.

// A frame (frameName, no caption unless given) holding one option button per
// name, stacked, forming group; the buttons' captions are set when their
// panel loads.
QGroupBox* NewOptionFrame(QWidget* parent, const QString& frameName, const QString& accessibleName,
                          const QStringList& optionNames, OptionGroup& group, const QString& caption = QString());

// A label that shows a result; its text is what a screen reader reads.
QLabel* NewValueLabel(QWidget* parent, const QString& name, const QString& text = QString());

// A result grid: MakeGrid's plain cells, selectable and copyable, with the
// alignment of each column (vertically centred unless given) and its
// number of heading rows.
ResultGrid NewResultGrid(QWidget* parent, const QString& name, int rows, int columns,
                         std::initializer_list<int> widthsTwips, std::initializer_list<Qt::Alignment> align,
                         int headingRows);

// A tab page: the controls of left stacked at the left, the grids of right
// stacked to their right, all at the top.
QWidget* AddResultPage(QTabWidget* tabs, const QString& caption, std::initializer_list<QWidget*> left,
                       std::initializer_list<QWidget*> right);

// Text of the compartments and Level I/II phases, in index order.
const QStringList& CompartmentNames();  // "Air", "Water", "Soil", "Sediment"

}  // namespace quarn
