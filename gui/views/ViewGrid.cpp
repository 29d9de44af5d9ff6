/*
 * Makes, fills, names and sizes plain text tables, and formats the numbers that go into them. A
 * grid keeps its base column widths as a property on the widget itself; once the cells are
 * written, fitting reads the property back and widens the columns whose text needs more. Naming
 * copies cell texts into the header bars, so it too has to follow the writing. The two environment
 * fillers write fixed positions and expect a grid with enough rows and columns.
 */
#include "gui/views/ViewGrid.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>
#include <vector>

#include "core/engine/Model.h"
#include "core/text/FormatNumber.h"
#include "gui/widgets/General.h"

namespace quarn {
namespace {

char DecimalPoint() {
    const QString point = QLocale::system().decimalPoint();
    // A separator outside Latin-1 cannot pass through the narrow number text;
    // the point is the safe fallback.
    if (point.size() != 1 || point.at(0).unicode() > 0x7f) return '.';
    // The character is at most 0x7f here, so the cast loses nothing. A comma passes through; the
    // Arabic separator U+066B does not and has already given the point.
    return static_cast<char>(point.at(0).unicode());
}

// The property that carries the base widths from MakeGrid to FitGrid. Its values have already been
// through Twips, so they are used as column widths without another conversion.
constexpr const char* kColumnWidths = "twipWidths";

}  // namespace

QString FN(double value) { return QString::fromStdString(FormatNumber(value, DecimalPoint())); }

QString G(float value) { return QString::fromStdString(GeneralText(value, DecimalPoint())); }

const QStringList& TransportVelocityNames() {
    // Built on first use and kept for the rest of the run, so the returned reference stays valid.
    // The order must match TransVelMH and TransVelMY, because FillTransportVelocityRows reads all
    // three with one index.
    static const QStringList names = {
        QStringLiteral("Air side air-water MTC"),
        QStringLiteral("Water side air-water MTC"),
        QStringLiteral("Rain rate"),
        QStringLiteral("Aerosol deposition velocity"),
        QStringLiteral("Soil air phase diffusion MTC"),
        QStringLiteral("Soil water phase diffusion MTC"),
        QStringLiteral("Soil air boundary layer MTC"),
        QStringLiteral("Sediment-water MTC"),
        QStringLiteral("Sediment deposition velocity"),
        QStringLiteral("Sediment resuspension velocity"),
        QStringLiteral("Soil water runoff rate"),
        QStringLiteral("Soil solids runoff rate"),
    };
    return names;
}

QTableWidget* MakeGrid(const QString& name, int rows, int columns, std::initializer_list<int> widthsTwips,
                       QWidget* parent) {
    auto* grid = new QTableWidget(rows, columns, parent);
    grid->setObjectName(name);
    grid->setAccessibleName(name);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid is for display only at first; MakeGridCopyable replaces this selection mode and the
    // focus policy for grids that can be copied from.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setWordWrap(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The default row height set next is not allowed below the minimum, which would otherwise come
    // from the style and could make the rows taller than the text needs.
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);

    // Widths {2000, 1000} for four columns give 2000, 1000, 1000 and 1000 twips; an empty list
    // gives each column 1000.
    std::vector<int> widths(widthsTwips);
    QVariantList kept;
    for (int c = 0; c < columns; ++c) {
        // A column without a width of its own keeps the last one given.
        const int twips = c < static_cast<int>(widths.size()) ? widths[c] : (widths.empty() ? 1000 : widths.back());
        grid->setColumnWidth(c, Twips(twips));
        kept.append(Twips(twips));
    }
    grid->setProperty(kColumnWidths, kept);

    // Every cell holds an item, so an empty cell reads as the empty text.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) grid->setItem(r, c, new QTableWidgetItem(QString()));
    return grid;
}

void SetCell(QTableWidget* grid, int row, int column, const QString& text, Qt::Alignment alignment, bool bold) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
    item->setTextAlignment(alignment);
    // The font starts from the grid's own on each write, so bold set by an earlier write does not
    // stay behind.
    QFont f = grid->font();
    f.setBold(bold);
    item->setFont(f);
}

namespace {

// Sets a header item's text; an item is made for it, so a heading left empty
// reads as nothing rather than as the section's number.
void SetHeaderText(QTableWidget* grid, Qt::Orientation orientation, int section, const QString& text) {
    const bool across = orientation == Qt::Horizontal;
    QTableWidgetItem* item = across ? grid->horizontalHeaderItem(section) : grid->verticalHeaderItem(section);
    // A missing item does not count as an empty heading: it goes on to be made even when the text
    // is empty.
    if (item && item->text() == text) return;
    if (!item) {
        item = new QTableWidgetItem;
        if (across)
            grid->setHorizontalHeaderItem(section, item);
        else
            grid->setVerticalHeaderItem(section, item);
    }
    item->setText(text);
}

// The text of a cell without the spaces that align it on screen.
QString CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    // Runs of spaces inside the text shrink to one as well, and a cell holding a single space
    // becomes empty, so blank filler cells add nothing to a heading.
    return item ? item->text().simplified() : QString();
}

}  // namespace

void NameGridHeaders(QTableWidget* grid, int headingRows, int row, int column) {
    const int heads = std::min(headingRows, grid->rowCount());
    for (int c = 0; c < grid->columnCount(); ++c) {
        // With a cell given, only the headings it feeds are rebuilt. With three heading rows, cell
        // (1, 2) renames column 2, cell (5, 0) renames row 5, and cell (5, 2) changes nothing.
        if (column >= 0 && (c != column || row >= heads)) continue;
        // In the areas grid, column 2 becomes "Level I & Level II Depth m" from its three heading
        // cells, while the blanks in column 0 leave that heading empty.
        QStringList parts;
        for (int r = 0; r < heads; ++r) {
            const QString text = CellText(grid, r, c);
            if (!text.isEmpty()) parts << text;
        }
        SetHeaderText(grid, Qt::Horizontal, c, parts.join(QLatin1Char(' ')));
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (row >= 0 && (r != row || column != 0)) continue;
        SetHeaderText(grid, Qt::Vertical, r, r < heads ? QString() : CellText(grid, r, 0));
    }
}

void NameRowHeaders(QTableWidget* grid, int column) {
    for (int r = 0; r < grid->rowCount(); ++r) SetHeaderText(grid, Qt::Vertical, r, CellText(grid, r, column));
}

namespace {

// Sets each column to the larger of its base width and its widest text, and
// the grid's size to its cells.
void SizeGridFrom(QTableWidget* grid, const QVariantList& base) {
    int width = 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
        // A column beyond the end of the base list starts from the width it has now.
        int w = c < base.size() ? base.at(c).toInt() : grid->columnWidth(c);
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem* item = grid->item(r, c);
            if (!item || item->text().isEmpty()) continue;
            // The cell's own font is measured, since bold text is wider than the grid's normal
            // font. A text 80 pixels wide in a column with a base of 67 makes it 90.
            const QFontMetrics fm(item->font());
            // Room for the cell's margins on both sides.
            w = std::max(w, fm.horizontalAdvance(item->text()) + 10);
        }
        grid->setColumnWidth(c, w);
        width += w;
    }
    int height = 0;
    for (int r = 0; r < grid->rowCount(); ++r) height += grid->rowHeight(r);
    // The frame takes room on both sides. The scroll bars are switched off, so a size that is too
    // small would cut off the last row or column with no way to reach it.
    const int frame = 2 * grid->frameWidth();
    grid->setFixedSize(width + frame + 1, height + frame + 1);
}

}  // namespace

// Starting from the stored widths lets a column shrink again when its text gets shorter. A grid
// without the property gives an empty list, so its columns start from their current widths.
void FitGrid(QTableWidget* grid) { SizeGridFrom(grid, grid->property(kColumnWidths).toList()); }

void WidenGrid(QTableWidget* grid) {
    QVariantList current;
    for (int c = 0; c < grid->columnCount(); ++c) current.append(grid->columnWidth(c));
    SizeGridFrom(grid, current);
}

void PaintGridBackground(QTableWidget* grid, const QWidget* screen) {
    QPalette p = grid->palette();
    // The colour is copied once, so a later change to the screen's palette needs another call.
    const QColor background = screen->palette().color(QPalette::Window);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::AlternateBase, background);
    grid->setPalette(p);
}

void CentreOnScreen(QDialog* dialog) {
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The position set below is that of the window with its frame, so the frame's size is
    // preferred. With an area of 1920 by 1040 at the origin, whose centre is (959, 519), a 600 by
    // 400 window goes to (659, 319).
    const QSize size = dialog->frameSize().isValid() ? dialog->frameSize() : dialog->size();
    dialog->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void FillAreasGrid(QTableWidget* g, const Environment& e, const QString& areaUnit, const QString& volumeUnit,
                   bool boldHeading) {
    constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr Qt::Alignment centre = Qt::AlignCenter;
    const QString blank = QStringLiteral(" ");
    const QString level12 = QStringLiteral("Level I & Level II");
    const QString level3 = QStringLiteral("Level III");
    const QString depth = QStringLiteral("Depth");
    const QString volume = QStringLiteral("Volume");
    const QString metre = QStringLiteral("m");
    const QStringList heads[3] = {
        {QString(), QString(), level12, level12, level3, level3},
        {blank, QStringLiteral("Area"), depth, volume, depth, volume},
        {blank, areaUnit, metre, volumeUnit, metre, volumeUnit},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) SetCell(g, r, c, heads[r].at(c), c == 0 ? left : centre, boldHeading && r < 2);

    const QStringList names = {QStringLiteral("Air"), QStringLiteral("Water"), QStringLiteral("Soil"),
                               QStringLiteral("Sediment")};
    for (int c = 0; c < 4; ++c) {
        // Compartments 0 to 3 go to rows 3 to 6 below the headings, so the grid needs seven rows
        // and six columns.
        const int r = c + 3;
        SetCell(g, r, 0, names[c], left);
        SetCell(g, r, 1, FN(e.Area[c]), centre);
        SetCell(g, r, 2, FN(e.DepthL12[c]), centre);
        SetCell(g, r, 3, FN(e.VolL12[c]), centre);
        SetCell(g, r, 4, FN(e.DepthL3[c]), centre);
        SetCell(g, r, 5, FN(e.VolL3[c]), centre);
    }
}

void FillTransportVelocityRows(QTableWidget* g, const Environment& e) {
    constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QStringList& names = TransportVelocityNames();
    // Row 0 is left for the caller's headings, and index 11 lands in row 12, so the grid needs
    // thirteen rows.
    for (int i = 0; i < 12; ++i) {
        SetCell(g, i + 1, 0, names[i], left);
        SetCell(g, i + 1, 1, FN(e.TransVelMH[i]), right);
        SetCell(g, i + 1, 2, FN(e.TransVelMY[i]), right);
    }
}

}  // namespace quarn
