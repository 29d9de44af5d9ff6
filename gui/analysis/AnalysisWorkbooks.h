// The workbooks the analysis windows save in place of their CSV file when
// the user picks "Excel workbook (*.xlsx)": the CSV file's tables, the
// plotted series and a native chart of them (core/workbook writes them).
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "core/dynamics/TimeCourse.h"
#include "core/uncertainty/Uncertainty.h"

namespace quarn {

// Whether a chosen path asks for a workbook.
bool IsWorkbookPath(const QString& path);

// Each returns an empty text, or the failure in words (the earlier file of
// that name is then unchanged).
std::string WriteTimeCourseWorkbook(const QString& path, const TimeCourseSeries& series, const std::string& chemName);
std::string WriteUncertaintyWorkbook(const QString& path, const UncertaintyResult& result, const std::string& chemName,
                                     std::uint64_t seed);

}  // namespace quarn
