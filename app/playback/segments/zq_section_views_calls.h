#pragma once
// What the segment playing screen's other panels ask of the views panel (the
// screen's own views, made at view load). The panel implements it; the screen
// hands it once, at its set-up, to the panels that need it (their Peers), so
// that no panel asks it through the screen or includes its header.

class QWidget;
class ZQLiveCollectionViewCell;
class ZQLivePaneGrid;
class ZQTimeLineView;
class ZQToastView;

class ZQSectionViewsCalls {
 public:
  // The date picker's dimming view.
  virtual QWidget *dimmingView() const = 0;
  // The one-pane grid.
  virtual ZQLivePaneGrid *paneGrid() const = 0;
  // The tool bar.
  virtual QWidget *toolBar() const = 0;
  // The time line (null before the views are made).
  virtual ZQTimeLineView *timeLine() const = 0;
  // The pane cell (null before the grid made it).
  virtual ZQLiveCollectionViewCell *paneCell() const = 0;
  // The landscape left column (made on first use).
  virtual QWidget *leftToolView() = 0;
  // The landscape right column (made on first use).
  virtual QWidget *rightToolView() = 0;
  // The saved-file toast (made on first use).
  virtual ZQToastView *toastView() = 0;

 protected:
  ~ZQSectionViewsCalls() = default;
};
