// What the analysis windows give a screen reader and a keyboard user: the
// headings of every table cell, the context menus announced as popup menus
// of their window, Ctrl+C copying the selected row, Esc leaving as OK, and
// the one save dialog refusing a folder that does not exist.
#include <QAccessible>
#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/engine/Engine.h"
#include "gui/analysis/frmScreening.h"
#include "gui/analysis/frmTimeCourse.h"
#include "gui/analysis/frmUncertainty.h"
#include "gui/widgets/ContextMenu.h"
#include "gui/widgets/CsvSaveDialog.h"
#include "tests/gui/ComputedChemicals.h"
#include "tests/gui/mainwindow.h"

using namespace quarn;

namespace {

// Searches all descendants of the widget, not just its direct children. The result is null when no
// object has both the name and the type T.
template <class T>
T* Find(const QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

// The row and column headings a screen reader is given for a cell.
QPair<QString, QString> Headings(QTableWidget* table, int row, int column) {
    // Goes from the table's interface to the cell's and from there to its heading cells. Without a
    // table or cell interface the pair stays empty, and a cell with no heading or with several
    // gives "?", so neither case can equal an expected pair of real headings.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(table);
    if (!grid || !grid->tableInterface()) return {};
    QAccessibleInterface* cell = grid->tableInterface()->cellAt(row, column);
    if (!cell || !cell->tableCellInterface()) return {};
    const QList<QAccessibleInterface*> rows = cell->tableCellInterface()->rowHeaderCells();
    const QList<QAccessibleInterface*> columns = cell->tableCellInterface()->columnHeaderCells();
    // The texts are read here because the loop below deletes the interfaces they come from.
    const QString r = rows.size() == 1 ? rows.first()->text(QAccessible::Name) : QStringLiteral("?");
    const QString c = columns.size() == 1 ? columns.first()->text(QAccessible::Name) : QStringLiteral("?");
    // Made afresh for each call, and left to the caller.
    for (QAccessibleInterface* made : rows + columns)
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(made));
    return {r, c};
}

// The popup menus announced while the handler listens.
QList<QObject*> announced;
// The update handler is a plain function pointer and can't capture anything, which is why the list
// it fills stands at namespace scope.
void Listen(QAccessibleEvent* event) {
    if (event->type() == QAccessible::PopupMenuStart) announced.append(event->object());
}

// The spy is connected before the click, so a run that ends within the click is counted as well.
// wait() sees only signals sent after it is called, hence the look at the spy first. False means
// that 60 seconds passed without runEnded; true says only that the run ended, not what it
// produced.
bool RunToEnd(frmUncertainty& w) {
    QSignalSpy ended(&w, &frmUncertainty::runEnded);
    test::Click(&w, "cmdRun");
    return !ended.isEmpty() || ended.wait(60000);
}

}  // namespace

// Each test function gets a newly computed benzene from init() and builds its own windows on the
// shared state. The windows are local to the test, so they are gone before the next init() changes
// the model.
class AnalysisAccessTest : public QObject {
    Q_OBJECT

private slots:
    // As the program does at its start.
    void initTestCase() { ListPopupMenusAsApplicationChildren(); }

    // When a check fails in here, QtTest skips the test function, so no window is opened on a
    // model that was not computed.
    void init() {
        QVERIFY(dir.isValid());
        InitSession(state, dir.path());
        ComputeBenzene(state);
    }
    // Runs after a failed test too, so a handler that refers to a test's local variables is not
    // left for the next one.
    void cleanup() { SetMessageHandler({}); }

    void everyTableCellHasItsHeadings() {
        {
            // The blocks close one window before the next is built. Rows count from 0 without the
            // heading row: Air is row 1 in this table and row 2 in grdTimes.
            frmScreening w(state);
            auto* grid = Find<QTableWidget>(&w, "grdScreening");
            QCOMPARE(Headings(grid, 2, 1), qMakePair(QStringLiteral("Water"), QStringLiteral("Pov (d)")));
            QCOMPARE(Headings(grid, 1, 3), qMakePair(QStringLiteral("Air"), QStringLiteral("Export by air (%)")));
        }
        {
            frmTimeCourse w(state);
            auto* grid = Find<QTableWidget>(&w, "grdTimes");
            QCOMPARE(Headings(grid, 2, 3), qMakePair(QStringLiteral("Air"), QStringLiteral("Rise to 95 % (days)")));
        }
        frmUncertainty w(state);
        QCOMPARE(Headings(Find<QTableWidget>(&w, "grdInputs"), 1, 2),
                 qMakePair(QStringLiteral("Vapour pressure (Pa)"), QStringLiteral("Cf")));
        Find<QLineEdit>(&w, "txtSamples")->setText(QStringLiteral("100"));
        QVERIFY(RunToEnd(w));
        auto* outputs = Find<QTableWidget>(&w, "grdOutputs");
        // Row 2 is read next, so the table must have at least three rows.
        QVERIFY(outputs->rowCount() > 2);
        // The expected row heading is taken from the first column. It must not be empty, or a
        // missing heading text would match it.
        const QString name = outputs->item(2, 0)->text();
        QVERIFY(!name.isEmpty());
        QCOMPARE(Headings(outputs, 2, 3), qMakePair(name, QStringLiteral("P50")));
    }

    void ctrlCCopiesTheSelectedRowAndTheMenuOffersCopy() {
        frmUncertainty w(state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Find<QLineEdit>(&w, "txtSamples")->setText(QStringLiteral("100"));
        QVERIFY(RunToEnd(w));
        auto* outputs = Find<QTableWidget>(&w, "grdOutputs");
        outputs->setFocus();
        outputs->selectRow(1);
        // Emptied first, so that text left from before can't pass for the copied row.
        QApplication::clipboard()->clear();
        QTest::keyClick(outputs, Qt::Key_C, Qt::ControlModifier);
        // One line is expected: the cells without surrounding blanks, a tab between them and a
        // newline at the end. Cells "A" and " 1.5" give "A", tab, "1.5", newline.
        QStringList expected;
        for (int c = 0; c < outputs->columnCount(); ++c) expected << outputs->item(1, c)->text().trimmed();
        QCOMPARE(QApplication::clipboard()->text(), expected.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    }

    void contextMenusAreAnnouncedAsPopupsOfTheirWindow() {
        QAccessible::installUpdateHandler(Listen);
        QAccessible::setActive(true);
        frmUncertainty w(state);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        struct Case {
            const char* widget;
            const char* menu;
        };
        for (const Case& c :
             {Case{"grdOutputs", "GridMenu"}, Case{"grdInputs", "GridMenu"}, Case{"chtHistogram", "PictureMenu"}}) {
            auto* target = Find<QWidget>(&w, c.widget);
            QVERIFY2(target, c.widget);
            // Forgets the menu of the previous case, which would otherwise still be in the list.
            announced.clear();
            target->setFocus();
            // The checks below run while the menu is open, so opening it must not block until it
            // is closed.
            QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
            QMenu* menu = nullptr;
            // Looks at direct children only: a menu that belonged to the grid or the chart would
            // not be found, and the test would fail with that widget's name.
            for (QMenu* m : w.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
                if (m->isVisible()) menu = m;
            QVERIFY2(menu, c.widget);
            QCOMPARE(menu->objectName(), QString::fromLatin1(c.menu));
            QVERIFY(!menu->actions().isEmpty());
            // A popup menu of the window. Where the
            // platform has an accessibility bridge (the offscreen one has
            // none), its opening is announced too.
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(menu);
            QVERIFY(spoken);
            QCOMPARE(spoken->role(), QAccessible::PopupMenu);
            // Its widget parent is the window, and a screen reader walking
            // down from the application finds it among the children there.
            QCOMPARE(menu->parentWidget(), static_cast<QWidget*>(&w));
            QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
            QVERIFY(application);
            // The index is -1 when the application doesn't list the menu; reading the child back
            // by that index checks the other direction.
            const int index = application->indexOfChild(spoken);
            QVERIFY2(index >= 0, c.widget);
            QCOMPARE(application->child(index)->object(), static_cast<QObject*>(menu));
            if (QAccessible::isActive()) QVERIFY(announced.contains(menu));
            // Closed so that the next case finds only its own menu visible.
            menu->close();
        }
        QAccessible::installUpdateHandler(nullptr);
    }

    void escLeavesEachWindowAsOk() {
        frmScreening screening(state);
        frmUncertainty uncertainty(state);
        for (QDialog* w : {static_cast<QDialog*>(&screening), static_cast<QDialog*>(&uncertainty)}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            // A plain QDialog answers Esc with Rejected, so Accepted below shows that these
            // windows treat the key differently.
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
            QCOMPARE(w->result(), int(QDialog::Accepted));
        }
    }

    void saveDialogRefusesAFolderThatDoesNotExist() {
        QTemporaryDir target;
        QStringList told;
        SetMessageHandler([&told](const QString& text, const QString&, int) {
            told << text;
            return 1;
        });
        QString startedIn;
        bool stayedOpen = false;
        const QString missing = target.filePath(QStringLiteral("no such folder/data.csv"));
        // Set up before the dialog is asked for, because AskCsvFileName returns only once a name
        // is settled. The callback tries the missing folder first, then a valid name, all within
        // the one dialog.
        test::WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            startedIn = dialog->directory().absolutePath();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(missing);
            // accept() is protected in QFileDialog, so it is called by name; the direct connection
            // makes it finish before the visibility is read.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            stayedOpen = dialog->isVisible();
            name->setText(target.filePath(QStringLiteral("data")));
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
        const QString chosen = AskCsvFileName(nullptr, QStringLiteral("Save Data"), QStringLiteral("Benzene"));
        QVERIFY(stayedOpen);
        // Exactly one message: the missing folder is reported, and the valid name passes silently.
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains(QStringLiteral("does not exist")));
        // "data" was typed without a suffix and comes back as data.csv.
        QCOMPARE(chosen, target.filePath(QStringLiteral("data.csv")));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(startedIn, QDir(QFileInfo(documents).isDir() ? documents : QDir::homePath()).absolutePath());
    }

private:
    // Declared before the state, so the folder is removed only after the state is destroyed.
    QTemporaryDir dir;
    AppState state;
};

QTEST_MAIN(AnalysisAccessTest)
#include "analysisaccess.moc"
