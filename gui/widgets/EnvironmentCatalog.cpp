/*
 * Keeps the list of environments behind one interface, either in memory or in the session's
 * database, and remembers the user's last choice in the settings. SessionEnvironments hands out
 * the catalogue held in AppState, creating the database one on first use. Callers fill a list with
 * List and look names up in it with FindEntry. Names are matched through SameEnvironmentName
 * throughout this code, so a lookup and the memory catalogue's check for taken names agree on what
 * counts as equal.
 */
#include "gui/widgets/EnvironmentCatalog.h"

#include <QSettings>
#include <algorithm>

#include "core/environment/EnvironmentRules.h"
#include "core/store/EnvironmentStore.h"
#include "gui/widgets/AppState.h"

namespace quarn {

namespace {

// Holds only the added environments; the Standard is not in stored_ but is put in front by each
// List. With two stored entries a list has three, and stored_[0] stands at position 1.
class MemoryCatalog : public EnvironmentCatalog {
public:
    explicit MemoryCatalog(std::vector<EnvironmentEntry> stored) : stored_(std::move(stored)) {}

    bool List(std::vector<EnvironmentEntry>& entries, QString& /*error*/) const override {
        entries.clear();
        entries.push_back({StandardEnvironmentInputs(), true, {}});
        entries.insert(entries.end(), stored_.begin(), stored_.end());
        return true;
    }

    bool Add(const EnvironmentInputs& inputs, QString& error) override {
        if (!Allowed(inputs, nullptr, error)) return false;
        stored_.push_back({inputs, false, {}});
        return true;
    }

    bool Change(const QString& name, const EnvironmentInputs& inputs, QString& error) override {
        auto it = Find(name);
        // The Standard is not found in stored_ unless the caller put it there, so a request to
        // change it ends here like one for an unknown name.
        if (it == stored_.end() || it->readOnly) {
            error = QStringLiteral("The environment \"%1\" cannot be changed.").arg(name);
            return false;
        }
        // Passing the entry itself lets it keep its own name: new values for "Pond" under the name
        // "Pond" are no clash.
        if (!Allowed(inputs, &*it, error)) return false;
        it->inputs = inputs;
        return true;
    }

    bool Delete(const QString& name, QString& error) override {
        auto it = Find(name);
        // A name that is not there counts as deleted, and error stays untouched.
        if (it == stored_.end()) return true;
        if (it->readOnly) {
            error = QStringLiteral("The environment \"%1\" cannot be deleted.").arg(name);
            return false;
        }
        stored_.erase(it);
        return true;
    }

private:
    std::vector<EnvironmentEntry>::iterator Find(const QString& name) {
        return std::find_if(stored_.begin(), stored_.end(), [&](const EnvironmentEntry& e) {
            return SameEnvironmentName(e.inputs.EnvName, name.toStdString());
        });
    }

    // The rules, and a name no other environment has.
    bool Allowed(const EnvironmentInputs& inputs, const EnvironmentEntry* self, QString& error) {
        if (const auto problem = CheckEnvironment(inputs)) {
            error = QString::fromStdString(problem->message);
            return false;
        }
        // The Standard's name is tested apart because stored_ need not contain it.
        const bool taken = SameEnvironmentName(inputs.EnvName, kStandardEnvironmentName) ||
                           std::any_of(stored_.begin(), stored_.end(), [&](const EnvironmentEntry& e) {
                               // self is compared by address, so it must point into stored_; a
                               // copy of the entry would clash with its own original.
                               return &e != self && SameEnvironmentName(e.inputs.EnvName, inputs.EnvName);
                           });
        if (taken) {
            error = QStringLiteral("An environment named \"%1\" exists already.")
                        .arg(QString::fromStdString(TrimmedEnvironmentName(inputs.EnvName)));
            return false;
        }
        return true;
    }

    std::vector<EnvironmentEntry> stored_;
};

// The table of environments in the session's chemical database. The store
// is opened for each operation, as the chemical screens do, so another
// program's lock is met with the same patience and the same words.
class StoreCatalog : public EnvironmentCatalog {
public:
    explicit StoreCatalog(const AppState& state) : state_(state) {}

    bool List(std::vector<EnvironmentEntry>& entries, QString& error) const override {
        std::vector<StoredEnvironment> stored;
        const StoreStatus status = Store().List(stored);
        entries.clear();
        for (StoredEnvironment& e : stored) entries.push_back({std::move(e.inputs), e.readOnly, std::move(e.problem)});
        // The Standard is added only when the store returned no rows, so even a failed read leaves
        // the caller something to choose.
        if (entries.empty()) entries.push_back({StandardEnvironmentInputs(), true, {}});
        // No database file at all lists the Standard alone, and is no fault.
        if (!status.ok && status.fault != StoreFault::FileNotFound) {
            error = status.reason;
            return false;
        }
        return true;
    }

    bool Add(const EnvironmentInputs& inputs, QString& error) override { return Done(Store().Add(inputs), error); }

    bool Change(const QString& name, const EnvironmentInputs& inputs, QString& error) override {
        return Done(Store().Change(name, inputs), error);
    }

    bool Delete(const QString& name, QString& error) override { return Done(Store().Delete(name), error); }

private:
    // Built anew from the session on each call, so a changed path, wait time or access mode
    // applies from the next operation on.
    EnvironmentStore Store() const {
        return EnvironmentStore(state_.Session.DatabasePath, state_.Session.DatabaseWaitMs,
                                state_.Session.DatabaseReadOnly ? StoreAccess::ReadOnly : StoreAccess::ReadWrite);
    }

    // Writes error only on failure; after a success the caller's text is whatever it was before.
    static bool Done(const StoreStatus& status, QString& error) {
        if (!status.ok) error = status.reason;
        return status.ok;
    }

    // A reference, not a copy: the AppState must stay alive and at the same address as long as
    // this catalogue is used.
    const AppState& state_;
};

}  // namespace

std::unique_ptr<EnvironmentCatalog> MemoryEnvironmentCatalog(std::vector<EnvironmentEntry> stored) {
    return std::make_unique<MemoryCatalog>(std::move(stored));
}

EnvironmentCatalog& SessionEnvironments(AppState& state) {
    // A catalogue set beforehand is kept, so a replacement for the database one must be in place
    // before the call that uses it.
    if (!state.Environments) state.Environments = std::make_shared<StoreCatalog>(state);
    return *state.Environments;
}

// The result points into entries and is valid only until that vector is changed or destroyed.
const EnvironmentEntry* FindEntry(const std::vector<EnvironmentEntry>& entries, const QString& name) {
    const std::string wanted = name.toStdString();
    for (const EnvironmentEntry& e : entries)
        if (SameEnvironmentName(e.inputs.EnvName, wanted)) return &e;
    return nullptr;
}

namespace {

constexpr const char* kLastEnvironmentKey = "Environment/LastChoice";

// A set SettingsFile selects an INI file at that path; otherwise the platform's usual per-user
// settings are used.
std::unique_ptr<QSettings> Settings(const AppState& state) {
    if (state.SettingsFile.isEmpty())
        return std::make_unique<QSettings>(QStringLiteral("QUARN"), QStringLiteral("QUARN"));
    return std::make_unique<QSettings>(state.SettingsFile, QSettings::IniFormat);
}

}  // namespace

QString LastEnvironmentName(const AppState& state) {
    return Settings(state)
        ->value(QLatin1String(kLastEnvironmentKey), QString::fromLatin1(kStandardEnvironmentName))
        .toString();
}

void RememberEnvironmentName(const AppState& state, const QString& name) {
    // The temporary QSettings is destroyed at the end of this statement, which writes the value
    // out.
    Settings(state)->setValue(QLatin1String(kLastEnvironmentKey), name);
}

}  // namespace quarn
