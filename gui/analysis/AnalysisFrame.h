// The frame every analysis window shares: the title band across the top, and
// below it, inside the margins, the chemical's name on a line of its own, the
// window's own content, and a row of buttons at the bottom.
//
// Every analysis window fits the screen it opens on, at any desktop font and
// with a chemical name of any length: its pictures shrink down to a minimum
// size as room runs out, and where the content still does not fit it scrolls
// inside the window, the title band and the buttons staying in view. Esc
// leaves the window as OK does.
#pragma once

#include <QString>
#include <initializer_list>

class QAbstractButton;
class QBoxLayout;
class QChartView;
class QDialog;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace quarn {

class ElidedLabel;
class TitleBand;

struct AnalysisFrame {
    TitleBand* band = nullptr;       // "lblTitle"
    ElidedLabel* name = nullptr;     // "lblChemName", in bold, after the caption "Chemical:"
    QVBoxLayout* body = nullptr;     // where the window puts the rest, below the name
    QHBoxLayout* buttons = nullptr;  // the row of buttons below the content, always in view
    QScrollArea* scroll = nullptr;   // "scrContent": holds the name line and the body
};

// Lays the frame out on `dialog` (which must have no layout yet).
AnalysisFrame MakeAnalysisFrame(QDialog* dialog, const QString& title, const QString& chemName);

// A chart view for an analysis window: it asks for preferred (in twips) and
// gives up to a little over half of each side when the window has no more
// room.
QChartView* NewAnalysisChart(QWidget* parent, const QString& name, const QString& spoken, int widthTwips,
                             int heightTwips);

// Sizes the finished window to what its content asks for, kept inside the
// available area of its screen with room for the window manager's frame,
// fixes that size and centres it. closeAs is the button that leaves the
// window (OK): the title bar's close makes a click of it. Rows of rows (side
// by side parts, such as a table and its picture) that do not fit across
// the screen even at their smallest are wrapped: their parts go one below
// the other, and the content scrolls down.
void FitAnalysisWindow(QDialog* dialog, QAbstractButton* closeAs, std::initializer_list<QBoxLayout*> rows = {});

}  // namespace quarn
