// Names written beside the points of a chart, placed so that no two overlap,
// none covers a point and each stays inside the plot area; they move with
// the plot whenever its size changes. A name too long for the plot is cut
// short with an ellipsis and shows whole in its tooltip (the chart's
// description, for a screen reader, carries the whole name).
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <vector>

class QAbstractSeries;
class QChart;

namespace quarn {

struct PlotLabel {
    QPointF value;                      // the point, in the series' values
    QAbstractSeries* series = nullptr;  // whose axes place it
    QString text;                       // the whole name
    QFont font;
    QColor colour;
    qreal markerSize = 0;  // the point's marker, which the label keeps clear of
};

// Places labels on chart, the first ones first (they get the best places).
// Each label is a text item of the chart, objectName "PlotLabel".
void PlaceLabels(QChart* chart, std::vector<PlotLabel> labels);

}  // namespace quarn
