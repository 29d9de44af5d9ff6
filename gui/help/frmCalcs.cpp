/*
 * Shows the model calculations page in a modal window and prints it. The text is loaded once, in
 * the constructor, through the loader that the help viewers use. Print chooses the way out: with a
 * printer installed it prints there, otherwise it writes a PDF and reports the outcome. Both ways
 * take their pages from PrintedText, so a selection limits the PDF just as it limits the paper.
 */
#include "gui/help/frmCalcs.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <memory>

#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/General.h"
#include "gui/help/HelpWindow.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/TitleBand.h"

namespace quarn {
namespace {

// Also serves as the print job's name and the PDF's file name, so it must keep to characters that
// file names allow.
const QString kTitle = QStringLiteral("QUARN Model Calculations");

// The text to print: the selection when there is one, else everything.
std::unique_ptr<QTextDocument> PrintedText(const QTextBrowser* view) {
    const QTextCursor cursor = view->textCursor();
    if (cursor.hasSelection()) {
        auto doc = std::make_unique<QTextDocument>();
        QTextCursor(doc.get()).insertFragment(cursor.selection());
        return doc;
    }
    // The clone has no parent, so the caller owns it, and printing works on the copy and not on
    // the document in view.
    return std::unique_ptr<QTextDocument>(view->document()->clone());
}

}  // namespace

frmCalcs::frmCalcs(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    BusyCursor busy;
    setObjectName(QStringLiteral("frmCalcs"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setWindowTitle(kTitle);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);

    // This window's band is dark grey rather than teal.
    label1_ = new TitleBand(kTitle, this, QColor(64, 64, 64));
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAccessibleName(kTitle);
    layout->addWidget(label1_);

    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("RichTextBox1"));
    text_->setAccessibleName(QStringLiteral("Model calculations"));
    text_->setOpenExternalLinks(false);
    layout->addWidget(text_, 1);
    layout->addSpacing(6);

    auto* buttons = new QHBoxLayout;
    close_ = new QPushButton(QStringLiteral("C&lose"), this);
    close_->setObjectName(QStringLiteral("cmdClose"));
    close_->setAccessibleName(QStringLiteral("Close"));
    close_->setDefault(true);
    print_ = new QPushButton(QStringLiteral("&Print"), this);
    print_->setObjectName(QStringLiteral("cmdPrint"));
    print_->setAccessibleName(QStringLiteral("Print"));
    // Keeps Enter on Close even while Print has the focus.
    print_->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    buttons->addSpacing(Twips(360));
    buttons->addWidget(print_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(print_, &QPushButton::clicked, this, &frmCalcs::Print);

    // The result is not needed here: when the file cannot be read, the text area itself says so.
    LoadHelpText(text_, state_.ProgramDir, QStringLiteral("/HelpFiles/Calcs.html"));
    QPalette p = text_->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Window));
    text_->setPalette(p);

    setFixedSize(Twips(9510), Twips(5745));
    CentreDialog(this);
    close_->setFocus();
}

frmCalcs::~frmCalcs() = default;

// Esc gives the same result code as Close.
void frmCalcs::reject() { accept(); }

// Creates the documents folder if it is not there yet. When the system names none or it cannot be
// made, the home directory takes its place, so the path ends in "QUARN Model Calculations.pdf" in
// either case.
QString frmCalcs::FallbackPdfPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) folder = QDir::homePath();
    return QDir(folder).filePath(kTitle + QStringLiteral(".pdf"));
}

bool frmCalcs::PrintToPdf(const QString& path) {
    // The PDF writer cannot make folders; a missing one is a file that cannot be written.
    if (!QFileInfo(path).absoluteDir().exists()) return false;
    // The output format is set to PDF explicitly, so this works with no printer installed.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(kTitle);
    // A stale file of the same name must not pass for a fresh one.
    QFile::remove(path);
    PrintedText(text_)->print(&printer);
    const QFileInfo written(path);
    // Printing a document returns no result, so the file on disk is the evidence: a missing or
    // empty file counts as failure.
    return written.exists() && written.size() > 0;
}

void frmCalcs::Print() {
    // Asked anew at each click, so a printer added while the window is open is found.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString path = FallbackPdfPath();
        bool ok = false;
        {
            // The inner block ends the busy cursor before the message box opens and waits for the
            // user.
            BusyCursor busy;
            ok = PrintToPdf(path);
        }
        if (ok) {
            ShowMessage(this,
                        QStringLiteral("No printer is installed, so the model calculations were saved as a "
                                       "PDF file instead:\r\n\r\n") +
                            QDir::toNativeSeparators(path),
                        QStringLiteral("Print"), StyleInfo);
        } else {
            ShowMessage(this,
                        QStringLiteral("No printer is installed, and the PDF file\r\n\r\n") +
                            QDir::toNativeSeparators(path) +
                            QStringLiteral("\r\n\r\ncould not be written. Check that the folder exists and "
                                           "that you may write to it."),
                        QStringLiteral("Print"), StyleWarning);
        }
        return;
    }

    BusyCursor busy;
    // No printer name or output format is set, so the job goes to the default printer without a
    // dialog.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(kTitle);
    PrintedText(text_)->print(&printer);
}

}  // namespace quarn
