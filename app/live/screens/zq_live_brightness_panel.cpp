/*
 * Shows and hides a strip with a slider over the live screen. The first dimming click builds the
 * strip and later clicks reuse it, so the slider's starting value is taken once. The portrait
 * layout places the strip again if it exists by then.
 */
#include "app/live/screens/zq_live_brightness_panel.h"

#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/zq_live_screen_layout.h"
#include "platform/foundation/logger.h"

namespace {

double brightnessOfScreen() { return 0.5; }

}  // namespace

double (*ZQLiveBrightnessPanel::screenBrightnessForTests)() = nullptr;

void ZQLiveBrightnessPanel::onDimmingButtonClickWithSelected(bool selected) {
  APP_LOG_INFO("dimming button %@", selected ? "on" : "off");
  if (!highView) creatChangeScreenHighView();
  highView->setVisible(selected);
  if (selected) highView->raise();
}

void ZQLiveBrightnessPanel::creatChangeScreenHighView() {
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  highView = new QWidget(screen_);
  highView->setObjectName("highView");
  highView->setAttribute(Qt::WA_StyledBackground);
  highView->setStyleSheet(ZQKitStyle::sheet("#highView { background: $groundSoft; }"));
  zq_live_layout::setViewColor(highView, ZQKitStyle::colour(ZQKitPalette::kGroundSoft));
  highView->setGeometry(zq_live_layout::toRect(zq_live::zqLiveBrightnessPanelFrame(p)));
  slider = new QSlider(Qt::Horizontal, highView);
  slider->setObjectName("brightnessSlider");
  slider->setRange(0, 1000);
  // A function set by a test takes the place of the fixed 0.5.
  const double brightness =
      (screenBrightnessForTests ? screenBrightnessForTests : brightnessOfScreen)();
  // A brightness from 0 to 1 is spread over 1000 steps, so 0.5 starts the slider at 500.
  slider->setValue(static_cast<int>(brightness * 1000));
  // Centred: in a strip 400 wide, the slider starts at x 100.
  slider->setGeometry((highView->width() - 200) / 2, 0, 200, highView->height());
  highView->show();
}

void ZQLiveBrightnessPanel::setPortraitFrame() {
  // Before the first dimming click there is no strip to place.
  if (!highView) return;
  highView->setGeometry(
      zq_live_layout::toRect(zq_live::zqLiveBrightnessPanelFrame(zq_live_layout::profile())));
  zq_live_layout::setViewColor(highView, ZQKitStyle::colour(ZQKitPalette::kGroundSoft));
}
