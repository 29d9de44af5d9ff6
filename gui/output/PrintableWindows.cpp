#include "gui/output/PrintableWindows.h"

#include <QPushButton>
#include <memory>

#include "gui/analysis/frmScreening.h"
#include "gui/graphics/frmChartsPrint.h"
#include "gui/graphics/frmDiagramPrint.h"

namespace quarn {

// The printable diagram and chart windows, one page per fill. Each window is
// made for this document only and goes with its pages.
WindowPages PrintableWindowPages(AppState& state, PrintDocument document) {
    switch (document) {
        case PrintDocument::Diagrams: {
            auto window = std::make_shared<frmDiagramPrint>(state);
            return {3, [window](int page) -> QWidget* {
                        if (page == 0) {
                            window->LoadL1();
                        } else if (page == 1) {
                            window->LoadL2();
                        } else {
                            window->LoadL3();
                        }
                        return window.get();
                    }};
        }
        case PrintDocument::Charts: {
            auto window = std::make_shared<frmChartsPrint>(state);
            return {4, [window](int page) -> QWidget* {
                        switch (page) {
                            case 0:
                                window->LoadFug();
                                break;
                            case 1:
                                window->LoadConc();
                                break;
                            case 2:
                                window->LoadAmount();
                                break;
                            default:
                                window->LoadPercent();
                                break;
                        }
                        return window.get();
                    }};
        }
        case PrintDocument::Screening: {
            auto window = std::make_shared<frmScreening>(state);
            if (!window->Computed()) {
                WindowPages none;
                none.failure = window->Problem().toStdString();
                return none;
            }
            // A page of its own: the heading, the table, the notes and the
            // plot, drawn for the paper rather than taken from the window.
            window->setModal(false);
            WindowPages pages;
            pages.count = 1;
            pages.paint = [window](QPainter& painter, QPagedPaintDevice& device, int, const QStringList& heading) {
                window->PaintPage(painter, device, heading);
            };
            return pages;
        }
        case PrintDocument::Tables:
            return {};
    }
    return {};
}

}  // namespace quarn
