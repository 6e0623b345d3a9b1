#pragma once
// A video screen's state, one object per screen (the live screen, the
// recordings screen, each segment screen), which its panels read and observe
// instead of asking each other through the screen: the pane count (and the
// count the one-pane switches and fisheye mode go back to), the play style
// (normal or PTZ; the playback screens play in the normal style), the
// orientation, full screen and fisheye mode. The selected pane is not here:
// it is the screen's model's (the live model's and the playback model's,
// read on the stream threads, and each model falls back to the first pane
// when the selected one leaves the list).
//
// Each setter tells the observers once, after the value has changed; a value
// set again tells nobody. Observers are told in the order they came, on the
// thread that set the value (the main thread: the screens' panels set and
// observe it there); one may leave while being told. A screen whose panels
// must react in a set order subscribes them in that order.
//
// Some changes are the panes' (the model's cells hold them), not values of
// this object: the selected pane's tools, the selection and its stream, the
// panes' arrangement, a panel opened over the panes. The panel that made
// one tells it with tellPanesChanged() where it happens, so that the panels showing it
// need not be called one by one; these are told each time, a repeat too.
//
// The three layout modes are the video screens' shared ones
// (app/panes/zq_video_screen_modes.h): the object reads them there and
// writes through, so the other video screens, the live model and the root
// container's full-screen hook see what one screen set, and a screen sees
// what the others set while it was covered.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zq_live {

enum class ZQVideoPlayStyle : int32_t { Normal = 0, Ptz = 1 };

enum class ZQVideoStateChange {
  PaneCount,
  PlayStyle,
  Orientation,
  FullScreen,
  FishEye,
  // The changes the state holds no value for, told with tellPanesChanged():
  // the selected pane's tools moved (its sound, talk, alarm output,
  // recording, PTZ or fisheye), or the pane taken for them;
  PaneTools,
  // a pane took the focus, or the selected pane's stream moved: the tools
  // and the stream choice follow it;
  PaneFocus,
  // the panes were arranged anew (a pane dragged to another place, the
  // panes sorted again by a turn);
  PaneOrder,
  // a panel over the panes (PTZ control, image settings) opened or closed.
  PanelOverPanes,
};

class ZQVideoScreenState {
 public:
  using Observer = std::function<void(ZQVideoStateChange)>;
  // What observe() hands back; unobserve() with it ends the notices.
  using Token = uint64_t;

  ZQVideoScreenState() = default;
  ZQVideoScreenState(const ZQVideoScreenState &) = delete;
  ZQVideoScreenState &operator=(const ZQVideoScreenState &) = delete;

  Token observe(Observer observer);
  void unobserve(Token token);

  // Panes on a page: 1, 4, 6, 9, 12 or 16 on the live screen, 1 or 4 on the
  // recordings screen, 1 on segment playing, 4 or 9 on the segment overview
  // (4 until the screen opens).
  uint64_t paneCount() const { return paneCount_; }
  void setPaneCount(uint64_t count);
  // The count a one-pane switch and fisheye mode go back to: the grid's
  // choosers set it before a change, the screen's openings with the count.
  // No notice: nothing is laid out by it.
  uint64_t previousPaneCount() const { return previousPaneCount_; }
  void setPreviousPaneCount(uint64_t count) { previousPaneCount_ = count; }

  ZQVideoPlayStyle playStyle() const { return playStyle_; }
  bool ptzStyle() const { return playStyle_ == ZQVideoPlayStyle::Ptz; }
  void setPlayStyle(ZQVideoPlayStyle style);

  bool landscape() const;
  void setLandscape(bool landscape);
  bool fullScreen() const;
  void setFullScreen(bool fullScreen);
  bool fishEye() const;
  void setFishEye(bool fishEye);

  // Tells the observers of a change the state holds no value for (PaneTools,
  // PaneFocus, PaneOrder, PanelOverPanes), at once and each time; the others
  // are told by their setters, and this leaves them untold.
  void tellPanesChanged(ZQVideoStateChange change);

  // The observers told of `change` once more, the value as it stands: for
  // a screen asked again for what it has, whose observers then do again
  // what the change had them do.
  void tellAgain(ZQVideoStateChange change) { tell(change); }

 private:
  void tell(ZQVideoStateChange change);

  uint64_t paneCount_ = 4;
  uint64_t previousPaneCount_ = 4;
  ZQVideoPlayStyle playStyle_ = ZQVideoPlayStyle::Normal;
  Token nextToken_ = 1;
  std::vector<std::pair<Token, Observer>> observers_;
};

}  // namespace zq_live
