// The recording player's file actions over a screen pushed above the files
// manager: a confirmed delete leaves for the files manager, a refused
// photo-album permission asks nothing, a granted one asks before the
// export, and with no files manager below a confirmed delete stays; the
// share sheet's anchor sits over the share button in use on a large tablet
// only.
#include "app/files/screens/zq_video_file_actions_panel.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

#include "app/files/screens/files_screens.h"
#include "app/files/screens/zq_files_manager_view_controller.h"
#include "app/files/zq_video_player_rules.h"
#include "app/foundation/zq_photo_album.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/main_queue.h"

namespace zq_video_file_actions_panel_test {

// Stands in for the permission system: it answers a photo request at once, inside the call, with
// whatever `status` the test has set, and counts the requests. Capture access is always refused.
class Photos : public ZQPermissionSystem {
 public:
  void requestCaptureAccess(bool, std::function<void(bool)> answer) override { answer(false); }
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                 std::function<void(int)> answer) override {
    ++requests;
    answer(status);
  }
  int locationAuthorizationStatus() override { return 0; }
  int locationAccuracyAuthorization() override { return 0; }
  void openApplicationSettings() override {}
  int status = 0, requests = 0;
};

// Answers from plain fields that a test can change between calls, so one panel can be seen as on a
// phone, on a tablet and turned.
class Host : public ZQVideoFileActionsPanel::Host {
 public:
  ZQFileBean file() override { return bean; }
  platform::ui::ViewController *screen() override { return shown; }
  bool largeTablet() override { return tablet; }
  bool landscape() override { return turned; }
  // A fixed frame away from the tool bar's button, so the anchor's two places can't be confused.
  QRect headerShareButtonFrame() override { return {600, 0, 50, 50}; }
  int screenHeight() override { return 1366; }
  ZQFileBean bean;
  platform::ui::ViewController *shown = nullptr;
  bool tablet = false, turned = false;
};

class VideoFileActionsPanel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerFilesScreens(); }
  void SetUp() override {
    ZQPermissionAccess::setSystem(photos_);
    ZQPermissionAccess::setAlertPresenter(nullptr);
    // The path names no real file, so a confirmed delete has nothing on disk to remove.
    host_.bean.path = "/nonexistent/2024-03-10 10-20-30-000.mp4";
    host_.bean.fileName = "2024-03-10 10-20-30-000.mp4";
    host_.bean.isVideo = true;
  }
  void TearDown() override {
    // The panel goes first, while the screen that holds its widgets and the host it refers to are
    // still alive. The permission system is put back last.
    panel_.reset();
    nav_.reset();
    ZQPermissionAccess::setSystem(nullptr);
  }
  // The screen on the stack, above the files manager when `withFiles`.
  void open(bool withFiles) {
    nav_ = std::make_unique<ZQBaseNavigationController>();
    nav_->resize(375, 812);
    nav_->show();
    if (withFiles) nav_->pushViewController(new ZQFilesManagerViewController, false);
    auto *screen = new ZQBaseViewController;
    nav_->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    host_.shown = screen;
    // The panel is built on the loaded screen, which is also the one the host reports, so the
    // lookup from host_.screen() finds this stack.
    panel_ = std::make_unique<ZQVideoFileActionsPanel>(host_, screen);
    pump();
  }
  void pump() {
    // The condition is never true, so the main queue runs for the full 0.05 s and work posted to
    // it gets its turn.
    platform::mainQueue()->runUntil([] { return false; }, 0.05);
  }

  std::shared_ptr<Photos> photos_ = std::make_shared<Photos>();
  Host host_;
  std::unique_ptr<ZQBaseNavigationController> nav_;
  std::unique_ptr<ZQVideoFileActionsPanel> panel_;
};

TEST_F(VideoFileActionsPanel, AConfirmedDeleteLeavesForTheFilesManagerAndTheExportAsksFirst) {
  open(true);
  // Refused, the export asks nothing.
  photos_->status = 2;
  panel_->exportButton->click();
  // The question would come through the main queue, so the queue has to run before its absence
  // means anything.
  pump();
  EXPECT_EQ(photos_->requests, 1);
  EXPECT_FALSE(panel_->exportAlert);
  photos_->status = ZQPermissionSystem::kAuthorized;
  panel_->exportButton->click();
  // Even a granted answer given at once shows the question later, from the main queue, so the test
  // waits for it instead of checking straight after the click.
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return panel_->exportAlert != nullptr; }, 10));
  EXPECT_EQ(panel_->exportAlert->text(),
            QString::fromStdString(ZQPhotoAlbum::exportQuestion(false, true)));
  EXPECT_EQ(panel_->exportAlert->buttons().size(), 2);

  panel_->deleteButton->click();
  // The delete question needs no permission and is made inside the click, so there is nothing to
  // wait for.
  ASSERT_TRUE(panel_->deleteAlert);
  EXPECT_EQ(panel_->deleteAlert->text(), "确认删除？");
  // Answer 0 returns before the file is touched, and the screen stays on top; only 1 deletes and
  // pops.
  panel_->deleteAlertClicked(0);
  EXPECT_EQ(nav_->topViewController(), host_.shown);
  panel_->deleteAlertClicked(1);
  pump();
  EXPECT_TRUE(dynamic_cast<ZQFilesManagerViewController *>(nav_->topViewController()));
}

TEST_F(VideoFileActionsPanel, WithNoFilesManagerBelowAConfirmedDeleteStays) {
  open(false);
  // Both answers look for the files manager and find none: the export does nothing, and the delete
  // returns before its pop.
  panel_->exportAlertClicked(1);
  panel_->deleteAlertClicked(1);
  pump();
  EXPECT_EQ(nav_->topViewController(), host_.shown);
}

TEST_F(VideoFileActionsPanel, OnlyALargeTabletsShareSheetHasAnAnchorOverTheButtonInUse) {
  open(true);
  // Places the tool bar first, as the anchor is worked out from the share button's x and the bar's
  // height.
  panel_->place(ZQVideoPlayerRules::portrait(1024, 1366, ZQPlayerScreenClass::LargeTablet));
  panel_->updateSourceView();
  EXPECT_FALSE(panel_->sourceView);
  host_.tablet = true;
  panel_->updateSourceView();
  ASSERT_TRUE(panel_->sourceView);
  EXPECT_EQ(panel_->sourceView->parentWidget(), host_.shown);
  // The bar is 69 high in this layout, so the anchor sits at 1366 - 69 = 1297, level with the
  // bar's top.
  EXPECT_EQ(panel_->sourceView->geometry(), QRect(panel_->shareButton->x(), 1366 - 69, 49, 49));
  host_.turned = true;
  panel_->updateSourceView();
  // The same anchor is moved to the header's button, whose frame is used as given.
  EXPECT_EQ(panel_->sourceView->geometry(), QRect(600, 0, 50, 50));
}

}  // namespace zq_video_file_actions_panel_test
