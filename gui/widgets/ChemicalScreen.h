// What the database dialogs read from and write to the chemical properties
// screen. The screen implements it and opens the dialogs; the dialogs know
// only this, so the arrow between the two runs one way.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/rules/EnergyRules.h"
#include "core/store/ChemicalRecord.h"

class QWidget;

namespace quarn {

// A chemical as the screen's boxes hold it: texts, exactly as typed or
// written. The new chemical screen hands its values over in this form, and
// the database confirmation reads the screen's values in it.
struct ChemicalScreenTexts {
    QString name;
    QString type;  // "1", "2" or "3"; the type label's text
    QString molMass;
    QString dataTemp;
    std::array<QString, 4> halfLives;  // air, water, soil, sediment
    std::array<bool, 4> negligible{};  // the Negligible ticks
    // Type 1.
    QString waterSolubility;
    QString vapourPressure;
    QString logKow;
    QString meltingPoint;
    // Type 1: the temperature-dependence energies given with the chemical,
    // kJ/mol, already checked; empty where the default holds. Always empty
    // for types 2 and 3.
    EnergyValues energies{};
    // Types 2 and 3, in box order.
    std::array<QString, 6> type2Coeff;
    std::array<QString, 6> type3Coeff;
};

class ChemicalScreen {
public:
    virtual ~ChemicalScreen() = default;

    // The screen's window: the parent of the dialogs and of what they tell.
    virtual QWidget* ScreenWindow() = 0;

    // The screen's values as the boxes hold them; the type is the type
    // label's text.
    virtual ChemicalScreenTexts ScreenTexts() const = 0;
    // The type label read as a whole number (0 when it names none).
    virtual int ScreenType() const = 0;
    // The row the last store search found (none when it found nothing).
    virtual const std::optional<ChemicalRecord>& SearchedRow() const = 0;

    // After a database action: the list of stored names in storage order;
    // the name box keeps its text.
    virtual void ReplaceNameList(const QStringList& names) = 0;
    // After a database action: the screen shows this stored row, the Henry's
    // law constant of a type 1 chemical in scientific notation.
    virtual void ShowStoredChemical(const ChemicalRecord& row) = 0;

    // A child dialog closed: the title band takes its own colour again.
    virtual void RestoreTitleBand() = 0;
};

// The window of screen; none without a screen.
inline QWidget* ScreenWindowOf(ChemicalScreen* screen) { return screen ? screen->ScreenWindow() : nullptr; }

}  // namespace quarn
