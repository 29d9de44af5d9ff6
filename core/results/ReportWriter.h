// The line machinery of the printed report: a pen that writes lines of text
// items and column stops onto any paged paint device (a printer, a PDF
// writer), measured in twips (1440 to the inch) from the top left corner of
// the device's printable area.
//
// A column is as wide as the classic average character of the current font:
// the weighted mean advance of the lower-case letters and the space, with the
// weights of the old OS/2 xAvgCharWidth definition (about 0.44 em for Arial,
// 88 twips at 10 points). Column n starts (n - 1) columns from the left edge;
// a column stop the pen has already passed moves the item to that column of
// the next line, so no item is ever written over another.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace quarn {

// Where one text item went: its page (from 1), its box in twips, the text
// and the font it was written in. The report keeps one per item, so a test
// can check that every item lies on the page and none covers another.
struct PrintedText {
    int page = 1;
    QRectF box;  // twips from the top left of the printable area
    QString text;
    double points = 10;
    bool italic = false;
    bool underline = false;
};

// The classic average character width of font on device, in twips.
double AverageCharWidthTwips(const QFont& font, QPagedPaintDevice& device);

class ReportWriter {
public:
    // painter must be active on device.
    ReportWriter(QPainter& painter, QPagedPaintDevice& device);

    // Font: Arial throughout; size in points, italic, underline.
    void SetSize(double points);
    void SetItalic(bool italic);
    void SetUnderline(bool underline);
    double Size() const { return font_.pointSizeF(); }

    // The pen's position in twips.
    void At(double x, double y);
    void SetX(double x) { x_ = x; }
    double X() const { return x_; }
    double Y() const { return y_; }

    // Writes text at the pen in the current font and moves the pen past it.
    void Text(const QString& text);
    // Moves the pen to column n of this line, or of the next line when the
    // pen is already beyond it.
    void Column(int n);
    // Moves down one line of the current font and back to the left edge.
    void LineEnd();
    // Ends the page; the pen goes to the top left of the next one.
    void NewPage();

    // The printable area in twips.
    QSizeF PageSize() const { return page_; }
    int Page() const { return pageNumber_; }
    // Width of one column of the current font, in twips.
    double ColumnWidth() const { return column_; }

    const std::vector<PrintedText>& Items() const { return items_; }

private:
    void Measure();

    QPainter& painter_;
    QPagedPaintDevice& device_;
    double unitsX_;  // device units per twip
    double unitsY_;
    QSizeF page_;
    QFont font_;
    double column_ = 0;      // twips
    double lineHeight_ = 0;  // twips
    double ascent_ = 0;      // twips
    double x_ = 0;
    double y_ = 0;
    int pageNumber_ = 1;
    std::vector<PrintedText> items_;
};

}  // namespace quarn
