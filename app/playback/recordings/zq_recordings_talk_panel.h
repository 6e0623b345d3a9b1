#pragma once
// The recordings screen's protocol switch: a pane's camera moved to the
// newer protocol ("SDK3") after a running two-way talk with it is settled
// (a question first), the choice stored in the device's records and the
// device logged in again over it; and a device's playback stopped while a
// device edit switches its protocol.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_local_recording_save.h"
#include "app/playback/recordings/zq_recordings_protocol_switch.h"
#include "app/playback/recordings/zq_recordings_tools_refresh.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

// What the switch reads and calls on its screen.
class ZQRecordingsTalkHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsTalkHost() = default;
  // The screen the question stands over.
  virtual QWidget *screenView() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
};

class ZQRecordingsTalkPanel : public ZQRecordingsProtocolSwitch, public ZQRecordingsDevicePlayStop {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  explicit ZQRecordingsTalkPanel(std::unique_ptr<ZQRecordingsTalkHost> host);
  ~ZQRecordingsTalkPanel();
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsLocalRecordingSave &save);
  // The grid (its pane views' switch buttons) and, after a device's stop,
  // the line's spans cleared and the tools refreshed.
  void wire(ZQRecordingsScreenViews &views, ZQRecordingsLineScale &line,
            ZQRecordingsToolsRefresh &refresh);
  ZQRecordingsTalkPanel(const ZQRecordingsTalkPanel &) = delete;
  ZQRecordingsTalkPanel &operator=(const ZQRecordingsTalkPanel &) = delete;

  // The pane view's switch button.
  void switchProtocolForIPCSDK2PlaybackWithIndexPath(ZQPaneIndexPath indexPath) override;
  void showVoiceIntercomConflictAlertViewWithDeviceInfo(const Device &device,
                                                        ZQPaneIndexPath indexPath);
  void closeVoiceIntercomAndSaveCurrentProtocolWithDeviceInfo(const Device &device);
  void saveProtocolWithControlDevice(const Device &device);  // a background queue
  // The device edit's completion runs in any case.
  void switchSDKToStopPlayDevice(const Device &device, std::function<void()> complete) override;

  // The question before a switch ends a running two-way audio (tests press
  // its buttons).
  QPointer<QWidget> protocolConflictAlert_;

 private:
  std::unique_ptr<ZQRecordingsTalkHost> host_;
  // The grid's view of the pane at `item`, if the grid and the view exist.
  ZQLiveCollectionViewCell *madeCellAt_(int64_t item);
  ZQRecordingsLocalRecordingSave *save_ = nullptr;
  ZQRecordingsScreenViews *views_ = nullptr;
  ZQRecordingsLineScale *line_ = nullptr;
  ZQRecordingsToolsRefresh *refresh_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
