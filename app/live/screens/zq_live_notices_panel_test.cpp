// The notices panel over a live screen: a device login posted on the SDK's
// thread waits for the main queue, and finds the panel gone when the screen
// went before its turn.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/foundation/zq_notification_names.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_spine_test_support.h"
#include "platform/foundation/notification_center.h"

namespace zq_live_notices_panel_test {

using live_spine_test::Channels;

class LiveNoticesPanel : public live_spine_test::LiveSpineTest {};

TEST_F(LiveNoticesPanel, ALoginQueuedFromTheSdksThreadFindsAScreenGoneBeforeItsTurn) {
  const Channels channels = loggedInChannels(2);
  openScreen({600, 800}, [&](ZQLiveViewController &s) { s.setInitialList(channels); });
  appear();
  settle();
  for (const auto &c : channels) c->previewInfoBean()->setLastErrorCode(7);
  const int startsBefore = paths_.count("start");

  std::thread sdk([deviceId = channels[0]->deviceId()] {
    platform::UserInfo info;
    info.set(zqnotice::kKeyLoginDeviceId, platform::Value(deviceId));
    platform::NotificationCenter::defaultCenter().post(zqnotice::kEventSdkDeviceLogin, nullptr,
                                                       info);
  });
  sdk.join();
  screen_.reset();
  settle();
  EXPECT_EQ(paths_.count("start"), startsBefore);
  for (const auto &c : channels) EXPECT_EQ(c->previewInfoBean()->lastErrorCode(), 7);
}

}  // namespace zq_live_notices_panel_test
