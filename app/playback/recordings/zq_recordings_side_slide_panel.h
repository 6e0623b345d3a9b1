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
#include "app/playback/recordings/zq_recordings_landscape_bars.h"
#include "app/playback/recordings/zq_recordings_side_slide.h"
#include "app/playback/recordings/zq_recordings_side_slide_room.h"

// What the side panel reads and calls on its screen.
class ZQRecordingsSideSlideHost {
 public:
  virtual ~ZQRecordingsSideSlideHost() = default;
  // The screen the slide's end is reported on.
  virtual QWidget *screenView() = 0;
};

class ZQRecordingsSideSlidePanel : public ZQRecordingsSideSlide {
 public:
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsSideSlidePanel(std::unique_ptr<ZQRecordingsSideSlideHost> host,
                             zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsSideSlidePanel();
  // What a slide asks of the panels giving way, each through the answering
  // panel's interface (none wired: the ask does nothing, the view is the
  // speed selector, the slider closed and the time bar of no height); they
  // outlive the panel. The screen wires them once.
  void wire(ZQRecordingsFishEyePanelView &fisheye, ZQRecordingsZoomButton &zoom,
            ZQRecordingsTimeBar &timeBar, ZQRecordingsLandscapeBars &bars);
  ZQRecordingsSideSlidePanel(const ZQRecordingsSideSlidePanel &) = delete;
  ZQRecordingsSideSlidePanel &operator=(const ZQRecordingsSideSlidePanel &) = delete;

  // In landscape only.
  void showView(QWidget *view, bool show) override;  // showView:WithButtonSelected:
  bool slideShown() override { return landBgViewShowed; }
  void setSlideShown(bool shown) override { landBgViewShowed = shown; }

  // The landscape speed panel or zoom slider is open.
  bool landBgViewShowed = false;

 private:
  // Slides `view` to `to` and runs `done` at the end; a slide still
  // running stops first.
  void slide_(QWidget *view, const QRect &to, std::function<void()> done);

  std::unique_ptr<ZQRecordingsSideSlideHost> host_;
  zq_live::ZQVideoScreenState &state_;
  QPointer<QAbstractAnimation> sidePanelSlide_;
  ZQRecordingsFishEyePanelView *fisheye_ = nullptr;
  ZQRecordingsZoomButton *zoom_ = nullptr;
  ZQRecordingsTimeBar *timeBar_ = nullptr;
  ZQRecordingsLandscapeBars *bars_ = nullptr;
};
