#include "gui/graphics/PictureMenu.h"

#include <QAction>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGraphicsScene>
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

#include "gui/widgets/ContextMenu.h"
#include "gui/widgets/FileNames.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/SaveFileDialog.h"

namespace quarn {
namespace {

const QString kSaveTitle = QStringLiteral("Save Picture");
const QString kFocusMarkName = QStringLiteral("FocusMark");

// A frame in the highlight colour over the picture while the picture has the
// keyboard focus. It stays while the picture's own menu is open, so the user
// sees which picture the menu is for.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget* picture) : QWidget(picture), picture_(picture) {
        setObjectName(kFocusMarkName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(picture->rect());
        hide();
        picture->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != picture_) return false;
        switch (event->type()) {
            case QEvent::FocusIn:
                setGeometry(picture_->rect());
                raise();
                show();
                break;
            case QEvent::FocusOut:
                if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) hide();
                break;
            case QEvent::Resize:
                setGeometry(picture_->rect());
                break;
            default:
                break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Highlight), 3);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }

private:
    QWidget* picture_;
};

// Draws the picture from its top left corner: a chart without the view's
// frame and background, anything else as the widget shows without its focus
// mark.
void PaintPicture(QWidget* picture, QPainter& painter) {
    if (auto* view = qobject_cast<QChartView*>(picture)) {
        const QChart* chart = view->chart();
        const QRectF source(chart->pos(), chart->size());
        view->scene()->render(&painter, QRectF(QPointF(0, 0), source.size()), source);
        return;
    }
    QWidget* mark = picture->findChild<QWidget*>(kFocusMarkName, Qt::FindDirectChildrenOnly);
    const bool marked = mark && !mark->isHidden();
    if (marked) mark->hide();
    picture->render(&painter);
    if (marked) mark->show();
}

void TellFailure(QWidget* picture, const QString& path, const QString& reason) {
    ShowMessage(picture->window(),
                QStringLiteral("The picture could not be saved as\r\n") + QDir::toNativeSeparators(path) +
                    QStringLiteral("\r\n\r\n") + reason,
                kSaveTitle, StyleWarning);
}

// The picture at one device pixel per pixel, whatever the screen's scale, so
// the file has the size of the window's picture.
QImage PictureImage(QWidget* picture) {
    QImage image(PictureSize(picture), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPicture(picture, painter);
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
    const QSize size = PictureSize(picture);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(picture->accessibleName());
    svg.setDescription(picture->accessibleDescription());
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    // White under the drawing, as in the PNG picture.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    PaintPicture(picture, painter);
    if (!painter.end()) return false;

    QByteArray text = buffer.data();
    const qsizetype root = text.indexOf("<svg");
    const qsizetype rootEnd = root < 0 ? -1 : text.indexOf('>', root);
    if (rootEnd < 0) return false;
    QString head = QString::fromUtf8(text.mid(root, rootEnd - root));
    static const QRegularExpression width(QStringLiteral(R"( width="[^"]*")"));
    static const QRegularExpression height(QStringLiteral(R"( height="[^"]*")"));
    head.replace(width, QStringLiteral(" width=\"%1\"").arg(size.width()));
    head.replace(height, QStringLiteral(" height=\"%1\"").arg(size.height()));
    text.replace(root, rootEnd - root, head.toUtf8());
    return file.write(text) == text.size();
}

}  // namespace

QSize PictureSize(QWidget* picture) {
    if (const auto* view = qobject_cast<QChartView*>(picture)) return view->chart()->size().toSize();
    return picture->size();
}

QString PictureFolder() { return StartFolder(true); }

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

void FillPictureMenu(QMenu* menu, QWidget* picture, const QString& defaultName) {
    menu->setObjectName(QStringLiteral("PictureMenu"));
    QAction* copy = menu->addAction(QStringLiteral("Copy Picture"));
    copy->setObjectName(QStringLiteral("actCopyPicture"));
    QAction* save = menu->addAction(QStringLiteral("Save Picture") + QChar(0x2026));
    save->setObjectName(QStringLiteral("actSavePicture"));
    QObject::connect(copy, &QAction::triggered, picture, [picture] { CopyPicture(picture); });
    QObject::connect(save, &QAction::triggered, picture, [picture, defaultName] {
        // The program's one save dialog, in the pictures folder; a name
        // typed without an extension takes the one of the chosen type.
        SaveRequest request;
        request.title = kSaveTitle;
        request.filters = {QStringLiteral("PNG picture (*.png)"), QStringLiteral("SVG drawing (*.svg)")};
        request.suffixes = {QStringLiteral("png"), QStringLiteral("svg")};
        request.baseName = defaultName;
        request.folder = PictureFolder();
        request.picture = true;
        const QString path = AskSaveFileName(picture->window(), request);
        if (!path.isEmpty()) SavePicture(picture, path);
    });
}

void AddPictureMenu(QWidget* picture, const QString& defaultName) {
    picture->setFocusPolicy(Qt::StrongFocus);
    new FocusMark(picture);
    AttachContextMenu(picture, [picture, defaultName](QMenu* menu) { FillPictureMenu(menu, picture, defaultName); });
}

}  // namespace quarn
