// What people do with a picture of their results: a context menu on the
// flow diagram and on the charts offers "Copy Picture" (to the clipboard)
// and "Save Picture…" (a PNG or SVG file, chosen by the file's extension).
#pragma once

#include <QString>

class QMenu;
class QWidget;

namespace quarn {

// Gives picture a context menu with the two actions.
void AddPictureMenu(QWidget* picture, const QString& defaultName);

// The menu itself: "Copy Picture" (objectName actCopyPicture) and
// "Save Picture…" (actSavePicture), the latter asking for a file name.
QMenu* NewPictureMenu(QWidget* picture, const QString& defaultName, QWidget* parent);

// The picture as it shows, on the clipboard.
void CopyPicture(QWidget* picture);

// Writes the picture to path: SVG when the name ends in .svg, PNG when it
// ends in .png (either case). The file is written under a temporary name and
// renamed into place, so a failed write leaves any earlier file as it was
// and no half file. A failure is told to the user in a message box and
// gives false.
bool SavePicture(QWidget* picture, const QString& path);

}  // namespace quarn
