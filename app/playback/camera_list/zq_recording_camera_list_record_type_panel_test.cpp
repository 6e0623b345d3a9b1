// The recording picker's record-type panel on a host of its own: the ticks
// make the record-type code with the all-types button following the four,
// and a list opened with nothing ticked opens with everything ticked, the
// host told of each opening and closing.
#include "app/playback/camera_list/zq_recording_camera_list_record_type_panel.h"

#include <gtest/gtest.h>

#include <QTest>

namespace zq_recording_camera_list_record_type_panel_test {

class TogglesHost : public ZQRecordingCameraListRecordTypePanel::Host {
 public:
  explicit TogglesHost(std::vector<bool> &toggles) : toggles_(toggles) {}
  void recordTypePanelToggled(bool open) override { toggles_.push_back(open); }

 private:
  std::vector<bool> &toggles_;
};

class RecordingCameraListRecordTypePanel : public ::testing::Test {
 protected:
  QWidget container_;
  std::vector<bool> toggles_;
  ZQRecordingCameraListRecordTypePanel panel_{&container_, std::make_unique<TogglesHost>(toggles_)};
};

TEST_F(RecordingCameraListRecordTypePanel, TheTicksMakeTheCodeAndTheAllButtonFollowsTheFour) {
  EXPECT_TRUE(panel_.allTpyeButton->isChecked());
  EXPECT_EQ(panel_.recordType(), 1);
  struct Case {
    void (ZQRecordingCameraListRecordTypePanel::*untick)();
    int32_t code;  // after this untick and the ones above it
  } cases[] = {{&ZQRecordingCameraListRecordTypePanel::alarmTypeButtonClick, 13},
               {&ZQRecordingCameraListRecordTypePanel::normalTypeButtonClick, 6},
               {&ZQRecordingCameraListRecordTypePanel::alarmMotionTypeButtonClick, 3},
               {&ZQRecordingCameraListRecordTypePanel::smartTypeButtonClick, 1}};
  for (const Case &c : cases) {
    (panel_.*c.untick)();
    EXPECT_FALSE(panel_.allTpyeButton->isChecked());
    EXPECT_EQ(panel_.recordType(), c.code);
  }
  EXPECT_EQ(panel_.kinds(), ZQRecordKinds{});
  // The four ticked back by mouse tick the all-types button too.
  for (QPushButton *b : panel_.typeButtonArrary()) QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(panel_.allTpyeButton->isChecked());
  EXPECT_EQ(panel_.recordType(), 1);
  QTest::mouseClick(panel_.allTpyeButton, Qt::LeftButton);
  for (QPushButton *b : panel_.typeButtonArrary()) EXPECT_FALSE(b->isChecked());
  EXPECT_TRUE(toggles_.empty()) << "ticks leave the tree where it is";
}

TEST_F(RecordingCameraListRecordTypePanel, AListOpenedWithNothingTickedOpensWithEverythingTicked) {
  panel_.layout(390, 0);
  EXPECT_TRUE(panel_.alarmEventView->isHidden());
  panel_.allTpyeButtonClick();  // nothing ticked
  QTest::mouseClick(panel_.recordTypeButton, Qt::LeftButton);
  EXPECT_TRUE(panel_.isOpen());
  EXPECT_FALSE(panel_.alarmEventView->isHidden());
  EXPECT_EQ(panel_.alarmEventImageView->property("image").toString(), "箭头下");
  EXPECT_TRUE(panel_.allTpyeButton->isChecked());
  for (QPushButton *b : panel_.typeButtonArrary()) EXPECT_TRUE(b->isChecked());
  // Closed, the choice stays.
  panel_.smartTypeButtonClick();
  panel_.allAlarmEventClick();
  EXPECT_FALSE(panel_.isOpen());
  EXPECT_TRUE(panel_.alarmEventView->isHidden());
  EXPECT_EQ(panel_.alarmEventImageView->property("image").toString(), "箭头右");
  EXPECT_EQ(panel_.recordType(), 15);  // all but smart
  EXPECT_EQ(toggles_, (std::vector<bool>{true, false}));
  // The rows keep the head bar's inset; the list's five rows fill 56 to 276.
  panel_.layout(844, 44);
  EXPECT_EQ(panel_.recordTypeButton->geometry(), QRect(0, 0, 844, 55));
  EXPECT_EQ(panel_.alarmEventView->geometry(), QRect(0, 56, 844, 220));
  EXPECT_EQ(panel_.motionTypeButton->geometry(), QRect(15 + 44, 44, 844 - 2 * (15 + 44), 44));
  EXPECT_EQ(panel_.alarmEventImageView->x(), 844 - 44 - 15 - 20);
}

}  // namespace zq_recording_camera_list_record_type_panel_test
