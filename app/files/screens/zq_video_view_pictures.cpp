#include "app/files/screens/zq_video_view_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/file_cells/screens/zq_files_pictures.h"
#include "app/kit/screens/zq_kit_colors.h"

namespace {

QString videoPictureKind(const QString &name) {
  if (name == "picture_play_normal") return "play";
  if (name == "picture_pause_normal") return "pause";
  if (name == "picture_share" || name == "share_file_normal") return "share";
  if (name == "picture_export" || name == "save_file_normal") return "export";
  if (name == "picture_delete" || name == "delete_file_normal") return "delete";
  return name;
}

QPixmap videoDrawnPicture(const QString &name, QSize size, const QColor &ink) {
  const QString kind = videoPictureKind(name);
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0, 0, size.width(), size.height());
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  if (kind == "遮罩上" || kind == "遮罩下") {
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    const QColor dark(0, 0, 0, 150), clear(0, 0, 0, 0);
    shade.setColorAt(0, kind == "遮罩上" ? dark : clear);
    shade.setColorAt(1, kind == "遮罩上" ? clear : dark);
    p.fillRect(r, shade);
    return picture;
  }
  p.setPen(QPen(ink, std::max(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  const QRectF box = r.adjusted(s * 0.2, s * 0.2, -s * 0.2, -s * 0.2);
  if (kind == "play") {
    QPainterPath tri;
    tri.moveTo(c.x() - s * 0.22, c.y() - s * 0.32);
    tri.lineTo(c.x() + s * 0.32, c.y());
    tri.lineTo(c.x() - s * 0.22, c.y() + s * 0.32);
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(tri);
  } else if (kind == "pause") {
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(c.x() - s * 0.28, c.y() - s * 0.32, s * 0.18, s * 0.64));
    p.drawRect(QRectF(c.x() + s * 0.10, c.y() - s * 0.32, s * 0.18, s * 0.64));
  } else if (zqDrawFileActionMark(p, kind, box, s)) {
  } else if (kind == "return") {
    p.drawPolyline(
        QPolygonF({QPointF(c.x() + s * 0.12, c.y() - s * 0.25), QPointF(c.x() - s * 0.13, c.y()),
                   QPointF(c.x() + s * 0.12, c.y() + s * 0.25)}));
  } else {
    return QPixmap();
  }
  return picture;
}

}  // namespace

QPixmap zqVideoPicture(const QString &name, QSize size) {
  const QPixmap bundle = imageNamed(name);
  if (!bundle.isNull()) return bundle;
  return videoDrawnPicture(name, size, Qt::white);
}

QPixmap zqVideoHighlightedPicture(const QString &themeName, const QString &normalName, QSize size) {
  const QPixmap theme = themeImageWithName(themeName);
  if (!theme.isNull()) return theme;
  return videoDrawnPicture(normalName, size, QColor(255, 255, 255, 140));
}
