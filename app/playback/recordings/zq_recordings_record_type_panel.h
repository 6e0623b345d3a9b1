#pragma once
// The recordings screen's record-type filter: the sheet the alarm-event
// button opens over the screen for the selected pane's channel (a recorder
// that searches by type opens on all types), the type chosen on it
// searching the pane again, and which devices offer it.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_search_asks.h"
#include "app/playback/recordings/zq_recordings_cover_tap.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_pane_search.h"
#include "app/playback/recordings/zq_recordings_tool_taps.h"
#include "app/playback/screens/zq_record_query_list_by_event_view.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQrecordButton;

// What the filter reads and calls on its screen.
class ZQRecordingsRecordTypeHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsRecordTypeHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  // The screen the sheet covers.
  virtual QWidget *screenView() = 0;
  virtual Pane selectedPane() = 0;
  virtual std::shared_ptr<ZQDeviceInfoBean> deviceOf(const Pane &pane) = 0;
};

class ZQRecordingsRecordTypePanel : public ZQRecordQueryDataByEventSetDelegate,
                                    public ZQRecordingsRecordTypesTap,
                                    public ZQRecordingsRecordTypesView {
 public:
  using Pane = ZQRecordingsRecordTypeHost::Pane;
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsRecordTypePanel(std::unique_ptr<ZQRecordingsRecordTypeHost> host,
                              zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsRecordTypePanel() override;
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsPaneSearch &search, ZQRecordingsCoverTap &coverTap);
  ZQRecordingsRecordTypePanel(const ZQRecordingsRecordTypePanel &) = delete;
  ZQRecordingsRecordTypePanel &operator=(const ZQRecordingsRecordTypePanel &) = delete;

  // The alarm-event button: a pane with a channel gets the sheet.
  void onAlarmEventButtonClick() override;
  void showRecordByEventQuareView();
  void recordQueryListTrueButtonClickWithTtype(int32_t type) override;
  void dismissAlarmEventAlertView() override;
  static bool isSupportSearchSmartRecordWithDeviceInfoBean(
      const std::shared_ptr<ZQDeviceInfoBean> &device);

  // Made on first use, this panel its delegate; held weakly.
  ZQRecordQueryListByEventView *recordQueryListByEventView() override;
  ZQRecordQueryListByEventView *madeRecordQueryListByEventView() override {
    return recordQueryListByEventView_;
  }
  QPointer<ZQRecordQueryListByEventView> recordQueryListByEventView_;

 private:
  std::unique_ptr<ZQRecordingsRecordTypeHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsPaneSearch *search_ = nullptr;
  ZQRecordingsCoverTap *coverTap_ = nullptr;
};
