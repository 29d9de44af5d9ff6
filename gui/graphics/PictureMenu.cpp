#include "gui/graphics/PictureMenu.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QWidget>

#include "gui/widgets/FileNames.h"
#include "gui/widgets/MessageBox.h"

namespace quarn {
namespace {

const QString kSaveTitle = QStringLiteral("Save Picture");

void TellFailure(QWidget* picture, const QString& path, const QString& reason) {
    ShowMessage(picture->window(),
                QStringLiteral("The picture could not be saved as\r\n") + QDir::toNativeSeparators(path) +
                    QStringLiteral("\r\n\r\n") + reason,
                kSaveTitle, StyleWarning);
}

// The picture at one device pixel per pixel, whatever the screen's scale, so
// the file has the size of the window's picture.
QImage PictureImage(QWidget* picture) {
    QImage image(picture->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture->render(&painter);
    painter.end();
    return image;
}

// The picture as SVG. The generator gives the drawing's size in millimetres
// at its own resolution, which readers turn back into pixels each at theirs;
// the root element is given the size in pixels instead, so every reader
// opens the drawing at the window's size.
bool WriteSvg(QWidget* picture, QSaveFile& file) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(picture->size());
    svg.setViewBox(QRect(QPoint(0, 0), picture->size()));
    svg.setTitle(picture->accessibleName());
    svg.setDescription(picture->accessibleDescription());
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    picture->render(&painter);
    if (!painter.end()) return false;

    QByteArray text = buffer.data();
    const qsizetype root = text.indexOf("<svg");
    const qsizetype rootEnd = root < 0 ? -1 : text.indexOf('>', root);
    if (rootEnd < 0) return false;
    QString head = QString::fromUtf8(text.mid(root, rootEnd - root));
    static const QRegularExpression width(QStringLiteral(R"( width="[^"]*")"));
    static const QRegularExpression height(QStringLiteral(R"( height="[^"]*")"));
    head.replace(width, QStringLiteral(" width=\"%1\"").arg(picture->width()));
    head.replace(height, QStringLiteral(" height=\"%1\"").arg(picture->height()));
    text.replace(root, rootEnd - root, head.toUtf8());
    return file.write(text) == text.size();
}

}  // namespace

void CopyPicture(QWidget* picture) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(PictureImage(picture));
}

bool SavePicture(QWidget* picture, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")) {
        TellFailure(picture, path,
                    QStringLiteral("A picture is saved as PNG or SVG: give the file a name ending in "
                                   ".png or .svg."));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        TellFailure(picture, path, file.errorString());
        return false;
    }
    const bool written =
        suffix == QLatin1String("svg") ? WriteSvg(picture, file) : PictureImage(picture).save(&file, "PNG");
    if (!written) {
        // Nothing replaces the earlier file: the temporary one is removed.
        const QString reason = file.errorString();
        file.cancelWriting();
        TellFailure(picture, path, reason.isEmpty() ? QStringLiteral("The picture could not be written.") : reason);
        return false;
    }
    if (!file.commit()) {
        TellFailure(picture, path, file.errorString());
        return false;
    }
    return true;
}

QMenu* NewPictureMenu(QWidget* picture, const QString& defaultName, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PictureMenu"));
    QAction* copy = menu->addAction(QStringLiteral("Copy Picture"));
    copy->setObjectName(QStringLiteral("actCopyPicture"));
    QAction* save = menu->addAction(QStringLiteral("Save Picture") + QChar(0x2026));
    save->setObjectName(QStringLiteral("actSavePicture"));
    QObject::connect(copy, &QAction::triggered, picture, [picture] { CopyPicture(picture); });
    QObject::connect(save, &QAction::triggered, picture, [picture, defaultName] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const QString png = QStringLiteral("PNG picture (*.png)");
        const QString svg = QStringLiteral("SVG drawing (*.svg)");
        QString chosenFilter = png;
        QString path = QFileDialog::getSaveFileName(
            picture->window(), kSaveTitle, QDir(folder).filePath(CutFileBaseName(defaultName) + QStringLiteral(".png")),
            png + QStringLiteral(";;") + svg, &chosenFilter);
        if (path.isEmpty()) return;
        // A name typed without an extension takes the one of the chosen type.
        if (QFileInfo(path).suffix().isEmpty())
            path += chosenFilter == svg ? QStringLiteral(".svg") : QStringLiteral(".png");
        SavePicture(picture, path);
    });
    return menu;
}

void AddPictureMenu(QWidget* picture, const QString& defaultName) {
    picture->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(picture, &QWidget::customContextMenuRequested, picture, [picture, defaultName](QPoint at) {
        QMenu* menu = NewPictureMenu(picture, defaultName, picture);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(picture->mapToGlobal(at));
    });
}

}  // namespace quarn
