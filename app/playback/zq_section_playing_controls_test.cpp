#include "app/playback/zq_section_playing_controls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/kit/zq_kit_palette.h"

namespace {

using namespace zq_playback;

TEST(SectionPlayingControls, TheSpeedButtonsPicturesByCodeAndLayout) {
  struct Case {
    int32_t code;
    bool land;
    const char *normal, *selected, *disabled;
  };
  const Case cases[] = {
      {7, false, "multiple_4_normal", "multiple_4_selected", "multiple_4_disablel"},
      {8, false, "multiple_2_normal", "multiple_2_selected", "multiple_2_disablel"},
      {9, false, "multiple1_normal", "multiple1_selected", "multiple1_disablel"},
      {10, false, "multiple2_normal", "multiple2_selected", "multiple2_disablel"},
      {11, false, "multiple4_normal", "multiple4_selected", "multiple4_disablel"},
      {7, true, "multiple_4_normal_land", "multiple_4_selected_land", "multiple_4_disablel1"},
      {9, true, "multiple1_normal_land", "multiple1_selected_land", "multiple1_disablel1"},
      {11, true, "multiple4_normal_land", "multiple4_selected_land", "multiple4_disablel1"},
      {12, false, "", "", ""},
      {13, true, "", "", ""},
      {0, false, "", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.land ? " land" : ""));
    const ZQSectionSpeedPictures p = zqSectionSpeedPictures(c.code, c.land);
    EXPECT_EQ(p.normal, c.normal);
    EXPECT_EQ(p.selected, c.selected);
    EXPECT_EQ(p.disabled, c.disabled);
  }
}

TEST(SectionPlayingControls, EnabledFollowsTheSegmentAndSoundIsSelectedOnlyAtOneX) {
  struct Case {
    ZQSectionButtonInput in;  // enable, playing, speed, audio, landOrFull
    bool pause, video, sound;
    double alpha;
    std::optional<std::uint32_t> border;
  };
  const Case cases[] = {
      {{true, true, 9, true, false}, true, true, true, 1.0, std::nullopt},
      {{true, false, 9, true, false}, true, false, true, 0.7, std::nullopt},
      {{false, false, 9, false, true}, false, false, false, 0.7, ZQKitPalette::kFaint},
      {{true, true, 10, true, true}, true, true, false, 1.0, ZQKitPalette::kWhite},
      {{false, true, 9, false, true}, false, true, false, 1.0, ZQKitPalette::kWhite},
  };
  for (const Case &c : cases) {
    const ZQSectionButtonStates s = zqSectionButtonStates(c.in);
    SCOPED_TRACE(std::to_string(c.in.isSectionEnable) + std::to_string(c.in.isSectionPlaying) +
                 std::to_string(c.in.currentSpeed));
    EXPECT_EQ(s.pauseEnabled, c.pause);
    EXPECT_EQ(s.cameraEnabled, c.pause);
    EXPECT_EQ(s.videoEnabled, c.video);
    EXPECT_EQ(s.speedEnabled, c.video);
    EXPECT_EQ(s.soundEnabled, c.video);
    EXPECT_EQ(s.streamTakesTouches, c.video);
    EXPECT_DOUBLE_EQ(s.streamAlpha, c.alpha);
    EXPECT_EQ(s.streamBorder, c.border);
    EXPECT_EQ(s.soundSelected, c.sound);
  }
}

TEST(SectionPlayingControls, WhatTheSnapshotRecordAndSoundButtonsDo) {
  using Step = ZQSectionStep;
  struct Case {
    const char *name;
    ZQSectionDecision got;
    Step step;
    const char *toast;  // "" none
    bool warn;
  };
  const Case cases[] = {
      {"snapshot, no channel", zqSectionSnapshotDecision(false, 0, 0), Step::Refuse, "请添加设备！",
       true},
      {"snapshot, stream error", zqSectionSnapshotDecision(true, 1544, 0), Step::Refuse,
       "正在加载中，请稍后", true},
      {"snapshot, burst runs", zqSectionSnapshotDecision(true, 0, 2), Step::Ignore, "", false},
      {"snapshot", zqSectionSnapshotDecision(true, 0, 0), Step::Start, "", false},
      {"record, stream error", zqSectionRecordingDecision(103, 9, false), Step::Refuse,
       "正在加载中，请稍后", true},
      {"record at 2X", zqSectionRecordingDecision(0, 10, false), Step::Refuse,
       "倍速播放时不支持录像", false},
      {"record", zqSectionRecordingDecision(0, 9, false), Step::Start, "开始录像", false},
      {"record again", zqSectionRecordingDecision(0, 9, true), Step::Stop, "", false},
      {"sound, stream error", zqSectionSoundDecision(2287, 9, false), Step::Refuse,
       "正在加载中，请稍后", true},
      {"sound at 1/2X", zqSectionSoundDecision(0, 8, true), Step::Ignore, "", false},
      {"sound on", zqSectionSoundDecision(0, 9, false), Step::Start, "开始扬声器", false},
      {"sound off", zqSectionSoundDecision(0, 9, true), Step::Stop, "停止扬声器", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got.step, c.step);
    EXPECT_EQ(std::string(c.got.toast ? c.got.toast : ""), c.toast);
    EXPECT_EQ(c.got.warn, c.warn);
  }
}

}  // namespace
