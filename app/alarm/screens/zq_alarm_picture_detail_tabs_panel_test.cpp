// The two-picture tabs against a host of their own: each tab checks itself
// and hands its picture over, the first the first picture and the second
// the last; without pictures a tab still reloads, with nothing chosen.
#include "app/alarm/screens/zq_alarm_picture_detail_tabs_panel.h"

#include <gtest/gtest.h>

using namespace zqalarm;

namespace zq_alarm_picture_detail_tabs_panel_test {

struct FakeHost : ZQAlarmPictureDetailTabsPanel::Host {
  ZQPagerItems items;
  std::vector<std::optional<ZQPagerItem>> chosen;
  const ZQPagerItems &pictures() override { return items; }
  void tabChosen(const ZQPagerItem *picture) override {
    chosen.push_back(picture ? std::optional(*picture) : std::nullopt);
  }
};

TEST(AlarmPictureDetailTabsPanel, EachTabChecksItselfAndHandsItsPictureOver) {
  QWidget bar;
  auto owned = std::make_unique<FakeHost>();
  FakeHost &host = *owned;
  ZQAlarmPictureDetailTabsPanel panel(std::move(owned));
  panel.build(&bar);
  EXPECT_EQ(panel.pictureTypeView->parentWidget(), &bar);
  host.items = {ZQPagerItem::picture({1}), ZQPagerItem::picture({2})};

  panel.pictureButton->click();
  EXPECT_TRUE(panel.pictureButton->isChecked());
  EXPECT_FALSE(panel.gifButton->isChecked());
  EXPECT_EQ(panel.tab(), ZQPictureTab::Last);
  ASSERT_EQ(host.chosen.size(), 1u);
  EXPECT_EQ(host.chosen[0]->bytes, std::vector<uint8_t>{2});

  panel.gifButton->click();
  EXPECT_TRUE(panel.gifButton->isChecked());
  EXPECT_FALSE(panel.pictureButton->isChecked());
  EXPECT_EQ(panel.tab(), ZQPictureTab::First);
  ASSERT_EQ(host.chosen.size(), 2u);
  EXPECT_EQ(host.chosen[1]->bytes, std::vector<uint8_t>{1});

  // A page change goes back to the first tab; without pictures a tab
  // chooses nothing but is still answered.
  panel.pictureButton->click();
  panel.resetTab();
  EXPECT_EQ(panel.tab(), ZQPictureTab::First);
  host.items.clear();
  panel.pictureButton->click();
  ASSERT_EQ(host.chosen.size(), 4u);
  EXPECT_FALSE(host.chosen[3].has_value());
}

}  // namespace zq_alarm_picture_detail_tabs_panel_test
