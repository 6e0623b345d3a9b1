#pragma once
// The recordings screen's notices: the picker's channels to play, a
// device's login and edit, the phone call's sound, the account's clearing
// and a stream's alarm, observed for the screen's life; the background,
// the foreground, the files manager and the network, observed only while
// the screen is shown. Each handler runs on the main thread; the login and
// the alarm are read on the thread that posts them and queued while this
// panel lives.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_grid_items.h"
#include "app/playback/recordings/zq_recordings_local_recording_save.h"
#include "app/playback/recordings/zq_recordings_notices_asks.h"
#include "app/playback/recordings/zq_recordings_play_asks.h"
#include "app/playback/recordings/zq_recordings_play_needs.h"
#include "app/playback/recordings/zq_recordings_side_slide_room.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/recordings/zq_recordings_tools_refresh.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "platform/foundation/notification_center.h"

namespace platform::ui {
class NavigationController;
}

// What the notices read and call on their screen.
namespace zq_live {
class ZQVideoScreenState;
}

class ZQRecordingsNoticesHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsNoticesHost() = default;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  // Opened from an alarm screen: its channels stay without a network.
  virtual bool openedFromAlarm() = 0;
  virtual Pane selectedPane() = 0;
  virtual void showNoNetworkAlert() = 0;
  // What the panes ask whether they play.
  virtual std::shared_ptr<ZQRecordDataBeanDelegate> paneDelegate() = 0;
  // Where the files manager is pushed (null: it is not opened).
  virtual platform::ui::NavigationController *navigation() = 0;
};

class ZQRecordingsNoticesPanel : public ZQRecordingsMobileDataToast,
                                 public ZQRecordingsNoticesStop {
 public:
  using Pane = ZQRecordingsNoticesHost::Pane;
  using Panes = std::vector<Pane>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Channels = std::vector<Channel>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsNoticesPanel(std::unique_ptr<ZQRecordingsNoticesHost> host,
                           zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsNoticesPanel();
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsToolsRefresh &refresh, ZQRecordingsTimerSwitches &timers);
  // The current page searched and started; the streams stopped as the
  // screen leaves (the background).
  void wire(ZQRecordingsPagePlay &page);
  // The grid's items, the saved recording, the play window (the play-time
  // limit set again, a pane's window looked up again for its device's new
  // time), the phone call's sound, the tools enabled, the line drawn again
  // and the zoom slider closed.
  void wire(ZQRecordingsGridItems &grid, ZQRecordingsLocalRecordingSave &save,
            ZQRecordingsPlayWindow &window, ZQRecordingsSoundSwitch &sound,
            ZQRecordingsToolsEnable &tools, ZQRecordingsLineRedraw &line,
            ZQRecordingsZoomButton &zoom);
  ZQRecordingsNoticesPanel(const ZQRecordingsNoticesPanel &) = delete;
  ZQRecordingsNoticesPanel &operator=(const ZQRecordingsNoticesPanel &) = delete;

  // The notices of the screen's life, from its listener set-up.
  void observeForLife();
  // The notices of its time on screen, from each appearance; the account's
  // clearing and the alarm are added for the screen's life on the first
  // one only.
  void observeWhileShown();
  void stopObservingWhileShown() { shownObservers_.clear(); }
  // All of them, as the screen goes to live view or goes.
  void stopObserving() override;

  // "startPlaybackList" carries "bean" (a std::vector of channels, as an
  // object), "time" (the start time text) and "isSingle" ("YES": the
  // channels go to the current item; else a new set from item 0).
  void startPlaybackList(const platform::Notification &n);
  void onSDKDeviceLoginNotification(const platform::Notification &n);  // any thread
  void onNetworkStatusChangedNotification(const platform::Notification &n);
  void clearNowCellList();
  void enterForegroundForRecord(const platform::Notification &n);
  void enterBackgroundForRecord(const platform::Notification &n);
  void jumpToFileManager();
  void onDeviceStartPlaybackNotification(const platform::Notification &n);
  void recordAlarmMessageNotification(const platform::Notification &n);  // any thread
  // The mobile-data warning, once until the store's agreement is reset.
  void mobileDataToast() override;

 private:
  void observeOnMain_(std::vector<platform::ObserverToken> &into, const char *name,
                      std::function<void(const platform::Notification &)> handler);
  void restartDevicePanes_(const std::string &deviceId);
  // Whether the network lets the app ask any of the channels' devices.
  static bool reachesAny_(const Channels &channels);
  // `work` on the main queue later, only while this panel lives.
  void later_(std::function<void()> work);

  std::unique_ptr<ZQRecordingsNoticesHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsToolsRefresh *refresh_ = nullptr;
  ZQRecordingsTimerSwitches *timers_ = nullptr;
  ZQRecordingsPagePlay *page_ = nullptr;
  ZQRecordingsGridItems *grid_ = nullptr;
  ZQRecordingsLocalRecordingSave *save_ = nullptr;
  ZQRecordingsPlayWindow *window_ = nullptr;
  ZQRecordingsSoundSwitch *sound_ = nullptr;
  ZQRecordingsToolsEnable *tools_ = nullptr;
  ZQRecordingsLineRedraw *line_ = nullptr;
  ZQRecordingsZoomButton *zoom_ = nullptr;
  // The queued work holds it weakly; what handlers on other threads read
  // never changes.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
  // The observers of the screen's life and those of its time on screen.
  std::vector<platform::ObserverToken> observers_, shownObservers_;
  bool appearanceObserversAdded_ = false;
};
