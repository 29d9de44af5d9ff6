// The skeleton the views share: a fixed dialog with a title band over a
// body, framed names at the top, tabs of grids and an OK / Help row.
#pragma once

#include <QString>
#include <Qt>
#include <initializer_list>

class QDialog;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace quarn {

struct AppState;
class TitleBand;

struct ViewFrame {
    TitleBand* band = nullptr;  // "lblTitle", greyed while help shows
    QVBoxLayout* body = nullptr;
};

// Makes the dialog a modal fixed view (FixedView.h) captioned title, and lays
// out the title band over an inset body that the screen fills.
ViewFrame BuildViewFrame(QDialog* dialog, const QString& name, const QString& title);

// Adds to the body the line "lblTemperatureNote", "Properties at 12 °C (data
// at 25 °C)", when the last Compute used the chemical at another temperature
// than its data's; nothing otherwise.
void AddTemperatureNote(QDialog* dialog, const ViewFrame& view, const AppState& state);

// A group box (frameName, accessible name frameAccessibleName) holding one
// centred label (labelName, text); returns the label.
QLabel* NewFramedLabel(QWidget* parent, const QString& frameName, const QString& frameAccessibleName,
                       const QString& labelName, const QString& text);

// The bold name at the top of a view, in its frame, minimumTwips wide unless
// the window gives it more; a longer name is elided, whole in the tooltip.
QLabel* NewFramedName(QWidget* parent, const QString& frameName, const QString& frameAccessibleName,
                      const QString& labelName, const QString& text, int minimumTwips);

// The tab control "SSTab1" of a view, added to the body with the given stretch.
QTabWidget* AddViewTabs(QWidget* parent, QVBoxLayout* body, const QString& accessibleName, int stretch = 0);

// A tab page holding one grid (MakeGrid's arguments) centred at its top.
QTableWidget* AddGridTab(QTabWidget* tabs, const QString& caption, const QString& gridName, int rows, int columns,
                         std::initializer_list<int> widthsTwips);

// Fits each filled grid to its cells and paints it in the screen's background.
void FitGrids(std::initializer_list<QTableWidget*> grids, const QWidget* screen);

// The "O&K" (default, accepts) and "&Help" row at the foot of the body,
// centred or at the right. Help greys the band, gives OK the focus and opens
// the help topic. The title bar's close does what OK does. Returns the OK
// button.
QPushButton* AddOkHelpRow(QDialog* dialog, const ViewFrame& frame, const QString& okName, const QString& helpName,
                          AppState& state, const QString& topic, Qt::Alignment place = Qt::AlignHCenter);

}  // namespace quarn
