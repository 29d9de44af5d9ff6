// Placement shared by the session's own dialogs: the window style of a fixed
// modal dialog, its size (the reference size in twips, grown to fit the
// desktop font when that is larger), and centring on the screen at load.
#pragma once

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include "gui/widgets/General.h"

namespace quarn {

// No control box, no minimise or maximise button, no task-bar entry.
inline constexpr Qt::WindowFlags kFixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Fixes the size at the reference size, or at what the layout needs when the
// desktop font makes the content larger.
inline void FixDialogSize(QWidget* dialog, int widthTwips, int heightTwips) {
    if (dialog->layout()) dialog->layout()->activate();
    const QSize wanted(Twips(widthTwips), Twips(heightTwips));
    dialog->setFixedSize(dialog->sizeHint().expandedTo(wanted));
}

// Centred on the screen: left = (screen width - width) / 2, top likewise.
// Moving the window once keeps Qt from re-centring it on its parent at
// every later show.
inline void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    window->move(area.x() + (area.width() - window->width()) / 2, area.y() + (area.height() - window->height()) / 2);
}

}  // namespace quarn
