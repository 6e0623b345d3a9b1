#pragma once
// The segment playing screen's orientation written to its state, which the
// layout panel follows (portrait or landscape laid out on the notice).
// Appearing, turning and the first layout lay the screen out even when the
// orientation stands, while the state tells only a change: a value that
// stands is told again. The shared mode is written either way, as before.

#include "app/panes/zq_video_screen_state.h"

inline void zqSectionSetOrientation(zq_live::ZQVideoScreenState &state, bool landscape) {
  const bool stands = state.landscape() == landscape;
  state.setLandscape(landscape);
  if (stands) state.tellAgain(zq_live::ZQVideoStateChange::Orientation);
}
