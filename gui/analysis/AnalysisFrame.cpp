#include "gui/analysis/AnalysisFrame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"

namespace quarn {

AnalysisFrame MakeAnalysisFrame(QDialog* dialog, const QString& title, const QString& chemName) {
    AnalysisFrame frame;
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 8);
    outer->setSpacing(6);
    frame.band = new TitleBand(title, dialog);
    frame.band->setObjectName(QStringLiteral("lblTitle"));
    frame.band->setAccessibleName(title);
    outer->addWidget(frame.band);

    frame.body = new QVBoxLayout;
    frame.body->setContentsMargins(10, 0, 10, 0);
    frame.body->setSpacing(6);
    outer->addLayout(frame.body, 1);

    auto* nameRow = new QHBoxLayout;
    QLabel* caption = NewCaption(dialog, QStringLiteral("lblChemCaption"), QStringLiteral("Chemical:"));
    frame.name = new ElidedLabel(chemName, dialog);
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

}  // namespace quarn
