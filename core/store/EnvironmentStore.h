// The environments of a chemical database: the table "Environments" beside
// "Chemicals", one row per environment, a column per parameter of the
// environment table (core/environment/EnvironmentTable.h), "EnvName" (unique,
// letter case ignored), "Notes" and "ReadOnly" (1 for an environment shipped
// with the program).
//
// "QUARN Standard" is built in: it is not stored, it is always listed first,
// and it can be neither changed nor deleted, nor can a stored environment take
// its name. A database without the table still opens and lists the Standard
// alone; the table is created, inside the first save's transaction, when
// something is first saved. A column missing from an older table (a parameter
// added since) reads as the Standard's value and is added at the next save.
//
// Every write checks the rules of CheckEnvironment first and saves nothing
// when one is broken. Faults are those of ChemicalStore, with the reason in
// plain words.
//
// How others use it:
//   EnvironmentStore store(path);
//   std::vector<StoredEnvironment> all;  store.List(all);     // Standard first
//   std::optional<StoredEnvironment> e;  store.Find("EU regional (SimpleBox 4)", e);
//   store.Add(inputs);                   // a new name
//   store.Change("Old name", inputs);    // the row of that name, renamed or not
//   store.Delete("My lake");
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/EnvironmentInputs.h"
#include "core/store/ChemicalStore.h"

namespace quarn {

inline constexpr const char* kEnvironmentTable = "Environments";
inline constexpr const char* kReadOnlyField = "ReadOnly";

struct StoredEnvironment {
    EnvironmentInputs inputs;
    bool readOnly = false;  // built in or shipped: shown, never changed or deleted
    bool builtIn = false;   // "QUARN Standard", not stored in the file
    // Empty, or why the stored row cannot be used (a value missing or not a
    // number, or a broken rule): such a row is listed, so that it can be
    // seen, mended or deleted, but nothing is computed in it.
    std::string problem;
};

class EnvironmentStore {
public:
    explicit EnvironmentStore(QString databasePath, int busyTimeoutMs = ChemicalStore::kDefaultBusyTimeoutMs,
                              StoreAccess access = StoreAccess::ReadWrite);

    const QString& path() const { return path_; }

    // "QUARN Standard", then every stored environment in storage order. On a
    // failure to read the file, the Standard alone, with the failure.
    StoreStatus List(std::vector<StoredEnvironment>& environments) const;

    // The environment whose name equals `name`, letter case and blanks around
    // it ignored; none when there is no such environment.
    StoreStatus Find(const QString& name, std::optional<StoredEnvironment>& environment) const;

    // Stores a new environment. Fails, storing nothing, when a rule is broken
    // or an environment of that name exists (the Standard included):
    // WriteFailed, the reason saying which.
    // `readOnly` marks a shipped environment (quarn-dbinit).
    StoreStatus Add(const EnvironmentInputs& inputs, bool readOnly = false);

    // Overwrites the stored environment named `name` with `inputs`, its name
    // included (a rename or a change of letter case); it keeps its place.
    // Fails, changing nothing, for a read-only environment (ReadOnly), a
    // missing one (NoSuchChemical: no such row), a broken rule or a new name
    // that another environment has (WriteFailed, the reason saying which).
    StoreStatus Change(const QString& name, const EnvironmentInputs& inputs);

    // Removes the stored environment named `name`. A read-only one is refused;
    // when there is none, nothing changes and the result is still ok.
    StoreStatus Delete(const QString& name);

private:
    QString path_;
    int busyTimeoutMs_;
    StoreAccess access_;
};

}  // namespace quarn
