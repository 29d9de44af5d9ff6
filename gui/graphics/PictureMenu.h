// What people do with a picture of their results: a context menu on the
// flow diagram and on the charts offers "Copy Picture" (to the clipboard)
// and "Save Picture…" (a PNG or SVG file, chosen by the file's extension).
// The picture itself is the drawing alone: a chart is taken without the
// frame and background of the window around it.
#pragma once

#include <QSize>
#include <QString>

class QMenu;
class QWidget;

namespace quarn {

// Makes picture reachable from the keyboard, with a mark that shows when it
// has the focus (never in the picture taken), and gives it a context menu
// with the two actions: by the right button, the Menu key or Shift+F10.
void AddPictureMenu(QWidget* picture, const QString& defaultName);

// Fills the menu ("PictureMenu"): "Copy Picture" (objectName actCopyPicture) and
// "Save Picture…" (actSavePicture), the latter asking for a file name.
void FillPictureMenu(QMenu* menu, QWidget* picture, const QString& defaultName);

// The picture as it shows, on the clipboard.
void CopyPicture(QWidget* picture);

// The size of the picture taken: the widget's, or for a chart the chart's.
QSize PictureSize(QWidget* picture);

// Where Save Picture's dialog starts: the user's pictures folder, else the
// documents folder, else the home folder, whichever exists first.
QString PictureFolder();

// Writes the picture to path: SVG when the name ends in .svg, PNG when it
// ends in .png (either case). The file is written under a temporary name and
// renamed into place, so a failed write leaves any earlier file as it was
// and no half file. A failure is told to the user in a message box and
// gives false.
bool SavePicture(QWidget* picture, const QString& path);

}  // namespace quarn
