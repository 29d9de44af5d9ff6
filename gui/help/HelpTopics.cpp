/*
 * Holds the help topics in one constant table and finds them by key, for any viewer or for a given
 * one. The pointers handed out lead into that table, so they stay valid for the whole run and must
 * not be freed. Opening and closing a topic both rely on these lookups, so a new table row is
 * enough to make a key known.
 */
#include "gui/help/HelpTopics.h"

#include <iterator>

namespace quarn {
namespace {

using K = HelpViewerKind;

// The main window, the about box and the diagram have no band of their own
// to give back.
constexpr HelpTopic kTopics[] = {
    {"MAIN", K::Large, "Help  -  General Program Information", "/HelpFiles/General.html", false},
    {"NEWFEATS", K::Large, "New Features", "/HelpFiles/NewFeats.html", false},
    {"CHEMPROP", K::Large, "Help  -  Chemical Properties", "/HelpFiles/ChProp.html", true},
    {"CHEMPARA", K::Large, "Help  -  Chemical Parameters", "/HelpFiles/ChemPara.html", true},
    {"NEWCHEM", K::Large, "Help  -  New Chemical", "/HelpFiles/NewChem.html", true},
    {"ENVPROP", K::Large, "Help  -  Environmental Properties", "/HelpFiles/EnvProp.html", true},
    {"ENVEDIT", K::Large, "Help  -  Environment Editor", "/HelpFiles/EnvEdit.html", true},
    {"ENVCOMPARE", K::Large, "Help  -  Compare Environments", "/HelpFiles/EnvCompare.html", true},
    {"EMISSIONS", K::Large, "Help  -  Emissions and Inflows", "/HelpFiles/Emis.html", true},
    {"RESULTS", K::Large, "Help  -  Results", "/HelpFiles/Results.html", true},
    {"PRINT", K::Large, "Help  -  Print Simulation", "/HelpFiles/Print.html", true},
    {"USERID", K::Small, "Help  -  Simulation ID", "/HelpFiles/SimID.html", true},
    {"ENVPARA", K::Small, "Help  -  Environmental Parameters", "/HelpFiles/EnvPara.html", true},
    {"DIAG", K::Small, "Help  -  Diagram", "/HelpFiles/Diag.html", false},
    {"CHARTS", K::Small, "Help  -  Charts", "/HelpFiles/Charts.html", true},
    {"SCREENING", K::Large, "Help  -  Persistence and Transport", "/HelpFiles/Screening.html", true},
    {"UNCERTAINTY", K::Large, "Help  -  Uncertainty", "/HelpFiles/Uncertainty.html", true},
    {"TIMECOURSE", K::Large, "Help  -  Time Course", "/HelpFiles/TimeCourse.html", true},
    {"TEMPERATURE", K::Large, "Help  -  Temperature Dependence", "/HelpFiles/Temperature.html", true},
    {"DBMessS", K::Database, "Help  -  Database Message (Save)", "/HelpFiles/DBMessS.html", true},
    {"DBMessD", K::Database, "Help  -  Database Message (Delete)", "/HelpFiles/DBMessD.html", true},
    {"DB_OP", K::Database, "Help  -  Database Addition/Change/Deletion", "/HelpFiles/DBOps.html", true},
};

}  // namespace

// Scans the table from the top and returns the first match, so keys must stay unique. "DIAG" is
// found, while "diag" gives null.
const HelpTopic* FindHelpTopic(const QString& key) {
    for (const HelpTopic& t : kTopics)
        if (key == QLatin1String(t.key)) return &t;
    return nullptr;
}

// Finds the key first and then checks the viewer, so a topic of another viewer looks the same as
// an unknown key: "DIAG" with Small gives its entry, with Large null.
const HelpTopic* FindHelpTopic(const QString& key, HelpViewerKind viewer) {
    const HelpTopic* t = FindHelpTopic(key);
    return t && t->viewer == viewer ? t : nullptr;
}

const HelpTopic* HelpTopicTable() { return kTopics; }
// Counted from the array itself, so it follows added rows. The table has no end marker, and
// callers need this count to walk it.
int HelpTopicCount() { return static_cast<int>(std::size(kTopics)); }

}  // namespace quarn
