#include "gui/analysis/PlotLabels.h"

#include <QAbstractSeries>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QLineF>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace quarn {
namespace {

class LabelText : public QGraphicsSimpleTextItem {
public:
    explicit LabelText(QGraphicsItem* parent) : QGraphicsSimpleTextItem(parent) {}
};

qreal Overlap(const QRectF& a, const QRectF& b) {
    const QRectF both = a.intersected(b);
    return both.isValid() ? both.width() * both.height() : 0;
}

// The distance from p to the nearest point of r (0 inside it).
qreal DistanceTo(const QPointF& p, const QRectF& r) {
    const qreal dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const qreal dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// The point of r's edge nearest to p: where a leader line from p ends.
QPointF NearestEdgePoint(const QPointF& p, const QRectF& r) {
    return {std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom())};
}

class LabelLayout : public QObject {
public:
    LabelLayout(QChart* chart, std::vector<PlotLabel> labels)
        : QObject(chart), chart_(chart), labels_(std::move(labels)) {
        for (const PlotLabel& label : labels_) {
            auto* item = new LabelText(chart);
            item->setFont(label.font);
            item->setBrush(label.colour);
            item->setZValue(10);
            item->setData(0, QStringLiteral("PlotLabel"));
            items_.push_back(item);
            // A short line from the point to a name placed a little away.
            auto* leader = new QGraphicsLineItem(chart);
            QPen pen(label.colour);
            pen.setWidthF(0.8);
            leader->setPen(pen);
            leader->setZValue(9);
            leader->setData(0, QStringLiteral("PlotLabelLeader"));
            leader->hide();
            leaders_.push_back(leader);
        }
        connect(chart, &QChart::plotAreaChanged, this, [this] { Layout(); });
        Layout();
    }

private:
    void Layout() {
        const QRectF area = chart_->plotArea();
        if (area.isEmpty()) return;
        std::vector<QRectF> marks;
        std::vector<QPointF> at;
        for (const PlotLabel& label : labels_) {
            const QPointF p = chart_->mapToPosition(label.value, label.series);
            at.push_back(p);
            const qreal half = label.markerSize / 2;
            if (half > 0) marks.emplace_back(p.x() - half, p.y() - half, 2 * half, 2 * half);
        }
        std::vector<QRectF> placed;
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            const PlotLabel& label = labels_[i];
            LabelText* item = items_[i];
            QGraphicsLineItem* leader = leaders_[i];
            leader->hide();
            const QFontMetricsF fm(label.font);
            const QString shown = fm.elidedText(label.text, Qt::ElideRight, area.width() * 0.45);
            item->setText(shown);
            item->setToolTip(shown == label.text ? QString() : label.text);
            const QPointF p = at[i];
            if (!area.adjusted(-1, -1, 1, 1).contains(p)) {
                item->setVisible(false);
                continue;
            }
            item->setVisible(true);
            const QSizeF size(fm.horizontalAdvance(shown) + 2, fm.height());
            const qreal gap = label.markerSize / 2 + 3;
            const QRectF best = Place(area, p, size, gap, placed, marks);
            item->setPos(best.topLeft());
            placed.push_back(best);
            // Away from its point, the name is tied to it by a short line.
            if (DistanceTo(p, best) > gap + size.height() * 0.6) {
                const QPointF from = p;
                const QPointF to = NearestEdgePoint(p, best);
                const QLineF line(from, to);
                if (line.length() > label.markerSize / 2 + 1) {
                    QLineF shortened(from, to);
                    shortened.setP1(line.pointAt((label.markerSize / 2 + 1) / line.length()));
                    leader->setLine(shortened);
                    leader->show();
                }
            }
        }
    }

    // The place for a label of size at point p: clear of the names placed
    // before it, of the points' markers and inside the plot, as near its
    // point as can be. The first places tried lie around the point; when
    // none of them is free, the whole plot is searched for the free place
    // nearest the point. Only when the plot has no free place left does the
    // label overlap another, where it overlaps least.
    static QRectF Place(const QRectF& area, const QPointF& p, const QSizeF& size, qreal gap,
                        const std::vector<QRectF>& placed, const std::vector<QRectF>& marks) {
        const qreal w = size.width(), h = size.height();
        const auto inside = [&](QRectF r) {
            r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - w)));
            r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - h)));
            return r;
        };
        // Names keep a pixel between them.
        const auto clash = [&](const QRectF& r) {
            qreal sum = 0;
            for (const QRectF& t : placed) sum += Overlap(r.adjusted(-1, -1, 1, 1), t);
            return sum;
        };
        const auto covers = [&](const QRectF& r) {
            qreal sum = 0;
            for (const QRectF& m : marks) sum += Overlap(r, m);
            return sum;
        };
        const auto cost = [&](const QRectF& r) { return 1e6 * clash(r) + 100 * covers(r) + DistanceTo(p, r); };

        QRectF best;
        qreal bestCost = -1;
        const auto consider = [&](const QRectF& r) {
            const qreal c = cost(r);
            if (bestCost < 0 || c < bestCost) {
                bestCost = c;
                best = r;
            }
        };
        // Around the point, nearest first: right, left, above, below, the
        // corners; then the same further out.
        for (int ring = 0; ring < 6; ++ring) {
            const qreal d = gap + ring * h * 0.75;
            const QPointF offsets[] = {
                {d, -h / 2},          {-d - w, -h / 2}, {-w / 2, -d - h}, {-w / 2, d}, {d, -d - h + 2}, {d, d - 2},
                {-d - w, -d - h + 2}, {-d - w, d - 2},  {0, -d - h},      {0, d},      {-w, -d - h},    {-w, d},
            };
            for (const QPointF& off : offsets) consider(inside(QRectF(p + off, size)));
            if (bestCost >= 0 && clash(best) == 0 && covers(best) == 0) return best;
        }
        if (clash(best) == 0) return best;
        // Anywhere in the plot, on a fine grid.
        const qreal step = 2;
        for (qreal y = area.top(); y + h <= area.bottom() + 0.01; y += step)
            for (qreal x = area.left(); x + w <= area.right() + 0.01; x += step) consider(QRectF(QPointF(x, y), size));
        return best;
    }

    QChart* chart_;
    std::vector<PlotLabel> labels_;
    std::vector<LabelText*> items_;
    std::vector<QGraphicsLineItem*> leaders_;
};

}  // namespace

void PlaceLabels(QChart* chart, std::vector<PlotLabel> labels) { new LabelLayout(chart, std::move(labels)); }

}  // namespace quarn
