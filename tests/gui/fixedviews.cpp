// The fixed-size views under a window manager: each is a modal dialog whose
// title bar offers close but neither minimise nor maximise, and whose close
// leaves the main window as its OK (Print Simulation: its Cancel) does.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include "gui/widgets/FixedView.h"
#include "tests/gui/mainwindow.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// What the main window shows after a view closed: the focus, the enabled
// buttons and the step marks.
QString MainState(const frmMain& w) {
    QStringList parts;
    parts << (w.focusWidget() ? w.focusWidget()->objectName() : QStringLiteral("<none>"));
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->isEnabled()) parts << b->objectName();
    for (const char* mark : {"ImgSimID", "ImgChemProp", "ImgEnvProp", "ImgEmis"}) {
        const auto* label = w.findChild<QLabel*>(QString::fromLatin1(mark));
        parts << QString::fromLatin1(mark) + (label && !label->isHidden() ? QStringLiteral("+") : QStringLiteral("-"));
    }
    parts.sort();
    return parts.join(QLatin1Char(' '));
}

// How a view looked when it showed, and whether a close ended it at once.
struct Seen {
    QString name;
    Qt::WindowFlags flags;
    bool modal = false;
    bool fixedSize = false;
    bool closedAtOnce = false;
};

enum class Leave { Ok, TitleBar, Close };

// Opens the view behind mainButton and leaves it by its button, by the
// window manager's close (what the title bar's button sends) or by close().
Seen OpenAndLeave(const frmMain& w, const char* mainButton, const char* okButton, Leave how) {
    Seen seen;
    WhenModal([&seen, okButton, how](QWidget* view) {
        seen.name = QString::fromLatin1(view->metaObject()->className()).section(QStringLiteral("::"), -1);
        seen.flags = view->windowFlags();
        seen.modal = view->isModal();
        seen.fixedSize = view->minimumSize() == view->maximumSize();
        switch (how) {
            case Leave::Ok:
                Click(view, okButton);
                break;
            case Leave::TitleBar:
                view->windowHandle()->close();
                break;
            case Leave::Close:
                view->close();
                break;
        }
        seen.closedAtOnce = !view->isVisible();
    });
    Click(&w, mainButton);
    return seen;
}

}  // namespace

class FixedViewsTest : public QObject {
    Q_OBJECT
private slots:
    void closeIsTheViewsOk_data();
    void closeIsTheViewsOk();
    void closeWaitsForTheButton();
    void aMinimisedViewComesBack();
};

void FixedViewsTest::closeIsTheViewsOk_data() {
    QTest::addColumn<QString>("mainButton");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("okButton");
    QTest::addColumn<bool>("frameless");
    struct Row {
        const char *tag, *mainButton, *view, *okButton;
        bool frameless;
    };
    const Row rows[] = {
        {"chemical parameters", "cmdChemParam", "frmChemParam", "cmdCP_OK", false},
        {"environmental properties", "cmdEnvProp", "frmEnvProp", "cmdEP_OK", false},
        {"environmental parameters", "cmdEnvParam", "frmEnvParam", "cmdEP_OK", false},
        {"results", "cmdResults", "frmResults", "cmdOK", false},
        {"diagram", "cmdDiag", "frmDiagram", "cmdDiag_OK", true},
        {"charts", "cmdCharts", "frmCharts", "cmd_OK", false},
        {"print", "cmdPrint", "frmPrint", "cmd_Cancel", false},
        {"persistence and transport", "cmdScreening", "frmScreening", "cmdOK", false},
        {"uncertainty", "cmdUncertainty", "frmUncertainty", "cmdOK", false},
    };
    for (const Row& r : rows)
        QTest::newRow(r.tag) << QString::fromLatin1(r.mainButton) << QString::fromLatin1(r.view)
                             << QString::fromLatin1(r.okButton) << r.frameless;
}

void FixedViewsTest::closeIsTheViewsOk() {
    QFETCH(QString, mainButton);
    QFETCH(QString, view);
    QFETCH(QString, okButton);
    QFETCH(bool, frameless);
    const QByteArray main = mainButton.toLatin1(), ok = okButton.toLatin1();

    // Each way of leaving starts from a fresh computed session, so the main
    // window's state after it compares with that after OK.
    QString afterOk;
    for (Leave how : {Leave::Ok, Leave::TitleBar, Leave::Close}) {
        Started s;
        AcceptAllSteps(*s.window);
        Click(s.window.get(), "cmdRunsm");
        const Seen seen = OpenAndLeave(*s.window, main.constData(), ok.constData(), how);
        QCOMPARE(seen.name, view);

        QCOMPARE(seen.flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(!(seen.flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(seen.flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(seen.flags & Qt::WindowCloseButtonHint);
        // The diagram has no border; the others a title bar.
        QCOMPARE(bool(seen.flags & Qt::FramelessWindowHint), frameless);
        QCOMPARE(bool(seen.flags & Qt::WindowTitleHint), !frameless);
        QVERIFY(seen.modal);
        QVERIFY(seen.fixedSize);

        QVERIFY(seen.closedAtOnce);
        const QString after = MainState(*s.window);
        if (how == Leave::Ok)
            afterOk = after;
        else
            QCOMPARE(after, afterOk);
    }
}

void FixedViewsTest::closeWaitsForTheButton() {
    // A button that keeps its window open (a failed check) keeps it open on
    // close too; a disabled one is not pressed.
    QDialog view;
    auto* ok = new QPushButton(QStringLiteral("O&K"), &view);
    int clicks = 0;
    bool accept = false;
    QObject::connect(ok, &QPushButton::clicked, &view, [&] {
        ++clicks;
        if (accept) view.accept();
    });
    MakeFixedView(&view, ok);
    QCOMPARE(view.windowFlags(), kFixedViewFlags);

    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!view.close());
    QCOMPARE(clicks, 1);
    QVERIFY(view.isVisible());

    ok->setEnabled(false);
    view.windowHandle()->close();
    QCOMPARE(clicks, 1);
    QVERIFY(view.isVisible());

    ok->setEnabled(true);
    accept = true;
    view.windowHandle()->close();
    QCOMPARE(clicks, 2);
    QVERIFY(!view.isVisible());
    QCOMPARE(view.result(), int(QDialog::Accepted));

    // A frameless view stays without border; without a button its close is
    // its reject().
    QDialog bare(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    MakeFixedView(&bare, nullptr);
    QCOMPARE(bare.windowFlags(), kFramelessViewFlags);
    bare.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bare));
    QVERIFY(bare.close());
    QCOMPARE(bare.result(), int(QDialog::Rejected));
}

void FixedViewsTest::aMinimisedViewComesBack() {
    // Some window managers minimise a dialog whatever its flags say, and
    // the main window with it; the view undoes it at once.
    QDialog view;
    MakeFixedView(&view, nullptr);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setWindowState(view.windowState() | Qt::WindowMinimized);
    QTRY_VERIFY(!view.isMinimized());
    QVERIFY(view.isVisible());
}

QTEST_MAIN(FixedViewsTest)
#include "fixedviews.moc"
