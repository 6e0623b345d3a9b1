#include "app/panes/zq_video_screen_state.h"

#include <algorithm>

#include "app/panes/zq_video_screen_modes.h"

namespace zq_live {

ZQVideoScreenState::Token ZQVideoScreenState::observe(Observer observer) {
  const Token token = nextToken_++;
  observers_.emplace_back(token, std::move(observer));
  return token;
}

void ZQVideoScreenState::unobserve(Token token) {
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [token](const auto &o) { return o.first == token; }),
                   observers_.end());
}

void ZQVideoScreenState::tellPanesChanged(ZQVideoStateChange change) {
  switch (change) {
    case ZQVideoStateChange::PaneTools:
    case ZQVideoStateChange::PaneFocus:
    case ZQVideoStateChange::PaneOrder:
    case ZQVideoStateChange::PanelOverPanes: tell(change); return;
    default:
      // A held value's notice comes with the value, from its setter.
      return;
  }
}

void ZQVideoScreenState::tell(ZQVideoStateChange change) {
  // A copy: an observer may leave, or another come, while they are told. One
  // that left before its turn is not told.
  const auto observers = observers_;
  for (const auto &[token, observer] : observers) {
    const bool still = std::any_of(observers_.begin(), observers_.end(),
                                   [token = token](const auto &o) { return o.first == token; });
    if (still && observer) observer(change);
  }
}

void ZQVideoScreenState::setPaneCount(uint64_t count) {
  if (paneCount_ == count) return;
  paneCount_ = count;
  tell(ZQVideoStateChange::PaneCount);
}

void ZQVideoScreenState::setPlayStyle(ZQVideoPlayStyle style) {
  if (playStyle_ == style) return;
  playStyle_ = style;
  tell(ZQVideoStateChange::PlayStyle);
}

bool ZQVideoScreenState::landscape() const { return zqVideoLandScreen(); }
bool ZQVideoScreenState::fullScreen() const { return zqVideoFullScreen(); }
bool ZQVideoScreenState::fishEye() const { return zqVideoFishEyeMode(); }

// The shared full-screen mode is written on every call, as before, so that
// the root container's hook hears each one; the notice goes only on a change.
void ZQVideoScreenState::setLandscape(bool landscape) {
  const bool was = zqVideoLandScreen();
  zqSetVideoLandScreen(landscape);
  if (was != landscape) tell(ZQVideoStateChange::Orientation);
}

void ZQVideoScreenState::setFullScreen(bool fullScreen) {
  const bool was = zqVideoFullScreen();
  zqSetVideoFullScreen(fullScreen);
  if (was != fullScreen) tell(ZQVideoStateChange::FullScreen);
}

void ZQVideoScreenState::setFishEye(bool fishEye) {
  const bool was = zqVideoFishEyeMode();
  zqSetVideoFishEyeMode(fishEye);
  if (was != fishEye) tell(ZQVideoStateChange::FishEye);
}

}  // namespace zq_live
