/*
 * Runs the playing gate, its warnings and the 1X rules through tables of plain inputs, with no
 * screen or player involved.
 */
#include "app/playback/zq_recordings_screen_controls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace zq_playback;

TEST(RecordingsScreenControls, TheGateRefusesEmptyLoadingAndPausedPanes) {
  // Each refusing row fails for one reason only: "no pane" still has status 1 and no cover, so
  // nothing but the missing pane can refuse it.
  struct Case {
    const char *name;
    ZQRecordingsGateInput in;
    ZQRecordingsGate gate;
  };
  // hasPane, cellStatus, coversHidden, isPause, allowPaused
  const Case cases[] = {
      {"no pane", {false, 1, true, false, true}, ZQRecordingsGate::NoChannel},
      {"empty pane", {true, 0, true, false, true}, ZQRecordingsGate::NoChannel},
      {"playing", {true, 1, true, false, false}, ZQRecordingsGate::Pass},
      {"a cover up", {true, 1, false, false, true}, ZQRecordingsGate::Loading},
      {"paused, pause refused", {true, 1, true, true, false}, ZQRecordingsGate::Loading},
      {"paused, pause allowed", {true, 1, true, true, true}, ZQRecordingsGate::Pass},
  };
  for (const Case &c : cases) EXPECT_EQ(zqRecordingsGate(c.in), c.gate) << c.name;
  // Wrapping in a string compares the text; two char pointers would compare addresses.
  EXPECT_EQ(std::string(zqRecordingsGateToast(ZQRecordingsGate::NoChannel)), "请添加设备！");
  EXPECT_EQ(std::string(zqRecordingsGateToast(ZQRecordingsGate::Loading)), "正在加载中，请稍后");
  EXPECT_EQ(zqRecordingsGateToast(ZQRecordingsGate::Pass), nullptr);
}

TEST(RecordingsScreenControls, OnlyOneXKeepsARecordingAndShowsTheSpeakerMark) {
  // The list covers both neighbours of 9 and also 0, so neither a range nor a default value passes
  // as 1X.
  for (int32_t speed : {7, 8, 9, 10, 11, 12, 0}) {
    const bool oneX = speed == 9;
    EXPECT_EQ(zqRecordingsSpeedKeepsRecording(speed), oneX) << speed;
    EXPECT_EQ(zqRecordingsSpeakerMarkShown(true, speed, true), oneX) << speed;
  }
  // At 1X, muted sound or a stopped pane is each enough to hide the mark.
  EXPECT_FALSE(zqRecordingsSpeakerMarkShown(false, 9, true));
  EXPECT_FALSE(zqRecordingsSpeakerMarkShown(true, 9, false));
}

}  // namespace
