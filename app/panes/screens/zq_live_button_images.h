#pragma once
// The live screen's per-state button pictures by name: a bundle picture, or
// with `theme` the current theme's picture of that name, else the screen's
// own drawn picture (zq_live_view_pictures.h). The name stays on
// the button (property "image.<state>", the state's number; 5 is selected
// and highlighted at once), so that the screen's tests read back which
// picture a state wears.

#include <QPushButton>
#include <string>

#include "app/kit/screens/zq_button_categories.h"

// Selected and highlighted at once: pictures for it are only recorded, the
// button shows its highlighted picture while held.
constexpr int kZQControlStateSelectedHighlighted = 5;

void zqLiveSetButtonImage(QPushButton *button, int state, const std::string &name,
                          bool theme = false);
inline void zqLiveSetButtonImage(QPushButton *button, ZQControlState state, const std::string &name,
                                 bool theme = false) {
  zqLiveSetButtonImage(button, static_cast<int>(state), name, theme);
}
// "" when none was set for the state.
std::string zqLiveButtonImage(const QPushButton *button, int state);
inline std::string zqLiveButtonImage(const QPushButton *button, ZQControlState state) {
  return zqLiveButtonImage(button, static_cast<int>(state));
}
