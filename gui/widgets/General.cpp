#include "gui/widgets/General.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/store/Locations.h"
#include "gui/widgets/MessageBox.h"

namespace quarn {

void InitSession(AppState& state, const QString& programDir) {
    state.ProgramDir = programDir;
    // The program folder's database, or the user's own copy when the program
    // is installed read-only; a copy that cannot be made is told once, here.
    const DatabaseLocation database = LocateDatabase(programDir);
    state.Session.DatabasePath = database.path;
    state.Session.DatabaseReadOnly = database.readOnly;
    // Latin-1 code points 176, 178, 179 and 181 are the symbols of the
    // single-byte code page the program's texts were written in.
    state.UnitSymbols.Degree = QString(QChar(176));
    state.UnitSymbols.Squared = QString(QChar(178));
    state.UnitSymbols.Cubed = QString(QChar(179));
    state.UnitSymbols.Micro = QString(QChar(181));
    BuildValidationMessages(state.Validation);
    if (!database.problem.isEmpty()) {
        ShowMessage(nullptr, database.problem, QStringLiteral("Chemical Database"), StyleWarning);
    }
}

ChemicalStore SessionStore(const AppState& state) {
    return ChemicalStore(state.Session.DatabasePath, state.Session.DatabaseWaitMs,
                         state.Session.DatabaseReadOnly ? StoreAccess::ReadOnly : StoreAccess::ReadWrite);
}

QString ScreenResolutionText() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return QString();
    const QRect r = screen->geometry();
    return QString::number(r.width()) + QLatin1Char('x') + QString::number(r.height());
}

}  // namespace quarn
