// The playback picker's event-type list on a host of its own: the ticks
// make the record-type code, the all-types button follows the four, and a
// list closed with nothing ticked opens again with everything ticked.
#include "app/pickers/screens/zq_live_camera_list_event_types_panel.h"

#include <gtest/gtest.h>

#include <QScrollArea>

namespace zq_live_camera_list_event_types_panel_test {

class CountingHost : public ZQLiveCameraListEventTypesPanel::Host {
 public:
  explicit CountingHost(int &toggles) : toggles_(toggles) {}
  void eventListToggled() override { ++toggles_; }

 private:
  int &toggles_;
};

class LiveCameraListEventTypesPanel : public ::testing::Test {
 protected:
  QWidget container_;
  int toggles_ = 0;
  ZQLiveCameraListEventTypesPanel panel_{&container_, std::make_unique<CountingHost>(toggles_)};
};

TEST_F(LiveCameraListEventTypesPanel, TheTicksMakeTheCodeAndTheAllButtonFollowsTheFour) {
  EXPECT_TRUE(panel_.allTypesSelected());
  EXPECT_EQ(panel_.recordType(), 1);
  struct Case {
    void (ZQLiveCameraListEventTypesPanel::*untick)();
    int32_t code;  // after this untick and the ones above it
  } cases[] = {{&ZQLiveCameraListEventTypesPanel::smartTypeButtonClick, 15},
               {&ZQLiveCameraListEventTypesPanel::normalTypeButtonClick, 9},
               {&ZQLiveCameraListEventTypesPanel::alarmMotionTypeButtonClick, 4},
               {&ZQLiveCameraListEventTypesPanel::alarmTypeButtonClick, 1}};
  for (const Case &c : cases) {
    (panel_.*c.untick)();
    EXPECT_FALSE(panel_.allTypesSelected());
    EXPECT_EQ(panel_.recordType(), c.code);
  }
  EXPECT_EQ(panel_.kinds(), ZQRecordKinds{});
  // Ticking the four back by hand ticks the all-types button too.
  for (QPushButton *b : panel_.typeButtonArrary()) b->click();
  EXPECT_TRUE(panel_.allTypesSelected());
  panel_.allTpyeButton->click();
  for (QPushButton *b : panel_.typeButtonArrary()) EXPECT_FALSE(b->isChecked());
  EXPECT_EQ(toggles_, 0) << "ticks leave the tree where it is";
}

TEST_F(LiveCameraListEventTypesPanel, AListLeftEmptyOpensWithEverythingTickedAndMovesTheTree) {
  panel_.layout(390, 700, 0, false);
  EXPECT_TRUE(panel_.alarmEventView->isHidden());
  panel_.allAlarmEventClick();
  EXPECT_TRUE(panel_.isOpen());
  EXPECT_FALSE(panel_.alarmEventView->isHidden());
  EXPECT_EQ(panel_.alarmImageView->property("image").toString(), "箭头下");
  EXPECT_EQ(toggles_, 1);
  panel_.allTpyeButton->click();
  EXPECT_FALSE(panel_.allTypesSelected());
  panel_.allAlarmEventButton->click();
  EXPECT_FALSE(panel_.isOpen());
  EXPECT_TRUE(panel_.alarmEventView->isHidden());
  EXPECT_EQ(panel_.alarmImageView->property("image").toString(), "箭头右");
  // Opened again with nothing ticked: everything is.
  panel_.allAlarmEventButton->click();
  EXPECT_TRUE(panel_.allTypesSelected());
  for (QPushButton *b : panel_.typeButtonArrary()) EXPECT_TRUE(b->isChecked());
  EXPECT_EQ(toggles_, 3);
  // In a short landscape container the list scrolls over its five rows.
  panel_.layout(844, 200, 44, true);
  EXPECT_EQ(panel_.alarmEventView->height(), 200 - 56);
  EXPECT_EQ(static_cast<QScrollArea *>(panel_.alarmEventView)->widget()->height(), 264);
  EXPECT_EQ(panel_.motionTypeButton->geometry(), QRect(15 + 44, 44, 844 - 2 * (15 + 44), 44));
}

}  // namespace zq_live_camera_list_event_types_panel_test
