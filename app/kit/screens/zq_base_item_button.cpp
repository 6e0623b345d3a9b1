#include "app/kit/screens/zq_base_item_button.h"

#include <QAbstractButton>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"

void ZQBaseItemButton::setCustomaryButton(QAbstractButton *button) {
  if (!button) return;
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  // Normal and pressed share the theme colour; disabled is a plain grey
  // with a lighter title. The radius clips the corners.
  button->setStyleSheet(
      ZQKitStyle::sheet("QAbstractButton { background-color: %1; border: none; "
                        "border-radius: $buttonRadius; }"
                        "QAbstractButton:pressed { background-color: %1; }"
                        "QAbstractButton:disabled { background-color: %2; "
                        "color: %3; }")
          .arg(theme, ZQKitStyle::hex(ZQKitPalette::kLine), ZQKitStyle::hex(ZQKitPalette::kFaint)));
  button->setEnabled(false);
}
