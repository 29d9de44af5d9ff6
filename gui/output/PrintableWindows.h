// The printable windows that Print Simulation prints a page each: the flow
// diagram (Levels I, II and III), the charts (fugacity, concentration,
// amount, percent) and the persistence and transport window.
#pragma once

#include "gui/output/PrintDocuments.h"

namespace quarn {

struct AppState;

// The pages of the diagram or chart document. Diagrams: the printable
// diagram window with its level frame hidden, filled by LoadL1, LoadL2 and
// LoadL3 in turn. Charts: the printable charts window filled by LoadFug,
// LoadConc, LoadAmount and LoadPercent in turn. Screening: one page, the
// persistence and transport window without its buttons, its table as text;
// a chemical that cannot be screened gives no pages and says why. The
// window is loaded here
// and unloaded when the returned pages go. The tables are not window pages:
// asked for them, this gives no pages.
WindowPages PrintableWindowPages(AppState& state, PrintDocument document);

}  // namespace quarn
