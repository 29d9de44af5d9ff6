// What the tests of the read-only views share: the text of a grid cell or a
// label, and a list of expected cells compared in one go, naming the first
// cell that differs; for grids with bold headings, a whole grid's expected
// cells with their weight (CHECK_GRID).
#pragma once

#include <QLabel>
#include <QString>
#include <QTableWidget>
#include <QTest>
#include <initializer_list>
#include <span>
#include <vector>

namespace quarn::test {

// The text of a cell, or a text that names what is missing.
inline QString Cell(QWidget* screen, const char* grid, int row, int column) {
    auto* g = screen->findChild<QTableWidget*>(QString::fromLatin1(grid));
    if (!g) return QStringLiteral("<no grid %1>").arg(QString::fromLatin1(grid));
    const QTableWidgetItem* item = g->item(row, column);
    return item ? item->text() : QStringLiteral("<no item>");
}

inline QString Label(QWidget* screen, const char* name) {
    auto* l = screen->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(name));
}

struct Expect {
    const char* grid;
    int row;
    int column;
    QString text;
};

// Compares every listed cell and names the first one that differs.
inline bool CellsMatch(QWidget* screen, std::span<const Expect> cells, QString& why) {
    for (const Expect& e : cells) {
        const QString got = Cell(screen, e.grid, e.row, e.column);
        if (got != e.text) {
            why = QStringLiteral("%1(%2,%3) = '%4', expected '%5'")
                      .arg(QString::fromLatin1(e.grid))
                      .arg(e.row)
                      .arg(e.column)
                      .arg(got, e.text);
            return false;
        }
    }
    return true;
}
inline bool CellsMatch(QWidget* screen, std::initializer_list<Expect> cells, QString& why) {
    return CellsMatch(screen, std::span<const Expect>(cells.begin(), cells.size()), why);
}

// One expected cell of a grid whose headings are set in bold.
struct Styled {
    int row;
    int column;
    QString text;
    bool bold;
};

// Compares the listed cells, text and weight, and requires every cell the
// list leaves out to be empty; names the first cell that differs.
inline bool GridMatches(QWidget* screen, const char* grid, const std::vector<Styled>& cells, QString& why) {
    auto* g = screen->findChild<QTableWidget*>(QString::fromLatin1(grid));
    if (!g) {
        why = QStringLiteral("no grid %1").arg(QString::fromLatin1(grid));
        return false;
    }
    std::vector<bool> listed(static_cast<size_t>(g->rowCount() * g->columnCount()), false);
    auto where = [grid](int r, int c) {
        return QStringLiteral("%1(%2,%3)").arg(QString::fromLatin1(grid)).arg(r).arg(c);
    };
    for (const Styled& e : cells) {
        const QTableWidgetItem* item = g->item(e.row, e.column);
        if (!item) {
            why = where(e.row, e.column) + QStringLiteral(" has no item");
            return false;
        }
        if (item->text() != e.text || item->font().bold() != e.bold) {
            why = QStringLiteral("%1 = '%2'%3, expected '%4'%5")
                      .arg(where(e.row, e.column), item->text(),
                           item->font().bold() ? QStringLiteral(" bold") : QString(), e.text,
                           e.bold ? QStringLiteral(" bold") : QString());
            return false;
        }
        listed[static_cast<size_t>(e.row * g->columnCount() + e.column)] = true;
    }
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c) {
            if (listed[static_cast<size_t>(r * g->columnCount() + c)]) continue;
            const QTableWidgetItem* item = g->item(r, c);
            if (item && !item->text().isEmpty()) {
                why = QStringLiteral("%1 = '%2', expected empty").arg(where(r, c), item->text());
                return false;
            }
        }
    return true;
}

}  // namespace quarn::test

#define CHECK_GRID(screen, grid, cells)                                                  \
    do {                                                                                 \
        QString why_;                                                                    \
        QVERIFY2(quarn::test::GridMatches(screen, grid, cells, why_), qPrintable(why_)); \
    } while (false)

#define CHECK_CELLS(screen, ...)                                                        \
    do {                                                                                \
        QString why_;                                                                   \
        QVERIFY2(quarn::test::CellsMatch(screen, __VA_ARGS__, why_), qPrintable(why_)); \
    } while (false)
