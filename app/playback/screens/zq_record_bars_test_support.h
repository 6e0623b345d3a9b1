#pragma once
// What the tests of the recordings screen's small views share: a shown key
// window of a screen shape (its points and its display mode's pixels), a
// fresh tool set for the views, and frames read back as points.

#include <gtest/gtest.h>

#include <QSize>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/screens/zq_record_button.h"
#include "platform/ui/screen_metrics.h"

namespace record_bars_test {

struct Shape {
  QSize points;
  std::optional<QSize> mode;  // none: the screen answers no mode
};
inline const Shape kNotchedPortrait{{390, 844}, QSize(1170, 2532)};
inline const Shape kNotchedLandscape{{844, 390}, QSize(1170, 2532)};
inline const Shape kPlainPortrait{{375, 667}, QSize(750, 1334)};
inline const Shape kPlainLandscape{{667, 375}, QSize(750, 1334)};
inline const Shape kTabletPortrait{{1024, 1366}, QSize(2048, 2732)};

class RecordBarsTest : public ::testing::Test {
 protected:
  void SetUp() override { renewSet(); }
  void TearDown() override {
    window_.reset();
    set_.reset();
    zqkit::setKeyWindow(nullptr);
    platform::ui::ScreenMetrics::clearModePixelSize();
    zqSetVideoLandScreen(false);
    zqSetVideoFullScreen(false);
  }
  // The key window, shown, of `shape`; the views under test go in it.
  QWidget &screen(const Shape &shape) {
    window_.reset();
    window_ = std::make_unique<QWidget>();
    window_->resize(shape.points);
    zqkit::setKeyWindow(window_.get());
    platform::ui::ScreenMetrics::setModePixelSize(shape.mode);
    window_->show();
    return *window_;
  }
  // The tool set the views under test are handed; a fresh one.
  ZQrecordButton &set() { return *set_; }
  ZQrecordButton *tools() { return set_.get(); }
  void renewSet() { set_ = std::make_shared<ZQrecordButton>(); }

 private:
  std::unique_ptr<QWidget> window_;
  std::shared_ptr<ZQrecordButton> set_;
};

}  // namespace record_bars_test
