/*
 * Turns a picture name into a pixmap, puts it on a label, and keeps a label's text cut to its
 * width. A name with no theme or bundle file ends in a drawn picture, and names not handled here
 * go on to the camera tree's pictures. The label functions ignore a null label.
 */
#include "app/favorites/screens/zq_favorites_pictures.h"

#include <QEvent>
#include <QFontMetrics>

#include "app/devices/screens/zq_camera_tree_pictures.h"
#include "app/devices/screens/zq_devices_manager_pictures.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

QPixmap zqFavoritesPicture(const std::string &name, QSize size) {
  const QString qname = QString::fromStdString(name);
  QPixmap picture = themeImageWithName(qname);
  if (picture.isNull()) picture = imageNamed(qname);
  // Twice the asked size, within the picture's own proportions: 100 by 50 asked for at 40 by 40
  // becomes 80 by 40.
  if (!picture.isNull())
    return picture.scaled(size * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // An empty folder with a star on it, in the list's greys.
  if (name == "no_item")
    return ZQKitPictures::icon(ZQKitIcon::kNoItemFolder, size,
                               ZQKitStyle::colour(ZQKitPalette::kNoItemGrey), 2.0);
  if (name == "search_2") return zqDevicesManagerPicture(name, size);
  return zqCameraTreePicture(qname, size);
}

void zqFavoritesSetPicture(QLabel *label, const std::string &name, QSize size) {
  if (!label) return;
  QPixmap picture = zqFavoritesPicture(name, size);
  // Such an 80 pixel width, still at ratio 1, gets ratio 2 here and so takes up 40 on the label; a
  // pixmap with a ratio of its own is left alone.
  if (picture.devicePixelRatio() == 1 && picture.width() > size.width())
    picture.setDevicePixelRatio(static_cast<qreal>(picture.width()) / size.width());
  label->setPixmap(picture);
  label->setProperty("image", QString::fromStdString(name));
}

namespace {

// Shortens the label's full text again whenever its width changes.
class FavElideOnResize : public QObject {
 public:
  // The label is the parent as well as the watched object, so Qt deletes this helper along with
  // it.
  explicit FavElideOnResize(QLabel *label) : QObject(label), label_(label) {
    label->installEventFilter(this);
  }
  void setFullText(const QString &text) {
    fullText_ = text;
    apply();
  }
  void apply() {
    // Before its first layout the label shows everything.
    const int room = label_->width() > 1 ? label_->width() : 1 << 20;
    // Cuts from the kept full text, not from what is shown, so a label that widens gets its
    // letters back.
    label_->setText(QFontMetrics(label_->font()).elidedText(fullText_, Qt::ElideRight, room));
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == label_ && event->type() == QEvent::Resize) apply();
    return QObject::eventFilter(watched, event);
  }

 private:
  QLabel *label_;
  QString fullText_;
};

}  // namespace

void zqFavoritesSetElidedText(QLabel *label, const QString &text) {
  if (!label) return;
  label->setToolTip(text);
  auto *elide = label->findChild<FavElideOnResize *>(QString(), Qt::FindDirectChildrenOnly);
  if (!elide) elide = new FavElideOnResize(label);
  elide->setFullText(text);
}
