// What the tests of the read-only views share: the text of a grid cell or a
// label, and a list of expected cells compared in one go, naming the first
// cell that differs.
#pragma once

#include <QLabel>
#include <QString>
#include <QTableWidget>
#include <QTest>
#include <initializer_list>
#include <span>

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

}  // namespace quarn::test

#define CHECK_CELLS(screen, ...)                                                        \
    do {                                                                                \
        QString why_;                                                                   \
        QVERIFY2(quarn::test::CellsMatch(screen, __VA_ARGS__, why_), qPrintable(why_)); \
    } while (false)
