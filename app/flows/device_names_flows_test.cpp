// A name the device gives is shown as it is, never obeyed: a recorder whose
// first channel's name holds a right-to-left override (U+202E) gets a pane
// whose title shows a mark in its place, the rest of the title (the stream
// after the name) in the order it was written.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace device_names_flow {

using appflow::FlowApp;

const QChar kOverride(0x202E);
const QChar kMark(0xFFFD);

bool holdsDirectionControl(const QString &text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
        (u >= 0x2066 && u <= 0x2069))
      return true;
  }
  return false;
}

TEST(DeviceNamesFlow, AChannelNameThatTurnsTheTextRoundIsShownNotObeyed) {
  foundation_test::ScratchFolder peers;
  testsupport::PeerProcess camera;
  // "Gate" + U+202E + "kcab": obeyed, the pane would read "Gate" and then
  // the rest of its title backwards.
  const int port =
      appflow::startAppCamera(camera, peers.path(), {"SIM_CHANNEL_NAME=Gate\u202Ekcab"});
  ASSERT_GT(port, 0) << camera.errors();
  {
    FlowApp app("a channel name with a direction control", appflow::addedByTheProgram(port));
    const QString shown = QString("Gate") + kMark + "kcab";
    const auto titled = [&](const appflow::LivePaneShown &p) { return p.title.startsWith("Gate"); };
    ASSERT_TRUE(app.waitUntil(
        [&] {
          for (const auto &p : appflow::livePanesShown(app))
            if (titled(p)) return true;
          return false;
        },
        60))
        << app.screenText();
    app.shot("the pane of the channel whose name holds U+202E");
    for (const auto &p : appflow::livePanesShown(app)) {
      if (!titled(p)) continue;
      EXPECT_TRUE(p.title.startsWith(shown)) << p.title.toStdString();
      EXPECT_FALSE(p.title.contains(kOverride)) << p.title.toStdString();
    }
    // Nowhere on the screen (lists and titles alike) is the control obeyed.
    EXPECT_FALSE(holdsDirectionControl(QString::fromStdString(app.screenText())))
        << app.screenText();
  }
  camera.closeInput();
}

}  // namespace device_names_flow
