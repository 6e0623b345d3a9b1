#pragma once
// The recordings screen as the app holds it: the root of the recordings
// section's navigation stack, the side menu's content, in a shown window of
// one of the three screen shapes that turns as the app's window rule
// allows (upright only while full screen is on). The stack and the
// container belong to the window.

#include <QCoreApplication>
#include <QVBoxLayout>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/playback/recordings/zq_recordings_grid_test_support.h"
#include "platform/ui/orientation_rules.h"
#include "platform/ui/side_menu_container.h"

namespace recordings_panels_test {

using recordings_grid_test::Pane;
using recordings_grid_test::Shape;

class RecordingsPanelsTest : public recordings_grid_test::RecordingsGridTest {
 protected:
  void SetUp() override {
    RecordingsGridTest::SetUp();
    zq_live_orientation::forgetDeviceOrientation();
    platform::ui::OrientationRules::setWindowRule([] {
      return zqVideoFullScreen() ? platform::ui::kMaskPortrait
                                 : platform::ui::kMaskAllButUpsideDown;
    });
  }
  void TearDown() override {
    platform::ui::OrientationRules::setWindowRule(nullptr);
    zq_live_orientation::forgetDeviceOrientation();
    RecordingsGridTest::TearDown();
  }

  // The shown screen on `shape`, landscape when `land`; what showing asked
  // of the model forgotten.
  ZQRecordingsViewController &stackedScreen(const Shape &shape, bool land = false) {
    using platform::ui::Orientation;
    platform::ui::ScreenMetrics::setModePixelSize(shape.pixels);
    const QSize size = land ? shape.points.transposed() : shape.points;
    screen_.reset();
    window_ = std::make_unique<QWidget>();
    window_->resize(size);
    zqkit::setKeyWindow(window_.get());
    platform::ui::ScreenMetrics::setStatusBarOrientation(land ? Orientation::LandscapeRight
                                                              : Orientation::Portrait);
    auto *layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    container_ = new platform::ui::SideMenuContainer(window_.get());
    layout->addWidget(container_);
    container_->setMenuViewController(new platform::ui::ViewController);
    nav_ = new ZQBaseNavigationController;
    stacked_ = new ZQRecordingsViewController;
    nav_->pushViewController(stacked_, false);
    container_->setContentViewController(nav_);
    window_->show();
    QCoreApplication::processEvents();
    stacked_->views.collectionView()->reloadData();
    model_->clearCalls();
    return *stacked_;
  }

  // The selected pane holds a recorder's channel and shows its picture
  // (both covers down), played from `at`.
  Pane playingPane(double at = 1.7e9) {
    bindPanes(1);
    const Pane pane = this->pane(0);
    pane->selectDate = at;
    pane->selectTime = ZQPublicUtil::getGregorianTimeStructWithDate(at);
    stacked_->views.collectionView()->reloadData();
    ZQLiveCollectionViewCell *cell = stacked_->views.collectionView()->cellForItem(0);
    cell->coverView->hide();
    cell->coverView3->hide();
    return pane;
  }

  platform::ui::SideMenuContainer *container_ = nullptr;
  ZQBaseNavigationController *nav_ = nullptr;
  ZQRecordingsViewController *stacked_ = nullptr;
};

}  // namespace recordings_panels_test
