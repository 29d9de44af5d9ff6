// Print Simulation from the main window: the dialog's controls and its
// lifecycle, the three documents written as PDF files when there is no
// printer (read back with pdftotext), the user told where, an existing file
// replaced only on OK, and a failed document reported with the dialog left
// open. The diagram and chart pages come from a stand-in window here.
#include <sys/mount.h>
#include <sys/resource.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <optional>
#include <vector>

#include "core/screening/Screening.h"
#include "core/text/FormatNumber.h"
#include "gui/output/frmPrint.h"
#include "gui/widgets/ElidedLabel.h"
#include "tests/gui/mainwindow.h"

using namespace quarn;
using namespace quarn::test;

namespace {

struct Box {
    QString text, title;
    int style = 0;
};

// Records every message box and answers the questions with the answers
// given, in order (OK once they run out).
std::vector<Box>& CaptureBoxes(std::vector<int> answers = {}) {
    static std::vector<Box> boxes;
    static std::vector<int> queue;
    boxes.clear();
    queue = std::move(answers);
    SetMessageHandler([](const QString& text, const QString& title, int style) {
        boxes.push_back({text, title, style});
        if (style == StyleYesNo && queue.empty()) return int(AnswerYes);
        if ((style != StyleQuestion && style != StyleYesNo) || queue.empty()) return int(AnswerOk);
        const int answer = queue.front();
        queue.erase(queue.begin());
        return answer;
    });
    return boxes;
}

QString PdfText(const QString& path, const QStringList& options = {QStringLiteral("-layout")}) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), options + QStringList{path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList Pages(const QString& text) {
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.pop_back();
    return pages;
}

// The stand-in for a printable window: a page number in its middle and a
// word at each side edge, so the page shows where the window went.
struct StandIn {
    std::shared_ptr<QWidget> window = std::make_shared<QWidget>();
    QLabel* middle = new QLabel(window.get());
    StandIn() {
        window->setFixedSize(700, 500);
        window->setStyleSheet(QStringLiteral("background: white"));
        auto* left = new QLabel(QStringLiteral("LEFTEDGE"), window.get());
        auto* right = new QLabel(QStringLiteral("RIGHTEDGE"), window.get());
        left->move(0, 240);
        right->adjustSize();
        right->move(700 - right->width(), 240);
        middle->setGeometry(250, 100, 200, 40);
    }
};

// Diagrams: three pages, charts: four, persistence: one, each numbered in
// the stand-in.
frmPrint::WindowSource StandInSource(std::vector<QString>& loaded) {
    return [&loaded](PrintDocument document) {
        StandIn standIn;
        const int count = document == PrintDocument::Diagrams ? 3 : document == PrintDocument::Screening ? 1 : 4;
        const QString name = DocumentName(document);
        return WindowPages{count, [standIn, name, &loaded](int page) {
                               const QString text = name + QStringLiteral(" page %1").arg(page + 1);
                               standIn.middle->setText(text);
                               loaded.push_back(text);
                               return standIn.window.get();
                           }};
    };
}

// A computed session whose documents go to a temporary folder, as PDF files
// (with no printer installed, as here, the program chooses that itself).
struct Computed : Started {
    QTemporaryDir dir;
    Computed() {
        state.PdfFolder = dir.filePath(QStringLiteral("Documents"));
        state.PrintToPdf = !QPrinterInfo::availablePrinters().isEmpty();
        AcceptAllSteps(*window);
        Click(window.get(), "cmdRunsm");
        state.Session.SimID = QStringLiteral("Run 1");
        state.Session.Comments = QStringLiteral("before");
    }
    QString Pdf(const QString& name) const { return QDir(state.PdfFolder).filePath(name); }
};

template <class T>
T* Find(QWidget* parent, const QString& name) {
    return parent->findChild<T*>(name);
}

// Opens the dialog from the main window and runs act on it.
void OnPrintDialog(const frmMain& w, std::function<void(frmPrint*)> act) {
    WhenModal([act](QWidget* modal) {
        auto* dialog = qobject_cast<frmPrint*>(modal);
        QVERIFY(dialog);
        act(dialog);
    });
    Click(&w, "cmdPrint");
}

// Ticks the named boxes, presses Print and then Cancel; whether the dialog
// was still open after Print.
bool PrintStaysOpen(const frmMain& w, std::initializer_list<const char*> boxes) {
    bool stayedOpen = false;
    OnPrintDialog(w, [&](frmPrint* d) {
        for (const char* box : boxes) Find<QCheckBox>(d, QString::fromLatin1(box))->setChecked(true);
        Click(d, "cmd_Print");
        stayedOpen = d->isVisible();
        Click(d, "cmd_Cancel");
    });
    return stayedOpen;
}

// Every file this process writes stops at `bytes`, as on a full disk: a
// write past it fails (EFBIG) and the signal it raises is ignored.
struct FileSizeLimit {
    rlimit before{};
    void (*handler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before);
        handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
    }
};

// A small tmpfs at path, when this process may mount one.
struct SmallDisk {
    QByteArray path;
    bool mounted = false;
    SmallDisk(const QString& folder, const char* size) : path(QFile::encodeName(folder)) {
        QDir().mkpath(folder);
        mounted = ::mount("tmpfs", path.constData(), "tmpfs", 0, size) == 0;
    }
    ~SmallDisk() {
        if (mounted) ::umount2(path.constData(), MNT_DETACH);
    }
};

// WhenModal for a dialog of kind T: the printable windows that a document
// loads while it paints may be the modal widget for a moment.
template <class T>
void WhenModalOf(std::function<void(T*)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start(10);
}

QString FocusName(const frmMain& w) { return w.focusWidget() ? w.focusWidget()->objectName() : QString(); }

}  // namespace

class PrintTest : public QObject {
    Q_OBJECT
private slots:
    void dialogPrintsThreeDocumentsAsPdf();
    void cancelNoneCheckedAndNewSimulation();
    void existingFileReplacedOnlyOnYes();
    void failedDocumentIsToldAndTheDialogStaysOpen();
    void diagramAndChartWindowsPrintTheirPages();
    void fullDiskKeepsTheOldFileAndSaysWhich_data();
    void fullDiskKeepsTheOldFileAndSaysWhich();
    void longNameIsElidedAndStillPrints();
    void previewShowsTheChosenDocuments();
    void printerChoiceIsUsedByTheNextPrint();
    void saveAsPdfWritesTheChosenFile();
    void persistencePageIsTheScreeningWindow();
    void unscreenableChemicalFailsItsPageOnly();
};

void PrintTest::dialogPrintsThreeDocumentsAsPdf() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();
    std::vector<QString> loaded;
    const QString chemName = QString::fromStdString(s.state.model.Chemical.ChemName);

    bool seen = false;
    OnPrintDialog(w, [&](frmPrint* d) {
        seen = true;
        QCOMPARE(Find<QLabel>(d, QStringLiteral("lblChemName"))->text(), chemName);
        QCOMPARE(Find<QLineEdit>(d, QStringLiteral("txtSimID"))->text(), QStringLiteral("Run 1"));
        QCOMPARE(Find<QLineEdit>(d, QStringLiteral("txtOpt"))->text(), QStringLiteral("before"));
        QVERIFY(Find<QCheckBox>(d, QStringLiteral("chkDate"))->isChecked());
        QCOMPARE(Find<QCheckBox>(d, QStringLiteral("chkDate"))->text(), QStringLiteral("   Print Date and Time"));
        QVERIFY(Find<QLineEdit>(d, QStringLiteral("txtDate"))
                    ->text()
                    .contains(QRegularExpression(QStringLiteral("^Date:     \\S.*     Time:     \\S"))));
        const char* const captions[3] = {"Tables", "Diagram", "Charts"};
        for (int i = 0; i < 3; ++i) {
            auto* box = Find<QCheckBox>(d, QStringLiteral("chkPrint_%1").arg(i));
            QVERIFY(box);
            QCOMPARE(box->text(), QString::fromLatin1(captions[i]));
            QVERIFY(!box->isChecked());
            box->setChecked(true);
        }
        QCOMPARE(Find<QPushButton>(d, QStringLiteral("cmd_Print"))->text(), QStringLiteral("&Print"));
        QVERIFY(Find<QPushButton>(d, QStringLiteral("cmd_Print"))->isDefault());
        d->SetWindowSource(StandInSource(loaded));
        Find<QLineEdit>(d, QStringLiteral("txtSimID"))->setText(QStringLiteral("Lake/Study: 2"));
        Find<QLineEdit>(d, QStringLiteral("txtOpt"))->setText(QStringLiteral("after"));
        Click(d, "cmd_Print");
    });
    QVERIFY(seen);
    QCOMPARE(s.state.Session.SimID, QStringLiteral("Lake/Study: 2"));
    QCOMPARE(s.state.Session.Comments, QStringLiteral("after"));
    QCOMPARE(FocusName(w), QStringLiteral("cmdFile"));

    // One message tells where the three files are.
    const QString tables = s.Pdf(QStringLiteral("Lake_Study_ 2 - Tables.pdf"));
    const QString diagrams = s.Pdf(QStringLiteral("Lake_Study_ 2 - Diagrams.pdf"));
    const QString charts = s.Pdf(QStringLiteral("Lake_Study_ 2 - Charts.pdf"));
    QCOMPARE(int(boxes.size()), 1);
    QCOMPARE(boxes[0].style, int(StyleInfo));
    QCOMPARE(boxes[0].title, QStringLiteral("Print Simulation"));
    for (const QString& path : {tables, diagrams, charts}) QVERIFY2(boxes[0].text.contains(path), qPrintable(path));
    // The box itself names the files (cut short when long); the whole paths
    // are in its details, after an empty line.
    const QString shown = boxes[0].text.section(QStringLiteral("\r\n\r\n"), 0, 0);
    QVERIFY(shown.contains(QStringLiteral("Lake_Study_ 2 - Tables.pdf")));
    QVERIFY2(!shown.contains(tables), qPrintable(shown));

    // The tables: six pages with this session's texts and the chemical.
    const QStringList t = Pages(PdfText(tables));
    QCOMPARE(t.size(), 6);
    QVERIFY(t[0].contains(QRegularExpression(QStringLiteral("Simulation ID:\\s+Lake/Study: 2"))));
    QVERIFY(t[0].contains(QRegularExpression(QStringLiteral("Addition Description/Comments:\\s+after"))));
    QVERIFY(
        t[0].contains(QRegularExpression(QStringLiteral("CHEMICAL NAME:\\s+") + QRegularExpression::escape(chemName))));
    QVERIFY(t[0].contains(QRegularExpression(QStringLiteral("Date:\\s+\\S.*\\s+Time:\\s+\\S"))));
    for (int n = 2; n <= 6; ++n) QVERIFY(t[n - 1].contains(QStringLiteral("p.%1 of 6").arg(n)));

    // The window documents: a page per window, in order, each drawn as text
    // (not a picture), centred and as wide as the printable area.
    QCOMPARE(loaded, (std::vector<QString>{"Diagrams page 1", "Diagrams page 2", "Diagrams page 3", "Charts page 1",
                                           "Charts page 2", "Charts page 3", "Charts page 4"}));
    for (const auto& [path, count] : {std::pair{diagrams, 3}, std::pair{charts, 4}}) {
        const QStringList pages = Pages(PdfText(path));
        QCOMPARE(pages.size(), count);
        const QString name = path == diagrams ? QStringLiteral("Diagrams") : QStringLiteral("Charts");
        for (int i = 0; i < count; ++i) QVERIFY(pages[i].contains(name + QStringLiteral(" page %1").arg(i + 1)));

        const QString boxesHtml = PdfText(path, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                 QStringLiteral("-l"), QStringLiteral("1")});
        const auto edge = [&](const QString& word, const char* attribute) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("x%1=\"([0-9.]+)\"[^>]*>%2<").arg(QLatin1String(attribute), word))
                    .match(boxesHtml);
            return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
        };
        const QRegularExpressionMatch pw =
            QRegularExpression(QStringLiteral("<page width=\"([0-9.]+)\"")).match(boxesHtml);
        QVERIFY(pw.hasMatch());
        const double pageWidth = pw.captured(1).toDouble();
        const double left = edge(QStringLiteral("LEFTEDGE"), "Min");
        const double right = edge(QStringLiteral("RIGHTEDGE"), "Max");
        QVERIFY2(left >= 0 && right > 0, qPrintable(boxesHtml.left(2000)));
        // A quarter inch (18 points) in from each edge, give or take the labels' own margins.
        QVERIFY2(std::abs(left - (pageWidth - right)) < 6,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(left).arg(right).arg(pageWidth)));
        QVERIFY2(left > 17 && left < 30, qPrintable(QString::number(left)));
    }
}

// The program's own printable windows: the diagram at each level and the
// charts of each result, one page each, drawn as text.
void PrintTest::diagramAndChartWindowsPrintTheirPages() {
    Computed s;
    frmMain& w = *s.window;
    CaptureBoxes();
    OnPrintDialog(w, [&](frmPrint* d) {
        Find<QCheckBox>(d, QStringLiteral("chkPrint_1"))->setChecked(true);
        Find<QCheckBox>(d, QStringLiteral("chkPrint_2"))->setChecked(true);
        Click(d, "cmd_Print");
    });
    const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
    for (const char* name : {"Run 1 - Diagrams.pdf", "Run 1 - Charts.pdf"}) {
        if (!shots.isEmpty()) QFile::copy(s.Pdf(QLatin1String(name)), shots + QLatin1Char('/') + QLatin1String(name));
    }
    const QStringList diagrams = Pages(PdfText(s.Pdf(QStringLiteral("Run 1 - Diagrams.pdf"))));
    QCOMPARE(diagrams.size(), 3);
    const char* const levels[3] = {"Level I\\b", "Level II\\b", "Level III\\b"};
    const LevelIIIResult& r3 = s.state.model.LevelIIIResult;
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(diagrams[i].contains(QRegularExpression(QString::fromLatin1(levels[i]))), qPrintable(diagrams[i]));
        QVERIFY(diagrams[i].contains(QString::fromStdString(s.state.model.Chemical.ChemName)));
    }
    // The Level III page shows the air's amount in kg as the screen does.
    QVERIFY2(diagrams[2].contains(QString::fromStdString(FormatNumber(r3.AmountKg[0]))), qPrintable(diagrams[2]));

    // The charts: four pages, each the charts window as a picture of at
    // least 300 dots per inch (their legends do not draw through a PDF
    // painter).
    const QString charts = s.Pdf(QStringLiteral("Run 1 - Charts.pdf"));
    QCOMPARE(Pages(PdfText(charts)).size(), 4);
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), charts});
    QVERIFY(images.waitForFinished());
    const QStringList rows = QString::fromLocal8Bit(images.readAllStandardOutput()).split(QLatin1Char('\n'));
    int pictures = 0;
    for (const QString& row : rows) {
        const QStringList cells = row.simplified().split(QLatin1Char(' '));
        if (cells.size() < 14 || cells[2] != QLatin1String("image")) continue;
        ++pictures;
        QCOMPARE(cells[0].toInt(), pictures);
        QVERIFY2(cells[12].toInt() >= 299 && cells[13].toInt() >= 299, qPrintable(row));
    }
    QCOMPARE(pictures, 4);
}

void PrintTest::cancelNoneCheckedAndNewSimulation() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();

    // Help greys the title band while the topic shows; Cancel keeps the
    // session's texts, and the dialog keeps its own.
    HelpProbe whileOpen;
    QColor bandAfter;
    QString firstDate;
    OnPrintDialog(w, [&](frmPrint* d) {
        firstDate = Find<QLineEdit>(d, QStringLiteral("txtDate"))->text();
        auto* band = d->findChild<TitleBand*>(QStringLiteral("lblTitle"));
        QVERIFY(band);
        QCOMPARE(band->text(), QStringLiteral("Print Simulation"));
        WhenHelpViewer(s.state, d, band, whileOpen);
        Click(d, "cmd_Help");
        bandAfter = band->colour();
        Find<QLineEdit>(d, QStringLiteral("txtSimID"))->setText(QStringLiteral("typed"));
        Find<QLineEdit>(d, QStringLiteral("txtOpt"))->setText(QStringLiteral("typed comments"));
        Find<QCheckBox>(d, QStringLiteral("chkPrint_0"))->setChecked(true);
        Find<QCheckBox>(d, QStringLiteral("chkDate"))->setChecked(false);
        Click(d, "cmd_Cancel");
    });
    QCOMPARE(whileOpen.topic, QStringLiteral("PRINT"));
    QCOMPARE(whileOpen.band, QColor(128, 128, 128));
    QCOMPARE(bandAfter, QColor(0, 64, 64));
    QCOMPARE(s.state.Session.SimID, QStringLiteral("Run 1"));
    QCOMPARE(s.state.Session.Comments, QStringLiteral("before"));
    QCOMPARE(FocusName(w), QStringLiteral("cmdFile"));

    // Reopened: the identifier comes from the session again, the rest stays;
    // with nothing checked, Print only stores the two texts.
    // The date box keeps the time of the first opening.
    s.state.Session.SimID = QStringLiteral("Run 2");
    QTest::qWait(1100);
    OnPrintDialog(w, [&](frmPrint* d) {
        QCOMPARE(Find<QLineEdit>(d, QStringLiteral("txtDate"))->text(), firstDate);
        QCOMPARE(Find<QLineEdit>(d, QStringLiteral("txtSimID"))->text(), QStringLiteral("Run 2"));
        QCOMPARE(Find<QLineEdit>(d, QStringLiteral("txtOpt"))->text(), QStringLiteral("typed comments"));
        QVERIFY(Find<QCheckBox>(d, QStringLiteral("chkPrint_0"))->isChecked());
        QVERIFY(!Find<QCheckBox>(d, QStringLiteral("chkDate"))->isChecked());
        Find<QCheckBox>(d, QStringLiteral("chkPrint_0"))->setChecked(false);
        Click(d, "cmd_Print");
    });
    QCOMPARE(s.state.Session.Comments, QStringLiteral("typed comments"));
    QVERIFY(boxes.empty());
    QVERIFY(!QDir(s.state.PdfFolder).exists() || QDir(s.state.PdfFolder).isEmpty());

    // New Simulation unloads the dialog: it loads afresh, nothing checked.
    boxes.clear();
    Click(&w, "cmdNewSm");
    AcceptAllSteps(w);
    Click(&w, "cmdRunsm");
    OnPrintDialog(w, [](frmPrint* d) {
        QVERIFY(!Find<QCheckBox>(d, QStringLiteral("chkPrint_0"))->isChecked());
        QVERIFY(Find<QCheckBox>(d, QStringLiteral("chkDate"))->isChecked());
        Click(d, "cmd_Cancel");
    });
}

void PrintTest::existingFileReplacedOnlyOnYes() {
    Computed s;
    frmMain& w = *s.window;
    QDir().mkpath(s.state.PdfFolder);
    const QString tables = s.Pdf(QStringLiteral("Run 1 - Tables.pdf"));
    {
        QFile f(tables);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }

    // No: nothing is written, the user is told so, and the dialog stays
    // open for another identifier.
    auto& boxes = CaptureBoxes({AnswerNo});
    QVERIFY(PrintStaysOpen(w, {"chkPrint_0", "chkPrint_1"}));
    QCOMPARE(int(boxes.size()), 2);
    QCOMPARE(boxes[0].style, int(StyleYesNo));
    QVERIFY(boxes[0].text.contains(tables));
    QVERIFY(boxes[0].text.contains(QStringLiteral("replace")));
    QCOMPARE(boxes[1].style, int(StyleInfo));
    QVERIFY2(boxes[1].text.startsWith(QStringLiteral("Nothing was written")), qPrintable(boxes[1].text));
    QFile old(tables);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    old.close();
    // Not even the diagrams, whose file was free.
    QCOMPARE(QDir(s.state.PdfFolder).entryList(QDir::Files), QStringList{QStringLiteral("Run 1 - Tables.pdf")});

    // Yes: replaced by the six pages.
    CaptureBoxes({AnswerYes});
    OnPrintDialog(w, [](frmPrint* d) {
        Find<QCheckBox>(d, QStringLiteral("chkPrint_1"))->setChecked(false);
        Click(d, "cmd_Print");
    });
    QCOMPARE(int(boxes.size()), 2);
    QCOMPARE(boxes[1].style, int(StyleInfo));
    QCOMPARE(Pages(PdfText(tables)).size(), 6);

    // The real question box offers Yes and No, and No is its answer to Esc.
    SetMessageHandler({});
    QStringList buttons;
    QTimer::singleShot(50, [&buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* b : box->buttons()) buttons.push_back(b->text().remove(QLatin1Char('&')));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QCOMPARE(ShowMessage(nullptr, QStringLiteral("Replace?"), QStringLiteral("Print Simulation"), StyleYesNo),
             int(AnswerNo));
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("No"), QStringLiteral("Yes")}));
}

void PrintTest::failedDocumentIsToldAndTheDialogStaysOpen() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();
    // The documents folder is a file: nothing can be written there.
    {
        QFile blocker(s.state.PdfFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    bool stayedOpen = false;
    OnPrintDialog(w, [&](frmPrint* d) {
        Find<QCheckBox>(d, QStringLiteral("chkPrint_0"))->setChecked(true);
        Click(d, "cmd_Print");
        stayedOpen = d->isVisible();
        // Still usable: the diagram without its windows fails alike, and
        // Cancel closes it.
        Find<QCheckBox>(d, QStringLiteral("chkPrint_0"))->setChecked(false);
        Find<QCheckBox>(d, QStringLiteral("chkPrint_1"))->setChecked(true);
        s.state.PdfFolder = s.dir.filePath(QStringLiteral("elsewhere"));
        d->SetWindowSource([](PrintDocument) { return WindowPages{}; });
        Click(d, "cmd_Print");
        QVERIFY(d->isVisible());
        Click(d, "cmd_Cancel");
    });
    QVERIFY(stayedOpen);
    QCOMPARE(int(boxes.size()), 2);
    QCOMPARE(boxes[0].style, int(StyleWarning));
    QVERIFY2(boxes[0].text.startsWith(QStringLiteral("The tables could not be printed: ")), qPrintable(boxes[0].text));
    QVERIFY2(boxes[1].text.startsWith(QStringLiteral("The diagrams could not be printed: ")),
             qPrintable(boxes[1].text));
    // No half file is left behind.
    QVERIFY(QDir(s.dir.filePath(QStringLiteral("elsewhere"))).isEmpty());
}

void PrintTest::fullDiskKeepsTheOldFileAndSaysWhich_data() {
    QTest::addColumn<QString>("disk");
    QTest::newRow("file size limit") << QStringLiteral("limit");
    QTest::newRow("small tmpfs") << QStringLiteral("tmpfs");
}

// A write that the disk cuts short: the PDF writer itself never notices,
// so the program must, and must keep the earlier file.
void PrintTest::fullDiskKeepsTheOldFileAndSaysWhich() {
    QFETCH(QString, disk);
    Computed s;
    frmMain& w = *s.window;
    std::optional<SmallDisk> small;
    if (disk == QLatin1String("tmpfs")) {
        small.emplace(s.state.PdfFolder, "size=12k");
        if (!small->mounted) QSKIP("no tmpfs can be mounted here");
    }
    QDir().mkpath(s.state.PdfFolder);
    const QString tables = s.Pdf(QStringLiteral("Run 1 - Tables.pdf"));
    const QByteArray oldBytes = QByteArray("%PDF-1.4 an earlier report\n") + QByteArray(3000, 'x') + "\n%%EOF\n";
    {
        QFile f(tables);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(oldBytes);
    }

    auto& boxes = CaptureBoxes();  // Yes, replace it
    std::vector<QString> loaded;
    bool stayedOpen = false;
    OnPrintDialog(w, [&](frmPrint* d) {
        Find<QCheckBox>(d, QStringLiteral("chkPrint_0"))->setChecked(true);
        Find<QCheckBox>(d, QStringLiteral("chkPrint_1"))->setChecked(true);
        d->SetWindowSource(StandInSource(loaded));
        {
            std::optional<FileSizeLimit> limit;
            if (disk == QLatin1String("limit")) limit.emplace(8192);
            Click(d, "cmd_Print");
        }
        stayedOpen = d->isVisible();
        Click(d, "cmd_Cancel");
    });
    QVERIFY(stayedOpen);
    QCOMPARE(int(boxes.size()), 2);
    QCOMPARE(boxes[0].style, int(StyleYesNo));
    const Box& told = boxes[1];
    QCOMPARE(told.style, int(StyleWarning));
    QVERIFY2(told.text.startsWith(QStringLiteral("The tables could not be printed: ")), qPrintable(told.text));
    QVERIFY2(told.text.contains(QStringLiteral("The diagrams could not be printed: ")), qPrintable(told.text));
    QVERIFY(told.text.contains(tables));
    QVERIFY(!told.text.contains(QStringLiteral("saved as PDF")));

    // The earlier file is byte for byte what it was, and nothing else is left.
    QFile old(tables);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), oldBytes);
    QCOMPARE(QDir(s.state.PdfFolder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Run 1 - Tables.pdf")});
}

// A 298-character name: the dialog keeps its size, the label shows the name
// cut short and holds it whole, and with no Simulation ID the PDF is named
// after the name cut to 200 bytes.
void PrintTest::longNameIsElidedAndStillPrints() {
    Computed s;
    frmMain& w = *s.window;
    // "x" and 297 two-byte letters: 595 bytes. The base of the file name
    // keeps "x" and 99 letters (199 bytes): a 100th would make 201.
    const QString name = QStringLiteral("x") + QString(297, QChar(0xE9));
    const QString base = QStringLiteral("x") + QString(99, QChar(0xE9));
    s.state.model.Chemical.ChemName = name.toStdString();
    s.state.Session.SimID.clear();

    auto& boxes = CaptureBoxes();
    QSize firstSize;
    OnPrintDialog(w, [&](frmPrint* d) {
        firstSize = d->size();
        QVERIFY2(d->width() <= Twips(6375) + 20, qPrintable(QString::number(d->width())));
        auto* label = Find<ElidedLabel>(d, QStringLiteral("lblChemName"));
        QVERIFY(label);
        QCOMPARE(label->text(), name);
        QCOMPARE(label->toolTip(), name);
        QVERIFY(label->width() <= Twips(4095));
        const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
        if (!shots.isEmpty()) d->grab().save(shots + QStringLiteral("/print-long-name.png"));
        for (const char* button : {"cmd_Print", "cmd_Cancel", "cmd_Help", "cmdSavePdf"})
            QVERIFY2(d->rect().contains(Button(d, button)->geometry()), button);
        Find<QCheckBox>(d, QStringLiteral("chkPrint_0"))->setChecked(true);
        Click(d, "cmd_Print");
    });
    QCOMPARE(int(boxes.size()), 1);
    QCOMPARE(boxes[0].style, int(StyleInfo));
    const QString pdf = s.Pdf(base + QStringLiteral(" - Tables.pdf"));
    QVERIFY2(QFileInfo::exists(pdf), qPrintable(QDir(s.state.PdfFolder).entryList().join(QLatin1Char('|'))));
    QCOMPARE(Pages(PdfText(pdf)).size(), 6);

    // A short name again: the dialog, still loaded, keeps its size.
    s.state.model.Chemical.ChemName = "Benzene";
    OnPrintDialog(w, [&](frmPrint* d) {
        QCOMPARE(d->size(), firstSize);
        QCOMPARE(Find<QLabel>(d, QStringLiteral("lblChemName"))->text(), QStringLiteral("Benzene"));
        Click(d, "cmd_Cancel");
    });
}

void PrintTest::previewShowsTheChosenDocuments() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();
    int pages = -1;
    QString previewName;
    QSize previewSize, screenArea;
    OnPrintDialog(w, [&](frmPrint* d) {
        auto* preview = Find<QPushButton>(d, QStringLiteral("cmdPreview"));
        QVERIFY(preview);
        QCOMPARE(preview->text(), QStringLiteral("Pre&view") + QChar(0x2026));
        // Nothing chosen: the user is told, no preview opens.
        Click(d, "cmdPreview");
        QCOMPARE(int(boxes.size()), 1);
        QVERIFY(!qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()));

        Find<QCheckBox>(d, QStringLiteral("chkPrint_0"))->setChecked(true);
        Find<QCheckBox>(d, QStringLiteral("chkPrint_1"))->setChecked(true);
        Find<QCheckBox>(d, QStringLiteral("chkScreening"))->setChecked(true);
        // The preview paints while it opens (and events run meanwhile):
        // its pages are read once it has them.
        WhenModalOf<QPrintPreviewDialog>([&](QPrintPreviewDialog* modal) {
            previewName = modal->objectName();
            previewSize = modal->size();
            screenArea = modal->screen()->availableGeometry().size();
            auto* widget = modal->findChild<QPrintPreviewWidget*>();
            auto* poll = new QTimer(modal);
            QObject::connect(poll, &QTimer::timeout, modal, [&pages, widget, modal, poll] {
                if (!modal->isVisible() || (widget && widget->pageCount() == 0)) return;
                poll->stop();
                pages = widget ? widget->pageCount() : -1;
                QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            });
            poll->start(10);
        });
        Click(d, "cmdPreview");
        QVERIFY(d->isVisible());
        Click(d, "cmd_Cancel");
    });
    QCOMPARE(previewName, QStringLiteral("PrintPreview"));
    // Opened large, so its toolbar shows whole: nine tenths of the screen.
    QCOMPARE(previewSize, screenArea * 0.9);
    // The six table pages, the three diagram pages and the persistence
    // page, nothing written.
    QCOMPARE(pages, 10);
    QVERIFY(!QDir(s.state.PdfFolder).exists() || QDir(s.state.PdfFolder).isEmpty());
}

// The system's print dialog opens on Printer...; what it is left with (here
// printing to a file) is what the next Print uses.
void PrintTest::printerChoiceIsUsedByTheNextPrint() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();
    const QString chosen = s.dir.filePath(QStringLiteral("chosen.pdf"));
    bool sawDialog = false;
    OnPrintDialog(w, [&](frmPrint* d) {
        QVERIFY(Find<QPushButton>(d, QStringLiteral("cmdPrinter")));
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            if (!dialog) return;
            sawDialog = true;
            // It chooses, not prints, and says so.
            auto* box = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(box && box->button(QDialogButtonBox::Ok));
            QTRY_COMPARE(box->button(QDialogButtonBox::Ok)->text(), QStringLiteral("&Use This Printer"));
            // What a user does in it: print to a file of their choosing.
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(chosen);
            auto* fileBox = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            if (fileBox) fileBox->setText(chosen);
            dialog->accept();
        });
        Click(d, "cmdPrinter");
        // Told after: Print uses the choice.
        auto* told = Find<QLabel>(d, QStringLiteral("lblPrinter"));
        QVERIFY(told && !told->isHidden());
        QCOMPARE(told->text(), QStringLiteral("Print uses: ") + QDir::toNativeSeparators(chosen));
        Find<QCheckBox>(d, QStringLiteral("chkPrint_0"))->setChecked(true);
        Click(d, "cmd_Print");
    });
    QVERIFY(sawDialog);
    QVERIFY2(boxes.empty(), boxes.empty() ? "" : qPrintable(boxes[0].text));
    QCOMPARE(Pages(PdfText(chosen)).size(), 6);
    // Not in the documents folder as well.
    QVERIFY(!QDir(s.state.PdfFolder).exists() || QDir(s.state.PdfFolder).isEmpty());
}

// Save as PDF: a file dialog proposing the simulation's name, and the
// chosen documents in the one file the user names.
void PrintTest::saveAsPdfWritesTheChosenFile() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();
    std::vector<QString> loaded;
    const QString chosen = s.dir.filePath(QStringLiteral("report.pdf"));
    QString dialogName, proposed, suffix;
    bool closed = false;
    OnPrintDialog(w, [&](frmPrint* d) {
        QCOMPARE(Find<QPushButton>(d, QStringLiteral("cmdSavePdf"))->text(),
                 QStringLiteral("Save as P&DF") + QChar(0x2026));
        Find<QCheckBox>(d, QStringLiteral("chkPrint_0"))->setChecked(true);
        Find<QCheckBox>(d, QStringLiteral("chkPrint_2"))->setChecked(true);
        Find<QCheckBox>(d, QStringLiteral("chkScreening"))->setChecked(true);
        d->SetWindowSource(StandInSource(loaded));
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            dialogName = dialog->objectName();
            suffix = dialog->defaultSuffix();
            auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!nameBox) return;
            proposed = nameBox->text();
            nameBox->setText(chosen);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        Click(d, "cmdSavePdf");
        closed = !d->isVisible();
    });
    QCOMPARE(dialogName, QStringLiteral("PdfDialog"));
    QCOMPARE(proposed, QStringLiteral("Run 1.pdf"));
    QCOMPARE(suffix, QStringLiteral("pdf"));
    QVERIFY(closed);
    QVERIFY(boxes.empty());
    // Six table pages, the four chart pages, then the persistence page.
    const QStringList pages = Pages(PdfText(chosen));
    QCOMPARE(pages.size(), 11);
    QVERIFY(pages[1].contains(QStringLiteral("p.2 of 6")));
    QVERIFY(pages[9].contains(QStringLiteral("Charts page 4")));
    QVERIFY(pages[10].contains(QStringLiteral("Persistence page 1")));
}

// The persistence and transport box: unticked at first, on a line of its own
// in the Print frame that moves no other control; ticked, its document is
// one page of the screening window with the table as text.
void PrintTest::persistencePageIsTheScreeningWindow() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();
    const QString shots = qEnvironmentVariable("QUARN_SCREENSHOTS");
    OnPrintDialog(w, [&](frmPrint* d) {
        auto* box = Find<QCheckBox>(d, QStringLiteral("chkScreening"));
        QVERIFY(box);
        QVERIFY(!box->isChecked());
        QCOMPARE(box->text(), QStringLiteral("Persistence and Transport"));
        QCOMPARE(box->accessibleName(), QStringLiteral("Persistence and Transport"));

        // Without the box the other controls are where they are with it.
        const QStringList others{QStringLiteral("chkPrint_0"), QStringLiteral("chkPrint_1"),
                                 QStringLiteral("chkPrint_2"), QStringLiteral("txtDate"),
                                 QStringLiteral("cmd_Print"),  QStringLiteral("cmd_Help"),
                                 QStringLiteral("cmdPreview"), QStringLiteral("cmdSavePdf")};
        const auto places = [&] {
            QList<QRect> r;
            for (const QString& name : others) {
                auto* c = Find<QWidget>(d, name);
                r.append(QRect(c->mapTo(d, QPoint(0, 0)), c->size()));
            }
            return r;
        };
        const QList<QRect> with = places();
        const int frameHeight = box->parentWidget()->height();
        box->hide();
        box->parentWidget()->layout()->activate();
        d->layout()->activate();
        QVERIFY(box->parentWidget()->height() < frameHeight);
        QCOMPARE(places(), with);
        box->show();
        box->parentWidget()->layout()->activate();
        d->layout()->activate();
        QCOMPARE(places(), with);

        // Whole, inside its frame, over no other control.
        const QRect mine(box->mapTo(d, QPoint(0, 0)), box->size());
        QVERIFY(box->parentWidget()->rect().contains(box->geometry()));
        QVERIFY(d->rect().contains(mine));
        QVERIFY(box->width() >= box->sizeHint().width());
        for (QWidget* other : d->findChildren<QWidget*>()) {
            if (other == box || !other->isVisible() || other->isAncestorOf(box) || box->isAncestorOf(other)) continue;
            QVERIFY2(!mine.intersects(QRect(other->mapTo(d, QPoint(0, 0)), other->size())),
                     qPrintable(other->objectName()));
        }

        box->setChecked(true);
        if (!shots.isEmpty()) d->grab().save(shots + QStringLiteral("/frmPrint.png"));
        Click(d, "cmd_Print");
    });
    const QString pdf = s.Pdf(QStringLiteral("Run 1 - Persistence.pdf"));
    if (!shots.isEmpty()) QFile::copy(pdf, shots + QStringLiteral("/Run 1 - Persistence.pdf"));
    QCOMPARE(int(boxes.size()), 1);
    QCOMPARE(boxes[0].style, int(StyleInfo));
    QVERIFY2(boxes[0].text.contains(QDir::toNativeSeparators(pdf)), qPrintable(boxes[0].text));
    QCOMPARE(QDir(s.state.PdfFolder).entryList(QDir::Files), QStringList{QStringLiteral("Run 1 - Persistence.pdf")});

    const QStringList pages = Pages(PdfText(pdf));
    QCOMPARE(pages.size(), 1);
    const QString& page = pages[0];
    // The table as the window shows it: its headings, its rows, its numbers.
    const ScreeningOutcome own = ComputeScreening(s.state.model);
    QVERIFY(own.ok);
    for (const char* word :
         {"Persistence and Transport", "Pov (d)", "CTD (km)", "Export by air (%)", "Air", "Water", "Soil"})
        QVERIFY2(page.contains(QLatin1String(word)), qPrintable(QLatin1String(word) + QLatin1Char('|') + page));
    QVERIFY(page.contains(QString::fromStdString(s.state.model.Chemical.ChemName)));
    for (double value : {own.result.PovModeD[0], own.result.PovModeD[1], own.result.PovModeD[2], own.result.CtdAirKm,
                         own.result.CtdWaterKm, own.result.ExportAirPercent}) {
        const QString shown = QString::fromStdString(FormatNumber(value));
        QVERIFY2(page.contains(shown), qPrintable(shown + QLatin1Char('|') + page));
    }
    // Not the window's buttons.
    QVERIFY2(!page.contains(QRegularExpression(QStringLiteral("\\bOK\\b|\\bCopy\\b"))), qPrintable(page));
    // Headed as the other documents are: the simulation and the date.
    QVERIFY2(page.contains(QStringLiteral("Simulation ID: Run 1")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("Date: ")), qPrintable(page));
}

// A chemical that cannot be screened: its page is named as failed with the
// reason, no file is left for it, and the tables still print.
void PrintTest::unscreenableChemicalFailsItsPageOnly() {
    Computed s;
    frmMain& w = *s.window;
    auto& boxes = CaptureBoxes();
    // It reacts nowhere: its persistence has no finite value.
    s.state.model.LevelIIIResult.DReact = {};
    QVERIFY(PrintStaysOpen(w, {"chkPrint_0", "chkScreening"}));
    QCOMPARE(int(boxes.size()), 1);
    QCOMPARE(boxes[0].style, int(StyleWarning));
    QVERIFY2(boxes[0].text.startsWith(QStringLiteral("The persistence and transport page could not be printed: ")),
             qPrintable(boxes[0].text));
    QVERIFY2(boxes[0].text.contains(QStringLiteral("reacts nowhere")), qPrintable(boxes[0].text));
    QVERIFY2(boxes[0].text.contains(QDir::toNativeSeparators(s.Pdf(QStringLiteral("Run 1 - Tables.pdf")))),
             qPrintable(boxes[0].text));
    QCOMPARE(QDir(s.state.PdfFolder).entryList(QDir::Files), QStringList{QStringLiteral("Run 1 - Tables.pdf")});
}

QTEST_MAIN(PrintTest)
#include "print.moc"
