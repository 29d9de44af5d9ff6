// The documents of Print Simulation and where they go: the six table pages
// from core/results, and the pages that print a window (the flow diagrams,
// the charts, the persistence and transport page), each on the default printer or, with no printer installed,
// as a PDF file in the user's documents folder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <utility>

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace quarn {

struct AppState;
struct ReportInfo;

enum class PrintDocument { Tables, Diagrams, Charts, Screening };

// A document of window pages: load(i) fills the printable window for page i
// (0 to count - 1) and returns it. The window belongs to whoever made the
// WindowPages (usually the load function itself, by a shared pointer), and is
// unloaded when the last copy goes.
struct WindowPages {
    WindowPages() = default;
    WindowPages(int pageCount, std::function<QWidget*(int page)> loadPage)
        : count(pageCount), load(std::move(loadPage)) {}

    int count = 0;
    std::function<QWidget*(int page)> load;
    // Why there are no pages, in words, when the document cannot be made.
    std::string failure;
    // The window's plots (its graphics views) are drawn as pictures and the
    // rest as text and lines, so its table can be read back and searched;
    // otherwise a window holding a plot is drawn whole as a picture.
    bool textBesidePlots = false;
    // A document that draws its pages itself, as pages (not as pictures of a
    // window): given the lines of the page's heading (the simulation's
    // identifier, the date). Used instead of load when set.
    std::function<void(QPainter& painter, QPagedPaintDevice& device, int page, const QStringList& heading)> paint;
};

// Draws window on the current page of the painter's device, scaled to the
// width of the printable area (to its height when the window is the taller
// one), centred both ways, and drawn through the painter, so a PDF keeps
// its text and lines as text and lines at any zoom. A window that is not on
// show is laid out off screen first. A window holding a chart is drawn as a
// picture, or with textBesidePlots only its charts are.
void RenderWindowPage(QPainter& painter, QPagedPaintDevice& device, QWidget* window, bool textBesidePlots = false);

// Paints every page of pages with painter (begun on device), one window per
// page, starting on the current page, without ending the document. Returns
// an empty text on success, or why not, in words (the pages' own failure
// when they have one).
std::string PaintWindowPages(QPainter& painter, QPagedPaintDevice& device, const WindowPages& pages,
                             const QStringList& heading = {});

// The document's name for its file and the printer queue ("Tables",
// "Diagrams", "Charts", "Persistence") and for a sentence ("tables", ...,
// "persistence and transport page").
QString DocumentName(PrintDocument document);
QString DocumentWords(PrintDocument document);

// The base of the PDF file names: the simulation identifier (or else the
// chemical's name, or else "Simulation"), with the characters a file name
// cannot hold replaced by '_', cut to kFileBaseNameBytes bytes.
QString PdfBaseName(const QString& simID, const QString& chemName);

// The PDF file a document is written to when there is no printer: the base
// name, " - " and the document's name, in folder.
QString PdfFileName(const QString& folder, const QString& simID, const QString& chemName, PrintDocument document);

// The folder the PDF files go to: AppState::PdfFolder when set, else the
// user's documents folder (or the home folder when there is none).
QString PdfFolder(const AppState& state);

// Whether documents go to a printer: a default printer is installed and the
// state does not ask for PDF files.
bool HavePrinter(const AppState& state);

}  // namespace quarn
