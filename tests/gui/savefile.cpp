// Save To File from the main window: the save dialog's settings and name,
// cancel, the overwrite prompt, a failed save, characters the file cannot
// hold, and the same file as quarn-batch writes for that chemical.
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <vector>

#include "core/results/ResultsFile.h"
#include "tests/gui/mainwindow.h"

using namespace quarn;
using namespace quarn::test;

namespace {

struct Box {
    QString text, title;
    int style = 0;
};

std::vector<Box>& CaptureBoxes() {
    static std::vector<Box> boxes;
    boxes.clear();
    SetMessageHandler([](const QString& text, const QString& title, int style) {
        boxes.push_back({text, title, style});
        return int(AnswerOk);
    });
    return boxes;
}

// How the save dialog was set up when it showed.
struct DialogSeen {
    bool shown = false;
    QString objectName, title, folder, name, suffix;
    QStringList filters;
    QString selectedFilter;
    bool confirmsOverwrite = false;
    bool saves = false;
};

// Answers the next save dialog: notes its settings, then types answer into
// its name box and accepts, or cancels when answer is empty.
void AnswerSaveDialog(DialogSeen& seen, const QString& answer) {
    WhenModal([&seen, answer](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        seen.shown = true;
        seen.objectName = dialog->objectName();
        seen.title = dialog->windowTitle();
        seen.folder = dialog->directory().absolutePath();
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        seen.name = nameBox ? nameBox->text() : QString();
        seen.suffix = dialog->defaultSuffix();
        seen.filters = dialog->nameFilters();
        seen.selectedFilter = dialog->selectedNameFilter();
        seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        seen.saves = dialog->acceptMode() == QFileDialog::AcceptSave;
        if (answer.isEmpty() || !nameBox) {
            dialog->reject();
            return;
        }
        nameBox->setText(answer);
        // Accepting may ask about replacing a file; that box runs its own loop.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
}

// Answers the file dialog's own question about replacing a file.
void AnswerReplaceQuestion(QString& asked, QMessageBox::StandardButton answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &asked, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll->stop();
        poll->deleteLater();
        asked = box->text();
        box->button(answer)->click();
    });
    poll->start(10);
    QTimer::singleShot(5000, poll, [poll] { poll->deleteLater(); });
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The file with its date and time line (line 8) taken out.
QList<QByteArray> Masked(const QByteArray& file) {
    QList<QByteArray> lines = file.split('\n');
    if (lines.size() > 7 && lines[7].startsWith("Date:,")) lines[7] = "<date and time>";
    return lines;
}

QString FocusName(const frmMain& w) { return w.focusWidget() ? w.focusWidget()->objectName() : QString(); }

// A session computed with the first stored chemical and the default
// emissions.
struct Computed : Started {
    Computed() {
        AcceptAllSteps(*window);
        Click(window.get(), "cmdRunsm");
        state.Session.SimID = QStringLiteral("Run, 7");
        state.Session.Comments = QStringLiteral("wet \"and\" cold");
    }
};

}  // namespace

class SaveFileTest : public QObject {
    Q_OBJECT
private slots:
    void dialogNameCountsSavesAndCancelWritesNothing();
    void replacingAFileIsAskedFirst();
    void aMissingFolderIsRefusedWhileTheDialogIsOpen();
    void failedSaveIsToldKeepsTheOldFileAndTheCount();
    void charactersOutsideTheCodePageAreToldOnce();
    void windowAndBatchWriteTheSameFile();
};

void SaveFileTest::dialogNameCountsSavesAndCancelWritesNothing() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();
    QTemporaryDir dir;

    DialogSeen seen;
    AnswerSaveDialog(seen, dir.filePath(QStringLiteral("first")));
    Click(&w, "cmdFile");
    QVERIFY(seen.shown);
    QCOMPARE(seen.objectName, QStringLiteral("CommonDialog"));
    QCOMPARE(seen.title, QStringLiteral("Save Simulation Data"));
    // The documents folder (the home folder when there is none), never the
    // program's own.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(seen.folder, QDir(QFileInfo(documents).isDir() ? documents : QDir::homePath()).absolutePath());
    QVERIFY(seen.folder != QDir(s.state.ProgramDir).absolutePath());
    QCOMPARE(seen.name, QStringLiteral("Sim1"));
    QCOMPARE(seen.suffix, QStringLiteral("csv"));
    QCOMPARE(seen.filters,
             (QStringList{QStringLiteral("QUARN results (*.csv)"), QStringLiteral("Excel workbook (*.xlsx)")}));
    QCOMPARE(seen.selectedFilter, QStringLiteral("QUARN results (*.csv)"));
    QVERIFY(seen.confirmsOverwrite);
    QVERIFY(seen.saves);

    // The default extension was added; the file holds this session's texts.
    const QByteArray file = ReadAll(dir.filePath(QStringLiteral("first.csv")));
    QVERIFY(file.startsWith("QUARN\r\nVersion 2.02\r\n"));
    QVERIFY(file.contains("\r\nSimulation ID:,\"  Run, 7\"\r\nDate:,"));
    QVERIFY(file.contains("\r\n\"Additional Description/Comments:  wet \"\"and\"\" cold\"\r\n"));
    ResultsFileInfo info;
    info.SimID = "Run, 7";
    info.Comments = "wet \"and\" cold";
    QCOMPARE(Masked(file), Masked(QByteArray::fromStdString(ResultsFileText(s.state.model, info))));
    QCOMPARE(w.SaveCount, 2);
    QCOMPARE(FocusName(w), QStringLiteral("cmdAbout"));
    QVERIFY(boxes.empty());

    // Cancel: nothing written, the same name offered again.
    for (int i = 0; i < 2; ++i) {
        DialogSeen again;
        AnswerSaveDialog(again, QString());
        Click(&w, "cmdFile");
        QVERIFY(again.shown);
        QCOMPARE(again.name, QStringLiteral("Sim2"));
        QCOMPARE(w.SaveCount, 2);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("first.csv")});
    QVERIFY(boxes.empty());
}

void SaveFileTest::replacingAFileIsAskedFirst() {
    Computed s;
    frmMain& w = *s.window;
    CaptureBoxes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.csv"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }

    // No: the dialog stays open (and is then cancelled); the file is kept.
    DialogSeen seen;
    QString asked;
    AnswerSaveDialog(seen, path);
    AnswerReplaceQuestion(asked, QMessageBox::No);
    Click(&w, "cmdFile");
    QVERIFY(asked.contains(QStringLiteral("old.csv")));
    QCOMPARE(ReadAll(path), QByteArray("old"));
    QCOMPARE(w.SaveCount, 1);

    // Yes: the new file replaces the old one entirely.
    asked.clear();
    AnswerSaveDialog(seen, path);
    AnswerReplaceQuestion(asked, QMessageBox::Yes);
    Click(&w, "cmdFile");
    QVERIFY(!asked.isEmpty());
    QVERIFY(ReadAll(path).startsWith("QUARN\r\n"));
    QCOMPARE(w.SaveCount, 2);
}

void SaveFileTest::aMissingFolderIsRefusedWhileTheDialogIsOpen() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no such folder"));

    // A name in the missing folder, and one inside a missing folder's
    // missing folder: each is told, and the dialog stays open for another.
    bool shown = false;
    QList<bool> openAfterRefusal;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* nameBox = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!nameBox) return;
        shown = true;
        for (const QString& name : {missing + QStringLiteral("/run"), missing + QStringLiteral("/deeper/run.csv")}) {
            nameBox->setText(name);
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            openAfterRefusal << dialog->isVisible();
        }
        nameBox->setText(dir.filePath(QStringLiteral("run")));
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    Click(&w, "cmdFile");
    QVERIFY(shown);

    QCOMPARE(openAfterRefusal, (QList<bool>{true, true}));
    QCOMPARE(int(boxes.size()), 2);
    for (const Box& box : boxes) {
        QCOMPARE(box.title, QStringLiteral("Save Simulation Data"));
        QCOMPARE(box.style, int(StyleWarning));
        QVERIFY(box.text.contains(QStringLiteral("does not exist")));
    }
    QVERIFY(boxes[0].text.contains(missing));
    QVERIFY(boxes[1].text.contains(missing + QStringLiteral("/deeper")));
    // The name chosen at last was saved; no folder was made on the way.
    QVERIFY(ReadAll(dir.filePath(QStringLiteral("run.csv"))).startsWith("QUARN\r\n"));
    QVERIFY(!QFileInfo::exists(missing));
    QCOMPARE(w.SaveCount, 2);
}

void SaveFileTest::failedSaveIsToldKeepsTheOldFileAndTheCount() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Sim1.csv"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old results");
    }
    // A file size limit fails the write part-way, as a full disk does (and
    // whoever runs the test).
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 2048;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    DialogSeen seen;
    QString asked;
    AnswerSaveDialog(seen, path);
    AnswerReplaceQuestion(asked, QMessageBox::Yes);
    Click(&w, "cmdFile");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(int(boxes.size()), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Save Simulation Data"));
    QCOMPARE(boxes[0].style, int(StyleWarning));
    QVERIFY(boxes[0].text.contains(path));
    QCOMPARE(ReadAll(path), QByteArray("old results"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Sim1.csv")});
    QCOMPARE(w.SaveCount, 1);
    QVERIFY(FocusName(w) != QStringLiteral("cmdAbout"));
}

void SaveFileTest::charactersOutsideTheCodePageAreToldOnce() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();
    QTemporaryDir dir;
    s.state.Session.SimID = QStringLiteral("\u03b1-run \u2603");  // α and a snowman
    s.state.Session.Comments = QStringLiteral("\u00b5g and \u4e2d");
    DialogSeen seen;
    AnswerSaveDialog(seen, dir.filePath(QStringLiteral("odd.csv")));
    Click(&w, "cmdFile");

    QCOMPARE(int(boxes.size()), 1);
    QCOMPARE(boxes[0].style, int(StyleInfo));
    QVERIFY(boxes[0].text.contains(QStringLiteral("\"?\"")));
    const QByteArray file = ReadAll(dir.filePath(QStringLiteral("odd.csv")));
    QVERIFY(file.contains("\r\nSimulation ID:,  ?-run ?\r\n"));
    QVERIFY(file.contains("\r\nAdditional Description/Comments:  \xB5g and ?\r\n"));
    QCOMPARE(w.SaveCount, 2);
}

void SaveFileTest::windowAndBatchWriteTheSameFile() {
    Computed s;
    frmMain& w = *s.window;
    CaptureBoxes();
    QTemporaryDir dir;
    DialogSeen seen;
    AnswerSaveDialog(seen, dir.filePath(QStringLiteral("window.csv")));
    Click(&w, "cmdFile");
    const QByteArray fromWindow = ReadAll(dir.filePath(QStringLiteral("window.csv")));
    QVERIFY(fromWindow.startsWith("QUARN\r\n"));

    const QString name = QString::fromStdString(s.state.model.Chemical.ChemName);
    const QString batchDir = dir.filePath(QStringLiteral("batch"));
    QProcess batch;
    batch.start(QStringLiteral(QUARN_BATCH),
                {QStringLiteral("--db"), s.state.Session.DatabasePath, QStringLiteral("--chemical"), name,
                 QStringLiteral("--results-dir"), batchDir, QStringLiteral("--sim-id"), s.state.Session.SimID,
                 QStringLiteral("--comments"), s.state.Session.Comments});
    QVERIFY(batch.waitForFinished(60000));
    QCOMPARE(batch.exitCode(), 0);
    const QStringList written = QDir(batchDir).entryList(QDir::Files);
    QCOMPARE(written.size(), 1);
    QVERIFY2(written[0].startsWith(QStringLiteral("0001-")), qPrintable(written[0]));
    QCOMPARE(Masked(ReadAll(QDir(batchDir).filePath(written[0]))), Masked(fromWindow));
}

QTEST_MAIN(SaveFileTest)
#include "savefile.moc"
