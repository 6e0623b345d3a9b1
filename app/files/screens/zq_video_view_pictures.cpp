/*
 * Finds the player's pictures and builds its buttons and labels. A picture is looked up by name in
 * the bundle, or in the theme for the highlighted look, and is drawn only when that lookup gives
 * nothing. Drawing first reduces the name to a kind, which selects a shade or an icon.
 * zqVideoButton joins both looks into one icon.
 */
#include "app/files/screens/zq_video_view_pictures.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <map>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

// Two names can mean one mark, so both share a drawing. Other names pass unchanged, which is how
// "return" and the two shades reach the code below.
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
  if (kind == "遮罩上" || kind == "遮罩下") {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    const QColor dark = ZQKitStyle::colour(ZQKitPalette::kBlack, 150),
                 clear = ZQKitStyle::colour(ZQKitPalette::kBlack, 0);
    // "遮罩上" is dark at the top and clears downwards, "遮罩下" the reverse, so each is darkest at its
    // screen edge.
    shade.setColorAt(0, kind == "遮罩上" ? dark : clear);
    shade.setColorAt(1, kind == "遮罩上" ? clear : dark);
    p.fillRect(r, shade);
    return picture;
  }
  static const std::map<QString, ZQKitIcon> icons = {
      {"play", ZQKitIcon::kVideoPlay},     {"pause", ZQKitIcon::kVideoPause},
      {"share", ZQKitIcon::kVideoShare},   {"export", ZQKitIcon::kVideoExport},
      {"delete", ZQKitIcon::kVideoDelete}, {"return", ZQKitIcon::kVideoReturn},
  };
  const auto icon = icons.find(kind);
  // An unknown name gives a null pixmap, not an error.
  return icon != icons.end() ? ZQKitPictures::icon(icon->second, size, ink) : QPixmap();
}

}  // namespace

QPixmap zqVideoPicture(const QString &name, QSize size) {
  const QPixmap bundle = imageNamed(name);
  if (!bundle.isNull()) return bundle;
  return videoDrawnPicture(name, size, Qt::white);
}

// Falls back on the normal picture's name, since the theme's name need not be one the drawing
// knows.
QPixmap zqVideoHighlightedPicture(const QString &themeName, const QString &normalName, QSize size) {
  const QPixmap theme = themeImageWithName(themeName);
  if (!theme.isNull()) return theme;
  return videoDrawnPicture(normalName, size, ZQKitStyle::colour(ZQKitPalette::kWhite, 140));
}

QPushButton *zqVideoButton(QWidget *parent, const char *normal, const char *highlighted, int inset,
                           int side) {
  auto *button = new QPushButton(parent);
  button->setFlat(true);
  const QSize picture(side, side);
  QIcon icon(zqVideoPicture(normal, picture));
  // Both looks are drawn at the same size, so the mark does not jump when they change.
  icon.addPixmap(zqVideoHighlightedPicture(highlighted, normal, picture), QIcon::Active);
  button->setIcon(icon);
  button->setIconSize(picture);
  button->setStyleSheet(QString("QPushButton{border:none;background:transparent;padding:%1px;}"
                                "QPushButton:pressed{background-image:url();background-color:%2;}")
                            .arg(inset)
                            .arg(ZQKitStyle::shade(ZQKitPalette::kWhite, 40)));
  return button;
}

QLabel *zqVideoLabel(QWidget *parent, const QFont &font, Qt::Alignment alignment) {
  auto *label = new QLabel(parent);
  label->setFont(font);
  label->setAlignment(alignment);
  zqSetRole(label, "onDark");
  return label;
}

// The casts cut towards zero: 10.9 becomes 10 and -10.5 becomes -10.
void zqVideoSetFrame(QWidget *view, const ZQPlayerRect &r) {
  if (view)
    view->setGeometry(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                      static_cast<int>(r.height));
}
