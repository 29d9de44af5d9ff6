// Small helpers shared by the view screens: plain text grids sized in twips,
// number text in the user's decimal separator, and centring a dialog.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class QDialog;
class QTableWidget;
class QWidget;

namespace quarn {

struct Environment;

// Display text of a number (FormatNumber) with the locale's decimal separator.
QString FN(double value);
// General text of a single-precision value (0.2, 0.05, 50000).
QString G(float value);

// The names of the twelve transport velocity parameters, in index order.
const QStringList& TransportVelocityNames();

// A grid of plain text cells: no headers, nothing editable or selectable.
// Column widths are given in twips; a column whose text would not fit at the
// desktop's font grows to fit it. Call FitGrid once the cells are filled.
QTableWidget* MakeGrid(const QString& name, int rows, int columns, std::initializer_list<int> widthsTwips,
                       QWidget* parent);

// Text of a cell, with the alignment and weight of its column and row.
void SetCell(QTableWidget* grid, int row, int column, const QString& text,
             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false);

// The areas and depths grid of both environment screens: three heading rows
// (the first two in bold when boldHeading) and a row per compartment.
// The two screens write the area unit differently ("m " + ² and "m" + ²).
void FillAreasGrid(QTableWidget* grid, const Environment& env, const QString& areaUnit, const QString& volumeUnit,
                   bool boldHeading);

// Rows 1 to 12 of a transport velocity grid: name, m/h and m/year.
void FillTransportVelocityRows(QTableWidget* grid, const Environment& env);

// Gives a screen reader the headings of a grid whose headings are cells of
// its own: each column is headed by the texts of its first headingRows
// cells, each later row by its first cell, so a cell reads as "Air, Z Value
// mol/m³Pa, 4.03E-04". The grid's header bars stay hidden. Without a cell,
// every heading is set; with one, the headings that cell is part of.
void NameGridHeaders(QTableWidget* grid, int headingRows, int row = -1, int column = -1);

// Gives a screen reader the row headings of a table that has a header bar of
// its own across the top: each row is headed by the text of its cell in
// column. The row header bar may stay hidden.
void NameRowHeaders(QTableWidget* grid, int column = 0);

// Grows columns to their text where needed and fixes the grid's size to
// show every cell without scroll bars.
void FitGrid(QTableWidget* grid);

// As FitGrid, but never narrows a column: a grid whose cells change with the
// user's choices is widened after each choice until it holds the widest.
void WidenGrid(QTableWidget* grid);

// The grid's background takes the colour of the screen's background.
void PaintGridBackground(QTableWidget* grid, const QWidget* screen);

// Places the dialog in the middle of its screen.
void CentreOnScreen(QDialog* dialog);

}  // namespace quarn
