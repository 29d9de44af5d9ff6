#include "gui/views/frmEnvEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "core/engine/Engine.h"
#include "core/environment/EnvironmentRules.h"
#include "core/environment/EnvironmentTable.h"
#include "core/environment/Temperature.h"
#include "core/text/FormatNumber.h"
#include "gui/help/HelpViewer.h"
#include "gui/views/EnvironmentSetUp.h"
#include "gui/views/ViewFrame.h"
#include "gui/views/ViewGrid.h"
#include "gui/widgets/EnvironmentCatalog.h"
#include "gui/widgets/FailureAction.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScreenFit.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"

namespace quarn {

namespace {

const QString kTitle = QStringLiteral("Environment Editor");
constexpr int kRowsPerBlock = 11;  // parameters in one column of a tab
// A parameter's description wraps within its caption, as wide as this where
// the screen allows and no narrower than the least.
constexpr int kCaptionTwips = 3300;
constexpr int kLeastCaptionTwips = 2100;
constexpr int kBoxTwips = 1200;  // a parameter's box, unless its hint needs more

// The width that shows a box's hint (the Standard's rule when it is empty)
// whole.
int HintWidth(const QLineEdit* box) {
    return box->placeholderText().isEmpty() ? 0 : box->fontMetrics().horizontalAdvance(box->placeholderText()) + 16;
}

QString BoxName(const EnvironmentParameter& p) { return QStringLiteral("txt") + QString::fromLatin1(p.name); }

QString UnitText(const EnvironmentParameter& p) {
    const QString unit = QString::fromUtf8(p.unit);
    return unit.isEmpty() ? QStringLiteral("fraction") : unit;
}

// The temperature sits beside the name, with the half-life rule that goes
// with it, rather than among the properties: it changes the chemical, not
// only the region.
bool IsTemperature(const EnvironmentParameter& p) { return p.optionalValue == &EnvironmentInputs::Temperature_C; }

QString StandardText(const EnvironmentParameter& p) {
    const std::optional<float> v = StandardValue(p);
    if (v) return QString::fromStdString(EnvironmentValueText(*v));
    // Without a temperature each chemical is computed at its own data
    // temperature; the Level III soil and sediment depths follow the Level
    // I/II depths.
    if (IsTemperature(p)) return QStringLiteral("data temperature");
    return QString::fromLatin1(p.name).contains(QLatin1String("Soil")) ? QStringLiteral("2 × Level I/II")
                                                                       : QStringLiteral("5 × Level I/II");
}

constexpr HalfLifeTemperatureRule kRules[] = {HalfLifeTemperatureRule::Q10, HalfLifeTemperatureRule::REACH,
                                              HalfLifeTemperatureRule::None};

}  // namespace

EnvironmentNamePrompt DefaultEnvironmentNamePrompt() {
    return [](QWidget* parent, const QString& proposed) {
        bool ok = false;
        const QString name =
            QInputDialog::getText(parent, QStringLiteral("Save Environment As"),
                                  QStringLiteral("Name of the environment:"), QLineEdit::Normal, proposed, &ok);
        return ok ? name : QString();
    };
}

struct frmEnvEdit::Impl {
    AppState& state;
    EnvironmentCatalog& catalog;
    EnvironmentInputs original;
    EnvironmentInputs saved;
    bool isNew;
    EnvironmentNamePrompt prompt;
    QLineEdit* txtEnvName = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QComboBox* cboHalfLifeTemperatureRule = nullptr;
    std::map<const EnvironmentParameter*, QLineEdit*> boxes;
    QTableWidget* grdDerived = nullptr;
    QSize fitted;  // the size fixed within the screen; invalid while laying out

    Impl(AppState& s, EnvironmentCatalog& c, const EnvironmentInputs& start, bool n, EnvironmentNamePrompt p)
        : state(s), catalog(c), original(start), saved(start), isNew(n), prompt(std::move(p)) {}

    // The typed values; a box that is not a number is named in `bad`.
    EnvironmentInputs Typed(const EnvironmentParameter** bad) const;
    void UpdateDerived();
    bool Store(QWidget* screen, const QString& name, bool asNew);
};

EnvironmentInputs frmEnvEdit::Impl::Typed(const EnvironmentParameter** bad) const {
    EnvironmentInputs in = original;
    in.EnvName = TrimmedEnvironmentName(txtEnvName->text().toStdString());
    in.Notes = txtNotes->toPlainText().toStdString();
    in.HalfLifeRule = kRules[std::max(0, cboHalfLifeTemperatureRule->currentIndex())];
    if (bad) *bad = nullptr;
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        const QString text = boxes.at(&p)->text();
        const FieldValue v = ParseFieldValue(text.toStdString());
        if (v.status == FieldParse::Ok) {
            SetParameterValue(in, p, v.value);
        } else if (v.status == FieldParse::Empty && p.optionalValue) {
            SetParameterValue(in, p, std::nullopt);
        } else if (bad && !*bad) {
            *bad = &p;
        }
    }
    return in;
}

void frmEnvEdit::Impl::UpdateDerived() {
    // The engine derives them, as it will for the computation: a scratch model
    // at the temperature the next Compute would set this environment up at
    // (the air density depends on it), 25 °C before any chemical is given.
    const EnvironmentParameter* bad = nullptr;
    const EnvironmentInputs in = Typed(&bad);
    Model scratch;
    const float temperatureK = bad ? 0.0f : SetUpTemperatureK(state, in);
    scratch.Chemical.DataTempK = temperatureK > 0 ? temperatureK : 298.15f;
    const bool ok = !bad && !CheckEnvironment(in) && SetEnvironment(scratch, in).ok && CalcAdvectiveFlows(scratch).ok;
    const Environment& e = scratch.Environment;
    for (int c = 0; c < 4; ++c) {
        const float values[] = {e.VolL12[c], e.VolL3[c], e.BulkDensity[c], e.AdvFlowL3[c]};
        for (int k = 0; k < 4; ++k) {
            auto* item = new QTableWidgetItem(ok ? FN(values[k]) : QStringLiteral("-"));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grdDerived->setItem(c, k, item);
        }
    }
    grdDerived->setAccessibleDescription(ok ? QString() : QStringLiteral("Derived values need valid inputs"));
}

bool frmEnvEdit::Impl::Store(QWidget* screen, const QString& name, bool asNew) {
    const EnvironmentParameter* bad = nullptr;
    EnvironmentInputs in = Typed(&bad);
    in.EnvName = TrimmedEnvironmentName(name.toStdString());
    if (bad) {
        ApplyFailure(screen, boxes.at(bad), false, true,
                     QStringLiteral("%1 must be a number.").arg(QString::fromLatin1(bad->name)), kTitle,
                     state.Validation);
        return false;
    }
    if (const auto problem = CheckEnvironment(in)) {
        QWidget* box = txtEnvName;
        if (const EnvironmentParameter* p = FindEnvironmentParameter(problem->parameter)) box = boxes.at(p);
        ApplyFailure(screen, box, false, true, QString::fromStdString(problem->message), kTitle, state.Validation);
        return false;
    }
    QString error;
    const bool stored =
        asNew ? catalog.Add(in, error) : catalog.Change(QString::fromStdString(original.EnvName), in, error);
    if (!stored) {
        ShowMessage(screen, error, kTitle, StyleWarning);
        return false;
    }
    saved = in;
    return true;
}

frmEnvEdit::frmEnvEdit(AppState& state, EnvironmentCatalog& catalog, const EnvironmentInputs& start, bool isNew,
                       EnvironmentNamePrompt prompt, QWidget* parent)
    : QDialog(parent), d(new Impl(state, catalog, start, isNew, std::move(prompt))) {
    const ViewFrame view = BuildViewFrame(this, QStringLiteral("frmEnvEdit"), kTitle);

    // The name and the notes.
    auto* top = new QGridLayout;
    d->txtEnvName = new QLineEdit(QString::fromStdString(start.EnvName), this);
    d->txtEnvName->setObjectName(QStringLiteral("txtEnvName"));
    d->txtEnvName->setAccessibleName(QStringLiteral("Environment name"));
    d->txtNotes = new QPlainTextEdit(QString::fromStdString(start.Notes), this);
    d->txtNotes->setObjectName(QStringLiteral("txtNotes"));
    d->txtNotes->setAccessibleName(QStringLiteral("Notes"));
    d->txtNotes->setTabChangesFocus(true);
    top->addWidget(NewCaption(this, QStringLiteral("lblEnvName"), QStringLiteral("Environment &name"), d->txtEnvName),
                   0, 0);
    top->addWidget(d->txtEnvName, 0, 1);
    top->setColumnStretch(1, 1);

    // A parameter's box, filled from `start`; the derived values follow it.
    const auto newBox = [this, &start](const EnvironmentParameter& p, QWidget* parent) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(BoxName(p));
        box->setAccessibleName(QString::fromUtf8(p.description));
        box->setToolTip(QString::fromLatin1(p.name));
        box->setFixedWidth(Twips(kBoxTwips));
        const std::optional<float> value = ParameterValue(start, p);
        box->setText(value ? QString::fromStdString(EnvironmentValueText(*value)) : QString());
        if (p.optionalValue) box->setPlaceholderText(StandardText(p));
        d->boxes[&p] = box;
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            SetHighlight(box, false);
            d->UpdateDerived();
        });
        return box;
    };

    // The temperature and the half-life rule that goes with it.
    const EnvironmentParameter* temperature = FindEnvironmentParameter("Temperature_C");
    QLineEdit* temperatureBox = newBox(*temperature, this);
    temperatureBox->setFixedWidth(std::max(Twips(kBoxTwips), HintWidth(temperatureBox)));
    top->addWidget(
        NewCaption(this, BoxName(*temperature) + QStringLiteral("_caption"),
                   QStringLiteral("&Temperature (") + QString::fromUtf8(temperature->unit) + QStringLiteral(")"),
                   temperatureBox),
        0, 2);
    top->addWidget(temperatureBox, 0, 3);
    d->cboHalfLifeTemperatureRule = new QComboBox(this);
    d->cboHalfLifeTemperatureRule->setObjectName(QStringLiteral("cboHalfLifeTemperatureRule"));
    d->cboHalfLifeTemperatureRule->setAccessibleName(QStringLiteral("Half-life rule at the temperature"));
    d->cboHalfLifeTemperatureRule->setToolTip(QString::fromLatin1(kHalfLifeRuleField));
    for (const HalfLifeTemperatureRule rule : kRules) {
        d->cboHalfLifeTemperatureRule->addItem(QString::fromLatin1(HalfLifeTemperatureRuleName(rule).data()));
        if (rule == start.HalfLifeRule)
            d->cboHalfLifeTemperatureRule->setCurrentIndex(d->cboHalfLifeTemperatureRule->count() - 1);
    }
    top->addWidget(NewCaption(this, QStringLiteral("lblHalfLifeTemperatureRule"), QStringLiteral("Half-&lives by"),
                              d->cboHalfLifeTemperatureRule),
                   0, 4);
    top->addWidget(d->cboHalfLifeTemperatureRule, 0, 5);
    QWidget::setTabOrder(d->txtEnvName, temperatureBox);
    QWidget::setTabOrder(temperatureBox, d->cboHalfLifeTemperatureRule);
    view.body->addLayout(top);
    connect(d->txtEnvName, &QLineEdit::textChanged, this, [this] { SetHighlight(d->txtEnvName, false); });

    // One tab per group, the parameters in table order.
    std::vector<QLabel*> captions;
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabEnvGroups"));
    tabs->setAccessibleName(QStringLiteral("Environment parameters"));
    // Each tab scrolls down when the screen is too low for it, keeping the
    // tabs, the derived values and the buttons in view.
    for (const char* group : {kGroupAreasDepths, kGroupProperties, kGroupTransport}) {
        auto* scroll = new ContentArea;
        scroll->setObjectName(QStringLiteral("scrEnvGroup_%1").arg(tabs->count()));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setFocusPolicy(Qt::NoFocus);
        auto* page = new QWidget(scroll);
        page->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(page);
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(6, 4, 6, 4);
        grid->setVerticalSpacing(0);
        grid->setHorizontalSpacing(6);
        int row = 0;
        std::vector<QLineEdit*> pageBoxes;
        for (const EnvironmentParameter& p : EnvironmentParameters()) {
            if (QLatin1String(p.group) != QLatin1String(group) || IsTemperature(p)) continue;
            const int block = row / kRowsPerBlock;
            const int r = 1 + row % kRowsPerBlock;
            const int c = block * 5;
            const QString description = QString::fromUtf8(p.description);
            QLineEdit* box = newBox(p, page);
            pageBoxes.push_back(box);
            // Long descriptions wrap, so two columns of parameters fit a small screen.
            QLabel* caption = NewCaption(page, BoxName(p) + QStringLiteral("_caption"), description, box);
            caption->setWordWrap(true);
            caption->setFixedWidth(Twips(kCaptionTwips));
            captions.push_back(caption);
            grid->addWidget(caption, r, c);
            grid->addWidget(box, r, c + 1);
            auto* unit = new QLabel(UnitText(p), page);
            unit->setObjectName(QStringLiteral("lblUnit_") + QString::fromLatin1(p.name));
            grid->addWidget(unit, r, c + 2);
            auto* standard = new QLabel(StandardText(p), page);
            standard->setObjectName(QStringLiteral("lblStandard_") + QString::fromLatin1(p.name));
            standard->setToolTip(QStringLiteral("QUARN Standard"));
            standard->setEnabled(false);
            grid->addWidget(standard, r, c + 3);
            if (block > 0) grid->setColumnMinimumWidth(c - 1, 12);
            ++row;
        }
        for (int block = 0; block <= (row - 1) / kRowsPerBlock; ++block) {
            auto* head = new QLabel(QStringLiteral("Standard"), page);
            head->setObjectName(QStringLiteral("lblStandardHead_%1").arg(block));
            head->setEnabled(false);
            grid->addWidget(head, 0, block * 5 + 3);
        }
        // The boxes of a tab are all as wide as the widest hint among them.
        int boxWidth = Twips(kBoxTwips);
        for (const QLineEdit* box : pageBoxes) boxWidth = std::max(boxWidth, HintWidth(box));
        for (QLineEdit* box : pageBoxes) box->setFixedWidth(boxWidth);
        grid->setRowStretch(kRowsPerBlock + 1, 1);
        // A tab of one column keeps it at the left.
        grid->setColumnStretch(grid->columnCount(), 1);
        tabs->addTab(scroll, QString::fromLatin1(group));
    }
    // The notes: the source of the values and any remarks, free text.
    tabs->addTab(d->txtNotes, QStringLiteral("N&otes"));
    view.body->addWidget(tabs);

    // The derived values, as the engine sets them up from what is typed.
    auto* derivedFrame = new QGroupBox(QStringLiteral("Derived values"), this);
    derivedFrame->setObjectName(QStringLiteral("frameDerived"));
    auto* derivedLayout = new QVBoxLayout(derivedFrame);
    derivedLayout->setContentsMargins(6, 0, 6, 4);
    d->grdDerived = new QTableWidget(4, 4, derivedFrame);
    d->grdDerived->setObjectName(QStringLiteral("grdDerived"));
    d->grdDerived->setAccessibleName(QStringLiteral("Derived values"));
    const QString cubed = state.UnitSymbols.Cubed.isEmpty() ? QStringLiteral("³") : state.UnitSymbols.Cubed;
    d->grdDerived->setHorizontalHeaderLabels(
        {QStringLiteral("Volume, Level I/II (m%1)").arg(cubed), QStringLiteral("Volume, Level III (m%1)").arg(cubed),
         QStringLiteral("Bulk density (kg/m%1)").arg(cubed), QStringLiteral("Outflow, Level III (m%1/h)").arg(cubed)});
    d->grdDerived->setVerticalHeaderLabels(
        {QStringLiteral("Air"), QStringLiteral("Water"), QStringLiteral("Soil"), QStringLiteral("Sediment")});
    d->grdDerived->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->grdDerived->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows of one line each, and the grid exactly as high as its four rows.
    const int rowHeight = d->grdDerived->fontMetrics().height() + 4;
    d->grdDerived->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d->grdDerived->verticalHeader()->setDefaultSectionSize(rowHeight);
    d->grdDerived->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->grdDerived->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    derivedLayout->addWidget(d->grdDerived);
    view.body->addWidget(derivedFrame);
    d->UpdateDerived();
    d->grdDerived->setFixedHeight(d->grdDerived->horizontalHeader()->sizeHint().height() + 4 * rowHeight +
                                  2 * d->grdDerived->frameWidth());

    // Save, Save As…, Cancel, Help.
    auto* save = NewDialogButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"), Twips(1200));
    auto* saveAs = NewDialogButton(this, QStringLiteral("cmdSaveAs"), QStringLiteral("Save &As…"), Twips(1200));
    auto* cancel = NewDialogButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), Twips(1200));
    auto* help = NewDialogButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"), Twips(1200));
    view.body->addLayout(CentredButtonRow({save, saveAs, cancel, help}, 12));
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, [this] {
        if (d->Store(this, d->txtEnvName->text(), d->isNew)) accept();
    });
    connect(saveAs, &QPushButton::clicked, this, [this] {
        const QString name = d->prompt(this, d->txtEnvName->text());
        if (name.trimmed().isEmpty()) return;
        d->txtEnvName->setText(name.trimmed());
        if (d->Store(this, name, true)) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this, band = view.band] {
        band->setGrey();
        OpenHelpTopic(d->state, this, band, QStringLiteral("ENVEDIT"));
    });

    // As large as the content asks, within the screen. Tabs of two columns
    // of parameters too wide for it have their captions narrowed, the
    // descriptions wrapping on more lines; a tab too tall for it scrolls,
    // with room beside it for the scroll bar.
    layout()->activate();
    const QRect room = RoomForWindow(this);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (!room.isEmpty() && sizeHint().width() > room.width()) {
        const int excess = sizeHint().width() + bar - room.width();
        const int width = std::max(Twips(kLeastCaptionTwips), Twips(kCaptionTwips) - (excess + 1) / 2);
        for (QLabel* caption : captions) caption->setFixedWidth(width);
        // The scroll areas learn that their content changed; every layout
        // measures again.
        for (ContentArea* area : findChildren<ContentArea*>()) area->updateGeometry();
        tabs->updateGeometry();
        for (QLayout* l : findChildren<QLayout*>()) l->invalidate();
        layout()->activate();
    }
    QSize size = sizeHint();
    if (!room.isEmpty()) {
        if (size.height() > room.height()) size.rwidth() += bar;
        size = size.boundedTo(room.size());
    }
    setFixedSize(size);
    d->fitted = size;
    CentreOnScreen(this);
    d->txtEnvName->setFocus();
}

frmEnvEdit::~frmEnvEdit() { delete d; }

const EnvironmentInputs& frmEnvEdit::Saved() const { return d->saved; }

QSize frmEnvEdit::sizeHint() const { return d->fitted.isValid() ? d->fitted : QDialog::sizeHint(); }

}  // namespace quarn
