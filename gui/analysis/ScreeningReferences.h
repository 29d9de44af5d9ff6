// The reference chemicals a screening places the current chemical among:
// persistent organic pollutants (three PCBs, hexachlorobenzene, lindane,
// carbon tetrachloride) and chemicals that are not (benzene, toluene,
// phenol), each computed from the user's own chemical database.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/engine/EnvironmentInputs.h"
#include "core/screening/References.h"
#include "core/screening/Screening.h"

namespace quarn {

struct ReferencePoint {
    QString name;
    QString label;
    ScreeningResult result;
};

struct References {
    std::vector<ReferencePoint> points;  // in the order of ReferenceChemicals() (core/screening), the ones computed
    QStringList missing;                 // names not found in the database
    QStringList failed;                  // "NAME: why" for rows that could not be computed
    QString storeProblem;                // the database could not be read
};

// Looks each reference up by name (letter case ignored) in the database at
// path and computes it in `environment` (the one the current chemical is in).
References ComputeReferences(const QString& databasePath,
                             const EnvironmentInputs& environment = StandardEnvironmentInputs());

}  // namespace quarn
