#pragma once
// The live screen's drawing of its panes: the 48 Hz tick that draws each
// pane's latest picture and keeps its covers, labels and buttons current,
// the once-a-second frame health and bit rate of the selected pane, and
// what the program reads back of the drawing. The screen starts and stops
// the page and runs the timers; the decoder side writes a pane's planes
// under the pane's `lock`, which the tick only tries, skipping a busy
// pane. Under it the pane view takes the planes where they lie (the GL
// renderer uploads them, the CPU view copies them once); only a thumbnail
// due copies them into the one borrowed buffer. Main thread only, but for
// the bit-rate query named below.

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_panel_commands.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/zq_live_cell_bean.h"
#include "platform/ui/yuv_gl_program.h"

namespace zq_live {
class ZQLiveModel;
}
class ZQLiveCollectionViewCell;
class ZQLivePaneGrid;
class ZQLiveRemindPanel;

class ZQLivePaneRenderPanel : public ZQLiveRenderCommands {
 public:
  using Cell = std::shared_ptr<ZQLiveCellBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  // The screen's buttons the drawing shows, hides or reads; null until made.
  struct Views {
    QPushButton *fullScreenButton = nullptr, *fishEyeModelButton = nullptr, *ptzButton = nullptr,
                *imageSettingButton = nullptr;
    // The "not playing" hint over the image settings.
    QWidget *imageSettingAlert = nullptr;
  };

  // What the drawing needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the pane reports' frames are in.
    virtual QWidget *panelParent() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
    virtual Views views() = 0;
  };

  // What the program and its checks read back: the current page's panes.
  struct PaneReport {
    std::string channel;              // "" for an empty pane
    QRect rect;                       // in the host's panel parent
    double firstPictureSeconds = -1;  // from the first page start; -1 none yet
    int64_t picturesDrawn = 0;        // since the screen started playing
    std::string errorText;            // the error cover's text, "" when none
  };

  // It reads the pane grid in the views record, whether the page plays and
  // the picture buffer, shows the remind bar and ends fisheye mode when its
  // pane stops (links: views, page, pictureBuffers, remind, fishEye).
  ZQLivePaneRenderPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                        const ZQLivePanelLinks &links);
  ~ZQLivePaneRenderPanel();
  ZQLivePaneRenderPanel(const ZQLivePaneRenderPanel &) = delete;
  ZQLivePaneRenderPanel &operator=(const ZQLivePaneRenderPanel &) = delete;

  // The first page start: the pictures' times count from it.
  void pageStarted() override;
  void updatePlayer() override;  // the 48 Hz tick
  RenderTick lastTick() const override { return lastTick_; }
  bool picturesWaiting() const override;
  // The latest pictures drawn again (a pane view asks after a change).
  void updateLiveScreenYUVData();
  void checkFrameData() override;
  // The selected pane's bit rate, asked of its device on the global queue;
  // the answer finds a panel already gone.
  void updateRate() override;
  std::string updateLiveCellLivingPercentageWithLiveCell(const Cell &cell);
  void errorLabel(QLabel *label, const Cell &cell);
  void updatePlayerViewWithLiveCell(const Cell &cell, ZQLiveCollectionViewCell *cellView) override;
  void updateFishEyeButtonStatusWithLiveCell(const Cell &cell, ZQLiveCollectionViewCell *cellView);
  std::vector<PaneReport> paneReports() const;

  std::string titleLableString;  // the loading text last made
  // Times the frame check asked for the stutter reminder.
  int64_t stallRemindersAsked = 0;
  // Tests: stands in for the selected pane's bit-rate query; still runs on
  // the global queue.
  std::function<std::string(const Cell &cell)> streamDiagnosisForTests;

 private:
  enum class PaneTick_ { Next, Busy, End };
  PaneTick_ drawPaneOfTick_(const Cell &pane, ZQLiveCollectionViewCell *view, const Cell &selected,
                            int64_t now);
  // Under the pane's lock: where its picture's planes lie, when its size is
  // one the planes (and the thumbnail's buffer) can hold.
  bool panePlanes_(const Cell &pane, platform::ui::YuvPlanes &planes);
  void fitPlayerView_(ZQLiveCollectionViewCell *view, int64_t width, int64_t height, bool hnvr);
  std::string streamName_(const Cell &pane) const;
  // `presented`: the pane's pictures put into the window straight so far.
  void countPictureDrawn(const ZQLiveCellBean *cell, uint64_t presented = 0);
  zq_live::ZQLiveModel *model_() const;
  ZQLivePaneGrid *grid_() const;

  std::unique_ptr<Host> host_;

  // The screen's state (zq_live_screen_state.h), which outlives the panel.

  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  std::unique_ptr<zq_live::ZQFishEyePane> fishEyePane_;
  double refusedPictureLoggedAt_ = -1e9;
  // What paneReports() reads: per pane record, when it first drew and how
  // many pictures it drew.
  struct PaneDraws {
    const ZQLiveCellBean *cell;
    double firstPictureSeconds;
    int64_t drawn;
    // The pane's pictures put into the window straight, as last counted.
    uint64_t presented;
  };
  std::vector<PaneDraws> paneDraws_;
  double playStartedAt_ = -1;
  RenderTick lastTick_;
  std::atomic<int32_t> rateQueriesInFlight_{0};
  // The bit-rate answers find a destroyed panel gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
