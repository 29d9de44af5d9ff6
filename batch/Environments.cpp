/*
 * Turns a list of environment sources into row environments, in the order given, and prints the
 * names a database holds. File sources go straight through the file reader; names go through a
 * read-only store, which needs a Qt application object alive while it is queried. The caller gets
 * a message on the first source that fails, so later ones are not looked at.
 */
#include "batch/Environments.h"

#include <QCoreApplication>
#include <cstdio>

#include "core/environment/EnvironmentFile.h"
#include "core/environment/EnvironmentRules.h"
#include "core/store/EnvironmentStore.h"

namespace quarn::batch {
namespace {

// The database driver is a plugin, found through the application object.
struct Application {
    // QCoreApplication keeps a reference to argc and the argv pointer, so both must outlive it:
    // members are built in this order and destroyed in reverse. The name's 11 characters and its
    // final null fill the array of 12.
    int argc = 1;
    char name[12] = "quarn-batch";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

}  // namespace

std::optional<std::string> LoadEnvironments(const std::vector<EnvironmentSource>& sources, const std::string& dbPath,
                                            std::vector<std::shared_ptr<const RowEnvironment>>& out) {
    out.clear();
    std::optional<Application> application;
    for (const EnvironmentSource& source : sources) {
        if (source.file) {
            const EnvironmentFileResult read = ReadEnvironmentFile(source.text);
            if (!read.ok) return "--environment-file: " + read.error;
            out.push_back(MakeRowEnvironment(read.inputs));
            continue;
        }
        // Built at the first name only, so a run with files alone needs no application; later
        // names reuse it, since Qt allows one at a time.
        if (!application) application.emplace();
        std::optional<StoredEnvironment> stored;
        const StoreStatus status = EnvironmentStore(QString::fromStdString(dbPath),
                                                    ChemicalStore::kDefaultBusyTimeoutMs, StoreAccess::ReadOnly)
                                       .Find(QString::fromStdString(source.text), stored);
        // The status tells the two causes of an empty result apart: a failed read gives the
        // store's reason, a good one means that the name is not stored.
        if (!stored) {
            out.clear();
            if (!status.ok) return "--environment \"" + source.text + "\": " + status.reason.toStdString();
            return "--environment: no environment named \"" + source.text + "\" is in " + dbPath +
                   " (--list-environments lists them)";
        }
        if (!stored->problem.empty()) {
            out.clear();
            return "--environment \"" + source.text + "\": " + stored->problem;
        }
        out.push_back(MakeRowEnvironment(stored->inputs));
    }
    return std::nullopt;
}

int ListEnvironments(const std::string& dbPath) {
    const Application application;
    std::vector<StoredEnvironment> all;
    const StoreStatus status =
        EnvironmentStore(QString::fromStdString(dbPath), ChemicalStore::kDefaultBusyTimeoutMs, StoreAccess::ReadOnly)
            .List(all);
    // Names are printed before the status is checked, so those obtained before a failure still
    // appear; the flush below then puts them ahead of the message.
    for (const StoredEnvironment& e : all) std::printf("%s\n", e.inputs.EnvName.c_str());
    if (!status.ok) {
        std::fflush(stdout);
        std::fprintf(stderr, "quarn-batch: %s\n", status.reason.toStdString().c_str());
        return 2;
    }
    // Output is buffered, so a full disk or closed pipe may show only at this flush; it too gives
    // 2.
    return std::fflush(stdout) == 0 ? 0 : 2;
}

}  // namespace quarn::batch
