#pragma once
// The live screen's page of streams: starting and stopping the page's
// streams with the timers of its drawing (the 48 Hz tick, the frame health
// and the bit rate, which the render panel runs), the stream notices (RTSP
// exceptions, stream alarms and fisheye detection), and the checks and
// steps the other concerns call: scrolling to a page, whether the selected
// pane shows video, the stream check before a pane-count change, stopping
// a device's panes, clearing the panes' picture marks
// (zq_live_page_panel_notices.cpp).
//
// Main thread only, but for the stream notices, which come on the SDKs'
// threads and hand what they carry to the main queue; work that comes back
// later finds a panel gone.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/screens/zq_live_screen_panels.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/zq_live_cell_bean.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"

class ZQLivePagePanel : public ZQLivePageCommands {
 public:
  using Cell = std::shared_ptr<ZQLiveCellBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  // The screen whose page this is, and of the links the views (the pane
  // grid, the talk button), the grid (the talk marks), the render panel
  // (the drawing's ticks), the capture panel (its toast) and the tools'
  // state (the talk marks cleared); both outlive the panel.
  ZQLivePagePanel(ZQLiveScreenPanels &screen, const ZQLivePanelLinks &links);
  ~ZQLivePagePanel();
  ZQLivePagePanel(const ZQLivePagePanel &) = delete;
  ZQLivePagePanel &operator=(const ZQLivePagePanel &) = delete;

  void playCurrentPage() override;
  void stopCurrentPage() override;
  void stopFrameDataTimer() override;
  // The drawing's timers stopped and dropped.
  void invalidateTimers();
  void refreshPlayerViewWithCurrentPage(int64_t page) override;
  void restartLiveReplay(const platform::Notification &n) override;               // any thread
  void playerAlarmMessageNotification(const platform::Notification &n) override;  // any thread

  bool pageIsPlaying() const override { return isPlaying; }
  void startPageStreamsNow() override;
  bool isLiving() override;
  void stopVideoAndAudio() override;
  void switchSDKToStopPlayDevice(const Device &device, std::function<void()> complete) override;
  bool checkHasLiveCell() override;
  void setAllViewNoData();

  bool isPlaying = false;
  bool isWillBack = false;  // the screen is leaving: no new drawing tick
  // playTimer, the drawing's tick, runs while its ticks find work; once a
  // tick finds none it stops and the drawing sleeps until a pane's bell
  // rings (zq_live_pane_bell.h), or the one-second tick looks.
  std::shared_ptr<platform::Timer> playTimer, frameDataTimer, rateTimer;
  // The drawing sleeps: the page plays, its tick does not run.
  bool drawingSleeps() const;
  QWidget *imageSettingViewAlert = nullptr;
  QWidget *notPlayingAlert() const override { return imageSettingViewAlert; }
  // Tests: stands in for the model's start (true) and stop of the page's
  // streams; still runs on the global queue.
  std::function<void(bool start)> pageStreamsForTests;

 private:
  // The drawing's tick (48 Hz at most): started by the page's start or a
  // tick that found work for the next beat, ended by a tick that found
  // none.
  void startDrawing();
  void drawingTick();
  // The bell rang: a picture or a pane's change waits (main thread).
  void drawingRang();

  ZQLiveScreenPanels &s_;
  const ZQLivePanelLinks &links_;
  int bellListener_ = 0;
  double lastDrawingTick_ = -1e9;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
