// The workbooks the analysis windows save in place of their CSV file when
// the user picks "Excel workbook (*.xlsx)": the CSV file's tables, the
// plotted series and a native chart of them (core/workbook writes them).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/dynamics/TimeCourse.h"
#include "core/screening/ScreeningCsv.h"
#include "core/uncertainty/Uncertainty.h"

class QWidget;

namespace quarn {

struct AppState;

// Whether a chosen path asks for a workbook.
bool IsWorkbookPath(const QString& path);

// Writes the file at path under the busy cursor: the workbook when the path
// asks for one, else the CSV text, through the safe path. A failure is told
// in a warning box titled title (its answer kept in the validation state)
// and gives false.
bool SaveAnalysisData(QWidget* parent, AppState& state, const QString& path, const QString& title,
                      const std::function<std::string()>& writeWorkbook, const std::function<std::string()>& csvText);

// Each returns an empty text, or the failure in words (the earlier file of
// that name is then unchanged).
std::string WriteTimeCourseWorkbook(const QString& path, const TimeCourseSeries& series, const std::string& chemName);
std::string WriteUncertaintyWorkbook(const QString& path, const UncertaintyResult& result, const std::string& chemName,
                                     std::uint64_t seed);
// own is null when the chemical itself could not be computed.
std::string WriteScreeningWorkbook(const QString& path, const std::string& chemName, const std::string& envName,
                                   const ScreeningResult* own, const std::vector<ScreeningPoint>& references);

}  // namespace quarn
