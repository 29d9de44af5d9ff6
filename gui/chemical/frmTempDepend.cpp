/*
 * Edits three energies of a chemical in a modal dialog where an empty box stands for a default.
 * The constructor turns the given values into box texts and works out the default to show in each
 * box. OK reads the boxes back, has them checked together and replaces energies_ only when none
 * fails, so the caller can read Energies() once the dialog is accepted. Boxes, values and
 * kEnergyColumnNames are tied together by position alone, so their orders must agree.
 */
#include "gui/chemical/frmTempDepend.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "core/environment/Temperature.h"
#include "core/text/FormatNumber.h"
#include "gui/help/HelpViewer.h"
#include "gui/widgets/FailureAction.h"
#include "gui/widgets/General.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {

namespace {

const QString kTitle = QStringLiteral("Temperature Dependence");

QString DefaultText(double kJPerMol) {
    return QStringLiteral("default ") + QString::fromStdString(FormatNumber(kJPerMol));
}

// A stored value as the user would type it: the shortest text that reads back
// to the same number, so an unchanged box compares equal to the store.
QString ValueText(const std::optional<double>& value) {
    // No value gives an empty box, which lets the placeholder with the default show through.
    return value ? QString::number(*value, 'g', QLocale::FloatingPointShortest) : QString();
}

}  // namespace

QString frmTempDepend::DefaultVaporisationText(const VaporisationInputTexts& in) {
    const FieldValue pressure = ParseFieldValue(in.vapourPressure.toStdString());
    const FieldValue melting = ParseFieldValue(in.meltingPoint.toStdString());
    const FieldValue temperature = ParseFieldValue(in.dataTemp.toStdString());
    // All three texts must parse, and the estimate may still come back empty; either way the
    // general description below is returned. The estimate is in J/mol, so 33900 is divided by 1000
    // and shown as 33.9.
    if (pressure.status == FieldParse::Ok && melting.status == FieldParse::Ok && temperature.status == FieldParse::Ok) {
        // From the values as the model takes them, in single precision.
        if (const std::optional<double> dHvap = DefaultDHvapOf(pressure.value, melting.value, temperature.value))
            return DefaultText(*dHvap / 1000.0);
    }
    return QStringLiteral("default: from the vapour pressure");
}

// The input texts are read once, for the first placeholder, and are not kept. energies_ starts as
// the given values, so Energies() returns those until OK replaces them.
frmTempDepend::frmTempDepend(AppState& state, const EnergyValues& energies, const VaporisationInputTexts& inputs,
                             QWidget* parent)
    : QDialog(parent, kFixedDialogFlags), state_(state), energies_(energies) {
    setObjectName(QStringLiteral("frmTempDepend"));
    setWindowTitle(kTitle);
    setModal(true);

    lblTitle_ = new TitleBand(kTitle, this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    lblTitle_->setAccessibleName(kTitle);
    lblTitle_->setMinimumHeight(26);

    auto* note = new QLabel(QStringLiteral("These values are used when the environment has a temperature of its own.\n"
                                           "Leave a box empty to use the default shown in it."),
                            this);
    note->setObjectName(QStringLiteral("lblTempDependNote"));
    note->setWordWrap(true);

    struct Row {
        const char* name;
        QString caption;
        QString accessible;
        QString placeholder;
    };
    // The loop below uses one index for the row, the value, the column name and the box, so a row
    // moved here would show and save another energy's value. The two constants are divided by 1000
    // to match the kJ/mol of the captions.
    const std::array<Row, 3> rows = {
        Row{"txtDHvap", QStringLiteral("Enthalpy of &vaporisation, ΔHvap (kJ/mol)"),
            QStringLiteral("Enthalpy of vaporisation (kJ/mol)"), DefaultVaporisationText(inputs)},
        Row{"txtDHsol", QStringLiteral("Enthalpy of &dissolution, ΔHsol (kJ/mol)"),
            QStringLiteral("Enthalpy of dissolution (kJ/mol)"), DefaultText(kDefaultDHsol / 1000.0)},
        Row{"txtDUow", QStringLiteral("Octanol-water internal &energy, ΔUow (kJ/mol)"),
            QStringLiteral("Internal energy of octanol-water transfer (kJ/mol)"), DefaultText(kDefaultDUow / 1000.0)},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* box = new QLineEdit(ValueText(energies[i]), this);
        box->setObjectName(QString::fromLatin1(rows[i].name));
        box->setAccessibleName(rows[i].accessible);
        // A placeholder disappears once the box holds text; the description keeps the default
        // available to assistive tools.
        box->setAccessibleDescription(rows[i].placeholder);
        box->setPlaceholderText(rows[i].placeholder);
        // The length is passed along with the pointer, so the column name need not end in a null
        // character.
        box->setToolTip(QString::fromLatin1(kEnergyColumnNames[i].data(), qsizetype(kEnergyColumnNames[i].size())));
        // Wide enough for the fallback text plus a margin, so that it is not cut off when no
        // estimate can be made.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("default: from the vapour pressure")) +
                             16);
        connect(box, &QLineEdit::textChanged, this, [box] { SetHighlight(box, false); });
        const int r = static_cast<int>(i);
        // Adding 3 to the name skips its "txt" prefix: "txtDHvap" gives the caption the name
        // "lblDHvap". A row name without a three-letter prefix would lose part of itself.
        grid->addWidget(
            NewCaption(this, QStringLiteral("lbl") + QString::fromLatin1(rows[i].name + 3), rows[i].caption, box), r,
            0);
        grid->addWidget(box, r, 1);
        boxes_[i] = box;
    }

    auto* ok = NewDialogButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"), Twips(1215));
    auto* cancel = NewDialogButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), Twips(1215));
    auto* help = NewDialogButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"), Twips(1215));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmTempDepend::cmdOK_Click);
    // Cancel goes straight to the base class, leaving energies_ as it was given.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        lblTitle_->setGrey();
        OpenHelpTopic(state_, this, lblTitle_, QStringLiteral("TEMPERATURE"));
    });

    auto* content = new QVBoxLayout;
    content->setContentsMargins(12, 10, 12, 12);
    content->setSpacing(10);
    content->addWidget(note);
    content->addLayout(grid);
    content->addLayout(CentredButtonRow({ok, cancel, help}));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(lblTitle_);
    outer->addLayout(content);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    adjustSize();
    CentreOnScreen(this);
    boxes_[0]->setFocus();
}

// The values are checked by the same rules as every other front end's; the
// first box that breaks one is marked and named, and the dialog stays open
// with what was typed.
void frmTempDepend::cmdOK_Click() {
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < 3; ++i) texts[i] = boxes_[i]->text().toStdString();
    // The check fills a local set of values, so a failure in one box cannot leave energies_ half
    // changed.
    EnergyValues values;
    const EnergyVerdict verdict = CheckEnergyTexts(texts, 1, values);
    if (verdict.failed) {
        QLineEdit* box = nullptr;
        // The verdict names a column, not a box; the shared order of names and boxes turns it back
        // into the box to mark.
        for (std::size_t i = 0; i < 3; ++i)
            if (kEnergyColumnNames[i] == verdict.column) box = boxes_[i];
        const QString prompt = QString::fromStdString(verdict.column) + QStringLiteral(": ") +
                               QString::fromStdString(verdict.what) + QStringLiteral(".");
        ApplyFailure(this, box, false, true, prompt, kTitle, state_.Validation);
        return;
    }
    energies_ = values;
    accept();
}

}  // namespace quarn
