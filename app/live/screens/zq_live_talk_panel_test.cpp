// The live screen's talk panel on a host of its own: what reaches a panel
// that is gone before the screen's widgets and the worker's answers.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_talk_panel.h"
#include "app/live/screens/zq_live_panel_links_test_support.h"
#include "app/live/screens/zq_live_view_talk_test_support.h"
#include "app/shell/zq_app_delegate.h"

namespace zq_live_talk_panel_test {

using live_talk_test::Device;

struct Counts {
  int barUpdates = 0;
};

class FakeTalkHost : public ZQLiveTalkPanel::Host {
 public:
  FakeTalkHost(QWidget *screen, std::shared_ptr<Counts> counts)
      : screen_(screen), counts_(std::move(counts)) {}
  QWidget *panelParent() override { return screen_; }
  platform::ui::ViewController *presenter() override { return nullptr; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return nullptr; }

 private:
  QWidget *screen_;
  std::shared_ptr<Counts> counts_;
};

class LiveTalkPanelTest : public live_talk_test::LiveTalkTest {
 protected:
  // The screen state the panel reads, as its screen's would be.
  zq_live::ZQLiveScreenState state_;
  zq_live::ZQLiveScreenState::Token observing_ = 0;
  std::unique_ptr<ZQLiveTalkPanel> makePanel() {
    screenWidget_.resize(390, 844);
    // The bar's refresh is heard where the screen's tools' state hears it.
    if (!observing_)
      observing_ = state_.observe([counts = counts_](zq_live::ZQLiveStateChange change) {
        if (change == zq_live::ZQLiveStateChange::PaneTools) ++counts->barUpdates;
      });
    return std::make_unique<ZQLiveTalkPanel>(
        std::make_unique<FakeTalkHost>(&screenWidget_, counts_), state_, links_.links);
  }
  // No pane selected, no talk button or grid; the grid's marks and reloads
  // go nowhere.
  zq_live_panel_links_test::FakeLinks links_;
  QWidget screenWidget_;
  std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
};

// The chooser's table slides away with its panel after the close: a panel
// destroyed meanwhile is no longer the table's source of rows.
TEST_F(LiveTalkPanelTest, AChooserSlidingAwayAsksNothingOfAPanelGone) {
  onlineRecorder(1, 0, nullptr);
  auto panel = makePanel();
  panel->showVoiceIntercomSelectView();
  QPointer<platform::ui::TableView> table = panel->voiceIntercomTableView;
  ASSERT_TRUE(table);
  EXPECT_EQ(table->numberOfRowsInSection(0), 1);
  panel->dismissVoiceIntercomSelectView();
  EXPECT_EQ(panel->voiceIntercomTableView, nullptr);
  panel.reset();
  ASSERT_TRUE(table);
  table->reloadData();
  EXPECT_EQ(table->numberOfRowsInSection(0), 0);
}

// A close the app asked for ends on the worker; its answer, and the
// shell's way to the panel, find a panel gone.
TEST_F(LiveTalkPanelTest, ACloseAnsweredAfterThePanelIsGoneReachesNothing) {
  const Device a = onlineRecorder(1, 0, nullptr);
  ASSERT_TRUE(manager_->startVoiceIntercomWithDeviceInfo(a, nullptr));
  auto panel = makePanel();
  panel->setCloseVoiceDelegate();
  ASSERT_NE(ZQAppDelegate::sharedAppDelegate().delegate(), nullptr);
  int called = 0;
  panel->closeCollectionCellVoiceIntercomState([&] { ++called; });
  panel.reset();
  settle();
  EXPECT_FALSE(manager_->hasOpenVoiceIntercome());
  EXPECT_EQ(called, 0);
  EXPECT_EQ(counts_->barUpdates, 0);
  EXPECT_EQ(ZQAppDelegate::sharedAppDelegate().delegate(), nullptr);
}

}  // namespace zq_live_talk_panel_test
