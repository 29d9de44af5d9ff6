// Result grids a user can copy from. The cells can be selected (the grid stays
// read-only), and Ctrl+C or the context menu's "Copy" puts the selected cells,
// or the whole grid when none is selected, on the clipboard as tab-separated
// rows that paste into a spreadsheet as rows and columns.
#pragma once

#include <QString>

class QTableWidget;

namespace quarn {

// Makes the grid selectable and focusable and gives it the Copy action
// ("actCopy"), also in its context menu ("GridMenu", by the right button,
// the Menu key or Shift+F10). Tab still leaves the grid.
void MakeGridCopyable(QTableWidget* grid);

// What Copy puts on the clipboard: the rectangle that spans the selected
// cells, or the whole grid, one line per row ending in a line feed, cells
// separated by tabs. Cells inside the rectangle that are not selected are
// empty. The spaces that align a text on screen are left out.
QString GridCopyText(const QTableWidget* grid);

}  // namespace quarn
