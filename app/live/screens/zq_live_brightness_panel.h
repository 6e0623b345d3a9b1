#pragma once
// The live screen's brightness panel: the tab bar's dimming button shows a
// strip with a slider that starts at the screen's brightness. Main thread
// only.

#include <QSlider>
#include <QWidget>

#include "app/live/screens/zq_live_panel_commands.h"

class ZQLiveBrightnessPanel : public ZQLiveBrightnessCommands {
 public:
  // `screen` is the widget the strip is a child of.
  explicit ZQLiveBrightnessPanel(QWidget *screen) : screen_(screen) {}

  // The tab bar's dimming button.
  void onDimmingButtonClickWithSelected(bool selected);
  // Lays the strip out again for the portrait layout.
  void setPortraitFrame() override;

  QWidget *highView = nullptr;
  QSlider *slider = nullptr;
  // Tests: the screen's brightness the slider starts at.
  static double (*screenBrightnessForTests)();

 private:
  void creatChangeScreenHighView();
  QWidget *screen_;
};
