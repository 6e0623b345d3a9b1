#pragma once
// What a live pane decides on its own, without widgets: what a binding
// shows (title, spinner, font sizes, PTZ touch view, zoom restore), which
// taps and drags it accepts, and when a pan over the picture is given up so
// that the grid pages instead. The pane view (app/panes/screens) applies the
// answers; tests call them directly.
//
// The tap times and the drag flag are shared by every pane of the process:
// one finger cannot tap two panes at once, and only one pane is dragged at a
// time. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/panes/zq_live_cell_bean.h"

namespace zq_live {

// The layout a pane is bound with and the screen it is shown on.
struct ZQPaneBindingInput {
  uint64_t currentScreenNumbersState = 1;  // panes per page: 1, 4, 6, 9, 12, 16
  bool isShowPTZControl = false;
  double screenLongSide = 0;  // points; only their ratio counts
  double screenShortSide = 0;
  bool fishEyeModeActive = false;
};

// What the pane shows after a binding. Sizes of 0 leave the widget as it is.
struct ZQPaneBinding {
  std::string title;
  int progressFontPt = 0;  // bold
  int progressTop = 0;     // `precenttageToTopHight`
  int indicatorSide = 0;   // `indicateWidth` and `indicateheight`
  bool coverShown = true;  // `coverView`, always shown by a binding
  bool spinnerShown = false;
  bool recordingMarked = false;  // `videoButton` selected
  bool ptzViewShown = false;
  // The zoom the player view takes: reset to the whole picture, or the
  // record's stored scale and centre.
  bool resetZoom = true;
  float scale = 1;
  double centerX = 0.5, centerY = 0.5;
};

// "%@ - %@" of the device's name and the channel's on a one-pane page,
// else the channel's name; whichever is there when one is empty.
std::string zqPaneTitle(const std::string &deviceName, const std::string &channelName,
                        uint64_t currentLayout);

// Reads the record and clears nothing; `zqBindPane` also sets the record's
// `isResumeZoom` so that the next binding resets the zoom.
ZQPaneBinding zqPaneBindingFor(ZQLiveCellBean &cell, const ZQPaneBindingInput &in);
ZQPaneBinding zqBindPane(ZQLiveCellBean &cell, const ZQPaneBindingInput &in);

// The offline text's point size for a layout.
int zqOffLineLabelSize(uint64_t layout);

// The right-hand mark from sound and talk.
enum class ZQPaneRightMark { Hidden, Speaker, TalkBack, Unchanged };
ZQPaneRightMark zqPaneRightMark(bool isMicro, bool isPlayAudio);

// A double tap's effect.
enum class ZQPaneDoubleTap {
  Ignored,       // too soon after the last one
  Nothing,       // unzoomed, but the play style or the fisheye page keeps the layout
  ResumeBowl,    // the bowl back to its starting view
  SwitchLayout,  // this pane alone, or back to the grid
  ResetZoom,     // the whole picture again, and a redraw
};

// Drag long-press states as the pane's handler takes them.
enum class ZQPaneDragState { Began, Changed, Ended, Cancelled };

class ZQLivePaneGestures {
 public:
  static constexpr double kSingleTapWindow = 0.7;  // seconds, shared by all panes
  static constexpr double kDoubleTapWindow = 0.5;

  static ZQLivePaneGestures &shared();

  // The app-wide full-screen layout flag, written by the screens.
  bool fullScreenModeActive = false;
  bool paneDragActive() const { return paneDragActive_; }

  // A single tap at the clock's wall time: false when it is ignored. The
  // segment-recordings screen takes every tap and leaves the shared time.
  bool acceptSingleTap(bool segmentScreen);
  // `scale` is the player view's; `bowlPane` the record's `isFishEyeBowl`.
  ZQPaneDoubleTap doubleTap(double scale, bool fishEyeMode, bool bowlPane, int64_t playStyle,
                            uint64_t currentLayout);

  // Whether the drag long press may begin (and, when it may, it now runs).
  bool admitDrag(int64_t playStyle, bool fishEyeMode);
  // Whether the single tap may begin: never while a pane is dragged.
  bool admitSingleTap() const { return !paneDragActive_; }
  // The drag's later states; true when the delegate hears of it (never
  // in the PTZ play style). Ended and cancelled free the drag first.
  bool dragStep(ZQPaneDragState state, int64_t playStyle);

  double lastSingleTapTime() const { return lastSingleTapTime_; }
  double lastDoubleTapTime() const { return lastDoubleTapTime_; }
  void resetForTests();

 private:
  bool paneDragActive_ = false;
  double lastSingleTapTime_ = 0;  // wall seconds; 0 before the first
  double lastDoubleTapTime_ = 0;
};

// Whether a pan of the player view is cancelled so that the page scrolls:
// a mostly sideways pan (|dx/dy| > 0.5) towards an edge the zoomed picture
// already shows. `centerX` is the zoom centre in 0..1, `scale` the zoom,
// `width` the pane's. Never in fisheye mode.
bool zqPaneHandsPanToPaging(double dx, double dy, double width, double scale, double centerX,
                            bool fishEyeMode);

}  // namespace zq_live
