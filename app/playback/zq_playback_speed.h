#pragma once
// The playback speeds, one table for everything that stores, sends or shows
// one: the code a pane keeps in `currentSpeed` and the record manager hands
// on unchanged, its text, the speed selector's button for it, the stem of
// the tool bar speed button's pictures and whether it is slow, normal or
// fast. A new pane plays at the normal speed, the only one at which the
// screens keep the sound on.

#include <array>
#include <cstdint>
#include <string>

namespace zq_playback {

enum class ZQPlaybackSpeedKind { Slow, Normal, Fast };

struct ZQPlaybackSpeed {
  int32_t code;
  const char *text;    // "1/4X"
  const char *button;  // the selector's button for it
  const char *stem;    // the tool bar speed button's pictures: "<stem>_normal[_land]"
  // The selector's portrait pictures (its landscape ones are the tool bar's).
  const char *selectorNormal;
  const char *selectorSelected;
  ZQPlaybackSpeedKind kind;
};

inline constexpr int32_t kZQPlaybackSpeedNormal = 9;  // 1X

// The five speeds, slowest first: codes 7 (1/4X) to 11 (4X).
const std::array<ZQPlaybackSpeed, 5> &zqPlaybackSpeeds();
// Null for a code outside the table.
const ZQPlaybackSpeed *zqPlaybackSpeedOf(int32_t code);

// Sound plays only at the normal speed.
bool zqPlaybackSpeedKeepsSound(int32_t code);

// Whether the selector offers `speed` for a pane on a device of `dvrType`
// (0 an IPC; a missing device counts as one): cameras play no slower than
// 1X.
bool zqPlaybackSpeedOffered(const ZQPlaybackSpeed &speed, int32_t dvrType);

// The tool bar speed button's picture for a state ("normal", "selected",
// "disable"): "<stem>_<state>", with "_land" in landscape.
std::string zqPlaybackSpeedPicture(const ZQPlaybackSpeed &speed, const char *state, bool land);

}  // namespace zq_playback
