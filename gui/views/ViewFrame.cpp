/*
 * Builds the common parts of a modal view dialog and wires its closing and its help. A screen
 * first builds the frame, then adds its names, notes, tabs and buttons to the returned body
 * layout, where they stand in the order of the calls. The button row needs the frame's band,
 * because Help greys it. Grids are made empty on their tab pages and are fitted once their cells
 * hold text.
 */
#include "gui/views/ViewFrame.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/environment/Temperature.h"
#include "gui/help/HelpViewer.h"
#include "gui/views/ViewGrid.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/FixedView.h"
#include "gui/widgets/General.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"

namespace quarn {

ViewFrame BuildViewFrame(QDialog* dialog, const QString& name, const QString& title) {
    dialog->setObjectName(name);
    dialog->setWindowFlags(kFixedViewFlags);
    dialog->setModal(true);
    dialog->setWindowTitle(title);

    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 8);
    outer->setSpacing(6);

    // Both pointers are borrowed: the band and the body layout belong to the dialog through the
    // outer layout, so the frame can be copied freely but must not be used after the dialog is
    // gone.
    ViewFrame frame;
    frame.band = new TitleBand(title, dialog);
    frame.band->setObjectName(QStringLiteral("lblTitle"));
    frame.band->setAccessibleName(title);
    outer->addWidget(frame.band);

    // The band runs edge to edge; the rest keeps clear of the sides.
    frame.body = new QVBoxLayout;
    frame.body->setContentsMargins(8, 0, 8, 0);
    frame.body->setSpacing(6);
    outer->addLayout(frame.body);
    return frame;
}

namespace {

// Puts `label` (named labelName, centred) alone in a group box.
QLabel* InFrame(QWidget* parent, const QString& frameName, const QString& frameAccessibleName, const QString& labelName,
                QLabel* label) {
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(frameName);
    frame->setAccessibleName(frameAccessibleName);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(12, 4, 12, 4);
    // The label may arrive without a parent, so the group box becomes its owner here. Callers get
    // only the label back and reach the box to lay it out through parentWidget().
    label->setParent(frame);
    label->setObjectName(labelName);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return label;
}

}  // namespace

QLabel* NewFramedLabel(QWidget* parent, const QString& frameName, const QString& frameAccessibleName,
                       const QString& labelName, const QString& text) {
    return InFrame(parent, frameName, frameAccessibleName, labelName, new QLabel(text));
}

QLabel* NewFramedName(QWidget* parent, const QString& frameName, const QString& frameAccessibleName,
                      const QString& labelName, const QString& text, int minimumTwips) {
    // A long name is cut short in the band rather than widening the window.
    QLabel* label = InFrame(parent, frameName, frameAccessibleName, labelName, new ElidedLabel(text, nullptr));
    // This is a copy of the label's font, so the changes take effect only when it is set again
    // below.
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(9.75);
    label->setFont(font);
    label->setMinimumWidth(Twips(minimumTwips));
    return label;
}

QTabWidget* AddViewTabs(QWidget* parent, QVBoxLayout* body, const QString& accessibleName, int stretch) {
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    tabs->setAccessibleName(accessibleName);
    body->addWidget(tabs, stretch);
    return tabs;
}

QTableWidget* AddGridTab(QTabWidget* tabs, const QString& caption, const QString& gridName, int rows, int columns,
                         std::initializer_list<int> widthsTwips) {
    // The page has no parent until addTab hands it to the tab control. The grid is its child and
    // is destroyed with it.
    auto* page = new QWidget;
    QTableWidget* grid = MakeGrid(gridName, rows, columns, widthsTwips, page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grid, 0, Qt::AlignHCenter | Qt::AlignTop);
    layout->addStretch(1);
    tabs->addTab(page, caption);
    return grid;
}

void FitGrids(std::initializer_list<QTableWidget*> grids, const QWidget* screen) {
    for (QTableWidget* grid : grids) {
        FitGrid(grid);
        PaintGridBackground(grid, screen);
    }
}

QPushButton* AddOkHelpRow(QDialog* dialog, const ViewFrame& frame, const QString& okName, const QString& helpName,
                          AppState& state, const QString& topic, Qt::Alignment place) {
    auto* ok = NewDialogButton(dialog, okName, QStringLiteral("O&K"), 0);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto* help = NewDialogButton(dialog, helpName, QStringLiteral("&Help"), 0);
    // Help must not take over as the default button when it gets the focus; OK keeps that role.
    help->setAutoDefault(false);
    // Only the right-hand flag is tested, so any other placement, Qt::AlignLeft included, gives
    // the centred row.
    if (place & Qt::AlignRight) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(ok);
        row->addSpacing(Twips(240));
        row->addWidget(help);
        frame.body->addLayout(row);
    } else {
        frame.body->addLayout(CentredButtonRow({ok, help}, Twips(600)));
    }

    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // The title bar's close is this OK.
    MakeFixedView(dialog, ok);
    // The state is captured by reference and must outlive the dialog, while the pointers and the
    // topic are copied. The dialog is the connection's context, so the handler is dropped when the
    // dialog is destroyed.
    QObject::connect(help, &QPushButton::clicked, dialog, [dialog, band = frame.band, ok, &state, topic] {
        band->setGrey();
        ok->setFocus();
        OpenHelpTopic(state, dialog, band, topic);
    });
    return ok;
}

void AddTemperatureNote(QDialog* dialog, const ViewFrame& view, const AppState& state) {
    // With no given chemical kept beside the model's, the model's own is the one the user gave,
    // and there are no two temperatures to tell apart.
    if (!state.ChemicalAsGiven) return;
    const std::string note = TemperatureNote(state.model.Chemical.DataTempC, state.ChemicalAsGiven->DataTempC);
    // An empty note adds no label, so the body gets no blank line or extra spacing.
    if (note.empty()) return;
    auto* label = new QLabel(QString::fromStdString(note), dialog);
    label->setObjectName(QStringLiteral("lblTemperatureNote"));
    label->setAccessibleName(QStringLiteral("Temperature"));
    view.body->addWidget(label);
}

}  // namespace quarn
