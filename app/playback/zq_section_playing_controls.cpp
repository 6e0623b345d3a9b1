/*
 * Decides what the section playback controls show and how a press on them is answered, working
 * only from the values passed in. Each decision function runs its checks in order and returns at
 * the first that applies, so the order of the checks sets which answer wins.
 */
#include "app/playback/zq_section_playing_controls.h"

#include "app/kit/zq_kit_palette.h"
#include "app/playback/zq_playback_speed.h"

namespace zq_playback {

namespace {

constexpr const char *kSectionLoadingToast = "正在加载中，请稍后";

}  // namespace

ZQSectionSpeedPictures zqSectionSpeedPictures(int32_t code, bool land) {
  // A code without a speed entry yields an empty result, so callers must cope with blank picture
  // names.
  const ZQPlaybackSpeed *speed = zqPlaybackSpeedOf(code);
  if (!speed) return {};
  const std::string stem = speed->stem;
  // The third name ends in _disablel1 and not in _land, so it can't be built from the shared
  // suffix.
  if (land) return {stem + "_normal_land", stem + "_selected_land", stem + "_disablel1"};
  return {stem + "_normal", stem + "_selected", stem + "_disablel"};
}

ZQSectionButtonStates zqSectionButtonStates(const ZQSectionButtonInput &in) {
  ZQSectionButtonStates out;
  // With isSectionEnable true and isSectionPlaying false, pause and camera stay enabled while the
  // other buttons are off and the stream is drawn at 0.7.
  out.pauseEnabled = out.cameraEnabled = in.isSectionEnable;
  out.videoEnabled = out.soundEnabled = out.speedEnabled = in.isSectionPlaying;
  out.streamTakesTouches = in.isSectionPlaying;
  out.streamAlpha = in.isSectionPlaying ? 1.0 : 0.7;
  // Otherwise streamBorder keeps the default of its struct.
  if (in.landOrFull)
    out.streamBorder = in.isSectionPlaying ? ZQKitPalette::kWhite : ZQKitPalette::kFaint;
  // isPlayAudio alone is not enough: at a speed that drops sound the button shows unselected
  // though the flag stays set.
  out.soundSelected = in.isPlayAudio && zqPlaybackSpeedKeepsSound(in.currentSpeed);
  return out;
}

ZQSectionDecision zqSectionSnapshotDecision(bool hasChannel, int32_t lastRecordErrorCode,
                                            int32_t captureNum) {
  if (!hasChannel) return {ZQSectionStep::Refuse, "请添加设备！", true};
  if (lastRecordErrorCode != 0) return {ZQSectionStep::Refuse, kSectionLoadingToast, true};
  // A positive count drops the press without any text.
  if (captureNum > 0) return {ZQSectionStep::Ignore};
  return {ZQSectionStep::Start};
}

ZQSectionDecision zqSectionRecordingDecision(int32_t lastRecordErrorCode, int32_t speed,
                                             bool isRecording) {
  if (lastRecordErrorCode != 0) return {ZQSectionStep::Refuse, kSectionLoadingToast, true};
  // Tested before isRecording, so at any other speed the answer is Refuse, not Stop.
  if (speed != kZQPlaybackSpeedNormal) return {ZQSectionStep::Refuse, "倍速播放时不支持录像"};
  if (isRecording) return {ZQSectionStep::Stop};
  return {ZQSectionStep::Start, "开始录像"};
}

ZQSectionDecision zqSectionSoundDecision(int32_t lastRecordErrorCode, int32_t speed,
                                         bool isPlayAudio) {
  if (lastRecordErrorCode != 0) return {ZQSectionStep::Refuse, kSectionLoadingToast, true};
  // Here neither Start nor Stop can result, whatever isPlayAudio holds.
  if (!zqPlaybackSpeedKeepsSound(speed)) return {ZQSectionStep::Ignore};
  if (isPlayAudio) return {ZQSectionStep::Stop, "停止扬声器"};
  return {ZQSectionStep::Start, "开始扬声器"};
}

}  // namespace zq_playback
