/*
 * Turns a display grid into one whose cells can be selected and copied as tab-separated text. The
 * setup function gives the grid one Copy action that serves both the shortcut and the context
 * menu, and each trigger has the text built from the cells and selection as they are at that
 * moment.
 */
#include "gui/views/GridCopy.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTableWidget>
#include <algorithm>

#include "gui/widgets/ContextMenu.h"

namespace quarn {

void MakeGridCopyable(QTableWidget* grid) {
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setFocusPolicy(Qt::StrongFocus);
    // A keyboard user leaves the grid with Tab; the arrows move inside it.
    grid->setTabKeyNavigation(false);

    auto* copy = new QAction(QStringLiteral("Copy"), grid);
    copy->setObjectName(QStringLiteral("actCopy"));
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut acts only while this grid has the focus, so several grids in one window can
    // each own a Copy action without the key becoming ambiguous.
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, grid,
                     [grid] { QGuiApplication::clipboard()->setText(GridCopyText(grid)); });
    grid->addAction(copy);
    AttachContextMenu(
        grid,
        [copy](QMenu* menu) {
            menu->setObjectName(QStringLiteral("GridMenu"));
            menu->addAction(copy);
        },
        [grid] {
            // From the keyboard the menu opens at the current cell.
            const QRect cell = grid->visualRect(grid->currentIndex());
            const QPoint inView = cell.isValid() ? cell.center() : QPoint(4, 4);
            return grid->viewport()->mapTo(grid, inView);
        });
}

QString GridCopyText(const QTableWidget* grid) {
    int top = 0;
    int left = 0;
    int bottom = grid->rowCount() - 1;
    int right = grid->columnCount() - 1;
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    const bool whole = ranges.isEmpty();
    if (!whole) {
        // The bounds start inverted so that the first range replaces all four. Ranges over rows 1
        // to 2 and row 4, both in column 0, give top 1, bottom 4 and left and right 0.
        top = grid->rowCount();
        left = grid->columnCount();
        bottom = -1;
        right = -1;
        for (const QTableWidgetSelectionRange& r : ranges) {
            top = std::min(top, r.topRow());
            left = std::min(left, r.leftColumn());
            bottom = std::max(bottom, r.bottomRow());
            right = std::max(right, r.rightColumn());
        }
    }

    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (c > left) text += QLatin1Char('\t');
            const QTableWidgetItem* item = grid->item(r, c);
            // The tab is already written, so a missing or unselected cell still holds its column.
            if (item && (whole || item->isSelected())) text += item->text().trimmed();
        }
        text += QLatin1Char('\n');
    }
    return text;
}

}  // namespace quarn
