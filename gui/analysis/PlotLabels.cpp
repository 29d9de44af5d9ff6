#include "gui/analysis/PlotLabels.h"

#include <QAbstractSeries>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QLineF>
#include <algorithm>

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
        }
        connect(chart, &QChart::plotAreaChanged, this, [this] { Layout(); });
        Layout();
    }

private:
    void Layout() {
        const QRectF area = chart_->plotArea();
        if (area.isEmpty()) return;
        std::vector<QRectF> taken;
        std::vector<QPointF> at;
        for (const PlotLabel& label : labels_) {
            const QPointF p = chart_->mapToPosition(label.value, label.series);
            at.push_back(p);
            const qreal half = label.markerSize / 2;
            if (half > 0) taken.emplace_back(p.x() - half, p.y() - half, 2 * half, 2 * half);
        }
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            const PlotLabel& label = labels_[i];
            LabelText* item = items_[i];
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
            const qreal w = size.width(), h = size.height();
            // Right, left, above, below, then the corners, then further out.
            const QPointF offsets[] = {
                {gap, -h / 2},          {-gap - w, -h / 2}, {-w / 2, -gap - h},       {-w / 2, gap},
                {gap, -gap - h + 2},    {gap, gap - 2},     {-gap - w, -gap - h + 2}, {-gap - w, gap - 2},
                {gap, -1.5 * h},        {gap, 0.5 * h},     {-gap - w, -1.5 * h},     {-gap - w, 0.5 * h},
                {-w / 2, -gap - 2 * h}, {-w / 2, gap + h},  {gap, -2.5 * h},          {gap, 1.5 * h},
            };
            QRectF best;
            qreal bestCost = -1;
            for (const QPointF& off : offsets) {
                QRectF r(p + off, size);
                // Kept inside the plot: moved in rather than dropped.
                r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - w)));
                r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - h)));
                qreal cost = 0;
                for (const QRectF& t : taken) cost += Overlap(r, t);
                // A label pushed away from its point reads less well.
                cost += 0.01 * QLineF(r.topLeft(), p + off).length();
                if (bestCost < 0 || cost < bestCost) {
                    bestCost = cost;
                    best = r;
                }
                if (cost < 0.5) break;
            }
            item->setPos(best.topLeft());
            taken.push_back(best);
        }
    }

    QChart* chart_;
    std::vector<PlotLabel> labels_;
    std::vector<LabelText*> items_;
};

}  // namespace

void PlaceLabels(QChart* chart, std::vector<PlotLabel> labels) { new LabelLayout(chart, std::move(labels)); }

}  // namespace quarn
