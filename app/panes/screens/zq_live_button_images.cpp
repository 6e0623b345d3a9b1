/*
 * Gives a button its picture for one control state and keeps the picture's name in a property of
 * the button, which the getter reads back under the same key.
 */
#include "app/panes/screens/zq_live_button_images.h"

#include <algorithm>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_view_pictures.h"

namespace {
// States without a case of their own, 3 among them, share the key of 5.
const char *imageProperty(int state) {
  switch (state) {
    case 0: return "image.0";
    case 1: return "image.1";
    case 2: return "image.2";
    case 4: return "image.4";
    default: return "image.5";
  }
}
}  // namespace

void zqLiveSetButtonImage(QPushButton *button, int state, const std::string &name, bool theme) {
  if (!button) return;
  // Recorded before the picture is looked up, so the name reads back even if no picture is found.
  button->setProperty(imageProperty(state), QString::fromStdString(name));
  if (state == kZQControlStateSelectedHighlighted) return;
  QPixmap picture = theme ? themeImageWithName(QString::fromStdString(name))
                          : ::imageNamed(QString::fromStdString(name));
  if (picture.isNull()) {
    // The drawn pictures come at their own size (44 or 30 points), which the
    // button's icon takes, bounded by the button once it has a size.
    picture = zqLiveViewPicture(name);
    if (!picture.isNull()) {
      QSize icon = picture.deviceIndependentSize().toSize();
      const int side = std::min(button->width(), button->height());
      // A drawn picture of 44 on a button of 30 by 40 gets an icon of 30 by 30.
      if (!button->size().isEmpty() && side < icon.width()) icon = QSize(side, side);
      button->setIconSize(icon);
    }
  }
  ZQButtonCategory::setImage(button, picture, static_cast<ZQControlState>(state));
}

std::string zqLiveButtonImage(const QPushButton *button, int state) {
  if (!button) return {};
  return button->property(imageProperty(state)).toString().toStdString();
}
