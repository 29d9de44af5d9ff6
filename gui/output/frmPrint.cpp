/*
 * Builds the Print Simulation dialog and carries its chosen documents to a printer, a preview or
 * PDF files. Print, Preview and Save as PDF first store the texts in the session, because file
 * names, job names and page headings are read from there and not from the boxes. Chosen turns the
 * ticked boxes into an ordered list, and PaintDocuments draws that list on whatever paged device
 * it is given, so paper, preview and PDF share one drawing path. printer_ stays empty until a
 * choice under Printer... is accepted; from then on it decides where Print sends the documents and
 * which paper the PDFs use.
 */
#include "gui/output/frmPrint.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

#include "core/results/PdfFile.h"
#include "core/results/ResultsFile.h"
#include "gui/help/HelpViewer.h"
#include "gui/output/PrintableWindows.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/FixedView.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/MessageDetails.h"
#include "gui/widgets/SaveFileDialog.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {
namespace {

// Indexed like chkPrint_ and the captions in the constructor, so the three must keep the same
// order; it is also the printing order.
const PrintDocument kDocuments[3] = {PrintDocument::Tables, PrintDocument::Diagrams, PrintDocument::Charts};
const QString kScreeningCaption = QStringLiteral("Persistence and Transport");

QString Title() { return QStringLiteral("Print Simulation"); }

const QChar kEllipsis(0x2026);

// The user's decimal separator, when it is one byte; a point otherwise.
char LocaleDecimalPoint() {
    // The report takes a single char, so only one ASCII character passes: a comma stays ',', while
    // the Arabic separator U+066B, or a separator of several characters, gives '.'.
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 128 ? char(point.at(0).unicode()) : '.';
}

// "Date:     15/12/2026     Time:     06:30:00" in the user's formats.
QString DateLine(const ResultsFileInfo& stamp) {
    return QStringLiteral("Date:     ") + QString::fromStdString(stamp.DateText) + QStringLiteral("     Time:     ") +
           QString::fromStdString(stamp.TimeText);
}

QGroupBox* Frame(QWidget* parent, const QString& caption) {
    // The frame width and the body's two side margins fill the dialog exactly: 5655 + 2 x 360 =
    // 6375, the width given to FixDialogSize. Change one and the others must follow.
    auto* frame = new QGroupBox(caption, parent);
    frame->setFixedWidth(Twips(5655));
    return frame;
}

}  // namespace

frmPrint::frmPrint(AppState& state, QWidget* parent) : QDialog(parent, kFixedDialogFlags), state_(state) {
    BusyCursor busy;
    setModal(true);
    // Reads state_ when called, not now, so each painting gets its pages from the state of that
    // moment. SetWindowSource can replace it.
    windows_ = [this](PrintDocument document) { return PrintableWindowPages(state_, document); };

    // Frame captions and buttons in bold; the boxes and check boxes plain.
    QFont dialogFont = font();
    dialogFont.setPointSizeF(8.25);
    dialogFont.setBold(true);
    // Child widgets inherit this bold font, which is why the boxes are given plainFont one by one
    // further down.
    setFont(dialogFont);
    QFont plainFont = dialogFont;
    plainFont.setBold(false);

    lblTitle_ = new TitleBand(Title(), this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    setWindowTitle(Title());

    // As wide as its place whatever the name: a long name is shown cut short,
    // whole in the tooltip and for a screen reader.
    lblChemName_ = new ElidedLabel(QString(), this);
    lblChemName_->setObjectName(QStringLiteral("lblChemName"));
    lblChemName_->setAlignment(Qt::AlignCenter);
    lblChemName_->setFixedWidth(Twips(4095));
    lblChemName_->setFont(plainFont);

    auto* frameSimID = Frame(this, QStringLiteral("Simulation ID"));
    txtSimID_ = new QLineEdit(frameSimID);
    txtSimID_->setObjectName(QStringLiteral("txtSimID"));
    txtSimID_->setAccessibleName(frameSimID->title());

    auto* frameOpt = Frame(this, QStringLiteral("Additional Description/Comments (Optional)"));
    txtOpt_ = new QLineEdit(frameOpt);
    txtOpt_->setObjectName(QStringLiteral("txtOpt"));
    txtOpt_->setAccessibleName(QStringLiteral("Additional Description/Comments"));

    auto* frameDate = Frame(this, QStringLiteral("Date"));
    chkDate_ = new QCheckBox(QStringLiteral("   Print Date and Time"), frameDate);
    chkDate_->setObjectName(QStringLiteral("chkDate"));
    // The caption's leading blanks only set the text off from the box; the accessible name goes
    // without them.
    chkDate_->setAccessibleName(QStringLiteral("Print Date and Time"));
    txtDate_ = new QLineEdit(frameDate);
    txtDate_->setObjectName(QStringLiteral("txtDate"));
    txtDate_->setAccessibleName(QStringLiteral("Date and time"));

    auto* framePrint = Frame(this, QStringLiteral("Print"));
    // The caption at index i must name the document at kDocuments[i], since Chosen pairs box and
    // document by index alone.
    const char* const documents[3] = {"Tables", "Diagram", "Charts"};
    auto* printInside = new QVBoxLayout(framePrint);
    printInside->setContentsMargins(Twips(360), Twips(120), Twips(360), Twips(120));
    auto* checks = new QHBoxLayout;
    printInside->addLayout(checks);
    for (int i = 0; i < 3; ++i) {
        chkPrint_[i] = new QCheckBox(QString::fromLatin1(documents[i]), framePrint);
        chkPrint_[i]->setObjectName(QStringLiteral("chkPrint_%1").arg(i));
        checks->addWidget(chkPrint_[i]);
        // Stretch goes between the boxes but not after the last, so the three spread over the full
        // width of the frame.
        if (i < 2) checks->addStretch(1);
    }
    // A line of its own under the three: the frame grows into the free room
    // above the buttons, and every other control keeps its place.
    chkScreening_ = new QCheckBox(kScreeningCaption, framePrint);
    chkScreening_->setObjectName(QStringLiteral("chkScreening"));
    chkScreening_->setAccessibleName(kScreeningCaption);
    printInside->addWidget(chkScreening_);

    for (QWidget* w : std::initializer_list<QWidget*>{txtSimID_, txtOpt_, chkDate_, txtDate_, chkPrint_[0],
                                                      chkPrint_[1], chkPrint_[2], chkScreening_})
        w->setFont(plainFont);
    for (auto [frame, box] : {std::pair<QGroupBox*, QWidget*>{frameSimID, txtSimID_}, {frameOpt, txtOpt_}}) {
        auto* inside = new QVBoxLayout(frame);
        inside->setContentsMargins(Twips(240), Twips(120), Twips(240), Twips(120));
        inside->addWidget(box);
    }
    auto* dateInside = new QVBoxLayout(frameDate);
    dateInside->setContentsMargins(Twips(240), Twips(60), Twips(240), Twips(120));
    dateInside->addWidget(chkDate_);
    dateInside->addWidget(txtDate_);

    cmd_Print_ = NewDialogButton(this, QStringLiteral("cmd_Print"), QStringLiteral("&Print"), Twips(975));
    // Enter presses Print, wherever the focus is on a control that does not take the key itself.
    cmd_Print_->setDefault(true);
    cmd_Cancel_ = NewDialogButton(this, QStringLiteral("cmd_Cancel"), QStringLiteral("&Cancel"), Twips(975));
    cmd_Help_ = NewDialogButton(this, QStringLiteral("cmd_Help"), QStringLiteral("&Help"), Twips(975));
    cmdPreview_ =
        NewDialogButton(this, QStringLiteral("cmdPreview"), QStringLiteral("Pre&view") + kEllipsis, Twips(1215));
    cmdPrinter_ =
        NewDialogButton(this, QStringLiteral("cmdPrinter"), QStringLiteral("P&rinter") + kEllipsis, Twips(1215));
    cmdSavePdf_ =
        NewDialogButton(this, QStringLiteral("cmdSavePdf"), QStringLiteral("Save as P&DF") + kEllipsis, Twips(1455));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(Twips(360), Twips(180), Twips(360), Twips(180));
    body->setSpacing(Twips(180));
    body->addWidget(lblChemName_, 0, Qt::AlignHCenter);
    body->addWidget(frameSimID, 0, Qt::AlignHCenter);
    body->addWidget(frameOpt, 0, Qt::AlignHCenter);
    body->addWidget(frameDate, 0, Qt::AlignHCenter);
    body->addWidget(framePrint, 0, Qt::AlignHCenter);
    body->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmd_Print_);
    buttons->addWidget(cmd_Cancel_);
    buttons->addWidget(cmd_Help_);
    body->addLayout(buttons);
    // Where the documents go: a row of its own under the buttons, so the
    // controls above keep their places.
    auto* outputs = new QHBoxLayout;
    outputs->addStretch(1);
    outputs->addWidget(cmdPreview_);
    outputs->addWidget(cmdPrinter_);
    outputs->addWidget(cmdSavePdf_);
    body->addLayout(outputs);
    // The printer chosen under Printer..., which Print then uses.
    lblPrinter_ = new ElidedLabel(QString(), this);
    lblPrinter_->setObjectName(QStringLiteral("lblPrinter"));
    lblPrinter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPrinter_->setMinimumWidth(Twips(4095));
    // Stays hidden until cmdPrinter_Click has a printer or file name to show.
    lblPrinter_->hide();
    body->addWidget(lblPrinter_);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(lblTitle_);
    top->addLayout(body);

    connect(cmd_Print_, &QPushButton::clicked, this, &frmPrint::cmd_Print_Click);
    // Cancel goes straight to reject without StoreTexts, so the session keeps the texts it had
    // before.
    connect(cmd_Cancel_, &QPushButton::clicked, this, &frmPrint::reject);
    connect(cmd_Help_, &QPushButton::clicked, this, &frmPrint::cmd_Help_Click);
    connect(cmdPreview_, &QPushButton::clicked, this, &frmPrint::cmdPreview_Click);
    connect(cmdPrinter_, &QPushButton::clicked, this, &frmPrint::cmdPrinter_Click);
    connect(cmdSavePdf_, &QPushButton::clicked, this, &frmPrint::cmdSavePdf_Click);
    MakeFixedView(this, cmd_Cancel_);

    // Load: the date and time of this first opening, the session's texts,
    // the date line asked for and no document chosen yet.
    ResultsFileInfo stamp;
    // The stamp is only for display in txtDate_; ReportInfoNow takes a new one for each document
    // it heads.
    StampDateTime(stamp);
    txtDate_->setText(DateLine(stamp));
    txtOpt_->setText(state_.Session.Comments);
    chkDate_->setChecked(true);
    ShowSimulation();

    // The reference height and the row of output buttons under it.
    FixDialogSize(this, 6375, 5925 + 555);
    CentreOnScreen(this);
}

// Defined here, where QPrinter is a complete type: the header only declares it, and the
// unique_ptr's destructor needs the full class.
frmPrint::~frmPrint() = default;

// Puts the session's identifier back in the box, so one typed but never stored is dropped. The
// comments and the check boxes are left as the user last had them.
void frmPrint::ShowSimulation() {
    lblChemName_->setFullText(QString::fromStdString(state_.model.Chemical.ChemName));
    txtSimID_->setText(state_.Session.SimID);
}

// The source must not be empty: PaintDocuments calls it unchecked, and calling an empty
// std::function throws std::bad_function_call.
void frmPrint::SetWindowSource(WindowSource source) { windows_ = std::move(source); }

// Takes the texts from the session, so StoreTexts must have run before any painting. Only the date
// check box is read from the dialog directly.
ReportInfo frmPrint::ReportInfoNow() const {
    // The report always shows the time of printing, not that of the box.
    ResultsFileInfo stamp;
    StampDateTime(stamp);
    ReportInfo info;
    info.SimID = state_.Session.SimID.toStdString();
    info.Comments = state_.Session.Comments.toStdString();
    info.DateText = stamp.DateText;
    info.TimeText = stamp.TimeText;
    info.PrintDateTime = chkDate_->isChecked();
    info.DecimalPoint = LocaleDecimalPoint();
    // Set only while a chemical as given is held; otherwise the field keeps the default of
    // ReportInfo.
    if (state_.ChemicalAsGiven) info.DataTempAsGivenC = state_.ChemicalAsGiven->DataTempC;
    return info;
}

// The order of the boxes decides, not the order of ticking: Charts ticked first and Tables second
// still gives Tables, then Charts. An empty list means nothing is ticked, and each caller handles
// that itself.
std::vector<PrintDocument> frmPrint::Chosen() const {
    std::vector<PrintDocument> documents;
    for (int i = 0; i < 3; ++i)
        if (chkPrint_[i]->isChecked()) documents.push_back(kDocuments[i]);
    // This box is not part of chkPrint_ or kDocuments, so its document is appended by hand and
    // comes last.
    if (chkScreening_->isChecked()) documents.push_back(PrintDocument::Screening);
    return documents;
}

// Call this before building a file name, a job name or a page heading, since all of them read the
// session.
void frmPrint::StoreTexts() {
    state_.Session.SimID = txtSimID_->text();
    state_.Session.Comments = txtOpt_->text();
}

// The act completes the sentence, so "preview" gives "Choose what to preview first: ...". Preview
// and Save as PDF use this check; Print does not, as it simply closes when nothing is ticked.
bool frmPrint::SomethingChosen(const QString& act) {
    if (!Chosen().empty()) return true;
    ShowMessage(this,
                QStringLiteral("Choose what to ") + act + QStringLiteral(" first: tick Tables, Diagram, Charts or ") +
                    kScreeningCaption + QStringLiteral(" under \"Print\"."),
                Title(), StyleInfo);
    return false;
}

// One painter spans all the documents, which makes them a single job or file. The loop stops at
// the first failure, so later documents are not drawn after it.
std::string frmPrint::PaintDocuments(QPagedPaintDevice& device, const std::vector<PrintDocument>& documents) {
    QPainter painter;
    if (!painter.begin(&device)) return "The document could not be started on the printer or file.";
    std::string failure;
    for (std::size_t i = 0; i < documents.size() && failure.empty(); ++i) {
        // The device already stands on its first page once the painter has begun; a new page
        // before the first document would leave a blank sheet in front.
        if (i > 0) device.newPage();
        // Paired with the restore below, so a font, pen or transform set by one document does not
        // carry over into the next.
        painter.save();
        // The tables are written straight from the model, while the other documents arrive as
        // window pages and need their heading passed along.
        if (documents[i] == PrintDocument::Tables) {
            ReportWriter w(painter, device);
            PrintSim(w, state_.model, ReportInfoNow());
        } else {
            // Each page headed, as the tables are, by the simulation's
            // identifier and the date of printing.
            const ReportInfo info = ReportInfoNow();
            QStringList heading{QStringLiteral("Simulation ID: ") + QString::fromStdString(info.SimID)};
            if (info.PrintDateTime)
                heading.append(QStringLiteral("Date: ") + QString::fromStdString(info.DateText) +
                               QStringLiteral("    Time: ") + QString::fromStdString(info.TimeText));
            // windows_ is asked only now, one document at a time, so pages are not built for
            // documents after a failure.
            failure = PaintWindowPages(painter, device, windows_(documents[i]), heading);
            // Several documents in one file: say which one failed.
            if (!failure.empty() && documents.size() > 1)
                failure = "The " + DocumentWords(documents[i]).toStdString() + ": " + failure;
        }
        painter.restore();
    }
    // end() stands first in the condition so that it runs after a failure too, and the second test
    // keeps an earlier, more exact message from being replaced.
    if (!painter.end() && failure.empty()) failure = "The document could not be finished on the printer or file.";
    return failure;
}

// Each call begins and ends its own painter, so every document becomes a separate job. The job
// name has to be set before painting begins. Returns an empty text on success.
QString frmPrint::PrintOne(PrintDocument document, QPrinter& printer) {
    printer.setDocName(PdfBaseName(state_.Session.SimID, QString::fromStdString(state_.model.Chemical.ChemName)) +
                       QStringLiteral(" - ") + DocumentName(document));
    const std::string failure = PaintDocuments(printer, {document});
    if (!failure.empty()) return QString::fromStdString(failure);
    // Asked after painting, because a printer can go into its error state although the painter
    // began and ended normally.
    if (printer.printerState() == QPrinter::Error) return QStringLiteral("The printer reported an error.");
    return {};
}

// Serves both the single file of several documents and the one file per document. Returns an empty
// text on success, else the reason, which the callers show with the path.
QString frmPrint::WritePdf(const std::vector<PrintDocument>& documents, const QString& path) {
    // Creates the folders on the way to the file when they do not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Only the paper size is taken from the chosen printer. With none chosen, the system locale
    // decides the paper.
    const QPageSize paper = printer_ ? printer_->pageLayout().pageSize() : DefaultPaper(QLocale::system());
    const std::string failure = WritePdfFile(path, [&](QPdfWriter& writer) {
        // Drops only the last suffix, so "Run 1.2.pdf" is titled "Run 1.2".
        writer.setTitle(QFileInfo(path).completeBaseName());
        writer.setCreator(QStringLiteral("QUARN"));
        // The page is set up before PaintDocuments starts its painter, so that the first page
        // already has this size.
        SetReportPage(writer, paper);
        return PaintDocuments(writer, documents);
    });
    return QString::fromStdString(failure);
}

// Takes one of four ways: close when nothing is ticked, write the file chosen under Printer...,
// print on the chosen or default printer, or, with no printer, write one PDF per document. The
// dialog closes on success and stays open after a failure or a declined question.
void frmPrint::cmd_Print_Click() {
    StoreTexts();
    const std::vector<PrintDocument> documents = Chosen();
    // Print with no box ticked still keeps the texts just stored and closes without a message.
    if (documents.empty()) {
        accept();
        return;
    }
    const QString chemName = QString::fromStdString(state_.model.Chemical.ChemName);

    // "Print to file" chosen under Printer...: the documents go into that
    // one file, one after another, checked like every PDF this program writes.
    if (printer_ && printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty()) {
        const QString path = printer_->outputFileName();
        QString failure;
        {
            // The braces destroy busy before a message box can open; the other blocks like this
            // one serve the same purpose.
            BusyCursor busy;
            failure = WritePdf(documents, path);
        }
        if (!failure.isEmpty()) {
            ShowMessage(this,
                        QStringLiteral("The documents could not be printed to the file\r\n") +
                            QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\n") + failure +
                            QStringLiteral("\r\n\r\nAny earlier file of that name is unchanged."),
                        Title(), StyleWarning);
            return;
        }
        accept();
        return;
    }

    // A chosen printer settles the matter, and HavePrinter is asked only without one.
    if (printer_ || HavePrinter(state_)) {
        QPrinter defaultPrinter(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        QPrinter& printer = printer_ ? *printer_ : defaultPrinter;
        QStringList failures;
        {
            BusyCursor busy;
            // A failed document does not stop the others; the reasons are gathered and shown
            // together after the loop.
            for (const PrintDocument document : documents) {
                const QString failure = PrintOne(document, printer);
                if (!failure.isEmpty())
                    failures.push_back(QStringLiteral("The ") + DocumentWords(document) +
                                       QStringLiteral(" could not be printed: ") + failure);
            }
        }
        if (!failures.isEmpty()) {
            // Stays open: the user can choose again, or cancel.
            ShowMessage(this, failures.join(QStringLiteral("\r\n")), Title(), StyleWarning);
            return;
        }
        accept();
        return;
    }

    // No printer: a PDF file per document. Every question comes before any
    // writing, so declining one leaves everything as it was.
    std::vector<QString> paths;
    // Adds exactly one path per document, in the same order, since the writing loop pairs the two
    // lists by index.
    for (const PrintDocument document : documents) {
        const QString path = PdfFileName(PdfFolder(state_), state_.Session.SimID, chemName, document);
        if (QFileInfo::exists(path)) {
            const QString shown = QDir::toNativeSeparators(path);
            const QString question = QStringLiteral("The file\r\n") + shown +
                                     QStringLiteral("\r\nalready exists. Do you want to replace it?");
            // Any answer but Yes ends the whole print, including documents whose files do not
            // exist yet.
            if (ShowMessage(this, question, Title(), StyleYesNo) != AnswerYes) {
                ShowMessage(this,
                            QStringLiteral("Nothing was written; the file\r\n") + shown +
                                QStringLiteral("\r\nis unchanged.\r\n\r\nTo keep both, change the Simulation ID, "
                                               "or choose the file with Save as PDF") +
                                kEllipsis,
                            Title(), StyleInfo);
                return;
            }
        }
        paths.push_back(path);
    }

    QStringList written, failures;
    {
        BusyCursor busy;
        for (std::size_t i = 0; i < documents.size(); ++i) {
            // Passed as a list of one, so PaintDocuments does not put the document's name before
            // the reason; the message below adds it, and it would otherwise appear twice.
            const QString failure = WritePdf({documents[i]}, paths[i]);
            const QString shown = QDir::toNativeSeparators(paths[i]);
            if (failure.isEmpty())
                written.push_back(shown);
            else
                failures.push_back(QStringLiteral("The ") + DocumentWords(documents[i]) +
                                   QStringLiteral(" could not be printed: ") + failure + QStringLiteral("\r\n") +
                                   shown +
                                   QStringLiteral(" was not written; any earlier file of that name is "
                                                  "unchanged."));
        }
    }

    if (failures.isEmpty()) {
        // The file names cut short where they are long; the whole paths in
        // the details.
        QStringList names;
        const QFontMetrics fm(font());
        for (const QString& path : written)
            names.append(fm.elidedText(QFileInfo(path).fileName(), Qt::ElideMiddle, Twips(6000)));
        // Every path was built from the same PdfFolder, so the folder of the first stands for all.
        const QString folder = written.isEmpty() ? QString() : QFileInfo(written.first()).absolutePath();
        ShowMessageWithDetails(
            this,
            QStringLiteral("No printer is installed, so the documents were saved as PDF files in\r\n") +
                fm.elidedText(QDir::toNativeSeparators(folder), Qt::ElideMiddle, Twips(6000)) +
                QStringLiteral(":\r\n") + names.join(QStringLiteral("\r\n")),
            Title(), StyleInfo, written.join(QStringLiteral("\r\n")));
        accept();
        return;
    }
    // One message that names what failed and what was saved; the dialog stays
    // open so the user can try again or cancel.
    QString text = failures.join(QStringLiteral("\r\n"));
    if (!written.isEmpty())
        text += QStringLiteral("\r\n\r\nSaved as PDF files:\r\n") + written.join(QStringLiteral("\r\n"));
    ShowMessage(this, text, Title(), StyleWarning);
}

// Draws the same documents with the same PaintDocuments as printing does. The dialog stays open
// afterwards, so Print can follow.
void frmPrint::cmdPreview_Click() {
    StoreTexts();
    if (!SomethingChosen(QStringLiteral("preview"))) return;
    const std::vector<PrintDocument> documents = Chosen();
    // Declared before the preview dialog, which works on it by pointer and so must be destroyed
    // first.
    QPrinter fallback(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    // With no printer the pages are shown as the PDF files will hold them.
    if (!printer_ && !HavePrinter(state_)) SetReportPage(fallback, DefaultPaper(QLocale::system()));
    // Page settings changed in the preview act on the printer passed in: with printer_ they last
    // for later prints, with the fallback they are gone on return.
    QPrintPreviewDialog preview(printer_ ? printer_.get() : &fallback, this);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(Title() + QStringLiteral(" - Preview"));
    // Large enough for its whole toolbar, Print and Page Setup included:
    // nine tenths of the screen, in the middle of it.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // For a free area of 1920 x 1040 this gives 1728 x 936, placed 96 from the left edge and
        // 52 from the top.
        const QSize size = area.size() * 0.9;
        preview.resize(size);
        preview.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
    std::string failure;
    // The signal comes again whenever the preview has to redraw, for instance after a change of
    // paper, so failure holds the result of the latest painting. It is reported once, after the
    // preview closes, and not on each redraw.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter* printer) { failure = PaintDocuments(*printer, documents); });
    preview.exec();
    if (!failure.empty())
        ShowMessage(this, QStringLiteral("The preview could not be drawn: ") + QString::fromStdString(failure), Title(),
                    StyleWarning);
}

void frmPrint::cmdPrinter_Click() {
    // The dialog edits the printer only when accepted; a first choice that
    // is cancelled leaves the default printer in charge.
    const bool first = !printer_;
    if (first) printer_ = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), this);
    dialog.setObjectName(QStringLiteral("PrinterDialog"));
    dialog.setWindowTitle(QStringLiteral("Choose the Printer"));
    // Every page of each document is printed: no page range.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    // The dialog only chooses: its button says so, not "Print" (the dialog
    // sets its own text as it shows, so it is relabelled once shown).
    const auto relabel = [&dialog] {
        if (auto* box = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("&Use This Printer"));
    };
    relabel();
    // Runs once the event loop of exec has started. The dialog as context object cancels the call
    // if the dialog is gone by then.
    QTimer::singleShot(0, &dialog, relabel);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (!accepted && first) printer_.reset();
    if (!printer_) return;
    // Said after the choice: Print uses it.
    const bool toFile = printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty();
    const QString where = toFile ? QDir::toNativeSeparators(printer_->outputFileName()) : printer_->printerName();
    lblPrinter_->setFullText(QStringLiteral("Print uses: ") + where);
    lblPrinter_->setVisible(!where.isEmpty());
}

// Writes all chosen documents into one file, unlike Print without a printer, which makes a file
// for each.
void frmPrint::cmdSavePdf_Click() {
    StoreTexts();
    if (!SomethingChosen(QStringLiteral("save"))) return;
    const std::vector<PrintDocument> documents = Chosen();
    const QString base = PdfBaseName(state_.Session.SimID, QString::fromStdString(state_.model.Chemical.ChemName));
    // A single document adds its own name after the base; with two or more the base stands alone,
    // as no one name fits them all.
    const QString name = documents.size() == 1 ? base + QStringLiteral(" - ") + DocumentName(documents[0]) : base;
    const QString folder = PdfFolder(state_);

    // The program's one save dialog, refusing a folder that does not exist.
    SaveRequest request;
    request.title = QStringLiteral("Save as PDF");
    request.objectName = QStringLiteral("PdfDialog");
    request.filters = {QStringLiteral("PDF (*.pdf)")};
    request.suffixes = {QStringLiteral("pdf")};
    request.baseName = name;
    request.folder = folder;
    const QString path = AskSaveFileName(this, request);
    // An empty path means the user cancelled: nothing is written and the dialog stays open, though
    // the texts remain stored in the session.
    if (path.isEmpty()) return;

    QString failure;
    {
        BusyCursor busy;
        failure = WritePdf(documents, path);
    }
    if (!failure.isEmpty()) {
        ShowMessage(this,
                    QStringLiteral("The documents could not be saved as\r\n") + QDir::toNativeSeparators(path) +
                        QStringLiteral("\r\n\r\n") + failure +
                        QStringLiteral("\r\n\r\nAny earlier file of that name is unchanged."),
                    Title(), StyleWarning);
        return;
    }
    accept();
}

void frmPrint::cmd_Help_Click() {
    lblTitle_->setGrey();
    OpenHelpTopic(state_, this, lblTitle_, QStringLiteral("PRINT"));
}

}  // namespace quarn
