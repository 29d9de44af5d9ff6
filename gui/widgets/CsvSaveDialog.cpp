#include "gui/widgets/CsvSaveDialog.h"

#include "gui/widgets/SaveFileDialog.h"

namespace quarn {

QString AskCsvFileName(QWidget* parent, const QString& title, const QString& baseName) {
    SaveRequest request;
    request.title = title;
    request.filters = {QStringLiteral("CSV (*.csv)")};
    request.suffixes = {QStringLiteral("csv")};
    request.baseName = baseName;
    return AskSaveFileName(parent, request);
}

}  // namespace quarn
