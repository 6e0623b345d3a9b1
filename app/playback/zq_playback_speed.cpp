/*
 * Keeps the playback speeds in one constant table and answers the lookup, sound and device
 * questions from its entries.
 */
#include "app/playback/zq_playback_speed.h"

namespace zq_playback {

const std::array<ZQPlaybackSpeed, 5> &zqPlaybackSpeeds() {
  using Kind = ZQPlaybackSpeedKind;
  // Static storage keeps the references and pointers handed out below valid for the whole run.
  static constexpr std::array<ZQPlaybackSpeed, 5> speeds = {{
      {7, "1/4X", "speedQuarterBtn", "multiple_4", "-4multiple_normal", "-4multiple_selected",
       Kind::Slow},
      {8, "1/2X", "speedHalfBtn", "multiple_2", "-2multiple_normal", "-2multiple_selected",
       Kind::Slow},
      {9, "1X", "speedOneBtn", "multiple1", "1multiple_normal_1", "1multiple_selected_1",
       Kind::Normal},
      {10, "2X", "speedTwoBtn", "multiple2", "2multiple_normal", "2multiple_selected", Kind::Fast},
      {11, "4X", "speedFourBtn", "multiple4", "4multiple_normal", "4multiple_selected", Kind::Fast},
  }};
  return speeds;
}

// The result points into the shared table, so callers compare or read it and never free it.
const ZQPlaybackSpeed *zqPlaybackSpeedOf(int32_t code) {
  for (const ZQPlaybackSpeed &speed : zqPlaybackSpeeds())
    if (speed.code == code) return &speed;
  return nullptr;
}

bool zqPlaybackSpeedKeepsSound(int32_t code) {
  const ZQPlaybackSpeed *speed = zqPlaybackSpeedOf(code);
  // The null test comes first: code 12 finds no entry and answers false.
  return speed && speed->kind == ZQPlaybackSpeedKind::Normal;
}

bool zqPlaybackSpeedOffered(const ZQPlaybackSpeed &speed, int32_t dvrType) {
  // Code 8 is refused on type 0 and offered on type 1; code 9 passes on both.
  return speed.kind != ZQPlaybackSpeedKind::Slow || dvrType != 0;
}

// "multiple_4" with "disable" in landscape gives "multiple_4_disable_land"; `state` must not be
// null.
std::string zqPlaybackSpeedPicture(const ZQPlaybackSpeed &speed, const char *state, bool land) {
  return std::string(speed.stem) + "_" + state + (land ? "_land" : "");
}

}  // namespace zq_playback
