// The local recording player under Xvfb as the app itself chooses how to
// draw: on the software GL driver its picture is drawn on the CPU, with no
// GL widget anywhere in the window.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "app/files/screens/files_screens.h"
#include "app/files/screens/zq_video_picture_panel.h"
#include "app/files/screens/zq_video_view_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/playback/zq_mp4_model.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/video_drawing.h"
#include "player/core/player_sdk_func.h"

namespace zq_video_view_controller_gltest {

// The choice left to the driver for the test's length.
struct AutomaticDrawing {
  // Empty means the variable was not set at all, which is kept apart from set to an empty text.
  // The value is copied, as getenv's pointer need not outlive the unsetenv.
  std::optional<std::string> was;
  AutomaticDrawing() {
    if (const char *old = std::getenv("TALVEX_VIDEO_DRAWING")) was = old;
    unsetenv("TALVEX_VIDEO_DRAWING");
    // Reset after the variable has changed, here and in the destructor, so a choice made under the
    // old value is not kept.
    platform::ui::resetPaneDrawing();
  }
  ~AutomaticDrawing() {
    // When nothing was saved the variable simply stays unset, as it was found.
    if (was) setenv("TALVEX_VIDEO_DRAWING", was->c_str(), 1);
    platform::ui::resetPaneDrawing();
  }
};

}  // namespace zq_video_view_controller_gltest

TEST(VideoScreenSoftwareGl, ARecordingIsDrawnOnTheCpuWithNoGlWidgetInTheWindow) {
  // Declared first so that it is destroyed last, also when an ASSERT leaves the test early.
  zq_video_view_controller_gltest::AutomaticDrawing automatic;
  ASSERT_EQ(platform::ui::paneDrawing(), platform::ui::PaneDrawing::Cpu);
  ASSERT_TRUE(TQPlayer_Init());
  registerFilesScreens();
  {
    // The inner block ends the window's life before TQPlayer_Cleanup() runs.
    ZQBaseNavigationController nav;
    nav.resize(640, 480);
    nav.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav, 30000));
    auto *player = dynamic_cast<ZQVideoViewController *>(
        platform::ui::ScreenRegistry::make("ZQVideoViewController"));
    ASSERT_TRUE(player);
    ZQFileBean bean;
    // No such file exists, so the white seen later can only come from the test's own bytes.
    bean.path = "/nonexistent/2024-03-10 10-20-30-000.mp4";
    bean.fileName = "2024-03-10 10-20-30-000.mp4";
    bean.isVideo = true;
    player->setFileBean(bean);
    nav.pushViewController(player, false);
    player->loadViewIfNeeded();
    ASSERT_NE(player->picture->playerView, nullptr);
    EXPECT_EQ(player->picture->playerView->renderer(), nullptr);
    EXPECT_NE(player->picture->playerView->cpuView(), nullptr);

    // A white 640x360 picture in the record, as the decoder leaves it.
    ZQPlayDataBean &record = *player->Mp4Model->PlayData();
    {
      // The block lets go of the lock before the draw below: the picture panel only tries the lock
      // and would skip the picture if it were held.
      std::lock_guard<std::mutex> hold(record.lock);
      record.picWith = 640;
      record.picHeight = 360;
      // Luma 235 is white in video range and chroma 128 is no colour. Y takes 640 * 360 = 230400
      // bytes, U and V a quarter each, 57600.
      std::memset(record.pucDataY(), 235, 640 * 360);
      std::memset(record.pucDataU(), 128, 640 * 360 / 4);
      std::memset(record.pucDataV(), 128, 640 * 360 / 4);
      record.hasVideoData = true;
    }
    player->updateScreenYUVData();
    // No events run between the filling and this check, so a playback tick can't add a draw.
    EXPECT_EQ(player->picture->drawCount(), 1);
    const QPoint centre =
        player->picture->playerView->mapTo(&nav, player->picture->playerView->rect().center());
    QImage shown;
    const bool white = platform::ui::pumpUntil(
        [&] {
          shown = QGuiApplication::primaryScreen()->grabWindow(nav.winId()).toImage();
          // An empty or smaller grab fails the contains test before pixel() is asked. Video white
          // 235 widens to (235 - 16) * 255 / 219 = 255, while left unwidened it would stay below
          // 240 and fail.
          return shown.rect().contains(centre) && qGray(shown.pixel(centre)) > 240;
        },
        30.0);
    EXPECT_TRUE(white) << centre.x() << "," << centre.y();
    EXPECT_TRUE(nav.findChildren<QOpenGLWidget *>().isEmpty());
  }
  TQPlayer_Cleanup();
}
