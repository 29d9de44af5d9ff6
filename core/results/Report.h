// The printed tables of a simulation: six pages of inputs, environment and
// the results of Levels I, II and III, painted from the model records onto
// any paged device (the default printer, a PDF file, a test's writer).
//
// Page 1 identifies the simulation and lists the chemical's parameters; pages
// 2 to 6 carry the mark "p.N of 6" and hold the environment, Level I,
// Level II and the two Level III pages. Values the user typed are italic.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/results/ReportWriter.h"

class QLocale;
class QPagedPaintDevice;
class QPageSize;

namespace quarn {

struct Model;

// What page 1 shows besides the model records. Texts are UTF-8.
struct ReportInfo {
    std::string SimID;          // simulation identifier
    std::string Comments;       // additional description or comments
    std::string DateText;       // the date of printing, in the user's short date format
    std::string TimeText;       // the time of printing, in the user's long time format
    bool PrintDateTime = true;  // false leaves the date and time line out
    char DecimalPoint = '.';    // the user's decimal separator
    // The chemical's own data temperature, °C, when the model used its
    // properties at another (the environment's, in Chemical.DataTempC): page 1
    // then says so in one line under the data temperature. Unset, or equal to
    // the temperature used, page 1 is as it always was.
    std::optional<float> DataTempAsGivenC;
};

// Writes the six table pages with w, starting on its current page. The
// document is not ended, so the caller can go on or end it.
void PrintSim(ReportWriter& w, const Model& model, const ReportInfo& info);

// The tables as a document of their own on device: begins a painter, writes
// the six pages and ends the document. Returns an empty text on success, or
// why the device could not be painted on, in words for the user. items (when
// given) receives where every text went.
std::string PrintTables(QPagedPaintDevice& device, const Model& model, const ReportInfo& info,
                        std::vector<PrintedText>* items = nullptr);

// The paper a document goes on when no printer chooses it: Letter where the
// locale's country uses it, A4 elsewhere.
QPageSize DefaultPaper(const QLocale& locale);

// Sets device up as the report's page when the program, not a printer,
// chooses it (a PDF file): the given paper, upright, with a printable area
// a quarter inch in from every edge, as on a common office printer, so the
// pages look the same on paper and in the file.
void SetReportPage(QPagedPaintDevice& device, const QPageSize& paper);

}  // namespace quarn
