// Pieces the chemical screens, the emissions screen and the database dialogs
// build alike: number and caption texts, captions, buttons and their row,
// frames of one size, the key test of the half-life boxes, and the
// information sign.
#pragma once

#include <QString>
#include <initializer_list>
#include <string_view>

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace quarn {

struct UnitSymbols;

// What a Negligible tick writes into its half-life box: 1E+11 h, the
// half-life of a negligible process, in scientific notation with two
// decimals.
inline const QString kNegligibleText = QStringLiteral("1.00E+11");

// The general text of a single-precision value: how a screen writes a number
// back into a box.
QString General(float value);

// A column name of the chemical table as Qt text.
QString ColumnName(std::string_view column);

// Captions that carry unit symbols: "Data Temperature (°C)",
// "Water Solubility (g/m³)" and "Melting Point  (°C)" (two spaces).
QString DataTemperatureCaption(const UnitSymbols& units);
QString WaterSolubilityCaption(const UnitSymbols& units);
QString MeltingPointCaption(const UnitSymbols& units);

// A caption: objectName name (none when empty), the text without its outer spaces as the
// accessible name, and buddy (when given) the box its access key moves to.
QLabel* NewCaption(QWidget* parent, const QString& name, const QString& text, QWidget* buddy = nullptr);

// A push button: objectName name, the caption without its access-key mark as
// the accessible name, at least minimumWidth pixels wide.
QPushButton* NewDialogButton(QWidget* parent, const QString& name, const QString& caption, int minimumWidth);

// The buttons side by side in the middle of a row, gap more pixels apart than
// the layout's own spacing.
QHBoxLayout* CentredButtonRow(std::initializer_list<QPushButton*> buttons, int gap = 0);

// Every widget takes the size of the largest, so frames that share one place
// keep the screen's size whichever of them shows.
void GiveLargestSize(std::initializer_list<QWidget*> widgets);

// Whether a key pressed in a box changes its text: a character typed, a paste
// or a cut. Keys that only move the focus or end the dialog do not.
bool KeyEditsText(const QKeyEvent* key);

// The information sign at the top left of the database dialogs, without its
// picture.
QLabel* NewInformationSign(QWidget* parent);
// Puts the picture beside the program into the sign; a missing file leaves
// the sign empty.
void ShowInformationPicture(QLabel* sign, const QString& programDir);

}  // namespace quarn
