// The store's one way into a database file, for the tables kept beside
// "Chemicals" (the environments): the same opening, checks, faults and
// write transaction as the chemical store, so every table of the file fails
// alike and in the same plain words.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>

#include "core/store/ChemicalStore.h"

namespace quarn {

// Turns an error of a statement into the store's status for this file.
using SqlFailure = std::function<StoreStatus(const QSqlError&)>;

// Opens the chemical database at `path` (it must hold the table "Chemicals")
// and runs `work` on it: for a write, in one transaction that is rolled back
// unless `work` succeeds. A write to a read-only store or file fails with
// StoreFault::ReadOnly before `work` runs.
StoreStatus RunOnDatabase(const QString& path, int busyTimeoutMs, StoreAccess access, bool write,
                          const std::function<StoreStatus(QSqlDatabase&, const SqlFailure&)>& work);

}  // namespace quarn
