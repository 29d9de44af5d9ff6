/*
 * Builds the common layout of an analysis window, supplies its charts and finally fixes its size.
 * MakeAnalysisFrame comes first and returns the layouts the caller fills; FitAnalysisWindow comes
 * last, because it measures the size hints of whatever has been added. The two are linked by the
 * object name "scrContent", under which the second finds the scroll area made by the first. The
 * charts' minimum sizes decide how narrow the content can get before its rows are wrapped.
 */
#include "gui/analysis/AnalysisFrame.h"

#include <QAbstractButton>
#include <QChartView>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/FixedView.h"
#include "gui/widgets/General.h"
#include "gui/widgets/ScreenFit.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"

namespace quarn {
namespace {

// A chart that asks for its preferred size and accepts less, down to its
// minimum.
class AnalysisChartView : public QChartView {
public:
    AnalysisChartView(QWidget* parent, QSize preferred) : QChartView(parent), preferred_(preferred) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Integer arithmetic, rounded down: a preferred 400 by 300 may shrink to 220 by 165. The
        // maximum below equals the preferred size, so spare room never enlarges a chart.
        setMinimumSize(preferred.width() * 11 / 20, preferred.height() * 11 / 20);
        setMaximumSize(preferred);
    }
    QSize sizeHint() const override { return preferred_; }
    QSize minimumSizeHint() const override { return minimumSize(); }

private:
    QSize preferred_;
};

}  // namespace

AnalysisFrame MakeAnalysisFrame(QDialog* dialog, const QString& title, const QString& chemName) {
    AnalysisFrame frame;
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 8);
    outer->setSpacing(6);
    frame.band = new TitleBand(title, dialog);
    frame.band->setObjectName(QStringLiteral("lblTitle"));
    frame.band->setAccessibleName(title);
    outer->addWidget(frame.band);

    frame.scroll = new ContentArea(dialog);
    frame.scroll->setObjectName(QStringLiteral("scrContent"));
    frame.scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's size, which lets charts shrink towards their minimum
    // before scroll bars are needed.
    frame.scroll->setWidgetResizable(true);
    frame.scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(frame.scroll);
    content->setObjectName(QStringLiteral("Content"));
    content->setAutoFillBackground(false);
    frame.scroll->viewport()->setAutoFillBackground(false);
    frame.scroll->setWidget(content);
    outer->addWidget(frame.scroll, 1);

    frame.body = new QVBoxLayout(content);
    frame.body->setContentsMargins(10, 0, 10, 0);
    frame.body->setSpacing(6);

    // Added to the outer layout, not the body, so the buttons do not scroll; the caller fills the
    // row.
    frame.buttons = new QHBoxLayout;
    frame.buttons->setContentsMargins(10, 0, 10, 0);
    outer->addLayout(frame.buttons);

    auto* nameRow = new QHBoxLayout;
    QLabel* caption = NewCaption(content, QStringLiteral("lblChemCaption"), QStringLiteral("Chemical:"));
    frame.name = new ElidedLabel(chemName, content);
    frame.name->setObjectName(QStringLiteral("lblChemName"));
    QFont bold = frame.name->font();
    bold.setBold(true);
    frame.name->setFont(bold);
    // The name line is as wide as the window leaves it: a long name is cut
    // short there, never widening the window.
    frame.name->setMinimumWidth(0);
    nameRow->addWidget(caption);
    nameRow->addWidget(frame.name, 1);
    frame.body->addLayout(nameRow);
    return frame;
}

QChartView* NewAnalysisChart(QWidget* parent, const QString& name, const QString& spoken, int widthTwips,
                             int heightTwips) {
    auto* view = new AnalysisChartView(parent, QSize(Twips(widthTwips), Twips(heightTwips)));
    view->setObjectName(name);
    view->setAccessibleName(spoken);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

void FitAnalysisWindow(QDialog* dialog, QAbstractButton* closeAs, std::initializer_list<QBoxLayout*> rows) {
    MakeFixedView(dialog, closeAs);
    // Applies pending layout changes first, so that the hints read below are current.
    if (dialog->layout()) dialog->layout()->activate();
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    // Null for a dialog without this frame: wrapping and scroll bar allowances are then skipped,
    // but the size is still kept within the screen.
    auto* area = dialog->findChild<QScrollArea*>(QStringLiteral("scrContent"));
    if (screen && area && area->widget()) {
        // The content at its narrowest, beside a vertical scroll bar.
        const QRect room = screen->availableGeometry() - FrameAllowance(dialog);
        const int bar = area->verticalScrollBar()->sizeHint().width();
        const QMargins outer = dialog->layout()->contentsMargins();
        const int sides = outer.left() + outer.right() + 2 * area->frameWidth() + bar;
        // With 1000 pixels of room and 16 for the sides, content of 980 fits (996) and content of
        // 990 does not (1006). All the given rows then turn vertical together.
        if (area->widget()->minimumSizeHint().width() + sides > room.width()) {
            for (QBoxLayout* row : rows) row->setDirection(QBoxLayout::TopToBottom);
            // The inner layout is recomputed before the outer one, since the dialog's size hint
            // depends on the content's.
            area->widget()->layout()->invalidate();
            area->widget()->layout()->activate();
            dialog->layout()->invalidate();
            dialog->layout()->activate();
        }
    }
    QSize size = dialog->sizeHint();
    if (screen) {
        const QRect room = screen->availableGeometry() - FrameAllowance(dialog);
        if (area) {
            // Content that does not fit one way needs room for the scroll
            // bar the other way.
            const int bar = area->verticalScrollBar()->sizeHint().width();
            // In a room of 1000 by 700 with a 16 pixel bar, 600 by 900 becomes 616 by 900 and is
            // then cut to 616 by 700. The width test comes second and sees the widened value, so
            // 990 grown to 1006 also adds height for a horizontal bar.
            if (size.height() > room.height()) size.rwidth() += bar;
            if (size.width() > room.width()) size.rheight() += bar;
        }
        size = size.boundedTo(room.size());
        dialog->setFixedSize(size);
        // The room's own origin is added because the available area need not start at 0,0, as on a
        // second screen.
        dialog->move(room.x() + (room.width() - size.width()) / 2, room.y() + (room.height() - size.height()) / 2);
    } else {
        // With no screen to measure against, the size hint is used uncut and the position is left
        // alone.
        dialog->setFixedSize(size);
    }
}

}  // namespace quarn
