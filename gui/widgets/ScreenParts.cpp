/*
 * Small builders and helpers shared by several screens. The builders create widgets under the
 * parent they are given and leave placing them to the caller. The text helpers turn numbers,
 * column names and unit symbols into Qt text, and KeyEditsText sorts key presses into edits and
 * the rest.
 */
#include "gui/widgets/ScreenParts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QWidget>

#include "gui/widgets/AppState.h"
#include "core/text/FormatNumber.h"
#include "gui/widgets/General.h"

namespace quarn {

QString General(float value) { return QString::fromStdString(GeneralText(value)); }

QString ColumnName(std::string_view column) {
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(column.data(), static_cast<qsizetype>(column.size()));
}

QString DataTemperatureCaption(const UnitSymbols& units) {
    return QStringLiteral("Data Temperature (") + units.Degree + QStringLiteral("C)");
}

QString WaterSolubilityCaption(const UnitSymbols& units) {
    return QStringLiteral("Water Solubility (g/m") + units.Cubed + QStringLiteral(")");
}

QString MeltingPointCaption(const UnitSymbols& units) {
    return QStringLiteral("Melting Point  (") + units.Degree + QStringLiteral("C)");
}

QLabel* NewCaption(QWidget* parent, const QString& name, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    label->setAccessibleName(text.trimmed());
    if (buddy) label->setBuddy(buddy);
    return label;
}

QPushButton* NewDialogButton(QWidget* parent, const QString& name, const QString& caption, int minimumWidth) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // An ampersand marks the access key, so "&Save" is read out as "Save". The removal works on a
    // copy and the visible caption keeps its mark.
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    b->setMinimumWidth(minimumWidth);
    return b;
}

QHBoxLayout* CentredButtonRow(std::initializer_list<QPushButton*> buttons, int gap) {
    auto* row = new QHBoxLayout;
    // Equal stretches at both ends share the spare width, which keeps the buttons in the middle.
    row->addStretch(1);
    bool first = true;
    for (QPushButton* b : buttons) {
        // The extra gap goes only between buttons; one before the first would push the row off
        // centre.
        if (!first && gap > 0) row->addSpacing(gap);
        row->addWidget(b);
        first = false;
    }
    row->addStretch(1);
    return row;
}

void GiveLargestSize(std::initializer_list<QWidget*> widgets) {
    // Two passes are needed: the largest width and the largest height must be known before any
    // widget is fixed. They may come from different widgets, so hints of 100x40 and 80x60 give
    // 100x60.
    QSize size;
    for (QWidget* w : widgets) size = size.expandedTo(w->sizeHint());
    for (QWidget* w : widgets) w->setFixedSize(size);
}

// Tab, Return and Escape can carry a control character as their text, so non-empty text alone does
// not prove an edit and they are ruled out by key. Shortcuts with Ctrl, Alt or Meta are not typing
// either, which is why paste and cut are matched separately.
bool KeyEditsText(const QKeyEvent* key) {
    const int k = key->key();
    const bool navigation =
        k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape;
    const bool typed = !key->text().isEmpty() && !navigation &&
                       !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
    return typed || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut);
}

QLabel* NewInformationSign(QWidget* parent) {
    auto* sign = new QLabel(parent);
    sign->setObjectName(QStringLiteral("Image1"));
    sign->setAccessibleName(QStringLiteral("Information"));
    sign->setFixedSize(Twips(480), Twips(480));
    sign->setScaledContents(true);
    return sign;
}

void ShowInformationPicture(QLabel* sign, const QString& programDir) {
    const QPixmap picture(programDir + QStringLiteral("/Images/W95Info.ico"));
    if (picture.isNull()) {
        sign->clear();
    } else {
        sign->setPixmap(picture);
    }
}

}  // namespace quarn
