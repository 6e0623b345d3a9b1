#pragma once
// The segment playing screen's render tick as a panel of its own: the
// 48 Hz tick that draws the pane's newest picture into the picture buffer
// and onto the pane through the shared routine (zq_record_pane_render.h),
// the pane's status on every tick (zq_record_pane_status.h) with its
// controls taken away while it shows an error and given back once it plays
// again, and the picture's shape. The screen owns it and answers
// ZQSectionRenderHost. Main thread only; the tick holds the panel's life
// token and stops with it.

#include <QObject>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/foundation/zq_device_info_bean.h"
#include "app/playback/segments/zq_section_controls_calls.h"
#include "app/playback/segments/zq_section_fish_eye_calls.h"
#include "app/playback/segments/zq_section_playing_views.h"
#include "app/playback/segments/zq_section_render_calls.h"
#include "app/playback/segments/zq_section_views_calls.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "platform/foundation/timer.h"

class ZQLivePaneGrid;

class ZQLiveCollectionViewCell;

// What the tick reads of the segment playing screen and asks of it.
namespace zq_live {
class ZQVideoScreenState;
}

class ZQSectionRenderHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  virtual ~ZQSectionRenderHost() = default;
  // The screen's state: the pane count and the layout modes.
  virtual zq_live::ZQVideoScreenState &screenState() = 0;
  virtual Pane sectionPane() const = 0;
  // The device, whose login gives the pane's controls back.
  virtual Device sectionDevice() const = 0;
  // The screen's views (the head bar's full-screen button among them).
  virtual ZQSectionPlayingViews viewsOfScreen() const = 0;
};

class ZQSectionRenderPanel : public QObject, public ZQSectionRenderCalls {
  Q_OBJECT

 public:
  using Pane = ZQSectionRenderHost::Pane;

  ZQSectionRenderPanel(QObject *parent, ZQSectionRenderHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionControlsCalls *controls = nullptr;
    ZQSectionFishEyeCalls *fishEye = nullptr;
    ZQSectionViewsCalls *views = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }
  ~ZQSectionRenderPanel() override;

  // The tick started (again) and stopped; the screen stops it as it goes.
  void startPlay() override;
  void stopPlay() override;

  void updateRecordPlayer();  // the 48 Hz tick
  // The pane's status on its view; its controls off while it shows an
  // error, on again once it plays.
  void errorLabel(ZQLiveCollectionViewCell *cell, const Pane &pane);
  // The pane's picture view fitted, and the picture's shape read back.
  void updatePlayerViewWithRecord(const Pane &pane, ZQLiveCollectionViewCell *cellView);

  // The render tick, nil while stopped.
  std::shared_ptr<platform::Timer> playerTimer;
  // The picture drawn in the pane (empty when the memory was not there).
  std::vector<uint8_t> displayData;
  bool isCorridorModel = false;  // the picture is taller than wide

  // ZQSectionRenderCalls, as its peers ask.
  bool corridor() const override { return isCorridorModel; }

 private:
  ZQSectionRenderHost &host_;
  Peers peers_;
  // The tick holds it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};
