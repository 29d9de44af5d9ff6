// The environments a user may choose from: the built-in "QUARN Standard"
// first, then those of the chemical database. The screens ask this small
// interface, so a test can hand them a catalogue of its own, and the
// program's catalogue reads and writes the database's table of environments.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/EnvironmentInputs.h"

namespace quarn {

struct AppState;

struct EnvironmentEntry {
    EnvironmentInputs inputs;
    bool readOnly = false;  // built in or shipped: shown, never changed or deleted
    std::string problem;    // why a stored row cannot be used; empty when it can
};

class EnvironmentCatalog {
public:
    virtual ~EnvironmentCatalog() = default;
    // Every environment, "QUARN Standard" first. False with `error` (plain
    // words) when the database cannot be read; the list then holds at least
    // the Standard.
    virtual bool List(std::vector<EnvironmentEntry>& entries, QString& error) const = 0;
    // Stores a new environment; refused for a taken name or a broken rule.
    virtual bool Add(const EnvironmentInputs& inputs, QString& error) = 0;
    // Overwrites the user environment named `name` (a rename included).
    virtual bool Change(const QString& name, const EnvironmentInputs& inputs, QString& error) = 0;
    // Removes the user environment named `name`.
    virtual bool Delete(const QString& name, QString& error) = 0;
};

// A catalogue kept in memory: the Standard, then `stored` (tests).
std::unique_ptr<EnvironmentCatalog> MemoryEnvironmentCatalog(std::vector<EnvironmentEntry> stored = {});

// The catalogue the screens use: AppState's own when a test set one, else
// the session's database.
EnvironmentCatalog& SessionEnvironments(AppState& state);

// The entry of that name (letter case and blanks ignored) in `entries`, or null.
const EnvironmentEntry* FindEntry(const std::vector<EnvironmentEntry>& entries, const QString& name);

// The name of the environment chosen last (QUARN Standard until the user
// chooses another), and remembering a choice for the next start.
QString LastEnvironmentName(const AppState& state);
void RememberEnvironmentName(const AppState& state, const QString& name);

}  // namespace quarn
