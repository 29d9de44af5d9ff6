/*
 * Connects the reference screening to the chemical database. ScreenReferences asks for chemicals
 * by name through a callback that reads the store, and its answer is then converted to Qt strings,
 * keeping its order.
 */
#include "gui/analysis/ScreeningReferences.h"

#include <optional>

#include "core/store/ChemicalStore.h"

namespace quarn {

References ComputeReferences(const QString& databasePath, const EnvironmentInputs& environment) {
    References out;
    const ChemicalStore store(databasePath);
    const FindChemicalRow find = [&](std::string_view name) -> std::optional<ChemicalCells> {
        std::optional<ChemicalRecord> row;
        const StoreStatus status = store.FindByName(QString::fromUtf8(name.data(), qsizetype(name.size())), row);
        // A database that cannot be read: every reference is missing alike.
        if (!status.ok) out.storeProblem = status.reason;
        // An unreadable database and an unknown name both give nullopt; a storeProblem that has
        // been set tells the first from the second.
        if (!status.ok || !row) return std::nullopt;
        ChemicalCells cells;
        // Cells are matched to columns by position, so cells[c] must stay the text of
        // kChemicalColumns[c].
        for (std::size_t c = 0; c < kChemicalColumns.size(); ++c) {
            const std::string_view column = kChemicalColumns[c];
            cells[c] = row->text(QString::fromLatin1(column.data(), qsizetype(column.size()))).toStdString();
        }
        return cells;
    };
    const ReferenceScreening screened = ScreenReferences(find, environment);
    for (const ReferenceResult& r : screened.points) {
        out.points.push_back({QString::fromStdString(r.name), QString::fromUtf8(r.label), r.result});
    }
    for (const std::string& name : screened.missing) out.missing.append(QString::fromStdString(name));
    for (const std::string& why : screened.failed) out.failed.append(QString::fromStdString(why));
    return out;
}

}  // namespace quarn
