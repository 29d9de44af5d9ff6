/*
 * Keeps a pen position in twips and converts to device units only when something is drawn. A
 * change of size or italic goes through Measure, whose cached column width, line height and ascent
 * then drive Column, LineEnd and Text. Each non-empty item is painted and also recorded with its
 * page and box. LineEnd does not look at the page height, so the caller decides when to call
 * NewPage.
 */
#include "core/results/ReportWriter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace quarn {
namespace {

// The weights of the lower-case letters a to z and the space in the classic
// average character width (per thousand).
constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                    56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
// The letters add up to 834, and with this 166 the weights total 1000, hence the division by 1000
// in the average.
constexpr int kSpaceWeight = 166;

double UnitsPerTwipX(QPagedPaintDevice& device) { return device.logicalDpiX() / 1440.0; }
double UnitsPerTwipY(QPagedPaintDevice& device) { return device.logicalDpiY() / 1440.0; }

QFont ReportFont() {
    // Liberation Sans stands in for Arial where Arial is not installed; its
    // advances are the same.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    // The printed columns are laid out from the font's design advances.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

}  // namespace

double AverageCharWidthTwips(const QFont& font, QPagedPaintDevice& device) {
    const QFontMetricsF metrics(font, &device);
    double sum = kSpaceWeight * metrics.horizontalAdvance(QLatin1Char(' '));
    for (int i = 0; i < 26; ++i) sum += kLetterWeights[i] * metrics.horizontalAdvance(QLatin1Char(char('a' + i)));
    return sum / 1000.0 / UnitsPerTwipX(device);
}

ReportWriter::ReportWriter(QPainter& painter, QPagedPaintDevice& device)
    : painter_(painter),
      device_(device),
      unitsX_(UnitsPerTwipX(device)),
      unitsY_(UnitsPerTwipY(device)),
      page_(device.width() / unitsX_, device.height() / unitsY_),
      font_(ReportFont()) {
    painter_.setPen(Qt::black);
    Measure();
}

void ReportWriter::Measure() {
    const QFontMetricsF metrics(font_, &device_);
    column_ = AverageCharWidthTwips(font_, device_);
    lineHeight_ = metrics.lineSpacing() / unitsY_;
    ascent_ = metrics.ascent() / unitsY_;
}

void ReportWriter::SetSize(double points) {
    if (font_.pointSizeF() == points) return;
    font_.setPointSizeF(points);
    Measure();
}

void ReportWriter::SetItalic(bool italic) {
    if (font_.italic() == italic) return;
    font_.setItalic(italic);
    Measure();
}

// Underlining changes neither advances nor line height, so no new Measure is needed.
void ReportWriter::SetUnderline(bool underline) { font_.setUnderline(underline); }

void ReportWriter::At(double x, double y) {
    x_ = x;
    y_ = y;
}

void ReportWriter::Text(const QString& text) {
    const QFontMetricsF metrics(font_, &device_);
    const double width = metrics.horizontalAdvance(text) / unitsX_;
    if (!text.isEmpty()) {
        painter_.setFont(font_);
        // drawText places the baseline, so the ascent is added here, while the recorded box starts
        // at the pen's y itself.
        painter_.drawText(QPointF(x_ * unitsX_, (y_ + ascent_) * unitsY_), text);
        items_.push_back({pageNumber_, QRectF(x_, y_, width, lineHeight_), text, font_.pointSizeF(), font_.italic(),
                          font_.underline()});
    }
    x_ += width;
}

void ReportWriter::Column(int n) {
    const double stop = (n - 1) * column_;
    // With columns of 88 twips, column 3 starts at 176: a pen at 176 stays on the line, one at 180
    // goes to the next.
    if (x_ > stop) LineEnd();
    x_ = stop;
}

void ReportWriter::LineEnd() {
    y_ += lineHeight_;
    x_ = 0;
}

void ReportWriter::NewPage() {
    device_.newPage();
    ++pageNumber_;
    x_ = 0;
    y_ = 0;
}

}  // namespace quarn
