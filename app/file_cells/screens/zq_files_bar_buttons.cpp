/*
 * Builds the flat buttons of the grids' bars, which take no focus, so that clicking one leaves the
 * keyboard focus where it was. The bottom bar's buttons pair a picture with a title; the style
 * decides which picture and colour stand for the checked, pressed and disabled states.
 */
#include "app/file_cells/screens/zq_files_bar_buttons.h"

#include <QIcon>

#include "app/file_cells/screens/zq_files_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

QPushButton *zqFilesNavButton(QWidget *parent, const char *objectName, const char *titleKey) {
  auto *button = new QPushButton(localizedText(titleKey), parent);
  button->setObjectName(objectName);
  button->setFlat(true);
  button->setFocusPolicy(Qt::NoFocus);
  zqSetRole(button, "barButton");
  return button;
}

QPushButton *zqFilesBarButton(QWidget *parent, const char *objectName, const char *picture,
                              const char *titleKey, ZQFilesBarStyle style) {
  auto *button = new QPushButton(localizedText(titleKey), parent);
  button->setObjectName(objectName);
  const QSize side(22, 22);
  QString normal = QString(picture);
  // Derives the grey twin by name: "share_selected" gives "share_normal". A name without
  // "_selected" stays as it is, and both states then use the same picture.
  normal.replace("_selected", "_normal");
  QIcon icon;
  if (style == ZQFilesBarStyle::Toggle) {
    icon.addPixmap(zqGalleryPicture(normal, side), QIcon::Normal, QIcon::Off);
    icon.addPixmap(zqGalleryPicture(picture, side), QIcon::Normal, QIcon::On);
    // The Active picture applies while the button is unchecked, so it turns blue under the pointer
    // or a press before the checked state follows.
    icon.addPixmap(zqGalleryPicture(picture, side), QIcon::Active, QIcon::Off);
  } else {
    icon.addPixmap(zqGalleryPicture(picture, side), QIcon::Normal);
  }
  icon.addPixmap(zqGalleryPicture(normal, side), QIcon::Disabled);
  button->setIcon(icon);
  button->setIconSize(side);
  button->setFlat(true);
  button->setFocusPolicy(Qt::NoFocus);
  // The sheet's %1 is filled by arg() after sheet() has replaced the $ names, so sheet() has to
  // leave it in place.
  button->setStyleSheet(
      (style == ZQFilesBarStyle::Toggle
           ? ZQKitStyle::sheet(
                 "QPushButton { border: none; color: $secondaryText; font-size: $smallSize;"
                 " background: transparent; }"
                 "QPushButton:checked { color: $brightBlue; }"
                 "QPushButton:disabled { color: %1; }")
           : ZQKitStyle::sheet(
                 "QPushButton { border: none; color: $brightBlue; font-size: $smallSize;"
                 " background: transparent; }"
                 "QPushButton:disabled { color: %1; }"))
          .arg(ZQKitStyle::hex(ZQKitPalette::kBarButtonOff)));
  return button;
}
