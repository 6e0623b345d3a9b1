#pragma once
// The recordings screen's landscape side panel: the speed selector or the
// fisheye panel slid in at the side (the bars, and for the fisheye panel
// the time bar and the zoom button, giving way) and out again (the bars
// back), one slide at a time; and whether a side panel is open.
#include <QAbstractAnimation>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_side_slide.h"

// What the side panel reads and calls on its screen.
class ZQRecordingsSideSlideHost {
 public:
  virtual ~ZQRecordingsSideSlideHost() = default;
  // The screen the slide's end is reported on.
  virtual QWidget *screenView() = 0;
  // `view` is the fisheye panel (else the speed selector).
  virtual bool isFishEyePanel(QWidget *view) = 0;
  // The zoom slider is open: no side panel moves.
  virtual bool zoomSliderOpen() = 0;
  // The time bar's height, and it and the zoom button shown or hidden.
  virtual int timeBarHeight() = 0;
  virtual void showTimeBarAndZoom(bool shown) = 0;
  // The landscape bars hidden or shown.
  virtual void hideBars() = 0;
  virtual void showBars() = 0;
};

class ZQRecordingsSideSlidePanel : public ZQRecordingsSideSlide {
 public:
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsSideSlidePanel(std::unique_ptr<ZQRecordingsSideSlideHost> host,
                             zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsSideSlidePanel();
  ZQRecordingsSideSlidePanel(const ZQRecordingsSideSlidePanel &) = delete;
  ZQRecordingsSideSlidePanel &operator=(const ZQRecordingsSideSlidePanel &) = delete;

  // In landscape only.
  void showView(QWidget *view, bool show) override;  // showView:WithButtonSelected:

  // The landscape speed panel or zoom slider is open.
  bool landBgViewShowed = false;

 private:
  // Slides `view` to `to` and runs `done` at the end; a slide still
  // running stops first.
  void slide_(QWidget *view, const QRect &to, std::function<void()> done);

  std::unique_ptr<ZQRecordingsSideSlideHost> host_;
  zq_live::ZQVideoScreenState &state_;
  QPointer<QAbstractAnimation> sidePanelSlide_;
};
