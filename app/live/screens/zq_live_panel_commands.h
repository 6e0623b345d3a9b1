#pragma once
// What one of the live screen's panels tells another to do, each an
// interface the panel it is for implements: the screen hands it to the
// panels that give the command when it makes them (ZQLivePanelLinks), so
// no panel reaches another through the screen or names its header. The
// grid's are in zq_live_pane_selection.h with what it answers.

class ZQLivePaneSelection;
class ZQLivePaneGridCommands;
struct ZQLiveScreenViews;

// The bars panel's (zq_live_bars_panel.h): the bars shown and hidden, the
// middle bar given way, the auto-hide timer started again, full screen left.
class ZQLiveBarsCommands {
 public:
  virtual void showAction() = 0;
  virtual void hideAction() = 0;
  virtual void hiddenMiddleView(bool hidden) = 0;
  virtual void startHideBottomTabBarTimer() = 0;
  // Full screen left, as by its cancel button.
  virtual void cancelFullScreenButtonClicked() = 0;

 protected:
  ~ZQLiveBarsCommands() = default;
};

// The PTZ panel's (zq_live_ptz_panel.h), as the PTZ mode opens and closes
// it: its tool bar made on the first press, then shown or hidden with the
// pane's arrows.
class ZQLivePtzCommands {
 public:
  virtual void preparePtzPanel() = 0;
  virtual void showPtzPanel() = 0;
  virtual void hidePtzPanel() = 0;

 protected:
  ~ZQLivePtzCommands() = default;
};

// What the screen hands a panel when it makes it: the views record (which
// the panels that make views write theirs in) and the other panels as the
// panel reads them or tells them. A panel uses only
// those its comment names; the others may be null where it is made alone
// (its tests).
struct ZQLivePanelLinks {
  ZQLiveScreenViews *views = nullptr;
  ZQLivePaneSelection *selection = nullptr;
  ZQLivePaneGridCommands *grid = nullptr;
  ZQLiveBarsCommands *bars = nullptr;
  ZQLivePtzCommands *ptz = nullptr;
};
