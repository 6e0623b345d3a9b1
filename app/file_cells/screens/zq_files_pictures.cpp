#include "app/file_cells/screens/zq_files_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"

// ------------------------------------------------------------ thumbnails

QPixmap zqAspectFill(const QPixmap &picture, QSize size) {
  if (picture.isNull() || size.isEmpty()) return picture;
  const QPixmap scaled =
      picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                     size.width(), size.height());
}

// ------------------------------------------------------------ pictures

namespace {

QPixmap galleryDrawnPicture(const QString &name, QSize size) {
  QPixmap picture(size.isValid() && !size.isEmpty() ? size : QSize(24, 24));
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(picture.rect());
  const QColor blue(0x26, 0x8c, 0xf8), grey(0xb4, 0xb4, 0xb4);
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  if (name == "warning_notice_bitmap.png" || name == "placeholder") {
    // A picture frame with a mountain and a sun, on grey.
    picture.fill(ZQKitStyle::colour(ZQKitPalette::kPictureGround));
    const QRectF frame(c.x() - s * 0.22, c.y() - s * 0.16, s * 0.44, s * 0.32);
    p.setPen(QPen(Qt::white, std::max(1.5, s * 0.025)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 3, 3);
    QPainterPath hill;
    hill.moveTo(frame.left() + 2, frame.bottom() - 2);
    hill.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.45);
    hill.lineTo(frame.left() + frame.width() * 0.6, frame.top() + frame.height() * 0.7);
    hill.lineTo(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.55);
    hill.lineTo(frame.right() - 2, frame.bottom() - 2);
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(hill);
    p.drawEllipse(
        QPointF(frame.right() - frame.width() * 0.22, frame.top() + frame.height() * 0.28),
        s * 0.03, s * 0.03);
  } else if (name == "no_file") {
    // An open folder with nothing in it, in the empty view's grey, clear
    // of the picture's lowest fifth where the base screen puts the text.
    const QColor ink(0xc8, 0xc8, 0xc8);
    p.setPen(QPen(ink, std::max(2.0, s * 0.03), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xf2, 0xf2, 0xf2));
    const QRectF back(c.x() - s * 0.3, c.y() - s * 0.36, s * 0.6, s * 0.44);
    QPainterPath folder;
    folder.moveTo(back.bottomLeft());
    folder.lineTo(back.topLeft());
    folder.lineTo(back.left() + s * 0.22, back.top());
    folder.lineTo(back.left() + s * 0.28, back.top() + s * 0.07);
    folder.lineTo(back.topRight() + QPointF(0, s * 0.07));
    folder.lineTo(back.bottomRight());
    folder.closeSubpath();
    p.drawPath(folder);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(back.left(), back.bottom()),
                             QPointF(back.left() + s * 0.08, back.top() + s * 0.18),
                             QPointF(back.right() + s * 0.06, back.top() + s * 0.18),
                             QPointF(back.right(), back.bottom())}));
  } else if (name == "selected_file_2" || name == "unselected_file") {
    const bool on = name == "selected_file_2";
    const QRectF dot = r.adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(on ? blue : QColor(0, 0, 0, 60));
    p.drawEllipse(dot);
    if (on) {
      QPainterPath tick;
      tick.moveTo(c.x() - s * 0.22, c.y());
      tick.lineTo(c.x() - s * 0.05, c.y() + s * 0.17);
      tick.lineTo(c.x() + s * 0.24, c.y() - s * 0.17);
      p.setPen(QPen(Qt::white, std::max(1.5, s * 0.1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPath(tick);
    }
  } else if (name == "play_mark") {
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    QPainterPath tri;
    tri.moveTo(c.x() - s * 0.14, c.y() - s * 0.2);
    tri.lineTo(c.x() + s * 0.22, c.y());
    tri.lineTo(c.x() - s * 0.14, c.y() + s * 0.2);
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(tri);
  } else if (name.endsWith("_selected") || name.endsWith("_normal")) {
    // The edit bar's marks: blue when enabled, grey otherwise.
    const QColor ink = name.endsWith("_selected") ? blue : grey;
    p.setPen(QPen(ink, std::max(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QString base = name.left(name.lastIndexOf('_'));
    const QRectF box = r.adjusted(s * 0.18, s * 0.18, -s * 0.18, -s * 0.18);
    if (base == "selectall") {
      p.drawRoundedRect(box, 2, 2);
      QPainterPath tick;
      tick.moveTo(box.left() + box.width() * 0.2, box.center().y());
      tick.lineTo(box.left() + box.width() * 0.45, box.bottom() - box.height() * 0.25);
      tick.lineTo(box.right() - box.width() * 0.18, box.top() + box.height() * 0.25);
      p.drawPath(tick);
    } else if (zqDrawFileActionMark(p, base, box, s)) {
    } else if (base == "time_alarm") {  // a clock
      p.drawEllipse(box);
      p.drawLine(box.center(), QPointF(c.x(), box.top() + box.height() * 0.22));
      p.drawLine(box.center(), QPointF(box.right() - box.width() * 0.25, c.y()));
    } else if (base == "picture_alarm") {  // a framed hill and sun
      const QRectF frame = box.adjusted(0, s * 0.06, 0, -s * 0.06);
      p.drawRoundedRect(frame, 2, 2);
      p.drawPolyline(QPolygonF({QPointF(frame.left() + 1, frame.bottom() - 1),
                                QPointF(frame.left() + frame.width() * 0.4, c.y()),
                                QPointF(frame.left() + frame.width() * 0.65, frame.bottom() - 2),
                                QPointF(frame.right() - frame.width() * 0.18, c.y() + s * 0.05),
                                QPointF(frame.right() - 1, frame.bottom() - 2)}));
      p.drawEllipse(
          QPointF(frame.right() - frame.width() * 0.25, frame.top() + frame.height() * 0.3),
          s * 0.04, s * 0.04);
    } else if (base == "video_alarm") {  // a camera body and its lens cone
      const QRectF body(box.left(), box.top() + s * 0.12, box.width() * 0.64,
                        box.height() - s * 0.24);
      p.drawRoundedRect(body, 2, 2);
      p.drawPolygon(QPolygonF({QPointF(body.right() + 1, c.y() - s * 0.04),
                               QPointF(box.right(), body.top() + s * 0.02),
                               QPointF(box.right(), body.bottom() - s * 0.02),
                               QPointF(body.right() + 1, c.y() + s * 0.04)}));
    } else {
      zqDrawFileActionMark(p, "delete", box, s);
    }
  } else {
    return QPixmap();
  }
  return picture;
}

}  // namespace

QPixmap zqGalleryPicture(const QString &name, QSize size) {
  QPixmap theme = themeImageWithName(name);
  if (!theme.isNull()) return size.isEmpty() ? theme : theme.scaled(size);
  return galleryDrawnPicture(name, size);
}

bool zqDrawFileActionMark(QPainter &p, const QString &kind, const QRectF &box, double s) {
  const QPointF c = box.center();
  if (kind == "share") {
    p.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), c.y() + s * 0.1));
    p.drawLine(QPointF(c.x() - s * 0.12, box.top() + s * 0.12), QPointF(c.x(), box.top()));
    p.drawLine(QPointF(c.x() + s * 0.12, box.top() + s * 0.12), QPointF(c.x(), box.top()));
    p.drawPolyline(QPolygonF({QPointF(box.left() + s * 0.08, c.y() - s * 0.05),
                              QPointF(box.left(), c.y() - s * 0.05), box.bottomLeft(),
                              box.bottomRight(), QPointF(box.right(), c.y() - s * 0.05),
                              QPointF(box.right() - s * 0.08, c.y() - s * 0.05)}));
  } else if (kind == "export") {
    p.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), c.y() + s * 0.1));
    p.drawLine(QPointF(c.x() - s * 0.12, c.y() - s * 0.02), QPointF(c.x(), c.y() + s * 0.1));
    p.drawLine(QPointF(c.x() + s * 0.12, c.y() - s * 0.02), QPointF(c.x(), c.y() + s * 0.1));
    p.drawLine(box.bottomLeft(), box.bottomRight());
  } else if (kind == "delete") {
    const QRectF bin = box.adjusted(s * 0.08, s * 0.12, -s * 0.08, 0);
    p.drawRect(bin);
    p.drawLine(QPointF(box.left(), bin.top()), QPointF(box.right(), bin.top()));
    p.drawLine(QPointF(c.x() - s * 0.08, box.top()), QPointF(c.x() + s * 0.08, box.top()));
  } else {
    return false;
  }
  return true;
}
