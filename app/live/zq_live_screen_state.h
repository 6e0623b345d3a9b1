#pragma once
// The live screen's state, one object per live screen, which its panels read
// and observe instead of asking each other through the screen: the pane
// count (and the count the one-pane switches and fisheye mode go back to),
// the play style (normal or PTZ), the orientation, full screen and fisheye
// mode. The selected pane is not here: it is the live model's (the stream
// callbacks read it on their threads, and the model falls back to the first
// pane when the selected one leaves the list).
//
// Each setter tells the observers once, after the value has changed; a value
// set again tells nobody. Observers are told in the order they came, on the
// thread that set the value (the main thread: the screen's panels set and
// observe it there); one may leave while being told.
//
// The three layout modes are the video screens' shared ones
// (app/panes/zq_video_screen_modes.h): the object reads them there and
// writes through, so the recordings and segment screens, the live model and
// the root container's full-screen hook see what the live screen set, and
// the live screen sees what they set while it was covered.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zq_live {

enum class ZQLivePlayStyle : int32_t { Normal = 0, Ptz = 1 };

enum class ZQLiveStateChange {
  PaneCount,
  PlayStyle,
  Orientation,
  FullScreen,
  FishEye,
};

class ZQLiveScreenState {
 public:
  using Observer = std::function<void(ZQLiveStateChange)>;
  // What observe() hands back; unobserve() with it ends the notices.
  using Token = uint64_t;

  ZQLiveScreenState() = default;
  ZQLiveScreenState(const ZQLiveScreenState &) = delete;
  ZQLiveScreenState &operator=(const ZQLiveScreenState &) = delete;

  Token observe(Observer observer);
  void unobserve(Token token);

  // Panes on a page: 1, 4, 6, 9, 12 or 16 (4 until the screen opens).
  uint64_t paneCount() const { return paneCount_; }
  void setPaneCount(uint64_t count);
  // The count a one-pane switch and fisheye mode go back to: the grid's
  // choosers set it before a change, the screen's openings with the count.
  // No notice: nothing is laid out by it.
  uint64_t previousPaneCount() const { return previousPaneCount_; }
  void setPreviousPaneCount(uint64_t count) { previousPaneCount_ = count; }

  ZQLivePlayStyle playStyle() const { return playStyle_; }
  bool ptzStyle() const { return playStyle_ == ZQLivePlayStyle::Ptz; }
  void setPlayStyle(ZQLivePlayStyle style);

  bool landscape() const;
  void setLandscape(bool landscape);
  bool fullScreen() const;
  void setFullScreen(bool fullScreen);
  bool fishEye() const;
  void setFishEye(bool fishEye);

 private:
  void tell(ZQLiveStateChange change);

  uint64_t paneCount_ = 4;
  uint64_t previousPaneCount_ = 4;
  ZQLivePlayStyle playStyle_ = ZQLivePlayStyle::Normal;
  Token nextToken_ = 1;
  std::vector<std::pair<Token, Observer>> observers_;
};

}  // namespace zq_live
