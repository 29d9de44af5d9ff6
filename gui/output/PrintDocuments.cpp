/*
 * Paints window documents onto a printer or PDF device and works out the names and folder of the
 * PDF files. PaintWindowPages walks the pages: a document either paints each page itself or loads
 * a window, which RenderWindowPage then scales and draws. Windows without plots go straight
 * through the painter; plots go through an intermediate image. Errors travel back as text, an
 * empty text meaning success.
 */
#include "gui/output/PrintDocuments.h"

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>

#include "gui/widgets/AppState.h"
#include "gui/widgets/FileNames.h"

namespace quarn {

namespace {

// Draws widget as a picture of 300 dots per inch of the page at rect, in the
// painter's coordinates: a chart's scene does not draw every legend entry
// through a PDF painter.
void DrawAsPicture(QPainter& painter, QPagedPaintDevice& device, QWidget* widget, const QRectF& rect, double scale) {
    // At least 1, so a device that reports no resolution cannot cause a division by zero.
    const double dpi = std::max(device.logicalDpiX(), 1);
    // Image pixels for each unit of the widget. With scale 10 on a 1200 dpi device this is 10 *
    // 300 / 1200 = 2.5, so a widget 600 wide becomes an image 1500 wide. The cap of 8 bounds the
    // memory the image takes.
    const double pixels = std::min(scale * 300.0 / dpi, 8.0);
    QImage image((QSizeF(widget->size()) * pixels).toSize(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so whatever the widget does not paint must be filled
    // first.
    image.fill(Qt::white);
    {
        // The inner block ends this painter before the image is drawn on the page.
        QPainter picture(&image);
        picture.setRenderHint(QPainter::Antialiasing);
        picture.setRenderHint(QPainter::TextAntialiasing);
        picture.scale(pixels, pixels);
        widget->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    painter.drawImage(rect, image);
}

}  // namespace

void RenderWindowPage(QPainter& painter, QPagedPaintDevice& device, QWidget* window, bool textBesidePlots) {
    if (!window->isVisible()) {
        // A window that was never shown has no layout yet, and its charts
        // no geometry: show it where no one sees it.
        window->setAttribute(Qt::WA_DontShowOnScreen);
        // The window stays shown, off screen, after the page is drawn, so a later page from the
        // same window skips this branch.
        window->show();
    }
    if (window->layout()) window->layout()->activate();
    // Charts lay out their legends in rounds of posted events.
    for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();

    const QSizeF area(device.width(), device.height());
    const QSizeF size = window->size();
    // Leaves the page blank, and keeps the divisions below away from a zero width or height.
    if (size.isEmpty()) return;
    // The smaller ratio makes the whole window fit. An 800 x 600 window on a 4800 x 6600 area
    // gives 6 and 11, so 6 is used: it is drawn 4800 x 3600, with 1500 left above and below.
    const double scale = std::min(area.width() / size.width(), area.height() / size.height());
    painter.save();
    painter.translate((area.width() - size.width() * scale) / 2, (area.height() - size.height() * scale) / 2);
    if (!window->findChild<QGraphicsView*>()) {
        painter.scale(scale, scale);
        window->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    } else if (textBesidePlots) {
        // The window without its plots as text and lines, then each plot as
        // a picture in its place; hidden, a plot keeps its room.
        painter.scale(scale, scale);
        QList<QGraphicsView*> plots;
        // Plots already hidden are left out, since the loop that draws them would otherwise make
        // them visible.
        for (QGraphicsView* view : window->findChildren<QGraphicsView*>())
            if (view->isVisible()) plots.append(view);
        for (QGraphicsView* view : plots) {
            QSizePolicy policy = view->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            view->setSizePolicy(policy);
            view->hide();
        }
        window->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        for (QGraphicsView* view : plots) {
            // Shown again before it is drawn, which also leaves the window as it was found. The
            // rectangle is in window units, because the painter is already scaled here.
            view->show();
            DrawAsPicture(painter, device, view, QRectF(view->mapTo(window, QPoint(0, 0)), QSizeF(view->size())),
                          scale);
        }
    } else {
        // Here the painter is only moved, not scaled, so the rectangle carries the scale itself.
        DrawAsPicture(painter, device, window, QRectF(QPointF(0, 0), size * scale), scale);
    }
    painter.restore();
}

std::string PaintWindowPages(QPainter& painter, QPagedPaintDevice& device, const WindowPages& pages,
                             const QStringList& heading) {
    if (!pages.failure.empty()) return pages.failure;
    if (pages.count <= 0 || (!pages.load && !pages.paint))
        return "The window that prints these pages is not part of this program.";
    if (pages.paint) {
        for (int i = 0; i < pages.count; ++i) {
            if (i > 0) device.newPage();
            pages.paint(painter, device, i, heading);
        }
        return {};
    }
    for (int i = 0; i < pages.count; ++i) {
        // Loaded before the new page is started, so a failed load adds no blank page. The same
        // window may be refilled for each page, so each is drawn before the next load. Pages
        // painted before a failure stay in the document.
        QWidget* window = pages.load(i);
        if (!window) return "The window for page " + std::to_string(i + 1) + " could not be loaded.";
        if (i > 0) device.newPage();
        RenderWindowPage(painter, device, window, pages.textBesidePlots);
    }
    return {};
}

QString DocumentName(PrintDocument document) {
    switch (document) {
        case PrintDocument::Tables:
            return QStringLiteral("Tables");
        case PrintDocument::Diagrams:
            return QStringLiteral("Diagrams");
        case PrintDocument::Charts:
            return QStringLiteral("Charts");
        case PrintDocument::Screening:
            return QStringLiteral("Persistence");
    }
    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // when a new document is not handled.
    return {};
}

QString DocumentWords(PrintDocument document) {
    if (document == PrintDocument::Screening) return QStringLiteral("persistence and transport page");
    return DocumentName(document).toLower();
}

QString PdfBaseName(const QString& simID, const QString& chemName) {
    QString base = simID.trimmed();
    // Names made only of spaces count as empty and fall through to the next choice.
    if (base.isEmpty()) base = chemName.trimmed();
    if (base.isEmpty()) base = QStringLiteral("Simulation");
    // A name may not start with a dot here (hidden).
    while (base.startsWith(QLatin1Char('.'))) base.replace(0, 1, QLatin1Char('_'));
    return QString::fromStdString(FileBaseName(base.toStdString()));
}

QString PdfFileName(const QString& folder, const QString& simID, const QString& chemName, PrintDocument document) {
    // For example, identifier "Run7" and the charts give "Run7 - Charts.pdf". The same identifier,
    // folder and document give the same path again.
    return QDir(folder).filePath(PdfBaseName(simID, chemName) + QStringLiteral(" - ") + DocumentName(document) +
                                 QStringLiteral(".pdf"));
}

QString PdfFolder(const AppState& state) {
    if (!state.PdfFolder.isEmpty()) return state.PdfFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

// The printer is looked up at each call, so one installed while the program runs is noticed; a
// request for PDF files skips the lookup.
bool HavePrinter(const AppState& state) { return !state.PrintToPdf && !QPrinterInfo::defaultPrinter().isNull(); }

}  // namespace quarn
