#include "gui/output/frmPrint.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <vector>

#include "core/results/ResultsFile.h"
#include "gui/help/HelpViewer.h"
#include "gui/output/PrintableWindows.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/FixedView.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {
namespace {

const PrintDocument kDocuments[3] = {PrintDocument::Tables, PrintDocument::Diagrams, PrintDocument::Charts};

QString Title() { return QStringLiteral("Print Simulation"); }

// The user's decimal separator, when it is one byte; a point otherwise.
char LocaleDecimalPoint() {
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 128 ? char(point.at(0).unicode()) : '.';
}

// "Date:     15/12/2026     Time:     06:30:00" in the user's formats.
QString DateLine(const ResultsFileInfo& stamp) {
    return QStringLiteral("Date:     ") + QString::fromStdString(stamp.DateText) + QStringLiteral("     Time:     ") +
           QString::fromStdString(stamp.TimeText);
}

QGroupBox* Frame(QWidget* parent, const QString& caption) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setFixedWidth(Twips(5655));
    return frame;
}

}  // namespace

frmPrint::frmPrint(AppState& state, QWidget* parent) : QDialog(parent, kFixedDialogFlags), state_(state) {
    BusyCursor busy;
    setModal(true);
    windows_ = [this](PrintDocument document) { return PrintableWindowPages(state_, document); };

    // Frame captions and buttons in bold; the boxes and check boxes plain.
    QFont dialogFont = font();
    dialogFont.setPointSizeF(8.25);
    dialogFont.setBold(true);
    setFont(dialogFont);
    QFont plainFont = dialogFont;
    plainFont.setBold(false);

    lblTitle_ = new TitleBand(Title(), this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    setWindowTitle(Title());

    lblChemName_ = new QLabel(this);
    lblChemName_->setObjectName(QStringLiteral("lblChemName"));
    lblChemName_->setAlignment(Qt::AlignCenter);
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
    chkDate_->setAccessibleName(QStringLiteral("Print Date and Time"));
    txtDate_ = new QLineEdit(frameDate);
    txtDate_->setObjectName(QStringLiteral("txtDate"));
    txtDate_->setAccessibleName(QStringLiteral("Date and time"));

    auto* framePrint = Frame(this, QStringLiteral("Print"));
    const char* const documents[3] = {"Tables", "Diagram", "Charts"};
    auto* checks = new QHBoxLayout(framePrint);
    checks->setContentsMargins(Twips(360), Twips(120), Twips(360), Twips(120));
    for (int i = 0; i < 3; ++i) {
        chkPrint_[i] = new QCheckBox(QString::fromLatin1(documents[i]), framePrint);
        chkPrint_[i]->setObjectName(QStringLiteral("chkPrint_%1").arg(i));
        checks->addWidget(chkPrint_[i]);
        if (i < 2) checks->addStretch(1);
    }

    for (QWidget* w : std::initializer_list<QWidget*>{txtSimID_, txtOpt_, chkDate_, txtDate_, chkPrint_[0],
                                                      chkPrint_[1], chkPrint_[2]})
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
    cmd_Print_->setDefault(true);
    cmd_Cancel_ = NewDialogButton(this, QStringLiteral("cmd_Cancel"), QStringLiteral("&Cancel"), Twips(975));
    cmd_Help_ = NewDialogButton(this, QStringLiteral("cmd_Help"), QStringLiteral("&Help"), Twips(975));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(Twips(360), Twips(180), Twips(360), Twips(180));
    body->setSpacing(Twips(180));
    body->addWidget(lblChemName_);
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

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(lblTitle_);
    top->addLayout(body);

    connect(cmd_Print_, &QPushButton::clicked, this, &frmPrint::cmd_Print_Click);
    connect(cmd_Cancel_, &QPushButton::clicked, this, &frmPrint::reject);
    connect(cmd_Help_, &QPushButton::clicked, this, &frmPrint::cmd_Help_Click);
    MakeFixedView(this, cmd_Cancel_);

    // Load: the date and time of this first opening, the session's texts,
    // the date line asked for and no document chosen yet.
    ResultsFileInfo stamp;
    StampDateTime(stamp);
    txtDate_->setText(DateLine(stamp));
    txtOpt_->setText(state_.Session.Comments);
    chkDate_->setChecked(true);
    ShowSimulation();

    FixDialogSize(this, 6375, 5925);
    CentreOnScreen(this);
}

void frmPrint::ShowSimulation() {
    lblChemName_->setText(QString::fromStdString(state_.model.Chemical.ChemName));
    txtSimID_->setText(state_.Session.SimID);
}

void frmPrint::SetWindowSource(WindowSource source) { windows_ = std::move(source); }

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
    return info;
}

QString frmPrint::PrintOne(PrintDocument document, const QString& path) {
    const QString jobName = QFileInfo(PdfFileName(QString(), state_.Session.SimID,
                                                  QString::fromStdString(state_.model.Chemical.ChemName), document))
                                .completeBaseName();
    const auto paint = [&](QPagedPaintDevice& device) -> std::string {
        if (document == PrintDocument::Tables) return PrintTables(device, state_.model, ReportInfoNow());
        return PrintWindowPages(device, windows_(document));
    };

    if (path.isEmpty()) {
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        printer.setDocName(jobName);
        const std::string failure = paint(printer);
        if (!failure.empty()) return QString::fromStdString(failure);
        if (printer.printerState() == QPrinter::Error) return QStringLiteral("The printer reported an error.");
        return {};
    }

    // Written beside its place and moved there when whole, so a failure
    // never leaves half a file where an earlier one was.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    std::string failure;
    {
        QPdfWriter writer(&file);
        writer.setTitle(jobName);
        writer.setCreator(QStringLiteral("QUARN"));
        SetReportPage(writer, DefaultPaper(QLocale::system()));
        failure = paint(writer);
    }
    if (!failure.empty()) {
        file.cancelWriting();
        return QString::fromStdString(failure);
    }
    if (!file.commit()) return file.errorString();
    return {};
}

void frmPrint::cmd_Print_Click() {
    state_.Session.SimID = txtSimID_->text();
    state_.Session.Comments = txtOpt_->text();

    // Where each chosen document goes: the printer, or a PDF file the user
    // has agreed to (a file that exists is replaced only on OK).
    struct Job {
        PrintDocument document;
        QString path;  // empty: the printer
    };
    std::vector<Job> jobs;
    QStringList kept;
    const bool printer = HavePrinter(state_);
    for (int i = 0; i < 3; ++i) {
        if (!chkPrint_[i]->isChecked()) continue;
        const PrintDocument document = kDocuments[i];
        if (printer) {
            jobs.push_back({document, QString()});
            continue;
        }
        const QString path = PdfFileName(PdfFolder(state_), state_.Session.SimID,
                                         QString::fromStdString(state_.model.Chemical.ChemName), document);
        if (QFileInfo::exists(path)) {
            const QString question = QStringLiteral("The file\r\n") + QDir::toNativeSeparators(path) +
                                     QStringLiteral("\r\nalready exists. Do you want to replace it?");
            if (ShowMessage(this, question, Title(), StyleQuestion) != AnswerOk) {
                kept.push_back(DocumentName(document));
                continue;
            }
        }
        jobs.push_back({document, path});
    }

    QStringList written, failures;
    {
        BusyCursor busy;
        for (const Job& job : jobs) {
            const QString failure = PrintOne(job.document, job.path);
            if (!failure.isEmpty())
                failures.push_back(QStringLiteral("The ") + DocumentWords(job.document) +
                                   QStringLiteral(" could not be printed: ") + failure);
            else if (!job.path.isEmpty())
                written.push_back(QDir::toNativeSeparators(job.path));
        }
    }

    if (!written.isEmpty())
        ShowMessage(this,
                    QStringLiteral("No printer is installed, so the documents were saved as PDF files:\r\n") +
                        written.join(QStringLiteral("\r\n")),
                    Title(), StyleInfo);
    if (!failures.isEmpty()) {
        if (!kept.isEmpty())
            failures.push_back(QStringLiteral("Not saved, the existing file was kept: ") +
                               kept.join(QStringLiteral(", ")) + QLatin1Char('.'));
        // Stays open: the user can choose again, or cancel.
        ShowMessage(this, failures.join(QStringLiteral("\r\n")), Title(), StyleWarning);
        return;
    }
    accept();
}

void frmPrint::cmd_Help_Click() {
    lblTitle_->setGrey();
    OpenHelpTopic(state_, this, lblTitle_, QStringLiteral("PRINT"));
}

}  // namespace quarn
