#pragma once
// What the segment playing screen's other panels ask of the full-screen panel
// (the landscape bars and their countdown, the side panels, full screen in
// and out). The panel implements it; the screen hands it once, at its set-up,
// to the panels that need it (their Peers), so that no panel asks it through
// the screen or includes its header.

class QPushButton;
class QWidget;

class ZQSectionFullScreenCalls {
 public:
  // The bars' tap: shown or hidden.
  virtual void LandGestureRecognizer() = 0;
  // A tap on the picture: the bars shown, their countdown started again.
  virtual void showBarsForTap() = 0;
  // Full screen's return button (made on first use).
  virtual QPushButton *cancelFullScreenButton() = 0;
  // Full screen left.
  virtual void cancelFullScreenButtonClicked() = 0;
  // The full-screen button (made on first use).
  virtual QPushButton *fullScreenButton() = 0;
  // The full-screen button is shown.
  virtual bool fullScreenButtonShown() const = 0;
  // Full screen entered.
  virtual void fullScreenModel() = 0;
  // A side panel is out.
  virtual bool sidePanelOut() const = 0;
  // A side panel is out (or not).
  virtual void setSidePanelOut(bool shown) = 0;
  // A side panel slid in or out.
  virtual void showView(QWidget *view, bool withButtonSelected) = 0;
  // The bars' countdown started.
  virtual void startHideViewTimer() = 0;
  // The status bar's flag.
  virtual void setStatusBarHidden(bool hidden) = 0;
  // The bars' countdown stopped.
  virtual void stopHideViewTimer() = 0;
  // A running countdown starts again.
  virtual void updateHideViewTimer() = 0;

 protected:
  ~ZQSectionFullScreenCalls() = default;
};
