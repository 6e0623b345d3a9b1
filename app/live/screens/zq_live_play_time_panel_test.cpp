// The live screen's play-time panel on a host of its own: the play-time
// tool outlives every screen, and its blocks reach a panel only while the
// panel is there.
#include <gtest/gtest.h>

#include "app/live/screens/zq_live_play_time_panel.h"
#include "app/live/screens/zq_live_panel_links_test_support.h"
#include "app/panes/screens/zq_play_time_alert_controller.h"
#include "app/panes/zq_play_time_alert_tool.h"

namespace zq_live_play_time_panel_test {

struct Calls {
  int pageStarts = 0, noticeAsks = 0;
};

class FakePlayTimeHost : public ZQLivePlayTimePanel::Host {
 public:
  explicit FakePlayTimeHost(platform::ui::ViewController *screen) : screen_(screen) {}
  platform::ui::ViewController &screen() override { return *screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return nullptr; }

 private:
  platform::ui::ViewController *screen_;
};

class LivePlayTimePanelTest : public ::testing::Test {
 protected:
  void SetUp() override { screen_.resize(390, 844); }
  void TearDown() override {
    ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
    tool.dismissAlertController();
    tool.clearAllBlock();
    tool.resetTime();
  }
  platform::ui::ViewController screen_;
  std::shared_ptr<Calls> calls_ = std::make_shared<Calls>();
  // The page's starts and the asks for the launch prompts' notice are
  // counted.
  struct Counting : zq_live_panel_links_test::FakeCommands {
    std::shared_ptr<Calls> counts;
    void playCurrentPage() override { ++counts->pageStarts; }
    QWidget *pendingNotice() const override {
      ++counts->noticeAsks;
      return nullptr;
    }
  };
  struct Links : zq_live_panel_links_test::FakeLinks {
    Counting counting;
    explicit Links(std::shared_ptr<Calls> calls) {
      counting.counts = std::move(calls);
      links.page = &counting;
      links.launch = &counting;
    }
  } links_{calls_};
};

// While the panel is there the warning is presented over the screen and a
// resume starts the page; once it is gone the blocks it left reach nothing.
TEST_F(LivePlayTimePanelTest, TheToolsBlocksReachNothingOfAPanelGone) {
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  auto panel = std::make_unique<ZQLivePlayTimePanel>(std::make_unique<FakePlayTimeHost>(&screen_),
                                                     links_.links);
  panel->initPlayTimeCount();
  ASSERT_TRUE(tool.showAlert);
  tool.showAlert(tool.closeAlertController());
  EXPECT_TRUE(dynamic_cast<ZQPlayTimeAlertController *>(screen_.presentedViewController()));
  tool.resumeBlock();
  EXPECT_EQ(calls_->pageStarts, 1);
  screen_.dismissViewControllerAnimated(false);

  panel.reset();
  const int asks = calls_->noticeAsks;
  tool.showAlert(tool.closeAlertController());
  tool.closeBlock(tool.resumeAlertController());
  tool.resumeBlock();
  tool.confirmBlock();
  tool.cancelBlock();
  EXPECT_EQ(screen_.presentedViewController(), nullptr);
  EXPECT_EQ(calls_->pageStarts, 1);
  EXPECT_EQ(calls_->noticeAsks, asks);
}

}  // namespace zq_live_play_time_panel_test
