#include "app/favorites/screens/zq_favorites_pictures.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "app/devices/screens/zq_camera_tree_pictures.h"
#include "app/devices/screens/zq_devices_manager_pictures.h"
#include "app/kit/screens/zq_kit_colors.h"

namespace {

// An empty folder with a star on it, in the list's greys.
QPixmap drawNoItem(QSize size) {
  const qreal ratio = 2;
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = size.width(), h = size.height();
  const QRectF folder(w * 0.14, h * 0.26, w * 0.72, h * 0.5);
  QPainterPath tab;
  tab.moveTo(folder.left(), folder.top());
  tab.lineTo(folder.left() + w * 0.22, folder.top());
  tab.lineTo(folder.left() + w * 0.28, folder.top() - h * 0.07);
  tab.lineTo(folder.left(), folder.top() - h * 0.07);
  tab.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor("#DADCE0"));
  p.drawPath(tab);
  p.drawRoundedRect(folder, 6, 6);
  QPainterPath star;
  const QPointF c = folder.center();
  const double outer = h * 0.16, inner = outer * 0.45;
  for (int k = 0; k < 10; ++k) {
    const double angle = -M_PI / 2 + k * M_PI / 5;
    const double r = k % 2 ? inner : outer;
    const QPointF pt(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
    if (k == 0)
      star.moveTo(pt);
    else
      star.lineTo(pt);
  }
  star.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(star);
  return pixmap;
}

}  // namespace

QPixmap zqFavoritesPicture(const std::string &name, QSize size) {
  const QString qname = QString::fromStdString(name);
  QPixmap picture = themeImageWithName(qname);
  if (picture.isNull()) picture = imageNamed(qname);
  if (!picture.isNull())
    return picture.scaled(size * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  if (name == "no_item") return drawNoItem(size);
  if (name == "search_2") return zqDevicesManagerPicture(name, size);
  return zqCameraTreePicture(qname, size);
}

void zqFavoritesSetPicture(QLabel *label, const std::string &name, QSize size) {
  if (!label) return;
  QPixmap picture = zqFavoritesPicture(name, size);
  if (picture.devicePixelRatio() == 1 && picture.width() > size.width())
    picture.setDevicePixelRatio(static_cast<qreal>(picture.width()) / size.width());
  label->setPixmap(picture);
  label->setProperty("image", QString::fromStdString(name));
}

namespace {

// Shortens the label's full text again whenever its width changes.
class FavElideOnResize : public QObject {
 public:
  explicit FavElideOnResize(QLabel *label) : QObject(label), label_(label) {
    label->installEventFilter(this);
  }
  void apply() {
    const QString text = label_->property("fullText").toString();
    // Before its first layout the label shows everything.
    const int room = label_->width() > 1 ? label_->width() : 1 << 20;
    label_->setText(QFontMetrics(label_->font()).elidedText(text, Qt::ElideRight, room));
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == label_ && event->type() == QEvent::Resize) apply();
    return QObject::eventFilter(watched, event);
  }

 private:
  QLabel *label_;
};

}  // namespace

void zqFavoritesSetElidedText(QLabel *label, const QString &text) {
  if (!label) return;
  label->setProperty("fullText", text);
  label->setToolTip(text);
  auto *elide = label->findChild<FavElideOnResize *>(QString(), Qt::FindDirectChildrenOnly);
  if (!elide) elide = new FavElideOnResize(label);
  elide->apply();
}
