#include "gui/widgets/General.h"

#include <QGuiApplication>
#include <QScreen>

namespace quarn {

void InitSession(AppState& state, const QString& programDir) {
    state.ProgramDir = programDir;
    state.Session.DatabasePath = programDir + QStringLiteral("/DataFile/dbQUARN.mdb");
    // Latin-1 code points 176, 178, 179 and 181 are the symbols of the
    // single-byte code page the program's texts were written in.
    state.UnitSymbols.Degree = QString(QChar(176));
    state.UnitSymbols.Squared = QString(QChar(178));
    state.UnitSymbols.Cubed = QString(QChar(179));
    state.UnitSymbols.Micro = QString(QChar(181));
    BuildValidationMessages(state.Validation);
}

QString ScreenResolutionText() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return QString();
    const QRect r = screen->geometry();
    return QString::number(r.width()) + QLatin1Char('x') + QString::number(r.height());
}

}  // namespace quarn
