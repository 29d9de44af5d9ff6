#include "gui/output/PrintableWindows.h"

namespace quarn {

// The one place where the printable diagram and chart windows are plugged
// into Print Simulation. Until they are part of the program, both documents
// have no pages, and frmPrint tells the user that it cannot print them.
WindowPages PrintableWindowPages(AppState& state, PrintDocument document) {
    (void)state;
    switch (document) {
        case PrintDocument::Diagrams:
            // auto window = std::make_shared<frmDiagramPrint>(state);
            // window->FrameLevel->hide();
            // return {3, [window](int page) { (page == 0 ? window->LoadL1() : page == 1 ? window->LoadL2()
            //                                  : window->LoadL3()); return window.get(); }};
            return {};
        case PrintDocument::Charts:
            // auto window = std::make_shared<frmChartsPrint>(state);
            // return {4, [window](int page) { /* LoadFug, LoadConc, LoadAmount, LoadPercent */ return window.get(); }};
            return {};
        case PrintDocument::Tables:
            return {};
    }
    return {};
}

}  // namespace quarn
