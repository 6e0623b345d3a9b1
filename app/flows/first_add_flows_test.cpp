// A new user's first device: from live view's no-device prompt to the add
// screen's address form and back, live view plays the new recorder's
// channels at once, and an empty pane's add lists it, its row opening to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

namespace first_add_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

std::string titles(FlowApp &app) {
  std::string s;
  for (const appflow::LivePaneShown &p : appflow::livePanesShown(app))
    s += "\"" + p.title.toStdString() + "\" ";
  return s;
}

TEST(FirstAddFlow, TheFirstDeviceAddedPlaysInLiveView) {
  foundation_test::ScratchFolder peers;
  testsupport::PeerProcess camera;
  const int port = appflow::startAppCamera(camera, peers.path());
  ASSERT_GT(port, 0) << camera.errors();
  FlowOptions options;
  options.consented = true;
  FlowApp app("the first device added plays in live view", options);
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 60)) << app.screenText();
  app.shot("added");
  // Back on live view, its panes take the recorder's channels and play.
  EXPECT_TRUE(app.waitUntil(
      [&] {
        int named = 0;
        for (const appflow::LivePaneShown &p : appflow::livePanesShown(app))
          named += p.title.startsWith("Demo camera") ? 1 : 0;
        return named == 4;
      },
      30))
      << titles(app) << "\n"
      << app.screenText();
  EXPECT_TRUE(appflow::waitForPictures(app, 4, 60)) << titles(app);
  app.shot("live view plays the new recorder");

  // An empty pane's add lists the recorder; a tap on its row shows its
  // channels.
  QRect empty;
  for (const appflow::LivePaneShown &p : appflow::livePanesShown(app))
    if (p.title.isEmpty()) empty = p.rect;
  ASSERT_FALSE(empty.isEmpty()) << titles(app);
  app.clickAt(empty.center());
  ASSERT_TRUE(appflow::settled(app, "我的设备", 20)) << app.screenText();
  ASSERT_TRUE(app.click("我的设备"));
  EXPECT_TRUE(appflow::settled(app, "Demo camera 4", 20)) << app.screenText();
  app.shot("the recorder's row opened");
  camera.closeInput();
}

}  // namespace first_add_flow
