/*
 * Colours a bar button's held-down state from the theme, once, as each constructor ends; a button
 * already made keeps its colour when the theme changes later.
 */
#include "app/kit/screens/zq_base_navigation_button.h"

#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/zq_theme_manager.h"

ZQBaseNavigationButton::ZQBaseNavigationButton(QWidget *parent) : QPushButton(parent) {
  applyTheme();
}

ZQBaseNavigationButton::ZQBaseNavigationButton(const QRect &frame, QWidget *parent)
    : QPushButton(parent) {
  setGeometry(frame);
  applyTheme();
}

void ZQBaseNavigationButton::applyTheme() {
  const char *key = ZQThemeManager::sharedInstance().shouldUseRemoteTheme()
                        ? "navigation.backgroundcolor.portrait"
                        : "navigation.button.highlighted.color";
  // No picture is named, so only a colour is passed, for the highlighted state alone.
  ZQButtonCategory::setImageWithName(this, std::nullopt, themeColorWithName(key),
                                     ZQControlState::Highlighted);
}
