#pragma once
// The notices the live screen observes: the device login, which comes on
// the SDK's login threads, the stream notices handed to the page panel on
// the threads that post them, and the rest handled on the main thread: the
// launch prompts', PTZ's, talk's and sound's handed to their panels, the
// network's change, the app's background and foreground, the background
// task and the H5 page's load. Work queued from another thread finds a
// panel gone.

#include <memory>
#include <string>
#include <vector>

#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/screens/zq_live_screen_panels.h"
#include "platform/foundation/notification_center.h"

class ZQLiveNoticesPanel {
 public:
  // The screen the notices are for, and the links to the panels they are
  // handed to (the page, the launch prompts, PTZ, the bars, talk, sound,
  // the remind bar, the play time, the jumps); both outlive the panel.
  ZQLiveNoticesPanel(ZQLiveScreenPanels &screen, const ZQLivePanelLinks &links);
  ~ZQLiveNoticesPanel();
  ZQLiveNoticesPanel(const ZQLiveNoticesPanel &) = delete;
  ZQLiveNoticesPanel &operator=(const ZQLiveNoticesPanel &) = delete;

  // The device login, observed from the screen's data on.
  void observeDeviceLogin();
  // The others, observed once the screen listens.
  void observeScreenNotices();
  // No notice reaches the screen any more (its end, a jump out of live view).
  void stopObserving();

  void onSDKDeviceLoginNotification(const platform::Notification &n);  // any thread
  // Main thread.
  void restartDevicePanes(const std::string &deviceId);
  void deviceDropped(const platform::Notification &n);
  void onNetworkStatusChangedNotification(const platform::Notification &n);
  void cdnDemoChangeNetRestartLive();
  void h5FinishLoad(const platform::Notification &n);
  void enterBackgroundNotification();
  void enterForegroundNotification();
  void enterForegroundSubMethod();
  void beginBackgroundTaskNotification();

 private:
  ZQLiveScreenPanels &s_;
  const ZQLivePanelLinks &links_;
  std::vector<platform::ObserverToken> observers_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
