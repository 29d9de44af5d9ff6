/*
 * Draws one fugacity level as a picture with numbers laid over it: an SVG for the arrows and
 * boxes, and child labels for the amounts, totals and rates. The constructor makes the labels once
 * at places given in twips. Fill then takes a level, clears the rates, loads that level's drawing,
 * writes the texts from the results stored in the shared model, and refits and renames the labels.
 * Nothing is computed here, so the model must already hold the results of the level asked for.
 * Labels made through Place are remembered with their home rectangle, from which FitLabels starts
 * afresh on each call.
 */
#include "gui/graphics/DiagramSheet.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

#include "core/engine/Model.h"
#include "gui/views/ViewGrid.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/ElidedLabel.h"

namespace quarn {
namespace {

// Twips per pixel on the diagram (15 would be one pixel per 1/96 inch).
constexpr double kTwipsPerPixel = 12.5;

// All three align to the top, so FitLabels can add height at the bottom without moving a label's
// first line. It also tests these flags to decide which way a label widens.
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignTop;

// Places (left, top, width, height in twips) where the two windows differ.
struct Places {
    // In the order of the result arrays: air, water, soil, sediment. Fill uses the same index for
    // the label, its values and its unit.
    QRect medium[4];
    // The emission into soil; the other three emission labels stand at the same place in both
    // windows.
    QRect emis2;
    QRect label10;
    QRect label11;
    // The block of totals, up to nine lines or so at Level III, hence the tall rectangle.
    QRect label8;
    // The title. Its width is a hard limit, because the title is cut short rather than widened.
    QRect label1;
};

// Both tables are built once, on the first call, and live as long as the program, so the returned
// reference stays valid. The rows follow the field order of Places: a field added or moved there
// must be added or moved in both tables.
const Places& PlacesFor(DiagramPlaces which) {
    static const Places screen{
        {QRect(4080, 840, 1935, 615), QRect(5400, 2880, 1695, 855), QRect(1675, 2580, 2040, 825),
         QRect(5280, 4920, 2055, 735)},
        QRect(360, 2640, 750, 255),
        QRect(6960, 480, 1005, 255),
        QRect(6960, 960, 885, 255),
        QRect(1560, 4320, 2565, 2055),
        QRect(2640, 120, 4695, 345),
    };
    // The printable places give most of the texts more room: the air box is 735 twips high instead
    // of 615 (59 pixels against 49), and the title is 6255 wide instead of 4695 (500 pixels
    // against 376).
    static const Places print{
        {QRect(3960, 840, 1935, 735), QRect(5280, 2760, 1815, 975), QRect(1560, 2520, 2175, 975),
         QRect(5280, 4820, 2055, 950)},
        QRect(360, 2040, 750, 255),
        QRect(6780, 480, 1125, 255),
        QRect(6880, 960, 1005, 255),
        QRect(1560, 4080, 2565, 2175),
        QRect(2640, 120, 6255, 345),
    };
    // Any value other than Screen gets the printable places.
    return which == DiagramPlaces::Screen ? screen : print;
}

// Spoken by Describe, which indexes them together with the result arrays, so the order must stay
// that of the compartments.
const char* const kCompartments[4] = {"Air", "Water", "Soil", "Sediment"};

}  // namespace

// Rounds to the nearest pixel: 255 twips is 20.4 and gives 20, 1935 twips is 154.8 and gives 155.
int DiagramPx(int twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// Position and size are rounded separately, so the far edge can differ by a pixel from rounding
// the edge itself: top 480 and height 255 give 38 + 20 = 58, while 735 twips alone would give 59.
// Equal heights in twips thus stay equal in pixels wherever the label stands.
QRect DiagramRect(int left, int top, int width, int height) {
    return QRect(DiagramPx(left), DiagramPx(top), DiagramPx(width), DiagramPx(height));
}

// The renderer and the labels are made children of the sheet, so Qt deletes them with it. The
// state is held by reference and must outlive the sheet.
DiagramSheet::DiagramSheet(AppState& state, DiagramPlaces which, QWidget* parent)
    : QWidget(parent), state_(state), picture_(new QSvgRenderer(this)) {
    setObjectName(QStringLiteral("Diagram"));
    setAccessibleName(QStringLiteral("Flow diagram"));
    // The size never follows a layout, which is why the home rectangles can be worked out once and
    // kept in pixels.
    setFixedSize(DiagramPx(kDiagramWidthTwips), DiagramPx(kDiagramHeightTwips));
    // The background is not left to Qt: paintEvent fills the sheet white itself.
    setAutoFillBackground(false);
    const Places& at = PlacesFor(which);

    // A width and height of 0 mean that only the corner matters: the FitLabels call at the end of
    // the constructor gives this label and the version label the size of their text.
    QLabel* name = NewLabel(QStringLiteral("Label19_0"), QRect(120, 120, 0, 0), kLeft, 13.5, true);
    name->setText(QStringLiteral("QUARN"));
    QLabel* version = NewLabel(QStringLiteral("Label19_1"), QRect(120, 480, 0, 0), kLeft, 9.75, true);
    version->setText(QStringLiteral("Version 2.02"));

    // The title keeps its width: a long chemical name is cut short, whole in the tooltip.
    Label1_ = new ElidedLabel(QString(), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    QFont titleFont = Label1_->font();
    titleFont.setPointSizeF(9.75);
    Label1_->setFont(titleFont);
    Label1_->setAlignment(kCentre);
    Label1_->setTextFormat(Qt::PlainText);
    const QRect title = at.label1;
    Label1_->setGeometry(DiagramRect(title.x(), title.y(), title.width(), title.height()));
    Label1_->setMinimumWidth(DiagramPx(title.width()));
    // The title is read from the model here and Fill does not touch it, so it names the chemical
    // and environment the model held when the sheet was made.
    Label1_->setFullText(QString::fromStdString(state_.model.Chemical.ChemName) + QStringLiteral("  in  ") +
                         QString::fromStdString(state_.model.Environment.EnvName));

    for (int c = 0; c < 4; ++c) lblMedium_[c] = NewLabel(QStringLiteral("lblMedium_%1").arg(c), at.medium[c], kCentre);

    lblEmis_[0] = NewLabel(QStringLiteral("lblEmis_0"), QRect(2040, 840, 750, 255), kRight);
    lblEmis_[1] = NewLabel(QStringLiteral("lblEmis_1"), QRect(3480, 3840, 855, 255), kRight);
    lblEmis_[2] = NewLabel(QStringLiteral("lblEmis_2"), at.emis2, kRight);
    lblEmis_[3] = NewLabel(QStringLiteral("lblEmis_3"), QRect(4320, 4680, 750, 255), kCentre);

    lblTransRateK_[0] = NewLabel(QStringLiteral("lblTransRateK_0"), QRect(4560, 1800, 975, 255), kRight);
    lblTransRateK_[1] = NewLabel(QStringLiteral("lblTransRateK_1"), QRect(4320, 2040, 855, 255), kLeft);
    lblTransRateK_[2] = NewLabel(QStringLiteral("lblTransRateK_2"), QRect(6480, 1800, 1335, 255), kLeft);
    lblTransRateK_[3] = NewLabel(QStringLiteral("lblTransRateK_3"), QRect(4920, 3960, 1215, 255), kRight);
    lblTransRateK_[4] = NewLabel(QStringLiteral("lblTransRateK_4"), QRect(2880, 1680, 735, 255), kRight);
    lblTransRateK_[5] = NewLabel(QStringLiteral("lblTransRateK_5"), QRect(4200, 2760, 975, 255), kCentre);
    lblTransRateK_[6] = NewLabel(QStringLiteral("lblTransRateK_6"), QRect(6720, 3960, 1215, 255), kLeft);

    Label10_ = NewLabel(QStringLiteral("Label10"), at.label10, kLeft);
    Label11_ = NewLabel(QStringLiteral("Label11"), at.label11, kLeft);
    Label12_ = NewLabel(QStringLiteral("Label12"), QRect(7920, 2400, 1005, 255), kLeft);
    Label13_ = NewLabel(QStringLiteral("Label13"), QRect(7680, 3000, 1005, 255), kLeft);
    Label14_ = NewLabel(QStringLiteral("Label14"), QRect(1800, 3840, 1005, 255), kCentre);
    Label16_ = NewLabel(QStringLiteral("Label16"), QRect(7800, 4320, 885, 255), kLeft);
    Label17_ = NewLabel(QStringLiteral("Label17"), QRect(7800, 5160, 1005, 255), kLeft);
    Label8_ = NewLabel(QStringLiteral("Label8"), at.label8, kLeft);

    // What each rate is, for a screen reader: on the drawing an arrow says it.
    const char* const emissions[4] = {"Emission into air", "Emission into water", "Emission into soil",
                                      "Emission into sediment"};
    // rates_ pairs each rate label with its spoken name; NameRates joins that name to the number
    // once Fill has written it.
    for (int c = 0; c < 4; ++c) rates_.emplace_back(lblEmis_[c], QString::fromLatin1(emissions[c]));
    // The order must match the pairs table in Fill: both lists index the same labels, and a swap
    // in one alone would have a screen reader name the wrong flow.
    const char* const transfers[7] = {"Air to water transfer",      "Air to soil transfer", "Water to air transfer",
                                      "Water to sediment transfer", "Soil to air transfer", "Soil to water transfer",
                                      "Sediment to water transfer"};
    for (int i = 0; i < 7; ++i) rates_.emplace_back(lblTransRateK_[i], QString::fromLatin1(transfers[i]));
    rates_.emplace_back(Label10_, QStringLiteral("Air advection loss"));
    rates_.emplace_back(Label11_, QStringLiteral("Air reaction loss"));
    rates_.emplace_back(Label12_, QStringLiteral("Water advection loss"));
    rates_.emplace_back(Label13_, QStringLiteral("Water reaction loss"));
    rates_.emplace_back(Label14_, QStringLiteral("Soil reaction loss"));
    rates_.emplace_back(Label16_, QStringLiteral("Sediment advection loss"));
    rates_.emplace_back(Label17_, QStringLiteral("Sediment reaction loss"));
    FitLabels();
}

DiagramSheet::~DiagramSheet() = default;

// Makes a label and hands it to Place. The font is set first and is not changed later; FitLabels
// measures with the label's own font.
QLabel* DiagramSheet::NewLabel(const QString& name, QRect twips, Qt::Alignment alignment, qreal pointSize, bool bold) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    label->setFont(f);
    Place(label, twips, alignment);
    return label;
}

// Sets a label at its place and records it in placed_, which is what makes FitLabels look after
// it. The title is not recorded, so it keeps its width.
void DiagramSheet::Place(QLabel* label, QRect twips, Qt::Alignment alignment) {
    label->setParent(this);
    label->setAlignment(alignment);
    // Transparent over the drawing.
    label->setAutoFillBackground(false);
    // The home rectangle is stored in pixels and is not altered by later fitting.
    const QRect home = DiagramRect(twips.x(), twips.y(), twips.width(), twips.height());
    label->setGeometry(home);
    placed_.push_back({label, home, alignment});
}

void DiagramSheet::FitLabels() {
    // A text wider or taller than its place grows away from the side it is
    // aligned to (a right-aligned rate grows to the left, a centred one both
    // ways), so every number stays whole in a font wider than the drawing's.
    const QRect sheet = rect();
    // Each label starts again from its home, so one that was widened for a long number shrinks
    // back when a shorter one follows, and repeated calls do not add up.
    for (const Placed& p : placed_) {
        const QFontMetrics fm(p.label->font());
        // The large rectangle only gives the text room to be measured; without a word wrap flag,
        // lines break just at the newlines in the text. The alignment shifts the result but its
        // width and height are what count.
        const QRect text = fm.boundingRect(QRect(0, 0, 4000, 4000), static_cast<int>(p.alignment), p.label->text());
        QRect at = p.home;
        const int width = text.width() + 2;
        if (width > at.width()) {
            if (p.alignment & Qt::AlignRight) {
                // QRect's right() is left + width - 1, hence the + 1. A label 60 wide at left 163
                // has right() 222; a needed width of 72 puts left at 151, and the right edge stays
                // where it was.
                at.setLeft(at.right() + 1 - width);
            } else if (p.alignment & Qt::AlignHCenter) {
                // Half the growth goes to each side: from left 346 and width 60 to a needed 72,
                // grow is 12 and left becomes 340. setLeft keeps the right edge and so changes the
                // width, which is why setWidth must follow it.
                const int grow = width - at.width();
                at.setLeft(at.left() - grow / 2);
                at.setWidth(width);
            } else {
                at.setWidth(width);
            }
        }
        if (text.height() > at.height()) at.setHeight(text.height());
        // Inside the sheet.
        if (at.right() > sheet.right()) at.moveRight(sheet.right());
        // The left edge is checked last, so a text wider than the sheet keeps its beginning in
        // view.
        if (at.left() < 0) at.moveLeft(0);
        p.label->setGeometry(at);
    }
}

// False until Fill has loaded a drawing, and again after a load that failed.
bool DiagramSheet::hasPicture() const { return picture_->isValid(); }

// Levels count from 0 but the files from 1: level 0 loads L1diag.svg, level 2 loads L3diag.svg.
void DiagramSheet::LoadPicture(int level) {
    // A missing or unreadable file leaves the renderer empty: the labels then show on white.
    picture_->load(state_.ProgramDir + QStringLiteral("/Images/L%1diag.svg").arg(level + 1));
    update();
}

// The order matters: white first, then the drawing stretched over the whole sheet, then the frame
// on top of it. The labels are child widgets, so Qt paints them after all of this.
void DiagramSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (picture_->isValid()) picture_->render(&painter, QRectF(rect()));
    // The dotted frame at the lower left.
    QPen dotted(Qt::black);
    dotted.setStyle(Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(DiagramRect(120, 3360, 1215, 2895));
}

void DiagramSheet::Fill(int level) {
    // 1. The rates of the other levels go.
    for (QLabel* l : lblEmis_) l->clear();
    for (QLabel* l : lblTransRateK_) l->clear();
    for (QLabel* l : {Label10_, Label11_, Label12_, Label13_, Label14_, Label16_, Label17_}) l->clear();

    // 2. The level's drawing.
    LoadPicture(level);

    const Model& m = state_.model;
    const QString LF = QStringLiteral("\n");
    const QString pa = QStringLiteral(" ") + QStringLiteral("Pa");
    const QString units[4] = {QStringLiteral(" ng/m") + state_.UnitSymbols.Cubed, QStringLiteral(" ng/L"),
                              QStringLiteral(" ng/g solids"), QStringLiteral(" ng/g solids")};

    // 3. The compartments.
    for (int c = 0; c < 4; ++c) {
        QString text;
        switch (level) {
            case 0:
                text = FN(m.LevelIResult.AmountKg[c]) + QStringLiteral(" kg") + QStringLiteral(" (") +
                       FN(m.LevelIResult.Percent[c]) + QStringLiteral(" %)") + LF + LF + QStringLiteral("Conc = ") +
                       FN(m.LevelIResult.ConcDisplay[c]) + units[c];
                break;
            case 1:
                text = FN(m.LevelIIResult.AmountKg[c]) + QStringLiteral(" kg") + QStringLiteral(" (") +
                       FN(m.LevelIIResult.Percent[c]) + QStringLiteral(" %)") + LF + LF + QStringLiteral("Conc = ") +
                       FN(m.LevelIIResult.ConcDisplay[c]) + units[c];
                break;
            default:
                text = FN(m.LevelIIIResult.AmountKg[c]) + QStringLiteral(" kg") + QStringLiteral(" (") +
                       FN(m.LevelIIIResult.Percent[c]) + QStringLiteral(" %)") + LF + QStringLiteral("Fug. = ") +
                       FN(m.LevelIIIResult.Fugacity[c]) + pa + LF + QStringLiteral("Conc = ") +
                       FN(m.LevelIIIResult.ConcDisplay[c]) + units[c];
                break;
        }
        lblMedium_[c]->setText(text);
    }

    // 4. The totals.
    QString totals;
    switch (level) {
        case 0:
            totals = QStringLiteral("Total Mass = ") + FN(m.Emissions.AmountL1Kg) + LF + LF +
                     QStringLiteral("Fugacity = ") + FN(m.LevelIResult.Fugacity) + pa;
            break;
        case 1: {
            const LevelIIResult& r = m.LevelIIResult;
            totals = QStringLiteral("Fugacity = ") + FN(r.Fugacity) + pa + LF + QStringLiteral("Residence Times") + LF +
                     QStringLiteral("   Total = ") + FN(r.ResTimeOverallH) + QStringLiteral(" h") + LF +
                     QStringLiteral("   Reaction = ") + FN(r.ResTimeReactH) + QStringLiteral(" h") + LF +
                     QStringLiteral("   Advection = ") + FN(r.ResTimeAdvH) + QStringLiteral(" h") + LF +
                     QStringLiteral("Total Emission = ") + FN(m.Emissions.RateL2KgH) + QStringLiteral(" kg") + LF +
                     QStringLiteral("Total Mass = ") + FN(r.TotalAmountKg) + QStringLiteral(" kg") + LF + LF +
                     QStringLiteral("All loss rates have units of kg/h.");
            break;
        }
        default: {
            const LevelIIIResult& r = m.LevelIIIResult;
            totals = QStringLiteral("Residence Times") + LF + QStringLiteral("      Total = ") + FN(r.ResTimeOverallH) +
                     QStringLiteral(" h") + LF + QStringLiteral("      Reaction = ") + FN(r.ResTimeReactH) +
                     QStringLiteral(" h") + LF + QStringLiteral("      Advection = ") + FN(r.ResTimeAdvH) +
                     QStringLiteral(" h") + LF + QStringLiteral("Total Emissions = ") + FN(m.Emissions.TotalL3KgH) +
                     QStringLiteral(" kg/h") + LF + QStringLiteral("Total Mass = ") + FN(r.TotalAmountKg) +
                     QStringLiteral(" kg") + LF + LF + QStringLiteral("All emission, transfer, and loss") + LF +
                     QStringLiteral(" rates have units of kg/h.");
            break;
        }
    }
    Label8_->setText(totals);

    // 5. Losses by advection and reaction (the soil has no advection).
    if (level == 1 || level == 2) {
        // Both levels keep these rates in the same compartment order, so one block serves both.
        const Vec4& adv = level == 1 ? m.LevelIIResult.AdvRateKg : m.LevelIIIResult.AdvRateKg;
        const Vec4& react = level == 1 ? m.LevelIIResult.ReactRateKg : m.LevelIIIResult.ReactRateKg;
        Label10_->setText(FN(adv[Air]));
        Label11_->setText(FN(react[Air]));
        Label12_->setText(FN(adv[Water]));
        Label13_->setText(FN(react[Water]));
        Label14_->setText(FN(react[Soil]));
        Label16_->setText(FN(adv[Sediment]));
        Label17_->setText(FN(react[Sediment]));
    }

    // 6. Emissions and the transfers between compartments.
    if (level == 2) {
        for (int c = 0; c < 4; ++c) lblEmis_[c]->setText(FN(m.Emissions.RateL3KgH[c]));
        const Mat4& t = m.LevelIIIResult.TransRateKg;
        // Each pair is from, to: entry 3 is water to sediment, so lblTransRateK_3 shows
        // t[Water][Sediment].
        const int pairs[7][2] = {{Air, Water}, {Air, Soil},   {Water, Air},     {Water, Sediment},
                                 {Soil, Air},  {Soil, Water}, {Sediment, Water}};
        for (int i = 0; i < 7; ++i) lblTransRateK_[i]->setText(FN(t[pairs[i][0]][pairs[i][1]]));
    }

    // These three come last: FitLabels measures the final texts, and NameRates reads the numbers
    // back from the labels.
    FitLabels();
    NameRates();
    Describe(level);
}

void DiagramSheet::NameRates() {
    // A name hides a label's own text from a screen reader, so the name
    // carries the number too; a rate the level does not show stays silent.
    for (const auto& [label, flow] : rates_)
        label->setAccessibleName(label->text().isEmpty()
                                     ? QString()
                                     : flow + QStringLiteral(", ") + label->text() + QStringLiteral(" kg/h"));
}

// Reads the amounts from the model rather than from the labels, choosing the same level's results
// as Fill does. For level 0 the text begins "Flow diagram, Level I: Air", followed by the
// kilograms and percentage, then the other compartments after commas.
void DiagramSheet::Describe(int level) {
    // What a screen reader says about the drawing: each compartment's share
    // and what the arrows stand for.
    const Model& m = state_.model;
    const char* const levels[3] = {"Level I", "Level II", "Level III"};
    QString text = QStringLiteral("Flow diagram, ") + QString::fromLatin1(levels[level]) + QStringLiteral(": ");
    for (int c = 0; c < 4; ++c) {
        const float kg = level == 0   ? m.LevelIResult.AmountKg[c]
                         : level == 1 ? m.LevelIIResult.AmountKg[c]
                                      : m.LevelIIIResult.AmountKg[c];
        const float percent = level == 0   ? m.LevelIResult.Percent[c]
                              : level == 1 ? m.LevelIIResult.Percent[c]
                                           : m.LevelIIIResult.Percent[c];
        if (c > 0) text += QStringLiteral(", ");
        text += QString::fromLatin1(kCompartments[c]) + QLatin1Char(' ') + FN(kg) + QStringLiteral(" kg (") +
                FN(percent) + QStringLiteral(" %)");
    }
    switch (level) {
        case 0:
            text += QStringLiteral(". A closed system at equilibrium: no arrows.");
            break;
        case 1:
            text += QStringLiteral(". Arrows show the losses by reaction and advection, in kg/h.");
            break;
        default:
            text += QStringLiteral(
                ". Arrows show the emissions into each compartment, the transfers between them and the losses by "
                "reaction and advection, in kg/h.");
            break;
    }
    setAccessibleDescription(text);
}

}  // namespace quarn
